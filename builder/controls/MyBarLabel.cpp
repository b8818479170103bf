// SPDX-License-Identifier: MIT
#include "builder/controls/MyBarLabel.h"

#include <QMouseEvent>

MyBarLabel::MyBarLabel(QWidget* parent) : QLabel(parent) {}

void MyBarLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_pressTaken = true;
        m_drag.Arm();
    }
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
}

void MyBarLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag.TakeMove(event->buttons()))
        StartParentMove();
    event->accept();
}

void MyBarLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_pressTaken) {
        // On Windows the system's move loop swallowed the release of a caption press.
        m_pressTaken = false;
        m_drag.Disarm();
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
}
