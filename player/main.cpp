// SPDX-License-Identifier: MIT
// LullPlayer, the screensaver stub. For now it carries out the start-up (own records, the
// movie's temporary copy, the modes) without windows; ORVANEL_SAVER_PLAN=1 prints what a
// start would do.
#include "player/SaverStartup.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Taken before the application object exists: the GUI application removes the options
    // it knows (-display, -geometry, ...) from argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCoreApplication app(argc, argv);

    const SaverPlan plan = PlanSaverStartup(arguments, SaverEnvironment::FromSystem());
    if (qEnvironmentVariableIntValue("ORVANEL_SAVER_PLAN") != 0)
        std::fputs(DescribeSaverPlan(plan).toLocal8Bit().constData(), stderr);
    return 0;
}
