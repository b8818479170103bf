// SPDX-License-Identifier: MIT
#include "player/SaverStartup.h"
#include "platform/UserTempFolder.h"
#include "shared/OutputRecords.h"
#include "shared/SelfEXE.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {
// A short record replaces only the low-order bytes of the value it is read into, and a
// missing one leaves the value alone, as a 4-byte read into the integer did on Windows.
void ReadInt32Record(CSelfEXE& reader, int index, quint32* value)
{
    uchar bytes[4];
    qToLittleEndian(*value, bytes);
    reader.ReadRecord(index, sizeof bytes, bytes);
    *value = qFromLittleEndian<quint32>(bytes);
}

QString ModeName(SaverMode mode)
{
    switch (mode) {
    case SaverMode::FullScreen:
        return QStringLiteral("full-screen");
    case SaverMode::Configuration:
        return QStringLiteral("configuration");
    case SaverMode::Preview:
        return QStringLiteral("preview");
    case SaverMode::XScreensaverRoot:
        return QStringLiteral("xscreensaver-window");
    }
    return QString();
}
} // namespace

SaverEnvironment SaverEnvironment::FromSystem()
{
    SaverEnvironment environment;
    // Windows asked for the module file name; here the kernel's link to the running file
    // still reads the original bytes even after the file was replaced on disk.
    environment.ownFile = QStringLiteral("/proc/self/exe");
    environment.tempFolder = UserTempFolder(&environment.tempFolderError);
    environment.xscreensaverWindow = qEnvironmentVariable("XSCREENSAVER_WINDOW");
    return environment;
}

SaverPlan PlanSaverStartup(const QStringList& arguments, const SaverEnvironment& environment)
{
    SaverPlan plan;
    CSelfEXE reader;
    if (!reader.OpenFile(environment.ownFile)) {
        plan.problem = reader.ErrorString();
        return plan;
    }
    if (environment.tempFolder.isEmpty()) {
        plan.problem = QStringLiteral("no private temporary folder: %1").arg(environment.tempFolderError);
        return plan;
    }
    QString folder = environment.tempFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    plan.settings.moviePath = folder + QLatin1String(SaverMovieFileName);
    // The copy is written as a new file renamed over the old name, and that writer follows a
    // link standing at the name; a link there is removed first, so the movie never lands
    // wherever it points.
    if (QFileInfo(plan.settings.moviePath).isSymLink() && !QFile::remove(plan.settings.moviePath)) {
        plan.problem = QStringLiteral("cannot remove the link %1").arg(plan.settings.moviePath);
        return plan;
    }
    if (reader.SaveRecord(ScreensaverRecord::Movie, plan.settings.moviePath, &plan.problem) == 0) {
        if (plan.problem.isEmpty())
            plan.problem = QStringLiteral("record 0 of %1 is empty").arg(environment.ownFile);
        return plan;
    }

    plan.settings.options = 3;
    ReadInt32Record(reader, ScreensaverRecord::Options, &plan.settings.options);
    ReadInt32Record(reader, ScreensaverRecord::Color, &plan.settings.color);
    quint32 position = 0;
    ReadInt32Record(reader, ScreensaverRecord::Position, &position);
    plan.settings.position = qint32(position);

    const SaverArguments modes = ParseSaverArguments(arguments, environment.xscreensaverWindow);
    plan.steps = modes.steps;
    plan.problem = modes.problem;
    return plan;
}

QString DescribeSaverPlan(const SaverPlan& plan)
{
    QStringList lines;
    for (const SaverStep& step : plan.steps) {
        QString line = QStringLiteral("mode: ") + ModeName(step.mode);
        if (step.mode == SaverMode::Preview || step.mode == SaverMode::XScreensaverRoot)
            line += QStringLiteral(" 0x%1").arg(step.window, 0, 16);
        lines.append(line);
    }
    if (plan.steps.isEmpty())
        lines.append(QStringLiteral("mode: none"));
    if (!plan.settings.moviePath.isEmpty())
        lines.append(QStringLiteral("movie: ") + plan.settings.moviePath);
    lines.append(QStringLiteral("options: %1").arg(plan.settings.options));
    lines.append(QStringLiteral("color: 0x%1").arg(plan.settings.color, 6, 16, QLatin1Char('0')));
    lines.append(QStringLiteral("position: %1").arg(plan.settings.position));
    if (!plan.problem.isEmpty())
        lines.append(QStringLiteral("problem: ") + plan.problem);
    return lines.join(u'\n') + u'\n';
}
