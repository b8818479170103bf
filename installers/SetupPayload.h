// SPDX-License-Identifier: MIT
#pragma once

#include "shared/SelfEXE.h"

#include <QString>
#include <QtGlobal>

// Which installer stub reads its own file: LullSetup (a screensaver) or MuralSetup (a
// wallpaper). They carry different record sequences.
enum class SetupKind
{
    Screensaver,
    Wallpaper
};

// The message box the installers show when their own file carries no usable records.
constexpr char SetupErrorText[] = "Error: Can not get information from this installer. please contact the author.";
constexpr char SetupCaption[] = "Orvanel";

// The file a running program reads its own records from. Windows gave the module file
// name; here the kernel's link stays valid even when the file is replaced while it runs.
QString OwnExecutablePath();

// The folder an installer proposes: for screensavers a folder of our own under the user's
// data folder (writable without root; xscreensaver takes any absolute path), for
// wallpapers the user's backgrounds folder. Both end in "/".
QString DefaultInstallFolder(SetupKind kind);

// The records an installer carries, read from its own file, and the operations that write
// them out: the part of the installer dialog that needs no window.
class SetupPayload
{
public:
    explicit SetupPayload(SetupKind kind);

    // Opens `modulePath` read-only and reads the records the dialog shows, in the order of
    // the stub's table, stopping at the first one that is missing, empty or of the wrong
    // size. False, with the reason, when any is; the dialog then shows SetupErrorText.
    bool LoadSetupRecords(const QString& modulePath, QString* error = nullptr);

    // Writes the record that belongs to `extension` ("scr", "swf", "jpg", "htm"; any case)
    // to `folder`/name.extension, creating `folder` itself (one level) when missing.
    // `path` receives the file's path even when writing failed. False, with the reason,
    // for an extension this stub does not carry or a file that could not be written.
    bool SaveByExtension(const QString& extension, const QString& folder, QString* path = nullptr,
                         QString* error = nullptr);

    // Writes the movie into the user's private temporary folder for the preview; returns
    // its path, or empty with the reason.
    QString WritePreviewMovie(QString* error = nullptr);

    SetupKind Kind() const { return m_kind; }
    // The movie's base name as the builder stored it: the label of what is installed.
    QString Name() const { return m_name; }
    // The name the installed files get (name + extension).
    QString FileName() const { return m_fileName; }
    QString Info() const { return m_info; }
    // 0x00RRGGBB.
    quint32 Color() const { return m_color; }
    // 0-9, as stored.
    int Position() const { return m_position; }
    // Wallpaper installers only: where the movie token stands in the page record.
    qint32 TokenOffset() const { return m_tokenOffset; }
    qint32 TokenLength() const { return m_tokenLength; }
    // The installer's own file (open after LoadSetupRecords succeeded).
    CSelfEXE& Reader() { return m_reader; }

private:
    int RecordFor(const QString& extension) const;

    SetupKind m_kind;
    CSelfEXE m_reader;
    QString m_name;
    QString m_fileName;
    QString m_info;
    quint32 m_color = 0;
    int m_position = 0;
    qint32 m_tokenOffset = -1;
    qint32 m_tokenLength = 0;
};

// `name` made safe as a file name that xscreensaver hands to /bin/sh: letters, digits,
// '-', '_' and '.' stay, anything else becomes '_', and a leading '.' too (no hidden files).
QString SafeFileName(const QString& name);
