// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// What a produced file holds, told from its record count: 4, 6 and 9 records are the three
// kinds the packagers write.
enum class OutputKind
{
    Unknown,
    Screensaver,
    ScreensaverInstaller,
    WallpaperInstaller,
};

OutputKind KindForRecordCount(int count);
// "screensaver", "screensaver installer", "wallpaper installer" or "unknown".
QString KindName(OutputKind kind);

// The records of one payload container, each described as the detected kind defines it.
struct ContainerReport
{
    struct Row
    {
        QString index; // "2", or "0.1" for record 1 of the screensaver inside record 0
        qint64 offset; // file position of the record's length field
        qint64 length; // data bytes after the length field
        QString field; // "movie", "color", ...; empty when the kind is unknown
        QString value; // the decoded content; empty when the kind is unknown
    };

    qint64 fileSize = 0;
    qint64 firstOffset = 0;
    qint64 trailerOffset = 0;
    // Where the walk over the records stopped; equals trailerOffset in an intact container.
    qint64 chainEnd = 0;
    int recordCount = 0;
    // More records than a listing shows: only the first ones were read.
    bool cut = false;
    OutputKind kind = OutputKind::Unknown;
    std::vector<Row> rows;

    // The records end where the trailer begins, as they do in every file the packagers write.
    bool Intact() const { return !cut && chainEnd == trailerOffset; }
    // A record's length points past the trailer, or the first-record offset does.
    bool Damaged() const { return !cut && chainEnd != trailerOffset; }

    // Reads the container of `path`; false when the file cannot be read or has no container.
    bool Read(const QString& path, QString* error = nullptr);
    // The listing `orvanel inspect` prints: '#' lines about the file, then one tab-separated
    // line per record.
    QStringList Lines(const QString& path) const;
};

// `text` as a double-quoted string with backslash escapes, on one line.
QString QuotedText(const QString& text);
