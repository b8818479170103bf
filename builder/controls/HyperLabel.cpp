// SPDX-License-Identifier: MIT
#include "builder/controls/HyperLabel.h"

#include <QMouseEvent>

// Gives a label link-like hover colouring and click detection. The two stored colours are applied
// through the palette's window-text role on enter and leave. A click fires only when a left press
// is released inside the label.
THyperLabel::THyperLabel(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void THyperLabel::SetColorLeaveLabel(TColor color)
{
    m_colorLeave = color;
    SetFontColor(color);
}

TColor THyperLabel::FontColor() const
{
    // Reads the colour back from the palette, so it reports whatever SetFontColor or the last
    // enter or leave applied.
    return QColorToColor(palette().color(QPalette::WindowText));
}

void THyperLabel::SetFontColor(TColor color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ColorToQColor(color));
    setPalette(colors);
}

void THyperLabel::enterEvent(QEnterEvent*)
{
    SetFontColor(m_colorEnter);
}

void THyperLabel::leaveEvent(QEvent*)
{
    SetFontColor(m_colorLeave);
}

void THyperLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void THyperLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // Releasing outside the label after pressing on it cancels the click; m_pressed is cleared
    // either way.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && OnClick)
        OnClick(this);
}
