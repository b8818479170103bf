// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

// Makes a screensaver program the desktop's current screensaver and opens the screensaver
// settings, as Windows' display settings did when handed an .scr file.
class IScreenSaverInstaller
{
public:
    virtual ~IScreenSaverInstaller() = default;
    // True when this desktop has a screensaver host; otherwise `howToGet` says what is
    // missing and how to install it.
    virtual bool IsAvailable(QString* howToGet = nullptr) = 0;
    // Registers the executable at `path` (absolute) under `label` as the current screensaver,
    // starts the host if it is not running and opens its settings. False, with the reason,
    // when any of that failed.
    virtual bool InstallScreenSaver(const QString& path, const QString& label, QString* error = nullptr) = 0;
};

// The implementation for this platform, working on the current user's home folder.
std::unique_ptr<IScreenSaverInstaller> CreateScreenSaverInstaller();
