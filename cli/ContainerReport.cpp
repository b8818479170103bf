// SPDX-License-Identifier: MIT
#include "cli/ContainerReport.h"

#include "shared/OutputRecords.h"
#include "shared/SelfEXE.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>

namespace {

// Stores `why` when the caller asked for a reason and returns false, so every failure path is a
// single return statement.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Every lookup walks the chain from its start, so listing n records costs n² reads; a
// crafted file of millions of empty records must not hang the tool.
constexpr int MaxListedRecords = 4096;
// Texts longer than this are shown cut; no produced name or information string comes near.
constexpr quint32 MaxShownText = 1024;

// The meaning of a record, told by its position in one kind's record list.
enum class Field
{
    Movie,
    Options,
    Color,
    Position,
    Screensaver,
    Name,
    Info,
    Picture,
    Page,
    TokenOffset,
    TokenLength,
};

// Each array lists one kind's records in file order, and its size is that kind's record count, so
// Read can index it directly by record number.
const std::array<Field, ScreensaverRecord::Count> ScreensaverFields = {Field::Movie, Field::Options, Field::Color,
                                                                       Field::Position};
const std::array<Field, ScreensaverInstallerRecord::Count> ScreensaverInstallerFields = {
    Field::Screensaver, Field::Movie, Field::Name, Field::Info, Field::Color, Field::Position};
const std::array<Field, WallpaperInstallerRecord::Count> WallpaperInstallerFields = {
    Field::Picture,     Field::Movie, Field::Page,  Field::Name,    Field::TokenOffset,
    Field::TokenLength, Field::Info,  Field::Color, Field::Position};

// Lowercase names printed in the listing's record column; the final empty return is only reached
// for a value outside the enum.
QString FieldName(Field field)
{
    switch (field) {
    case Field::Movie:
        return QStringLiteral("movie");
    case Field::Options:
        return QStringLiteral("options");
    case Field::Color:
        return QStringLiteral("color");
    case Field::Position:
        return QStringLiteral("position");
    case Field::Screensaver:
        return QStringLiteral("screensaver");
    case Field::Name:
        return QStringLiteral("name");
    case Field::Info:
        return QStringLiteral("info");
    case Field::Picture:
        return QStringLiteral("picture");
    case Field::Page:
        return QStringLiteral("page");
    case Field::TokenOffset:
        return QStringLiteral("token-offset");
    case Field::TokenLength:
        return QStringLiteral("token-length");
    }
    return QString();
}

// The fields of `kind`'s records in order; empty for an unknown kind.
std::vector<Field> FieldsOf(OutputKind kind)
{
    // The arrays differ in size, so each is copied into a vector to share one return type.
    switch (kind) {
    case OutputKind::Screensaver:
        return {ScreensaverFields.begin(), ScreensaverFields.end()};
    case OutputKind::ScreensaverInstaller:
        return {ScreensaverInstallerFields.begin(), ScreensaverInstallerFields.end()};
    case OutputKind::WallpaperInstaller:
        return {WallpaperInstallerFields.begin(), WallpaperInstallerFields.end()};
    case OutputKind::Unknown:
        break;
    }
    return {};
}

// At most `capacity` bytes from the start of record `index`.
QByteArray Head(CSelfEXE& container, int index, quint32 capacity)
{
    const qint64 length = container.RecordLength(index);
    // A zero or negative length (an empty record, or an index with no record) reads nothing.
    if (length <= 0)
        return QByteArray();
    // The buffer is sized to min(length, capacity); e.g. a 200-byte name read with capacity 1024
    // allocates 200 bytes.
    QByteArray bytes(qsizetype(std::min<qint64>(length, capacity)), Qt::Uninitialized);
    // Truncating to the count ReadRecord reports keeps a short read from leaving uninitialized
    // bytes in the result.
    bytes.truncate(container.ReadRecord(index, quint32(bytes.size()), bytes.data()));
    return bytes;
}

QString HexBytes(const QByteArray& bytes)
{
    // Bytes as lowercase hex pairs separated by spaces, e.g. "01 02 0a ff".
    return QString::fromLatin1(bytes.toHex(' '));
}

// Reads the SWF header: the first three bytes give the compression and the fourth the version;
// e.g. a head of "CWS" followed by byte 10 yields "CWS SWF version 10 (zlib)".
QString DescribeMovie(const QByteArray& head, qint64 length)
{
    if (length == 0)
        return QStringLiteral("empty");
    const QByteArray signature = head.left(3);
    const char* compression = signature == "FWS"   ? "uncompressed"
                              : signature == "CWS" ? "zlib"
                              : signature == "ZWS" ? "LZMA"
                                                   : nullptr;
    // An unknown signature, or a head shorter than four bytes, is shown as up to four raw bytes
    // instead.
    if (!compression || head.size() < 4)
        return QStringLiteral("not a SWF movie (starts with %1)").arg(HexBytes(head.left(4)));
    return QStringLiteral("%1 SWF version %2 (%3)")
        .arg(QString::fromLatin1(signature))
        .arg(uchar(head[3]))
        .arg(QLatin1String(compression));
}

// Each known flag is listed by name and any bits outside SSO_ALL together in hex, joined by '|'; a
// value of 0 gives "0 = none".
QString DescribeOptions(quint32 options)
{
    QStringList names;
    if (options & SSO_NO_TERMINATE)
        names << QStringLiteral("SSO_NO_TERMINATE");
    if (options & SSO_NO_CONTROL)
        names << QStringLiteral("SSO_NO_CONTROL");
    if (options & SSO_NO_HIDE_CURSOR)
        names << QStringLiteral("SSO_NO_HIDE_CURSOR");
    if (options & ~SSO_ALL)
        names << QStringLiteral("unknown 0x%1").arg(options & ~SSO_ALL, 0, 16);
    return QStringLiteral("%1 = %2").arg(options).arg(names.isEmpty() ? QStringLiteral("none") : names.join(u'|'));
}

QString DescribeColor(quint32 rgb)
{
    // The low 24 bits as six hex digits; a non-zero top byte is reported separately, e.g.
    // 0x01ff8000 gives "#ff8000 (with top byte 0x01)".
    QString text = QStringLiteral("#%1").arg(rgb & 0xffffff, 6, 16, QLatin1Char('0'));
    if (rgb >> 24)
        text += QStringLiteral(" (with top byte 0x%1)").arg(rgb >> 24, 2, 16, QLatin1Char('0'));
    return text;
}

QString DescribePosition(qint32 position)
{
    // PositionName returns null for a number it does not know, and such a number is flagged.
    if (const char* name = PositionName(position))
        return QStringLiteral("%1 %2").arg(position).arg(QLatin1String(name));
    return QStringLiteral("%1 (not a position)").arg(position);
}

QString DescribePicture(const QByteArray& head, qint64 length)
{
    // Length zero means the installer has no preview; otherwise only the JPEG start bytes ff d8 ff
    // are checked.
    if (length == 0)
        return QStringLiteral("empty (no preview picture)");
    if (head.startsWith("\xff\xd8\xff"))
        return QStringLiteral("JPEG picture");
    return QStringLiteral("not a JPEG picture (starts with %1)").arg(HexBytes(head.left(4)));
}

QString DescribeText(const QByteArray& head, qint64 length)
{
    // `head` holds at most MaxShownText bytes, so a longer record is marked as cut, with its full
    // length.
    QString text = QuotedText(QString::fromUtf8(head));
    if (length > head.size())
        text += QStringLiteral(" (cut; %1 bytes in all)").arg(length);
    return text;
}

QString DescribeInteger(CSelfEXE& container, Field field, qint32 number)
{
    switch (field) {
    case Field::Options:
        return DescribeOptions(quint32(number));
    case Field::Color:
        return DescribeColor(quint32(number));
    case Field::Position:
        return DescribePosition(number);
    case Field::TokenLength:
        if (number == MovieTokenLength)
            return QString::number(number);
        return QStringLiteral("%1 (expected %2)").arg(number).arg(MovieTokenLength);
    case Field::TokenOffset: {
        if (number < 0)
            return QStringLiteral("%1 (the page holds no movie token)").arg(number);
        QByteArray page;
        // The page is always read from the wallpaper installer's page record, since only that kind
        // has a token offset field.
        container.ReadRecord(WallpaperInstallerRecord::Page, &page);
        const QLatin1String token(MovieToken);
        // mid() returns a shorter array when the offset lies near or past the page end, so an
        // out-of-range offset reports that no token is there.
        if (page.mid(number, MovieTokenLength) == MovieToken)
            return QStringLiteral("%1 (%2 in the page there)").arg(number).arg(token);
        return QStringLiteral("%1 (but the page has no %2 there)").arg(number).arg(token);
    }
    default:
        return QString::number(number);
    }
}

// The screensaver inside an installer is a container of its own. It is read from a copy,
// because the container class works on files; its rows go to `nested`, with offsets in
// the outer file.
QString DescribeInnerScreensaver(CSelfEXE& container, const ContainerReport::Row& row,
                                 std::vector<ContainerReport::Row>* nested)
{
    // The folder and the copy in it are removed when `dir` goes out of scope, after the inner
    // report has been read.
    QTemporaryDir dir;
    if (!dir.isValid())
        return QStringLiteral("cannot be read: %1").arg(dir.errorString());
    const QString copy = dir.filePath(QStringLiteral("inner"));
    QString why;
    // Zero bytes saved is only a failure for a non-empty record; an empty record gives an empty
    // copy, which the inner Read then judges.
    if (container.SaveRecord(row.index.toInt(), copy, &why) == 0 && row.length > 0)
        return QStringLiteral("cannot be read: %1").arg(why);
    ContainerReport inner;
    // Read's reason becomes the row's value, so an unreadable inner screensaver still lists as one
    // row.
    if (!inner.Read(copy, &why))
        return why;
    for (ContainerReport::Row innerRow : inner.rows) {
        // Nested rows get dotted indexes, e.g. record 2 of the screensaver in record 0 becomes
        // "0.2".
        innerRow.index = row.index + u'.' + innerRow.index;
        // Inner offsets count from the copy's start, and the record's data begins 4 bytes after
        // its outer offset (past the length field); e.g. an inner record at 100 in a record at
        // outer offset 5000 lists at 5104.
        innerRow.offset += row.offset + 4;
        nested->push_back(innerRow);
    }
    QString value = QStringLiteral("%1, %2 records").arg(KindName(inner.kind)).arg(inner.recordCount);
    if (inner.Damaged())
        value += QStringLiteral(" (damaged)");
    return value;
}

QString DescribeRecord(CSelfEXE& container, Field field, const ContainerReport::Row& row,
                       std::vector<ContainerReport::Row>* nested)
{
    // Rows described here always carry plain numeric indexes from Read; dotted indexes only appear
    // on nested rows, which are not described again.
    const int index = row.index.toInt();
    switch (field) {
    case Field::Movie:
        // Four bytes cover the SWF signature and version byte.
        return DescribeMovie(Head(container, index, 4), row.length);
    case Field::Picture:
        return DescribePicture(Head(container, index, 4), row.length);
    case Field::Name:
        return DescribeText(Head(container, index, MaxShownText), row.length);
    case Field::Screensaver:
        return DescribeInnerScreensaver(container, row, nested);
    case Field::Info: {
        // The block is decoded from at most MaxShownText bytes and flagged when its size differs
        // from InfoBlockSize.
        QString value = QuotedText(DecodeInfoBlock(Head(container, index, MaxShownText)));
        if (row.length != InfoBlockSize)
            value += QStringLiteral(" (a block of %1 bytes, expected %2)").arg(row.length).arg(InfoBlockSize);
        return value;
    }
    case Field::Page: {
        // Six bytes are read so "<html" can be matched without regard to case; on failure only the
        // first four are shown.
        const QByteArray head = Head(container, index, 6);
        if (head.toLower().startsWith("<html"))
            return QStringLiteral("HTML page");
        return QStringLiteral("not an HTML page (starts with %1)").arg(HexBytes(head.left(4)));
    }
    case Field::Options:
    case Field::Color:
    case Field::Position:
    case Field::TokenOffset:
    case Field::TokenLength:
        break;
    }
    // All remaining fields are 32-bit integers; up to 8 bytes are passed, so DecodeInt32Record
    // sees more than four bytes when the record is longer, and a failure names the record's actual
    // length.
    qint32 number = 0;
    if (!DecodeInt32Record(Head(container, index, 8), &number))
        return QStringLiteral("not a 32-bit integer (%1 bytes)").arg(row.length);
    return DescribeInteger(container, field, number);
}

} // namespace

