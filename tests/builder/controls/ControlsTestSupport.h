// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

// A colour no control paints, so untouched pixels show as it.
inline const QColor Untouched(255, 0, 255);

// The widget painted alone into an image prefilled with Untouched.
inline QImage Render(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Untouched);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline QColor PixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// The bounding box of all pixels of `color` inside `area` (the whole image when empty).
inline QRect BoxOf(const QImage& image, const QColor& color, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y).rgb() == color.rgb())
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

inline QPixmap Solid(const QColor& color, int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(color);
    return picture;
}

// Mouse input delivered as the window system would: an event the control does not accept goes on
// to its parent.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::NoButton)
{
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= button;
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void SendClick(QWidget* widget, QPoint pos = QPoint(2, 2))
{
    SendMouse(widget, QEvent::MouseButtonPress, pos);
    SendMouse(widget, QEvent::MouseButtonRelease, pos);
}

inline void SendDrag(QWidget* widget, QPoint from = QPoint(2, 2))
{
    SendMouse(widget, QEvent::MouseButtonPress, from);
    SendMouse(widget, QEvent::MouseMove, from + QPoint(12, 3), Qt::NoButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseMove, from + QPoint(24, 6), Qt::NoButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, from + QPoint(24, 6));
}

inline void SendEnter(QWidget* widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(widget->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(widget, &event);
}

inline void SendLeave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// A parent that records the mouse events its children pass on.
class RecordingParent : public QWidget
{
public:
    QStringList passedOn;

protected:
    void mousePressEvent(QMouseEvent*) override { passedOn << QStringLiteral("press"); }
    void mouseReleaseEvent(QMouseEvent*) override { passedOn << QStringLiteral("release"); }
    void mouseDoubleClickEvent(QMouseEvent*) override { passedOn << QStringLiteral("double-click"); }
};
