// SPDX-License-Identifier: MIT
#include "support/SwfWriter.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <cstdint>

namespace {

// SWF coordinates are in twips, 20 to a pixel, so 100 px is written as 2000.
constexpr int Twips = 20;

// Packs values into bytes most significant bit first, as SWF bit fields require. finish() pads the
// last partial byte with zero bits.
class BitWriter
{
public:
    void put(uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_current = uint8_t((m_current << 1) | ((value >> i) & 1u));
            if (++m_used == 8)
                flush();
        }
    }
    void putSigned(int32_t value, int bits)
    {
        // Masks the two's-complement form to the field width, so −1 in 4 bits becomes 1111. The
        // 32-bit case is separate because shifting 1u by 32 is undefined.
        put(uint32_t(value) & (bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1)), bits);
    }
    QByteArray finish()
    {
        if (m_used > 0) {
            m_current = uint8_t(m_current << (8 - m_used));
            flush();
        }
        return m_bytes;
    }

private:
    void flush()
    {
        m_bytes.append(char(m_current));
        m_current = 0;
        m_used = 0;
    }
    QByteArray m_bytes;
    uint8_t m_current = 0;
    int m_used = 0;
};

// Smallest n with −2^(n−1) ≤ value < 2^(n−1), capped at 32. For example, 2000 needs 12 bits
// (−2048…2047), and 0 needs 1.
int SignedBits(int32_t value)
{
    int bits = 1;
    while (bits < 32 && (value < -(int64_t(1) << (bits - 1)) || value >= (int64_t(1) << (bits - 1))))
        ++bits;
    return bits;
}

int SignedBits(std::initializer_list<int32_t> values)
{
    int bits = 1;
    for (int32_t v : values)
        bits = std::max(bits, SignedBits(v));
    return bits;
}

