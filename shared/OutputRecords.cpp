// SPDX-License-Identifier: MIT
#include "shared/OutputRecords.h"

#include "shared/PathParts.h"

#include <QtEndian>

namespace {
// Indexed by position number, so the order here is the 0-9 numbering that the records and
// ParsePosition share.
const char* const PositionNames[PositionCount] = {
    "Full Screen", "Top Left",   "Top Center",  "Top Right",     "Center Left",
    "Center",      "Center Right", "Bottom Left", "Bottom Center", "Bottom Right",
};

// Keeps letters and digits only, lowercased: "Top-Left", "top left" and "TOPLEFT" all become
// "topleft".
QString Squeezed(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.isLetterOrNumber())
            out += c.toLower();
    return out;
}
} // namespace

const char* PositionName(int position)
{
    return position >= 0 && position < PositionCount ? PositionNames[position] : nullptr;
}

int ParsePosition(const QString& text)
{
    bool ok = false;
    // A number is never tried as a name: " 7 " gives 7, while "12" gives -1 at once.
    const int number = text.trimmed().toInt(&ok);
    if (ok)
        return number >= 0 && number < PositionCount ? number : -1;
    const QString wanted = Squeezed(text);
    // Text with no letter or digit, such as "--", squeezes to empty and is refused by the check
    // below rather than compared.
    for (int i = 0; i < PositionCount; ++i)
        if (!wanted.isEmpty() && Squeezed(QString::fromLatin1(PositionNames[i])) == wanted)
            return i;
    return -1;
}

quint32 ColorToHtml(quint32 builderColor, QByteArray* text)
{
    const quint32 red = builderColor & 0xff;
    const quint32 green = (builderColor >> 8) & 0xff;
    const quint32 blue = (builderColor >> 16) & 0xff;
    // Example: builder 0xC08080 has red 0x80, green 0x80 and blue 0xC0, so rgb is 0x8080C0; bits
    // above the low 24 are dropped.
    const quint32 rgb = (red << 16) | (green << 8) | blue;
    // The padding keeps six digits: rgb 0xFF gives "#0000ff".
    if (text)
        *text = '#' + QByteArray::number(rgb, 16).rightJustified(6, '0');
    return rgb;
}

quint32 HtmlToBuilderColor(quint32 rgb)
{
    // Swapping red and blue is its own inverse.
    return ColorToHtml(rgb);
}

QByteArray InfoBlock(const QString& info)
{
    QByteArray bytes = info.toUtf8();
    if (bytes.size() > InfoBlockSize - 1) {
        // Index 255 is the first byte past the limit; if it continues a character, the cut moves
        // back to that character's lead byte, dropping the character whole.
        qsizetype cut = InfoBlockSize - 1;
        // Step back over continuation bytes so the cut never splits a character.
        while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    // The result is always exactly 256 bytes, and its last byte is always zero.
    bytes.append(InfoBlockSize - bytes.size(), '\0');
    return bytes;
}

QString DecodeInfoBlock(const QByteArray& block)
{
    const qsizetype end = block.indexOf('\0');
    return QString::fromUtf8(end < 0 ? block : block.left(end));
}

QByteArray NameRecord(const QString& moviePath)
{
    return PathParts::BaseName(moviePath).toUtf8();
}

QByteArray Int32Record(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

bool DecodeInt32Record(const QByteArray& record, qint32* value)
{
    // Any other size fails and leaves *value untouched.
    if (record.size() != 4)
        return false;
    *value = qFromLittleEndian<qint32>(record.constData());
    return true;
}
