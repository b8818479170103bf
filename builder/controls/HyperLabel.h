// SPDX-License-Identifier: MIT
#pragma once

#include "builder/controls/ControlBase.h"

#include <QLabel>

// A label that looks and acts like a web link: hand pointer, one text colour at rest and another
// under the pointer. What a click opens is the user's business (OnClick). The windowless label of
// Windows is a QLabel widget here.
class THyperLabel : public QLabel
{
public:
    explicit THyperLabel(QWidget* parent = nullptr);

    TColor ColorLeave() const { return m_colorLeave; }
    // Stores the colour and shows it at once.
    void SetColorLeaveLabel(TColor color);
    TColor ColorEnter() const { return m_colorEnter; }
    // Takes effect at the next time the pointer enters.
    void SetColorEnter(TColor color) { m_colorEnter = color; }

    // The label font's colour, as it is drawn now.
    TColor FontColor() const;
    void SetFontColor(TColor color);

    TNotifyEvent OnClick;

protected:
    // Windows sent CM_MOUSEENTER and CM_MOUSELEAVE; Qt's enter and leave events serve.
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TColor m_colorLeave = clBlack;
    TColor m_colorEnter = clBlack;
    bool m_pressed = false;
};
