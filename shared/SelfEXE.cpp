// SPDX-License-Identifier: MIT
#include "shared/SelfEXE.h"

#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Large enough that copying a movie costs few system calls, small enough to stay flat.
constexpr qint64 CopyChunk = 1 << 20;
} // namespace

CSelfEXE::CSelfEXE(const QString& path, bool writable)
{
    // A failed open leaves no file and the reason in m_error; methods that check m_file then
    // return their failure value.
    OpenFile(path, writable);
}

CSelfEXE::~CSelfEXE()
{
    CloseFile();
}

bool CSelfEXE::OpenFile(const QString& path, bool writable)
{
    CloseFile();
    m_error.clear();
    // Held locally and moved into m_file only once open succeeds.
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: every read and write goes to the position just set, never through a
    // buffer that another operation filled.
    const QIODevice::OpenMode mode =
        (writable ? QIODevice::ReadWrite | QIODevice::ExistingOnly : QIODevice::ReadOnly) | QIODevice::Unbuffered;
    // With ExistingOnly, a writable open never creates a file: records are appended only to one
    // that already exists.
    if (!file->open(mode)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(path, file->errorString());
        return false;
    }
    m_file = std::move(file);
    return true;
}

bool CSelfEXE::CloseFile()
{
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    return true;
}

