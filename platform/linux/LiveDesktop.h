// SPDX-License-Identifier: MIT
#pragma once

#include "platform/IActiveDesktop.h"
#include "platform/ISettingsStore.h"

#include <memory>

// Where the live background keeps its state; tests point each part at a folder of their own.
struct LiveDesktopPaths
{
    // The host program, started when none runs.
    QString hostProgram;
    // The folder of the autostart entry (the session starts what it finds there at login).
    QString autostartFolder;
    // The folder of the host's lock and socket; empty means the user's private runtime folder.
    QString runtimeFolder;
    // Where the autostart entry's link to the host goes when the host's path cannot stand in
    // the entry as it is.
    QString linkFolder;

    // The current user's places, with the host found beside this program or installed.
    static LiveDesktopPaths ForUser();
};

// Active Desktop's stand-in: remembers the page and the switch in the settings file, writes
// the autostart entry that brings the host back at the next login, and hands the page to
// the running desktop background host or starts one.
class LiveDesktop : public IActiveDesktop
{
public:
    LiveDesktop(std::unique_ptr<ISettingsStore> store, LiveDesktopPaths paths);

    bool SetWallpaper(const QString& pagePath, QString* error = nullptr) override;
    bool SetDesktopItemOptions(const DesktopItemOptions& options, QString* error = nullptr) override;
    bool ApplyChanges(quint32 flags, QString* error = nullptr) override;

    // The autostart entry's file.
    QString AutostartEntryPath() const;
    // How long ApplyChanges waits for a host it started to listen.
    void SetStartTimeout(int milliseconds) { m_startTimeoutMs = milliseconds; }

private:
    bool Save(QString* error);
    bool WriteAutostartEntry(QString* error);
    bool RemoveAutostartEntry(QString* error);
    bool Refresh(QString* error);
    QString ExecProgram(QString* error);

    std::unique_ptr<ISettingsStore> m_store;
    LiveDesktopPaths m_paths;
    QString m_page;
    bool m_pageSet = false;
    DesktopItemOptions m_options;
    bool m_optionsSet = false;
    int m_startTimeoutMs = 30000;
};

// The autostart entry for a host at `execProgram` (a path with no character the entry's
// quoting would have to escape).
QByteArray DesktopAutostartEntry(const QString& execProgram);
// True when `path` can stand inside the entry's double quotes as it is.
bool IsPlainExecPath(const QString& path);
