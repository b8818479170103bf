// SPDX-License-Identifier: MIT
#pragma once

#include "platform/IScreenSaverInstaller.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// Runs the helper programs of the screensaver installation, always with an argument list
// and never through a shell.
class IProgramRunner
{
public:
    virtual ~IProgramRunner() = default;
    // The full path of `name` found on PATH; empty when it is not installed.
    virtual QString FindProgram(const QString& name) = 0;
    // Runs `program` to its end and returns its exit code; -1 when it could not be
    // started, crashed or did not end in time.
    virtual int Run(const QString& program, const QStringList& arguments) = 0;
    // Starts `program` without waiting for it.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};

// The runner that really starts programs (QProcess).
std::unique_ptr<IProgramRunner> CreateProgramRunner();

// The outcome of adding a screensaver to the text of an xscreensaver settings file.
struct XScreensaverSettingsEdit
{
    QByteArray text;     // the whole new file
    int selected = -1;   // the entry's 0-based index in the list xscreensaver builds
    bool reused = false; // an entry for the same program was there already
};

// Adds the entry `"<label>"  '<path>' --root` first to the `programs:` list of
// `settings` (or rewrites and enables the entry that already runs `path`, in its place),
// and sets `mode: one` and `selected:` to that entry. Everything else in the text stays as
// it was, byte for byte. False, with the reason, when the label or path cannot be written
// safely into a list whose entries xscreensaver runs through /bin/sh.
bool EditXScreensaverSettings(const QByteArray& settings, const QString& path, const QString& label,
                              XScreensaverSettingsEdit* edit, QString* error = nullptr);

// Windows installed a screensaver through the display settings (desk.cpl); here
// xscreensaver's own settings file, ~/.xscreensaver, names the program, and the daemon
// re-reads that file by itself.
class XScreensaverInstaller : public IScreenSaverInstaller
{
public:
    XScreensaverInstaller(const QString& homeFolder, std::unique_ptr<IProgramRunner> runner);

    // ~/.xscreensaver of the home folder given.
    QString SettingsPath() const;

    bool IsAvailable(QString* howToGet = nullptr) override;
    bool InstallScreenSaver(const QString& path, const QString& label, QString* error = nullptr) override;

private:
    bool WriteSettings(const QString& path, const QString& label, QString* error);

    QString m_homeFolder;
    std::unique_ptr<IProgramRunner> m_runner;
};
