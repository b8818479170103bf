// SPDX-License-Identifier: MIT
#include "platform/linux/LiveDesktop.h"

#include "platform/linux/DesktopHostClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

namespace {
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

constexpr char AutostartFileName[] = "kestrami-orvanel-wallpaper.desktop";
constexpr char TrueText[] = "true";
constexpr char FalseText[] = "false";
} // namespace

std::unique_ptr<IActiveDesktop> CreateActiveDesktop()
{
    return std::make_unique<LiveDesktop>(CreateSettingsStore(), LiveDesktopPaths::ForUser());
}

LiveDesktopPaths LiveDesktopPaths::ForUser()
{
    LiveDesktopPaths paths;
    paths.hostProgram = FindDesktopHostProgram();
    paths.autostartFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    paths.linkFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kestrami-orvanel");
    return paths;
}

bool IsPlainExecPath(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    // Inside the entry's double quotes these would need escaping in two layers (the entry's
    // own and its command line's); a program path never needs them, so they are refused.
    for (const QChar c : path)
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\' || c == u'%' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

QByteArray DesktopAutostartEntry(const QString& execProgram)
{
    // The page is not in the command: the host reads it from the settings, so nothing the
    // user chose ever becomes part of a command the session runs.
    return QByteArray("[Desktop Entry]\n"
                      "Type=Application\n"
                      "Name=Orvanel Wallpaper\n"
                      "Comment=Plays the Orvanel wallpaper as the desktop background\n"
                      "Exec=\"") +
           execProgram.toUtf8() + "\" " + DesktopHostArgument +
           "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

LiveDesktop::LiveDesktop(std::unique_ptr<ISettingsStore> store, LiveDesktopPaths paths)
    : m_store(std::move(store)), m_paths(std::move(paths))
{
}

QString LiveDesktop::AutostartEntryPath() const
{
    return m_paths.autostartFolder + u'/' + QLatin1String(AutostartFileName);
}

bool LiveDesktop::SetWallpaper(const QString& pagePath, QString* error)
{
    if (pagePath.isEmpty())
        return Fail(error, QStringLiteral("no wallpaper page was given"));
    const QFileInfo page(pagePath);
    if (!page.isFile())
        return Fail(error, QStringLiteral("the wallpaper page %1 does not exist").arg(pagePath));
    m_page = page.absoluteFilePath();
    m_pageSet = true;
    return true;
}

bool LiveDesktop::SetDesktopItemOptions(const DesktopItemOptions& options, QString* error)
{
    m_options = options;
    m_optionsSet = true;
    return true;
}

bool LiveDesktop::ApplyChanges(quint32 flags, QString* error)
{
    // What was not set in this session stays as it was saved, as on Windows.
    if (!m_pageSet)
        m_store->ReadText(QLatin1String(DesktopSection), QLatin1String(DesktopPageKey), &m_page);
    if (!m_optionsSet) {
        QString enabled = QLatin1String(TrueText);
        m_store->ReadText(QLatin1String(DesktopSection), QLatin1String(DesktopEnabledKey), &enabled);
        m_options.activeDesktop = m_options.enableComponents = enabled == QLatin1String(TrueText);
    }
    if ((flags & AD_APPLY_SAVE) && !Save(error))
        return false;
    // AD_APPLY_HTMLGEN: Windows rebuilt its desktop page from the items; the host shows the
    // wallpaper page itself, so there is nothing to generate.
    if ((flags & AD_APPLY_REFRESH) && !Refresh(error))
        return false;
    return true;
}

bool LiveDesktop::Save(QString* error)
{
    const bool on = m_options.activeDesktop && m_options.enableComponents;
    const QString section = QLatin1String(DesktopSection);
    m_store->WriteText(section, QLatin1String(DesktopPageKey), m_page);
    m_store->WriteText(section, QLatin1String(DesktopEnabledKey), QLatin1String(on ? TrueText : FalseText));
    QString why;
    if (!m_store->Flush(&why))
        return Fail(error, QStringLiteral("the wallpaper settings could not be saved: %1").arg(why));
    return on ? WriteAutostartEntry(error) : RemoveAutostartEntry(error);
}

QString LiveDesktop::ExecProgram(QString* error)
{
    if (m_paths.hostProgram.isEmpty()) {
        QString why;
        FindDesktopHostProgram(&why);
        Fail(error, why);
        return QString();
    }
    if (IsPlainExecPath(m_paths.hostProgram))
        return m_paths.hostProgram;
    // A link of our own, named plainly, stands in for a path the entry cannot hold as it is.
    const QString link = m_paths.linkFolder + u'/' + QLatin1String(DesktopHostProgramName);
    if (!IsPlainExecPath(link)) {
        Fail(error,
             QStringLiteral("neither %1 nor %2 can be written into an autostart entry").arg(m_paths.hostProgram, link));
        return QString();
    }
    if (!QDir().mkpath(m_paths.linkFolder)) {
        Fail(error, QStringLiteral("cannot create the folder %1").arg(m_paths.linkFolder));
        return QString();
    }
    QFile::remove(link);
    QFile target(m_paths.hostProgram);
    if (!target.link(link)) {
        Fail(
            error,
            QStringLiteral("cannot create the link %1 to %2: %3").arg(link, m_paths.hostProgram, target.errorString()));
        return QString();
    }
    return link;
}

bool LiveDesktop::WriteAutostartEntry(QString* error)
{
    const QString program = ExecProgram(error);
    if (program.isEmpty())
        return false;
    if (!QDir().mkpath(m_paths.autostartFolder))
        return Fail(error, QStringLiteral("cannot create the autostart folder %1").arg(m_paths.autostartFolder));
    QSaveFile file(AutostartEntryPath());
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    file.write(DesktopAutostartEntry(program));
    if (!file.commit())
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    return true;
}

bool LiveDesktop::RemoveAutostartEntry(QString* error)
{
    QFile file(AutostartEntryPath());
    if (file.exists() && !file.remove())
        return Fail(error, QStringLiteral("cannot remove %1: %2").arg(file.fileName(), file.errorString()));
    return true;
}

bool LiveDesktop::Refresh(QString* error)
{
    const DesktopHostAddress address = DesktopHostAddress::InFolder(m_paths.runtimeFolder, error);
    if (address.socketPath.isEmpty())
        return false;
    const bool on = m_options.activeDesktop && m_options.enableComponents;
    QByteArray answer;
    if (!on) {
        // Switched off: a running host ends; none running is just as good.
        SendDesktopHostCommand(address.socketPath, "QUIT", &answer, 5000);
        return true;
    }
    if (m_page.isEmpty())
        return Fail(error, QStringLiteral("no wallpaper page is set"));

    const QByteArray command = DesktopApplyCommand(m_page);
    QString why;
    if (!SendDesktopHostCommand(address.socketPath, command, &answer, 10000, &why)) {
        if (m_paths.hostProgram.isEmpty()) {
            FindDesktopHostProgram(&why);
            return Fail(error, why);
        }
        // Nobody listens: start the host. It takes the lock, or hands over to a host that
        // started at the same moment, so the user still ends up with one.
        if (!QProcess::startDetached(m_paths.hostProgram, {QLatin1String(DesktopHostArgument)}, QDir::homePath()))
            return Fail(error, QStringLiteral("cannot start the desktop background host %1").arg(m_paths.hostProgram));
        QElapsedTimer timer;
        timer.start();
        bool sent = false;
        while (!sent && timer.elapsed() < m_startTimeoutMs) {
            sent = SendDesktopHostCommand(address.socketPath, command, &answer, 10000, &why);
            if (!sent)
                QThread::msleep(100);
        }
        if (!sent)
            return Fail(error, QStringLiteral("the desktop background host %1 was started but did not answer: %2")
                                   .arg(m_paths.hostProgram, why));
    }
    if (!answer.startsWith("OK"))
        return Fail(error, QStringLiteral("the desktop background host refused the page %1: %2")
                               .arg(m_page, QString::fromUtf8(answer)));
    return true;
}
