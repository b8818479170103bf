// SPDX-License-Identifier: MIT
#include "builder/controls/MyBarLabel.h"

#include <QMouseEvent>

// Turns a left press on the label into a drag of its parent window. The press is taken by the
// ParentWindowDrag member, the first movement with the button held starts the system move, and the
// matching release is swallowed.
MyBarLabel::MyBarLabel(QWidget* parent) : QLabel(parent) {}

void MyBarLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_drag.TakePress();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void MyBarLabel::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.Move(event, [this] { return StartParentMove(); });
    event->accept();
}

void MyBarLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A taken left release fires no OnMouseUp, so only releases of other buttons reach that
    // handler.
    if (m_drag.Release(event))
        return;
    const QPoint pos = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
}
