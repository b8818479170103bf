// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QMouseEvent>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <functional>

// A colour as the builder keeps it: 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
// Windows resolved the button-face system colour at paint time; this is its usual value.
constexpr TColor clBtnFace = 0xF0F0F0;

// The builder's colour as Qt paints it; the top byte is dropped.
inline QColor ColorToQColor(TColor color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

inline TColor QColorToColor(const QColor& color)
{
    return TColor(color.red()) | (TColor(color.green()) << 8) | (TColor(color.blue()) << 16);
}

// Event handlers are plain callables, as the form's handlers were: the control that fired comes first.
using TNotifyEvent = std::function<void(QObject* sender)>;
using TMouseEvent =
    std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;

// The window a control drags or maximises: the window of its parent.
QWidget* ParentWindowOf(const QWidget* control);

// Windows posted WM_NCLBUTTONDOWN with HTCAPTION to the parent so the system ran its caption
// drag; here the window manager runs the move through QWindow::startSystemMove(). False when the
// platform cannot (no window manager, offscreen).
bool StartParentWindowMove(const QWidget* control);

// Hands a press on a control to the window manager as a drag of the parent window. The drag
// starts with the first pointer movement while the button is held rather than on the press
// itself: on X11 the window manager grabs the pointer once the move starts, and a second press
// of a double click would never reach us.
class ParentWindowDrag
{
public:
    // A left press the control keeps for itself; with `movable` the first movement while the
    // button is held starts the window's move.
    void TakePress(bool movable = true)
    {
        m_pressTaken = true;
        m_armed = movable;
    }
    bool PressTaken() const { return m_pressTaken; }
    // Pointer movement: asks `startMove` for the system move once; true when the control
    // keeps the event (its press was taken).
    bool Move(QMouseEvent* event, const std::function<bool()>& startMove);
    // True when the release ends a taken press: the control keeps it and fires nothing, as
    // the system's move loop swallowed the release of a caption press on Windows.
    bool Release(QMouseEvent* event);

private:
    bool m_armed = false;
    bool m_pressTaken = false;
};

enum class TBevelCut
{
    bvNone,
    bvLowered,
    bvRaised,
};

// The class library's plain panel as the builder's panels build on it: background colour, an
// outer bevel, a centred caption and the panel's mouse and click events.
class PanelBase : public QWidget
{
public:
    explicit PanelBase(QWidget* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the whole control; subclasses draw over the base panel by calling it first.
    virtual void Paint(QPainter& painter);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TColor m_color = clBtnFace;
    TBevelCut m_bevelOuter = TBevelCut::bvRaised;
    QString m_caption;
    bool m_clicked = false;
};

// The class library's image control as the builder's images build on it: a picture drawn
// unscaled at the top-left corner, with the control's mouse and click events. Windows drew it
// windowless on its parent; Qt has no windowless controls, so it is a QWidget of its own.
class ImageBase : public QWidget
{
public:
    explicit ImageBase(QWidget* parent = nullptr);

    QPixmap Picture() const { return m_picture; }
    // Copies the picture in and repaints.
    void SetPicture(const QPixmap& picture);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Fire the events the way the base control does; subclasses call them where they take over
    // a press.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void Click();

private:
    QPixmap m_picture;
    bool m_clicked = false;
};
