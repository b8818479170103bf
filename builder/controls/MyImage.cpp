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
    m_pressTaken = true;
    if (m_enableDrop)
        m_drag.Arm();
    // The whole click happens on the press, whether or not the window is dragged.
    const QPoint pos = event->position().toPoint();
    MouseDown(Qt::LeftButton, event->modifiers(), pos);
    MouseUp(Qt::LeftButton, event->modifiers(), pos);
    Click();
}

void TMyImage::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag.TakeMove(event->buttons()))
        StartParentMove();
    if (m_pressTaken)
        event->accept();
    else
        ImageBase::mouseMoveEvent(event);
}

void TMyImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressTaken && event->button() == Qt::LeftButton) {
        // The press already fired mouse-up and click; the release adds nothing.
        event->accept();
        m_pressTaken = false;
        m_drag.Disarm();
        return;
    }
    ImageBase::mouseReleaseEvent(event);
}
