// SPDX-License-Identifier: MIT
// LullPlayer, the screensaver stub: reads the records appended to its own file, then runs
// the modes its arguments ask for. ORVANEL_SAVER_PLAN=1 prints what a start would do and
// ends without showing anything.
#include "platform/linux/SignalExit.h"
#include "player/SaverStartup.h"
#include "player/SaverWindows.h"

#include <QApplication>
#include <QCursor>

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Taken before the application object exists: the GUI application removes the options
    // it knows (-display, -geometry, ...) from argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    const SaverPlan plan = PlanSaverStartup(arguments, SaverEnvironment::FromSystem());
    if (qEnvironmentVariableIntValue("ORVANEL_SAVER_PLAN") != 0) {
        std::fputs(DescribeSaverPlan(plan).toLocal8Bit().constData(), stderr);
        return 0;
    }
    if (plan.RunsNothing())
        return 0;

    // The web view's renderer sandbox cannot start as root.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    SignalExit signals;
    signals.Install({SIGTERM, SIGINT});

    // The first mouse move is measured from where the cursor rests now.
    SaverWindows windows(QCursor::pos());
    const bool runOn = RunSaverPlan(plan, windows);
    const int code = runOn ? app.exec() : 0;
    windows.Close();
    return code;
}
