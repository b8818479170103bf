// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class IScreenSaverInstaller;
class SetupPayload;

// LullSetup's Install: writes the screensaver the installer carries into `folder` (created
// with any missing parents) as its name + ".scr", executable, checks what was written, and
// hands that file to the screensaver installation. `installedPath` receives the file's
// path. False, with a message naming the file and the reason, when no screensaver host is
// installed, the file could not be written, or the installation failed; nothing is handed
// on for a file that was not written.
bool InstallScreensaver(SetupPayload& payload, const QString& folder, IScreenSaverInstaller& installer,
                        QString* installedPath = nullptr, QString* error = nullptr);

// The name shown in the screensaver list: the stored name without the characters that
// list cannot hold (quotation marks, backslashes, control characters).
QString ScreensaverLabel(const QString& name);
