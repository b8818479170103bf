// SPDX-License-Identifier: MIT
#include "builder/controls/MyImage.h"

#include <QMouseEvent>

TMyImage::TMyImage(QWidget* parent) : ImageBase(parent) {}

void TMyImage::SetPic(bool active)
{
    if (active && !m_picActive) {
        SetPicture(m_activePic);
        m_picActive = true;
    } else if (!active && m_picActive) {
        SetPicture(m_inActivePic);
        m_picActive = false;
    }
}

void TMyImage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        ImageBase::mousePressEvent(event);
        return;
    }
    event->accept();
    m_drag.TakePress(m_enableDrop);
    // The whole click happens on the press, whether or not the window is dragged.
    const QPoint pos = event->position().toPoint();
    MouseDown(Qt::LeftButton, event->modifiers(), pos);
    MouseUp(Qt::LeftButton, event->modifiers(), pos);
    Click();
}

void TMyImage::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag.Move(event, [this] { return StartParentMove(); }))
        ImageBase::mouseMoveEvent(event);
}

void TMyImage::mouseReleaseEvent(QMouseEvent* event)
{
    // The press already fired mouse-up and click; its release adds nothing.
    if (!m_drag.Release(event))
        ImageBase::mouseReleaseEvent(event);
}
