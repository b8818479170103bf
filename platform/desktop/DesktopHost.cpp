// SPDX-License-Identifier: MIT
#include "platform/desktop/DesktopHost.h"

#include "platform/desktop/DesktopWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

DesktopHost::DesktopHost(bool muted, QObject* parent) : QObject(parent), m_muted(muted)
{
    // The signals are connected before the existing screens are walked; AddScreen skips a screen
    // that already has a window, so a screen seen both ways gets only one.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &DesktopHost::AddScreen);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &DesktopHost::RemoveScreen);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        AddScreen(screen);
}

// The windows (and with them the web views' helper processes) end before the application.
DesktopHost::~DesktopHost() = default;

DesktopWindow* DesktopHost::WindowOn(QScreen* screen) const
{
    const auto found = m_windows.find(screen);
    return found == m_windows.end() ? nullptr : found->second.get();
}

// The page is remembered first so screens added later open it too; every window is tried even
// after a failure, and the reason kept is that of the last failing window.
bool DesktopHost::ShowPage(const QString& pagePath, QString* error)
{
    m_page = pagePath;
    bool shown = true;
    QString why;
    for (auto& [screen, window] : m_windows)
        if (!window->OpenPage(pagePath, &why))
            shown = false;
    if (!shown) {
        Report(QStringLiteral("cannot show the wallpaper page: %1; showing the background colour").arg(why));
        if (error)
            *error = why;
    }
    return shown;
}

// A new window opens the remembered page before it is shown and lowered below other windows; a
// page that fails is only reported, and the window still appears.
void DesktopHost::AddScreen(QScreen* screen)
{
    if (!screen || m_windows.count(screen))
        return;
    auto window = std::make_unique<DesktopWindow>(screen, m_muted);
    DesktopWindow* raw = window.get();
    connect(screen, &QScreen::geometryChanged, raw, &DesktopWindow::FitScreen);
    m_windows.emplace(screen, std::move(window));
    QString why;
    if (!m_page.isEmpty() && !raw->OpenPage(m_page, &why))
        Report(QStringLiteral("cannot show the wallpaper page on %1: %2").arg(screen->name(), why));
    raw->show();
    raw->lower();
}

void DesktopHost::RemoveScreen(QScreen* screen)
{
    // Erasing destroys the screen's window through its unique_ptr; a screen without a window
    // erases nothing.
    m_windows.erase(screen);
}

void DesktopHost::Report(const QString& why) const
{
    std::fprintf(stderr, "OrvanelDesktop: %s\n", qPrintable(why));
}