// Maps the record counts of the three kinds to a kind; any other count, 0 included, is Unknown.
OutputKind KindForRecordCount(int count)
{
    switch (count) {
    case ScreensaverRecord::Count:
        return OutputKind::Screensaver;
    case ScreensaverInstallerRecord::Count:
        return OutputKind::ScreensaverInstaller;
    case WallpaperInstallerRecord::Count:
        return OutputKind::WallpaperInstaller;
    default:
        return OutputKind::Unknown;
    }
}

QString KindName(OutputKind kind)
{
    switch (kind) {
    case OutputKind::Screensaver:
        return QStringLiteral("screensaver");
    case OutputKind::ScreensaverInstaller:
        return QStringLiteral("screensaver installer");
    case OutputKind::WallpaperInstaller:
        return QStringLiteral("wallpaper installer");
    case OutputKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// Backslash, quote, CR, LF and tab get named escapes and other control characters (below 0x20, and
// 0x7f) become \x followed by two hex digits, so a value never breaks a tab-separated line; e.g.
// byte 0x01 becomes \x01, and non-ASCII characters pass unchanged.
QString QuotedText(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

// The report is reset first, so a failed read leaves no fields from an earlier one.
bool ContainerReport::Read(const QString& path, QString* error)
{
    *this = ContainerReport{};
    const QFileInfo info(path);
    if (info.isDir())
        return Fail(error, QStringLiteral("it is a folder"));
    CSelfEXE container;
    if (!container.OpenFile(path)) {
        // When OpenFile fails, a plain QFile open is tried only to obtain the system's reason
        // text.
        QFile probe(path);
        probe.open(QIODevice::ReadOnly);
        return Fail(error, probe.errorString());
    }
    if (!container.HasContainer())
        return Fail(error, QStringLiteral("no payload container (the file does not end in the SELFEXEID trailer)"));

    fileSize = info.size();
    firstOffset = container.GetFirstOffset();
    trailerOffset = container.GetAppendOffset();
    // Records are counted by asking FindRecord for successive indexes until it returns 0, stopping
    // at MaxListedRecords.
    while (recordCount < MaxListedRecords && container.FindRecord(recordCount) != 0)
        ++recordCount;
    // Only set when one more record exists past the limit; a file with exactly 4096 records is not
    // cut.
    cut = recordCount == MaxListedRecords && container.FindRecord(recordCount) != 0;
    // The chain ends after the last record's offset, its 4-byte length field and its data; e.g. a
    // last record at 1000 holding 50 bytes ends at 1054. With no records it ends at the first
    // offset.
    chainEnd = recordCount == 0 ? firstOffset
                                : container.FindRecord(recordCount - 1) + 4 + container.RecordLength(recordCount - 1);
    // A kind is only assigned when the chain reaches the trailer exactly, and its field list then
    // has exactly recordCount entries, which keeps fields[i] below in range.
    kind = Intact() ? KindForRecordCount(recordCount) : OutputKind::Unknown;

    const std::vector<Field> fields = FieldsOf(kind);
    for (int i = 0; i < recordCount; ++i) {
        // The offset is where the record's length field starts.
        Row row{QString::number(i), container.FindRecord(i), container.RecordLength(i), QString(), QString()};
        std::vector<Row> nested;
        if (!fields.empty()) {
            row.field = FieldName(fields[size_t(i)]);
            row.value = DescribeRecord(container, fields[size_t(i)], row, &nested);
        }
        rows.push_back(row);
        // The inner screensaver's rows follow directly after the row of the record that holds it.
        rows.insert(rows.end(), nested.begin(), nested.end());
    }
    return true;
}

QStringList ContainerReport::Lines(const QString& path) const
{
    QStringList lines;
    lines << QStringLiteral("# file\t%1").arg(path);
    lines << QStringLiteral("# kind\t%1").arg(KindName(kind));
    lines << QStringLiteral("# records\t%1, from offset %2 to the trailer at %3 (file size %4)")
                 .arg(recordCount)
                 .arg(firstOffset)
                 .arg(trailerOffset)
                 .arg(fileSize);
    // The note and the damaged line only appear when their conditions hold; the two exclude each
    // other, since Damaged is false whenever cut is set.
    if (cut)
        lines << QStringLiteral("# note\tonly the first %1 records are listed").arg(recordCount);
    if (Damaged())
        lines << QStringLiteral("# damaged\tthe records stop at offset %1, not at the trailer at %2")
                     .arg(chainEnd)
                     .arg(trailerOffset);
    lines << QStringLiteral("# index\toffset\tlength\trecord\tvalue");
    for (const Row& row : rows) {
        QString line = QStringLiteral("%1\t%2\t%3").arg(row.index).arg(row.offset).arg(row.length);
        // Rows of an unknown kind print only index, offset and length.
        if (!row.field.isEmpty())
            line += u'\t' + row.field + u'\t' + row.value;
        lines << line;
    }
    return lines;
}
