// SPDX-License-Identifier: MIT
#pragma once

#include "shared/OutputRecords.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class ISettingsStore;
class QTextStream;

// Exit codes of the `orvanel` tool.
namespace CliExit {
enum : int
{
    Success = 0,
    Failure = 1,
    Usage = 2
};
}

enum class CliCommand
{
    Help,
    Screensaver,
    ScreensaverInstaller,
    WallpaperInstaller,
    Inspect,
    Extract,
};

// One run of the tool, as its command line asks for it.
struct CliRequest
{
    CliCommand command = CliCommand::Help;

    // The three making commands.
    QString movie;
    QString output;     // empty: beside the movie; an existing folder: in it, named as beside the movie
    QString stubFolder; // empty: the tool's own folder
    QString workFolder; // empty: the packagers' default
    int position = 0;
    quint32 rgb = ColorToHtml(DefaultBuilderColor); // 0x00RRGGBB
    quint32 options = DefaultScreensaverOptions;    // SSO_* bits
    bool infoGiven = false;                         // without --info the builder's remembered text is used
    QString info;

    // inspect and extract.
    QString file;
    int recordIndex = -1;
    QString extractTarget;
};

// Parses the arguments that follow the program name; false, with the reason, on a usage error.
bool ParseCliArguments(const QStringList& arguments, CliRequest* request, QString* error = nullptr);
// What `orvanel --help` prints.
QString CliHelpText();

// The `orvanel` tool: parses a command line, runs it against the packagers or the payload
// container, and reports on the two given streams.
class OrvanelCli
{
public:
    // `settings` gives the remembered information texts and page host and is only read;
    // `programFolder` is where the stubs lie unless --stubs names another folder.
    OrvanelCli(const ISettingsStore& settings, const QString& programFolder, QTextStream& out, QTextStream& err);

    // Returns the exit code (CliExit).
    int Run(const QStringList& arguments);
    int Run(const CliRequest& request);

private:
    int Make(const CliRequest& request);
    int Inspect(const CliRequest& request);
    int Extract(const CliRequest& request);
    // Reports "orvanel: <what>, <file>: <why>" and returns CliExit::Failure.
    int Failed(const QString& what, const QString& file, const QString& why);

    const ISettingsStore& m_settings;
    QString m_programFolder;
    QTextStream& m_out;
    QTextStream& m_err;
};
