// SPDX-License-Identifier: MIT
// OrvanelMaker: wires the platform's services into the builder's main window.
#include "builder/UnitMainA.h"
#include "builder/UserPrompts.h"
#include "platform/IShell.h"
#include "platform/ISettingsStore.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The check runs before QApplication is built, which needs a display; with none of the three
    // variables set, the program exits with status 1 and points at the command-line tool, which
    // makes the same files without a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "OrvanelMaker needs a graphical desktop session, and there is no display here.\n"
                             "Without one, the command-line tool makes the same files: orvanel --help\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrvanelMaker"));
    QApplication::setOrganizationName(QStringLiteral("Kestrami Orvanel"));

    // The services are declared before the window, so they are destroyed after it.
    DialogPrompts prompts;
    const auto shell = CreateShell();
    const auto settings = CreateSettingsStore();
    // The program folder with a trailing slash, so names can be appended directly; it serves both
    // as the services' folder and as the first value of PackagerPaths, whose second value is left
    // empty.
    const QString folder = QApplication::applicationDirPath() + u'/';
    BuilderServices services{prompts,
                             *shell,
                             *settings,
                             folder,
                             PackagerPaths{folder, QString(), LoadCodebaseHost(*settings)},
                             LoadWebAddress(*settings)};

    TOVMainFormA window(services);
    window.show();
    // Returns the event loop's exit code once the loop quits.
    return app.exec();
}