bool CSelfEXE::ReadAt(qint64 pos, char* data, qint64 size)
{
    // Requires an open file. Loops because a read may return fewer bytes than asked; a result of
    // zero or less, end of file or error, fails the whole read.
    if (!m_file->seek(pos))
        return false;
    qint64 done = 0;
    while (done < size) {
        const qint64 n = m_file->read(data + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool CSelfEXE::ReadUInt32At(qint64 pos, quint32* value)
{
    uchar bytes[4];
    if (!ReadAt(pos, reinterpret_cast<char*>(bytes), 4))
        return false;
    *value = qFromLittleEndian<quint32>(bytes);
    return true;
}

bool CSelfEXE::WriteAt(qint64 pos, const char* data, qint64 size)
{
    if (!m_file->seek(pos))
        return false;
    // A short write counts as failure.
    return m_file->write(data, size) == size;
}

bool CSelfEXE::WriteTrailer(qint64 pos, qint64 first)
{
    // Trailer layout: the first-record offset as a 32-bit little-endian number, then the marker.
    char trailer[TrailerSize];
    qToLittleEndian<quint32>(quint32(first), trailer);
    std::memcpy(trailer + 4, Marker, MarkerSize);
    return WriteAt(pos, trailer, TrailerSize);
}

bool CSelfEXE::ReadLayout(Layout* layout)
{
    *layout = Layout{};
    // Only a missing file fails; a short file, an unreadable trailer or an absent marker describes
    // a plain file whose first record would go at its end.
    if (!m_file)
        return false;
    layout->size = m_file->size();
    // Example: a 1000-byte program gives size, first and append 1000; after one 10-byte record its
    // trailer sits at 1014 and holds first 1000, so the next call finds append 1014 and first
    // 1000.
    layout->first = layout->append = layout->size;
    if (layout->size < TrailerSize)
        return true;
    char trailer[TrailerSize];
    if (!ReadAt(layout->size - TrailerSize, trailer, TrailerSize))
        return true;
    if (std::memcmp(trailer + 4, Marker, MarkerSize) != 0)
        return true;
    layout->container = true;
    layout->first = qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(trailer));
    layout->append = layout->size - TrailerSize;
    return true;
}

bool CSelfEXE::HasContainer()
{
    Layout layout;
    return ReadLayout(&layout) && layout.container;
}

qint32 CSelfEXE::GetFirstOffset()
{
    Layout layout;
    if (!ReadLayout(&layout))
        return 0;
    // 0 when no file is open.
    return qint32(layout.first);
}

qint32 CSelfEXE::GetAppendOffset()
{
    Layout layout;
    if (!ReadLayout(&layout))
        return 0;
    return qint32(layout.append);
}

qint32 CSelfEXE::AddData(quint32 length, const void* data)
{
    if (!m_file)
        return 0;
    if (!m_file->isWritable()) {
        m_error = QStringLiteral("cannot write to %1: it was opened for reading only").arg(m_file->fileName());
        return 0;
    }
    m_error.clear();
    Layout before;
    ReadLayout(&before);
    // A null pointer or zero length writes an empty record: only a zero length field.
    const qint64 written = (length > 0 && data) ? length : 0;
    // Checked before anything is written, counting the length field and the new trailer.
    if (before.append + 4 + written + TrailerSize > MaxFileSize) {
        m_error = QStringLiteral("%1: a record of %2 bytes would make the file larger than 2 GiB")
                      .arg(m_file->fileName())
                      .arg(length);
        return 0;
    }
    char lengthField[4];
    qToLittleEndian<quint32>(quint32(written), lengthField);
    // The length field goes where the old trailer began, or at the end of a plain file; the new
    // trailer repeats the old first offset, so that offset stays put across appends.
    const bool ok = WriteAt(before.append, lengthField, 4) &&
                    (written == 0 || m_file->write(static_cast<const char*>(data), written) == written) &&
                    WriteTrailer(before.append + 4 + written, before.first);
    if (!ok) {
        m_error = QStringLiteral("cannot write to %1: %2").arg(m_file->fileName(), m_file->errorString());
        // Put the old end back, so the file stays the valid container (or plain file) it was.
        m_file->resize(before.size);
        // The length field overwrote the old trailer, so truncation alone would leave no marker;
        // the trailer is written again at its place.
        if (before.container)
            WriteTrailer(before.append, before.first);
        return 0;
    }
    // The bytes added ahead of the trailer: 4 for an empty record, 0 on failure.
    return qint32(4 + written);
}

qint32 CSelfEXE::AddFile(const QString& sourcePath)
{
    if (!m_file)
        return 0;
    // AddData then fails with its read-only message.
    if (!m_file->isWritable())
        return AddData(0, nullptr);
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        // An unreadable source still yields an empty record, so later record indexes keep their
        // places; this message replaces AddData's.
        const qint32 result = AddData(0, nullptr);
        m_error = QStringLiteral("cannot read %1: %2; an empty record took its place")
                      .arg(sourcePath, source.errorString());
        return result;
    }
    m_error.clear();
    Layout before;
    ReadLayout(&before);
    // The length field uses the size seen now; a source that then yields fewer bytes is caught as
    // short below.
    const qint64 length = source.size();
    if (before.append + 4 + length + TrailerSize > MaxFileSize) {
        m_error = QStringLiteral("%1 (%2 bytes) would make %3 larger than 2 GiB")
                      .arg(sourcePath)
                      .arg(length)
                      .arg(m_file->fileName());
        return 0;
    }

    // The source is streamed rather than held whole in memory; the length field is only
    // left in place once exactly that many bytes followed it.
    char lengthField[4];
    qToLittleEndian<quint32>(quint32(length), lengthField);
    bool ok = WriteAt(before.append, lengthField, 4);
    // No larger than one chunk, and empty for an empty source, whose copy loop never runs.
    std::vector<char> buffer(size_t(std::min(length, CopyChunk)));
    qint64 copied = 0;
    bool sourceShort = false;
    while (ok && copied < length) {
        const qint64 n = source.read(buffer.data(), std::min(length - copied, CopyChunk));
        if (n <= 0) {
            sourceShort = true;
            break;
        }
        ok = m_file->write(buffer.data(), n) == n;
        copied += n;
    }
    // The trailer is written only after every byte arrived.
    ok = ok && !sourceShort && WriteTrailer(before.append + 4 + length, before.first);
    if (!ok) {
        const QString why = sourceShort
                                ? QStringLiteral("cannot read %1: %2").arg(sourcePath, source.errorString())
                                : QStringLiteral("cannot write to %1: %2").arg(m_file->fileName(), m_file->errorString());
        m_file->resize(before.size);
        if (before.container)
            WriteTrailer(before.append, before.first);
        // A write failure ends with the file restored and 0; a short source falls back to an empty
        // record, as an unopenable one does.
        if (!sourceShort) {
            m_error = why;
            return 0;
        }
        const qint32 result = AddData(0, nullptr);
        m_error = why + QStringLiteral("; an empty record took its place");
        return result;
    }
    return qint32(4 + length);
}

qint64 CSelfEXE::RecordPosition(int index, quint32* length)
{
    Layout layout;
    // 0 doubles as no record, since a first offset of 0 is refused below.
    if (index < 0 || !ReadLayout(&layout) || !layout.container)
        return 0;
    // The chain runs from the first-record offset to the trailer; every length read on
    // the way must keep its record inside that range, or the container is damaged.
    const qint64 end = layout.append;
    if (layout.first == 0 || layout.first > end)
        return 0;
    qint64 pos = layout.first;
    // Example: first 1000, records of 10 and 20 bytes, append 1038; record 1 is at 1014, and index
    // 2 fails at pos 1038 because 1042 passes the end.
    for (int i = 0;; ++i) {
        quint32 l = 0;
        if (pos + 4 > end || !ReadUInt32At(pos, &l))
            return 0;
        if (pos + 4 + qint64(l) > end)
            return 0;
        if (i == index) {
            *length = l;
            return pos;
        }
        pos += 4 + qint64(l);
    }
}

qint32 CSelfEXE::FindRecord(int index)
{
    quint32 length = 0;
    // The position truncated to 32 bits; 0 when there is no such record.
    return qint32(RecordPosition(index, &length));
}

qint64 CSelfEXE::RecordLength(int index)
{
    quint32 length = 0;
    // -1 tells a missing record from an empty one, whose length is 0.
    return RecordPosition(index, &length) ? qint64(length) : -1;
}

qint32 CSelfEXE::ReadRecord(int index, quint32 capacity, void* buffer)
{
    quint32 length = 0;
    const qint64 pos = RecordPosition(index, &length);
    if (!pos || !buffer)
        return 0;
    // At most capacity bytes; the rest of a longer record is dropped. An empty record or zero
    // capacity gives 0, as a missing one does.
    const quint32 n = std::min(length, capacity);
    if (!m_file->seek(pos + 4))
        return 0;
    const qint64 got = n ? m_file->read(static_cast<char*>(buffer), n) : 0;
    return got > 0 ? qint32(got) : 0;
}

bool CSelfEXE::ReadRecord(int index, QByteArray* data)
{
    quint32 length = 0;
    const qint64 pos = RecordPosition(index, &length);
    if (!pos)
        return false;
    // RecordPosition has checked the length against the file, so this never allocates
    // more than the file holds.
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    // *data is left untouched on any failure.
    if (length && !ReadAt(pos + 4, bytes.data(), length))
        return false;
    *data = bytes;
    return true;
}

qint32 CSelfEXE::SaveRecord(int index, const QString& path, QString* error)
{
    // Sets *error when given and gives 0, the failure result.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return 0;
    };
    if (!m_file)
        return fail(QStringLiteral("no file is open"));
    quint32 length = 0;
    const qint64 pos = RecordPosition(index, &length);
    if (!pos)
        return fail(QStringLiteral("%1 holds no record %2").arg(m_file->fileName()).arg(index));

    // A new file renamed over the old one: the old one may be a program that is running.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot create %1: %2").arg(path, target.errorString()));
    // At least one byte so the buffer is never empty; an empty record commits an empty file.
    std::vector<char> buffer(size_t(std::min<qint64>(std::max<qint64>(length, 1), CopyChunk)));
    qint64 done = 0;
    while (done < length) {
        const qint64 n = std::min<qint64>(length - done, CopyChunk);
        if (!ReadAt(pos + 4 + done, buffer.data(), n)) {
            // Cancelling discards the new file, so whatever was at path stays.
            target.cancelWriting();
            return fail(QStringLiteral("cannot read record %1 of %2: %3")
                            .arg(index)
                            .arg(m_file->fileName(), m_file->errorString()));
        }
        // A failed write leaves done short of length; the check below then fails without calling
        // commit.
        if (target.write(buffer.data(), n) != n)
            break;
        done += n;
    }
    if (done != length || !target.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(path, target.errorString()));
    // An empty record also returns 0 but leaves *error untouched.
    return qint32(length);
}
