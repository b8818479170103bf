// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

class FlashPlayer;

// Looks at what a player widget shows, the way a person would: by its pixels.
namespace PlayerProbe {

QImage Grab(FlashPlayer& player);
// Pixels within tolerance (per channel) of color.
bool Near(QRgb a, QRgb b, int tolerance = 24);
int CountNear(const QImage& image, QRgb color, int tolerance = 24);
// Bounding box of the pixels near color; null when there are none.
QRect BoundsOf(const QImage& image, QRgb color, int tolerance = 24);
// True when every pixel is near color.
bool IsUniform(const QImage& image, QRgb color, int tolerance = 24);
// The colour most pixels have.
QRgb Dominant(const QImage& image);
// Polls grabs until predicate holds or timeoutMs passes; returns the last grab.
template <typename Predicate> QImage WaitForImage(FlashPlayer& player, Predicate predicate, int timeoutMs);
bool WaitFor(const std::function<bool()>& condition, int timeoutMs);
QString Describe(QRgb color);
// Writes bytes to folder/name and returns the path.
QString SaveTemp(const QString& folder, const QString& name, const QByteArray& bytes);

} // namespace PlayerProbe

#include <QElapsedTimer>
#include <QTest>

template <typename Predicate> QImage PlayerProbe::WaitForImage(FlashPlayer& player, Predicate predicate, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QImage image;
    do {
        image = Grab(player);
        if (predicate(image))
            return image;
        QTest::qWait(30);
    } while (timer.elapsed() < timeoutMs);
    return image;
}
