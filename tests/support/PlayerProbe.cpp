// SPDX-License-Identifier: MIT
#include "support/PlayerProbe.h"

#include "shared/FlashPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <cstdlib>

namespace PlayerProbe {

// Converted to RGB32 so the helpers below can read every scan line as an array of QRgb.
QImage Grab(FlashPlayer& player)
{
    return player.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Compares red, green and blue independently; alpha is ignored. A tolerance of 0 demands equal
// channels.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Expects a 32-bit image such as Grab returns, because each scan line is read as QRgb values.
int CountNear(const QImage& image, QRgb color, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += Near(line[x], color, tolerance) ? 1 : 0;
    }
    return count;
}

// Starts with an inverted box; right < 0 means no pixel matched, and a null QRect is returned. A
// single match at (3,5) gives a 1×1 rect, since QRect's two-point form includes both corners.
QRect BoundsOf(const QImage& image, QRgb color, int tolerance)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!Near(line[x], color, tolerance))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool IsUniform(const QImage& image, QRgb color, int tolerance)
{
    // A null image is never uniform, although its count of 0 would equal its area of 0.
    return !image.isNull() && CountNear(image, color, tolerance) == image.width() * image.height();
}

// Samples every second pixel in both directions, a quarter of the image. Alpha is forced to
// opaque, so counts differ only by colour. Ties go to whichever colour the hash yields first; an
// empty image gives 0.
QRgb Dominant(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2)
            ++counts[line[x] | 0xFF000000u];
    }
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    return best;
}

// The condition is checked at least once even with a timeout of 0. Between checks qWait(20) keeps
// processing events, which the signals and loads being awaited need.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

QString Describe(QRgb color)
{
    // A #rrggbb string, for readable failure messages.
    return QColor(color).name();
}

// Overwrites any existing file. A failed or short write stops the run with qFatal.
QString SaveTemp(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace PlayerProbe
