// SPDX-License-Identifier: MIT
// Draws the builder window's three pictures: the taskbar strip under the preview, the
// group buttons' background and the command buttons' glyph. Run once by hand (target
// make_pictures) when they change; the results are kept beside this file.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {
QImage TaskbarStrip()
{
    QImage image(808, 32, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bar(0, 0, 0, 32);
    bar.setColorAt(0.0, QColor(0x3a, 0x6e, 0xe0));
    bar.setColorAt(0.12, QColor(0x24, 0x5e, 0xdb));
    bar.setColorAt(0.5, QColor(0x1f, 0x52, 0xc8));
    bar.setColorAt(1.0, QColor(0x17, 0x41, 0xa8));
    p.fillRect(image.rect(), bar);

    // The start button at the left end.
    QLinearGradient start(0, 0, 0, 32);
    start.setColorAt(0.0, QColor(0x5a, 0xb8, 0x5a));
    start.setColorAt(0.5, QColor(0x3a, 0x9a, 0x3a));
    start.setColorAt(1.0, QColor(0x2c, 0x7d, 0x2c));
    QPainterPath startShape;
    startShape.addRoundedRect(QRectF(-12, 0, 112, 32), 14, 14);
    p.fillPath(startShape, start);
    p.setPen(QColor(255, 255, 255));
    QFont font(QStringLiteral("DejaVu Sans"), 13, QFont::Bold, true);
    p.setFont(font);
    p.drawText(QRect(36, 0, 60, 32), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("start"));
    // A four-colour flag before the word.
    const QColor flag[4] = {QColor(0xf2, 0x50, 0x22), QColor(0x7f, 0xba, 0x00), QColor(0x00, 0xa4, 0xef),
                            QColor(0xff, 0xb9, 0x00)};
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect(12 + (i % 2) * 9, 7 + (i / 2) * 9, 8, 8), flag[i]);

    // Quick-launch icons.
    for (int i = 0; i < 3; ++i) {
        p.fillRect(QRect(118 + i * 24, 8, 16, 16), QColor(0xd8, 0xe4, 0xf8));
        p.fillRect(QRect(120 + i * 24, 10, 12, 12), i == 1 ? QColor(0xe8, 0x9a, 0x2c) : QColor(0x4a, 0x8a, 0xe8));
    }

    // The notification area with the clock at the right end.
    QLinearGradient tray(0, 0, 0, 32);
    tray.setColorAt(0.0, QColor(0x1a, 0x9e, 0xf0));
    tray.setColorAt(1.0, QColor(0x0f, 0x7a, 0xd8));
    p.fillRect(QRect(700, 0, 108, 32), tray);
    p.setPen(QColor(0x0a, 0x3c, 0x9a));
    p.drawLine(700, 0, 700, 31);
    p.fillRect(QRect(712, 10, 12, 12), QColor(0xf0, 0xf0, 0xf0));
    p.setPen(QColor(255, 255, 255));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    p.drawText(QRect(732, 0, 70, 32), Qt::AlignCenter, QStringLiteral("12:00 PM"));
    return image;
}

QImage GroupBackground()
{
    QImage image(150, 20, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient beige(0, 0, 0, 20);
    beige.setColorAt(0.0, QColor(0xff, 0xfb, 0xf0));
    beige.setColorAt(1.0, QColor(0xef, 0xe2, 0xc4));
    p.fillRect(image.rect(), beige);
    return image;
}

QImage CommandGlyph()
{
    // Two colours: the glyph drawn on a key colour that its bottom-left pixel names, which
    // the button paints as transparent.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x80, 0x40));
    for (int x : {2, 8}) {
        const QPoint chevron[6] = {QPoint(x, 3), QPoint(x + 3, 3), QPoint(x + 7, 8),
                                   QPoint(x + 3, 13), QPoint(x, 13), QPoint(x + 4, 8)};
        p.drawPolygon(chevron, 6);
    }
    return image;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const bool ok = TaskbarStrip().save(folder + QStringLiteral("/taskbar.jpg"), "JPG", 92) &&
                    GroupBackground().save(folder + QStringLiteral("/groupbutton.png"), "PNG") &&
                    CommandGlyph().save(folder + QStringLiteral("/chevron.png"), "PNG");
    std::fprintf(ok ? stdout : stderr, ok ? "pictures written to %s\n" : "cannot write the pictures to %s\n",
                 qPrintable(folder));
    return ok ? 0 : 1;
}
