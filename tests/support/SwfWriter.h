// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>

// Writes small Flash movies for tests: solid rectangles of known colours and sizes placed,
// moved and rotated frame by frame, and the one action a test needs (getURL).
class SwfWriter
{
public:
    enum class Compression
    {
        None,
        Zlib
    };

    // Stage size in pixels; SWF version 6 keeps the movie an ActionScript 1/2 one.
    SwfWriter(int width, int height, double frameRate, int version = 6);

    void setBackgroundColor(QRgb color);
    // A w×h rectangle whose top-left corner is the shape's origin; returns its character id.
    int defineRectangle(int width, int height, QRgb color);
    // Places (or, with move, moves) a character at a depth: translated by (x, y) pixels and
    // rotated by degrees around the shape's origin.
    void place(int characterId, int depth, double x, double y, double degrees = 0);
    void move(int depth, double x, double y, double degrees = 0);
    void remove(int depth);
    // ActionScript getURL(url, target): "_level1" loads a movie, "_blank" opens a browser.
    void getUrl(const QString& url, const QString& target);
    void showFrame();

    int frameCount() const { return m_frames; }
    QByteArray toBytes(Compression compression = Compression::None) const;
    bool save(const QString& path, Compression compression = Compression::None, QString* error = nullptr) const;

    // Ready-made movies the tests and the benchmark share.
    // One full-stage rectangle per frame, in the colours given, looping.
    static QByteArray ColorCycle(int width, int height, double frameRate, const QList<QRgb>& colors);
    // A stage of one colour with a rectangle of another filling it exactly: where that
    // rectangle lands in a view shows where the stage went.
    static QByteArray SolidStage(int width, int height, QRgb stageColor, QRgb movieBackground);
    // A 550×400 movie of rotating squares at 30 frames a second (the benchmark's load).
    static QByteArray Spinning();

private:
    void addTag(int code, const QByteArray& body);
    void placeTag(int flags, int characterId, int depth, double x, double y, double degrees);

    int m_width;
    int m_height;
    double m_frameRate;
    int m_version;
    int m_nextId = 1;
    int m_frames = 0;
    QByteArray m_tags;
};
