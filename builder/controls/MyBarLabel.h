// SPDX-License-Identifier: MIT
#pragma once

#include "builder/controls/ControlBase.h"

#include <QLabel>

// A label that acts as a handle for its window: pressing it always drags the parent window.
// The windowless label of Windows is a QLabel widget here.
class MyBarLabel : public QLabel
{
public:
    explicit MyBarLabel(QWidget* parent = nullptr);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    // Never fired for a left press: the press goes to the window drag, not to the label's click.
    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Asks the window manager to move the parent's window; tests record the request instead.
    virtual bool StartParentMove() { return StartParentWindowMove(this); }

private:
    ParentWindowDrag m_drag;
};