void AppendU16(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void AppendU32(QByteArray& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// An SWF RECT: a 5-bit width, then four signed fields all of that width. A 100×80 stage (2000 and
// 1600 twips) needs 12 bits each: 5 + 48 = 53 bits, padded to 7 bytes.
QByteArray Rect(int xMin, int xMax, int yMin, int yMax)
{
    BitWriter bits;
    const int n = SignedBits({xMin, xMax, yMin, yMax});
    bits.put(uint32_t(n), 5);
    for (int v : {xMin, xMax, yMin, yMax})
        bits.putSigned(v, n);
    return bits.finish();
}

} // namespace

SwfWriter::SwfWriter(int width, int height, double frameRate, int version)
    : m_width(width), m_height(height), m_frameRate(frameRate), m_version(version)
{
}

// The short header packs the code above a 6-bit length when the body is under 63 bytes. A length
// field of 63 means a 32-bit length follows. ShowFrame (code 1, empty) becomes 0x0040.
void SwfWriter::addTag(int code, const QByteArray& body)
{
    if (body.size() < 0x3F) {
        AppendU16(m_tags, (code << 6) | int(body.size()));
    } else {
        AppendU16(m_tags, (code << 6) | 0x3F);
        AppendU32(m_tags, uint32_t(body.size()));
    }
    m_tags += body;
}

// Tag 9, SetBackgroundColor: three RGB bytes.
void SwfWriter::setBackgroundColor(QRgb color)
{
    QByteArray body;
    body.append(char(qRed(color)));
    body.append(char(qGreen(color)));
    body.append(char(qBlue(color)));
    addTag(9, body);
}

// Tag 2, DefineShape: id, bounds, one solid fill, no line styles, then shape records. Ids count up
// from m_nextId, and each call returns its new one.
int SwfWriter::defineRectangle(int width, int height, QRgb color)
{
    const int id = m_nextId++;
    const int w = width * Twips;
    const int h = height * Twips;
    QByteArray body;
    AppendU16(body, id);
    body += Rect(0, w, 0, h);
    body.append(char(1));    // one fill style
    body.append(char(0x00)); // solid
    body.append(char(qRed(color)));
    body.append(char(qGreen(color)));
    body.append(char(qBlue(color)));
    body.append(char(0)); // no line styles

    BitWriter bits;
    bits.put(1, 4); // fill style index bits
    bits.put(0, 4); // line style index bits
    // Style change: move to the origin and fill the right-hand side with style 1, so the
    // clockwise outline below encloses the filled area.
    bits.put(0, 1);
    bits.put(0, 1); // new styles
    bits.put(0, 1); // line style
    bits.put(1, 1); // fill style 1
    bits.put(0, 1); // fill style 0
    bits.put(1, 1); // move to
    // Move-to with 1-bit fields, both zero: the outline starts at the origin.
    bits.put(1, 5);
    bits.putSigned(0, 1);
    bits.putSigned(0, 1);
    // The fill-style-1 index, written in the 1 bit declared above; no line style follows because
    // its flag is 0.
    bits.put(1, 1);
    // Straight edges store their bit count minus 2, so at least 2 bits are used. With both deltas
    // nonzero, a general-line flag writes both; otherwise a vertical flag selects the single delta
    // that is written.
    auto edge = [&bits](int dx, int dy) {
        const int n = std::max(2, SignedBits({dx, dy}));
        bits.put(1, 1); // edge
        bits.put(1, 1); // straight
        bits.put(uint32_t(n - 2), 4);
        if (dx != 0 && dy != 0) {
            bits.put(1, 1);
            bits.putSigned(dx, n);
            bits.putSigned(dy, n);
        } else {
            bits.put(0, 1);
            bits.put(dx == 0 ? 1 : 0, 1);
            bits.putSigned(dx == 0 ? dy : dx, n);
        }
    };
    // Right, down, left, up: clockwise in SWF's y-down coordinates, returning to the origin.
    edge(w, 0);
    edge(0, h);
    edge(-w, 0);
    edge(0, -h);
    // A 0 type bit and five 0 flag bits: the end-of-shape record.
    bits.put(0, 6); // end of shape
    body += bits.finish();
    addTag(2, body);
    return id;
}

// Tag 26, PlaceObject2. Flag 0x02 adds a character id and 0x04 a matrix, which is always written
// here. Rotation is stored as 16.16 fixed-point cos for scale and sin / −sin for the skew pair;
// translation is stored in twips.
void SwfWriter::placeTag(int flags, int characterId, int depth, double x, double y, double degrees)
{
    QByteArray body;
    body.append(char(flags));
    AppendU16(body, depth);
    if (flags & 0x02)
        AppendU16(body, characterId);
    BitWriter bits;
    const double radians = degrees * M_PI / 180.0;
    // For 90°, scale rounds to 0 and skew to 65536 (1.0 in 16.16).
    const auto scale = int32_t(std::lround(std::cos(radians) * 65536.0));
    const auto skew = int32_t(std::lround(std::sin(radians) * 65536.0));
    const bool rotated = degrees != 0;
    if (rotated) {
        const int n = SignedBits({scale, scale});
        bits.put(1, 1);
        bits.put(uint32_t(n), 5);
        bits.putSigned(scale, n);
        bits.putSigned(scale, n);
        const int m = SignedBits({skew, -skew});
        bits.put(1, 1);
        bits.put(uint32_t(m), 5);
        bits.putSigned(skew, m);
        bits.putSigned(-skew, m);
    } else {
        // No scale and no rotate part: an unrotated placement keeps the identity.
        bits.put(0, 1);
        bits.put(0, 1);
    }
    const auto tx = int32_t(std::lround(x * Twips));
    const auto ty = int32_t(std::lround(y * Twips));
    const int t = SignedBits({tx, ty});
    bits.put(uint32_t(t), 5);
    bits.putSigned(tx, t);
    bits.putSigned(ty, t);
    body += bits.finish();
    addTag(26, body);
}

void SwfWriter::place(int characterId, int depth, double x, double y, double degrees)
{
    // 0x02 places a new character, 0x04 gives it a matrix.
    placeTag(0x02 | 0x04, characterId, depth, x, y, degrees);
}

void SwfWriter::move(int depth, double x, double y, double degrees)
{
    // 0x01 moves whatever already sits at depth; no character id is written.
    placeTag(0x01 | 0x04, 0, depth, x, y, degrees);
}

// Tag 28, RemoveObject2, needs only the depth.
void SwfWriter::remove(int depth)
{
    QByteArray body;
    AppendU16(body, depth);
    addTag(28, body);
}

// Tag 12, DoAction, holding one ActionGetURL (0x83). Its length covers url, NUL, target and NUL,
// so an empty target is a single NUL byte; a final 0 ends the action list.
void SwfWriter::getUrl(const QString& url, const QString& target)
{
    QByteArray action = url.toUtf8() + '\0' + target.toUtf8() + '\0';
    QByteArray body;
    body.append(char(0x83));
    AppendU16(body, int(action.size()));
    body += action;
    body.append(char(0)); // end of actions
    addTag(12, body);
}

void SwfWriter::showFrame()
{
    addTag(1, QByteArray());
    // The frame count goes into the header that toBytes writes.
    ++m_frames;
}

// The header length field is always 8 plus the uncompressed size, even for zlib output. The frame
// rate is 8.8 fixed point, so 12 fps is written as 3072.
QByteArray SwfWriter::toBytes(Compression compression) const
{
    QByteArray rest = Rect(0, m_width * Twips, 0, m_height * Twips);
    AppendU16(rest, int(std::lround(m_frameRate * 256.0)));
    AppendU16(rest, m_frames);
    rest += m_tags;
    rest += QByteArray(2, '\0'); // End tag

    QByteArray out(compression == Compression::Zlib ? "CWS" : "FWS");
    out.append(char(m_version));
    AppendU32(out, uint32_t(8 + rest.size()));
    if (compression == Compression::Zlib)
        out += qCompress(rest).mid(4); // qCompress puts a length before the zlib stream
    else
        out += rest;
    return out;
}

bool SwfWriter::save(const QString& path, Compression compression, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces the path only on commit(), so a failed
    // save leaves any old file as it was.
    QSaveFile file(path);
    const QByteArray bytes = toBytes(compression);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

// Frame i shows colors[i] over the whole stage at depth 1; the previous rectangle is removed
// first, because depth 1 is already taken. The white background is hidden by the rectangles.
QByteArray SwfWriter::ColorCycle(int width, int height, double frameRate, const QList<QRgb>& colors)
{
    SwfWriter swf(width, height, frameRate);
    swf.setBackgroundColor(qRgb(255, 255, 255));
    QList<int> ids;
    for (QRgb color : colors)
        ids << swf.defineRectangle(width, height, color);
    for (int i = 0; i < ids.size(); ++i) {
        if (i > 0)
            swf.remove(1);
        swf.place(ids[i], 1, 0, 0);
        swf.showFrame();
    }
    return swf.toBytes();
}

// One frame at 12 fps. stageColor covers the stage and movieBackground lies beneath it.
QByteArray SwfWriter::SolidStage(int width, int height, QRgb stageColor, QRgb movieBackground)
{
    SwfWriter swf(width, height, 12);
    swf.setBackgroundColor(movieBackground);
    swf.place(swf.defineRectangle(width, height, stageColor), 1, 0, 0);
    swf.showFrame();
    return swf.toBytes();
}

// 60 frames at 30 fps, a two-second loop. The large square turns about (275,200); the small one
// travels from x = 90 towards 460 at y = 70, turning the other way.
QByteArray SwfWriter::Spinning()
{
    SwfWriter swf(550, 400, 30);
    swf.setBackgroundColor(qRgb(0x20, 0x30, 0x60));
    const int big = swf.defineRectangle(160, 160, qRgb(0xF0, 0xA0, 0x20));
    const int small = swf.defineRectangle(60, 60, qRgb(0x30, 0xD0, 0x90));
    constexpr int Frames = 60;
    for (int frame = 0; frame < Frames; ++frame) {
        const double degrees = frame * 360.0 / Frames;
        const double r = degrees * M_PI / 180.0;
        // Rotate each square around its own centre: shift its origin by the rotated half-size.
        auto origin = [](double cx, double cy, double half, double a) {
            // The origin that keeps the square's centre fixed. At angle 0 it is (cx − half, cy −
            // half), e.g. (195,120) for the large square.
            return std::pair<double, double>{cx - half * (std::cos(a) - std::sin(a)),
                                             cy - half * (std::sin(a) + std::cos(a))};
        };
        const auto [bx, by] = origin(275, 200, 80, r);
        const auto [sx, sy] = origin(90 + 370.0 * frame / Frames, 70, 30, -r);
        // Both squares are placed once at depths 1 and 2; later frames only move them.
        if (frame == 0) {
            swf.place(big, 1, bx, by, degrees);
            swf.place(small, 2, sx, sy, -degrees);
        } else {
            swf.move(1, bx, by, degrees);
            swf.move(2, sx, sy, -degrees);
        }
        swf.showFrame();
    }
    return swf.toBytes();
}
