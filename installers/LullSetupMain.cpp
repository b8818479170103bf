// SPDX-License-Identifier: MIT
// LullSetup, the screensaver installer stub: shows the screensaver it carries and installs
// it for the desktop's screensaver host.
#include "installers/LullInstall.h"
#include "installers/SetupDialog.h"
#include "platform/IScreenSaverInstaller.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv)
{
    // The web view's renderer sandbox cannot start as root.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    DialogSetupPrompts prompts;
    const auto installer = CreateScreenSaverInstaller();
    return RunSetupApp(SetupKind::Screensaver, OwnExecutablePath(), DefaultInstallFolder(SetupKind::Screensaver),
                       prompts, [&](CSetupDlg& dialog, const QString& folder) {
                           QString error;
                           if (!InstallScreensaver(dialog.Payload(), folder, *installer, nullptr, &error))
                               dialog.Prompts().ShowError(&dialog, error);
                       });
}
