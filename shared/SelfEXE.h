// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <memory>

// Reads and writes the payload container: length-prefixed records appended behind a
// program's own bytes and closed by a 13-byte trailer (first-record offset + "SELFEXEID").
//
// Every operation positions the file itself before it reads or writes, so no call relies
// on where another one left the file. Lookups check each length against the end of the
// chain: a damaged container finds no record rather than reading past its end.
class CSelfEXE
{
public:
    static constexpr char Marker[] = "SELFEXEID";
    static constexpr int MarkerSize = 9;
    static constexpr int TrailerSize = 13;
    // Offsets and lengths are 32-bit in the file; a container never grows past this.
    static constexpr qint64 MaxFileSize = 0x7fffffff;

    CSelfEXE() = default;
    explicit CSelfEXE(const QString& path, bool writable = false);
    ~CSelfEXE();
    CSelfEXE(const CSelfEXE&) = delete;
    CSelfEXE& operator=(const CSelfEXE&) = delete;

    // Writable: read and write access to an existing file. Otherwise read-only, so that a
    // running program can open its own executable.
    bool OpenFile(const QString& path, bool writable = false);
    bool CloseFile();
    bool IsOpen() const { return m_file != nullptr; }
    // Why the last OpenFile, AddData or AddFile failed (empty when it did not).
    QString ErrorString() const { return m_error; }

    qint32 GetFirstOffset();
    qint32 GetAppendOffset();
    bool HasContainer();

    // Appends one record; returns 4 plus the data bytes written, 0 when nothing was added.
    qint32 AddData(quint32 length, const void* data);
    qint32 AddData(const QByteArray& data) { return AddData(quint32(data.size()), data.constData()); }
    // Appends the whole content of a file; an unreadable source appends an empty record so
    // that the record numbering stays intact.
    qint32 AddFile(const QString& sourcePath);

    // File position of record `index`'s length field, or 0 when there is no such record.
    qint32 FindRecord(int index);
    // Length of record `index`, or -1 when there is no such record.
    qint64 RecordLength(int index);
    // Copies at most `capacity` bytes of the record; returns the count copied.
    qint32 ReadRecord(int index, quint32 capacity, void* buffer);
    // The whole record; false when there is no such record or it cannot be read.
    bool ReadRecord(int index, QByteArray* data);
    // Writes the record to a new file at `path` (replacing it); returns the bytes written.
    // An empty record gives an empty file and 0 with `error` untouched; any failure gives 0
    // and sets `error`, so a caller tells the two apart by the reason.
    qint32 SaveRecord(int index, const QString& path, QString* error = nullptr);

private:
    struct Layout
    {
        qint64 size = 0;        // E, the whole file
        bool container = false; // the last nine bytes are the marker
        qint64 first = 0;       // stored first-record offset (or E)
        qint64 append = 0;      // where the next record goes: E - 13 (or E)
    };
    bool ReadLayout(Layout* layout);
    bool ReadAt(qint64 pos, char* data, qint64 size);
    bool ReadUInt32At(qint64 pos, quint32* value);
    bool WriteAt(qint64 pos, const char* data, qint64 size);
    bool WriteTrailer(qint64 pos, qint64 first);
    qint64 RecordPosition(int index, quint32* length);

    std::unique_ptr<QFile> m_file;
    QString m_error;
};
