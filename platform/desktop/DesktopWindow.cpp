// SPDX-License-Identifier: MIT
#include "platform/desktop/DesktopWindow.h"

#include "shared/ShockwaveFlash.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

namespace {
struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool IsKeyOrMenu(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
           type == QEvent::ContextMenu;
}
} // namespace

bool MarkAsDesktopWindow(QWidget* window, QString* error)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) {
        if (error)
            *error = QStringLiteral("the windowing system (%1) is not X11: the background cannot be placed below "
                                    "other windows")
                         .arg(QGuiApplication::platformName());
        return false;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t id = xcb_window_t(window->winId());
    // Windows drew Active Desktop into the desktop itself. Here the window manager is told,
    // before the window is first mapped, that this window is the desktop: it keeps it
    // below all others, on every workspace and out of task lists and pagers.
    const xcb_atom_t type = Atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktopType = Atom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP");
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const std::vector<xcb_atom_t> states{
        Atom(connection, "_NET_WM_STATE_BELOW"), Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
        Atom(connection, "_NET_WM_STATE_SKIP_PAGER"), Atom(connection, "_NET_WM_STATE_STICKY")};
    const xcb_atom_t workspace = Atom(connection, "_NET_WM_DESKTOP");
    const uint32_t allWorkspaces = 0xFFFFFFFFu;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &desktopType);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, workspace, XCB_ATOM_CARDINAL, 32, 1, &allWorkspaces);
    xcb_flush(connection);
    return true;
}

DesktopWindow::DesktopWindow(QScreen* screen, bool muted)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_screen(screen)
{
    setWindowTitle(QStringLiteral("Orvanel Wallpaper"));
    // Qt writes the window type itself whenever the flags change; this keeps the desktop
    // type in what it writes. (Not Qt::WindowStaysOnBottomHint: openbox then raised it.)
    setAttribute(Qt::WA_X11NetWmWindowTypeDesktop);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::black));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_player = new CShockwaveFlash(this);
    // The movie may follow the mouse as Active Desktop items did, but a background never
    // takes keys and never shows a menu.
    m_player->SetInputFilter([](QEvent* event) { return IsKeyOrMenu(event->type()); });
    m_player->SetMuted(muted);
    layout->addWidget(m_player);

    setGeometry(screen->geometry());
    winId();
    if (QWindow* handle = windowHandle())
        handle->setScreen(screen);
    QString why;
    if (!MarkAsDesktopWindow(this, &why))
        qWarning("OrvanelDesktop: %s", qPrintable(why));
}

bool DesktopWindow::OpenPage(const QString& pagePath, QString* error)
{
    if (m_player->OpenPage(pagePath, error))
        return true;
    // The plain background: the player with no movie.
    m_player->LoadMovie(0, QString());
    return false;
}

void DesktopWindow::FitScreen()
{
    setGeometry(m_screen->geometry());
    lower();
}
