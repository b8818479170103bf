// SPDX-License-Identifier: MIT
#include "builder/controls/ControlBase.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

// Shared behaviour for the builder's custom controls: finding and moving a control's parent
// window, a press tracker that turns a held left button into a system window move, and two base
// widgets whose painting and mouse handling fire the plain-callable events. ParentWindowDrag keeps
// two flags across calls. TakePress sets them, the next Move consumes the arming, and Release
// clears both. PanelBase and ImageBase each track a left press in m_clicked, so a click fires only
// when the press and the release both happen inside the widget.
QWidget* ParentWindowOf(const QWidget* control)
{
    // Without a parent there is no window to act on and the caller gets nullptr, so a top-level
    // control never moves itself.
    return control->parentWidget() ? control->parentWidget()->window() : nullptr;
}

bool ParentWindowDrag::Move(QMouseEvent* event, const std::function<bool()>& startMove)
{
    const bool start = m_armed && (event->buttons() & Qt::LeftButton);
    // The arming is cleared on every movement, so only the first movement after a press can ask
    // for the move. If the left button is not held on that movement, the drag is lost for this
    // press. The result of startMove is ignored.
    m_armed = false;
    if (start)
        startMove();
    // The event is kept whenever the press was taken, whether or not a move started.
    if (!m_pressTaken)
        return false;
    event->accept();
    return true;
}

bool ParentWindowDrag::Release(QMouseEvent* event)
{
    // Only the left release that ends a taken press is swallowed; releases of other buttons pass
    // on to the control.
    if (!m_pressTaken || event->button() != Qt::LeftButton)
        return false;
    event->accept();
    m_pressTaken = false;
    m_armed = false;
    return true;
}

bool StartParentWindowMove(const QWidget* control)
{
    QWidget* window = ParentWindowOf(control);
    // A widget without a native window handle, for example one never shown, cannot be moved by the
    // window manager.
    if (!window || !window->windowHandle())
        return false;
    return window->windowHandle()->startSystemMove();
}

PanelBase::PanelBase(QWidget* parent) : QWidget(parent) {}

void PanelBase::SetColor(TColor color)
{
    // Each setter skips update() when the value is unchanged, so setting the same value causes no
    // repaint.
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void PanelBase::SetBevelOuter(TBevelCut bevel)
{
    if (m_bevelOuter == bevel)
        return;
    m_bevelOuter = bevel;
    update();
}

void PanelBase::SetCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    update();
}

void PanelBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void PanelBase::Paint(QPainter& painter)
{
    const QRect area = rect();
    painter.fillRect(area, ColorToQColor(m_color));
    if (m_bevelOuter != TBevelCut::bvNone) {
        // A raised bevel gets light top and left edges and dark bottom and right edges; a lowered
        // one swaps the pens.
        const bool raised = m_bevelOuter == TBevelCut::bvRaised;
        const QColor light = ColorToQColor(clWhite);
        const QColor dark = ColorToQColor(0xA0A0A0);
        painter.setPen(raised ? light : dark);
        // The corners of rect() lie at width-1 and height-1, so these lines run along the widget's
        // outermost pixels.
        painter.drawLine(area.topLeft(), area.topRight());
        painter.drawLine(area.topLeft(), area.bottomLeft());
        painter.setPen(raised ? dark : light);
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        painter.drawLine(area.topRight(), area.bottomRight());
    }
    if (!m_caption.isEmpty()) {
        painter.setFont(font());
        // The caption takes the palette's window-text colour; m_color only fills the background.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
}

void PanelBase::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_clicked = true;
    // OnMouseDown fires for every button; only the click is limited to the left one.
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void PanelBase::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    // A click needs a left press on this panel and a left release inside it. Pressing, dragging
    // out and releasing elsewhere fires only OnMouseUp.
    const bool click = event->button() == Qt::LeftButton && m_clicked && rect().contains(pos);
    if (event->button() == Qt::LeftButton)
        m_clicked = false;
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
    if (click && OnClick)
        OnClick(this);
}

void PanelBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    // Qt delivers the second press of a double click as this event. Forwarding it to
    // mousePressEvent fires OnMouseDown again and re-arms m_clicked, so the second release still
    // fires OnClick after OnDblClick.
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
    mousePressEvent(event);
}

ImageBase::ImageBase(QWidget* parent) : QWidget(parent) {}

void ImageBase::SetPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void ImageBase::paintEvent(QPaintEvent*)
{
    // With a null picture nothing is painted at all.
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // The picture is drawn unscaled at the origin; a larger picture is clipped by the widget.
    painter.drawPixmap(0, 0, m_picture);
}

void ImageBase::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_clicked = true;
    // Events go through MouseDown here, the same path subclasses use when they take over a press.
    MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void ImageBase::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint pos = event->position().toPoint();
    const bool click = event->button() == Qt::LeftButton && m_clicked && rect().contains(pos);
    if (event->button() == Qt::LeftButton)
        m_clicked = false;
    MouseUp(event->button(), event->modifiers(), pos);
    if (click)
        Click();
}

void ImageBase::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, pos.x(), pos.y());
}

void ImageBase::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, pos.x(), pos.y());
}

void ImageBase::Click()
{
    if (OnClick)
        OnClick(this);
}
