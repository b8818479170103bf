// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// The settings the desktop background host starts from, in the user's settings file: the
// page it shows, whether the live background is on, and whether it may play sound.
constexpr char DesktopSection[] = "Desktop";
constexpr char DesktopPageKey[] = "Page";
constexpr char DesktopEnabledKey[] = "Enabled";
constexpr char DesktopSoundKey[] = "Sound";

// The argument the host is started with (from the autostart entry and by the stand-in);
// the page comes from the settings, never from the command line.
constexpr char DesktopHostArgument[] = "--wallpaper-host";
// Asks a running host to end.
constexpr char DesktopQuitArgument[] = "--quit";
constexpr char DesktopHostProgramName[] = "OrvanelDesktop";

// Where this user's one desktop background host keeps its lock and listens: both in the
// user's private runtime folder.
struct DesktopHostAddress
{
    QString lockPath;
    QString socketPath;

    // In `folder` (ending in "/"), or in the user's private temporary folder when empty.
    // Empty paths, with the reason, when that folder cannot be had.
    static DesktopHostAddress InFolder(const QString& folder, QString* error = nullptr);
};

// The host's line protocol. Each request is one line; each answer one line starting with
// "OK" or "ERROR".
//   APPLY <file URL>   show that page on every screen
//   STATUS             answers "OK <file URL of the page shown>" ("OK" alone for none)
//   QUIT               end the host
QByteArray DesktopApplyCommand(const QString& pagePath);
// The page an APPLY line names; false for any other line or a URL that is not a local file.
bool ParseDesktopApplyCommand(const QByteArray& line, QString* pagePath);

// Sends one request line (without its line end) and waits at most `timeoutMs` for the
// answer line. False, with the reason, when no host listens or it did not answer.
bool SendDesktopHostCommand(const QString& socketPath, const QByteArray& command, QByteArray* answer,
                            int timeoutMs = 5000, QString* error = nullptr);

// The host program: beside the running program (where the build and an install put all
// programs), else in the installed programs' folder. Empty, with the places looked at,
// when it is in neither.
QString FindDesktopHostProgram(QString* error = nullptr);
