// SPDX-License-Identifier: MIT
// OrvanelDesktop, the live desktop background: plays the wallpaper page the user applied
// below all windows, one window per screen, for the whole session. Started by the
// session's autostart entry and by the wallpaper installer; one runs per user.
//
//   OrvanelDesktop --wallpaper-host   show the saved page (or hand it to the running host)
//   OrvanelDesktop --quit             end the running host
//
// Exit codes: 0 done (also: handed over, switched off, no host to end); 1 wrong
// arguments; 2 the host could not be started or reached.
#include "platform/ISettingsStore.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/DesktopHostServer.h"
#include "platform/linux/DesktopHostClient.h"
#include "platform/linux/SignalExit.h"

#include <QApplication>
#include <QLoggingCategory>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
void Say(const QString& text)
{
    std::fprintf(stderr, "OrvanelDesktop: %s\n", qPrintable(text));
}

int Quit()
{
    QString why;
    const DesktopHostAddress address = DesktopHostAddress::InFolder(QString(), &why);
    if (address.socketPath.isEmpty()) {
        Say(why);
        return 2;
    }
    QByteArray answer;
    if (!SendDesktopHostCommand(address.socketPath, "QUIT", &answer, 5000, &why))
        Say(QStringLiteral("no desktop background host runs (%1)").arg(why));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const QByteArray argument = argc == 2 ? QByteArray(argv[1]) : QByteArray();
    if (argument == DesktopQuitArgument) {
        QCoreApplication app(argc, argv);
        return Quit();
    }
    if (argument != DesktopHostArgument) {
        std::fprintf(stderr, "usage: %s %s | %s\n", argv[0], DesktopHostArgument, DesktopQuitArgument);
        return 1;
    }

    // The page and the switch come from the settings, never from the command line.
    const auto settings = CreateSettingsStore();
    const QString section = QLatin1String(DesktopSection);
    QString enabled, page, sound;
    settings->ReadText(section, QLatin1String(DesktopEnabledKey), &enabled);
    settings->ReadText(section, QLatin1String(DesktopPageKey), &page);
    settings->ReadText(section, QLatin1String(DesktopSoundKey), &sound);
    if (enabled == QLatin1String("false")) {
        Say(QStringLiteral("the live wallpaper is switched off"));
        return 0;
    }

    // The web view's renderer sandbox cannot start as root.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A background runs all session long; the web engine's start-up report is of no use there.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    QString why;
    DesktopHostServer server(DesktopHostAddress::InFolder(QString(), &why));
    switch (server.Begin(page.isEmpty() ? QByteArray() : DesktopApplyCommand(page), 15000, &why)) {
    case DesktopHostServer::Role::HandedOver:
        return 0;
    case DesktopHostServer::Role::Failed:
        Say(why);
        return 2;
    case DesktopHostServer::Role::Host:
        break;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        Say(QStringLiteral("running on %1, not X11: the desktop may draw its own background over this one; a "
                           "still picture as the desktop's own background is not offered yet")
                .arg(QGuiApplication::platformName()));

    SignalExit signals;
    signals.Install({SIGTERM, SIGINT});
    int code = 0;
    {
        // A background is quiet unless the user asked for its sound.
        DesktopHost host(sound != QLatin1String("on"));
        server.SetHost(&host);
        QObject::connect(
            &server, &DesktopHostServer::quitRequested, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        if (page.isEmpty())
            Say(QStringLiteral("no wallpaper page is set; showing the background colour"));
        else
            host.ShowPage(page);
        code = app.exec();
        server.SetHost(nullptr);
    }
    return code;
}
