// SPDX-License-Identifier: MIT
// MuralSetup, the wallpaper installer stub: installs the wallpaper it carries and makes it
// the live desktop background. Started with a page path (the builder's activation), it
// applies that page without a window and ends: exit code 0 when applied, 1 when not (the
// reason on stderr).
#include "installers/MuralInstall.h"
#include "platform/IActiveDesktop.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv)
{
    // Taken before the application object exists, which removes the options it knows.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    if (!MuralArgumentText(arguments).isEmpty()) {
        // No window in this mode, so no GUI either.
        QCoreApplication app(argc, argv);
        DialogMuralPrompts unused;
        const auto desktop = CreateActiveDesktop();
        return RunMuralSetup(arguments, QString(), QString(), *desktop, unused);
    }

    // The web view's renderer sandbox cannot start as root.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    DialogMuralPrompts prompts;
    const auto desktop = CreateActiveDesktop();
    return RunMuralSetup(arguments, OwnExecutablePath(), DefaultInstallFolder(SetupKind::Wallpaper), *desktop, prompts);
}
