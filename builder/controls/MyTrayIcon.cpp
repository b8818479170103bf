// SPDX-License-Identifier: MIT
#include "builder/controls/MyTrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <QtDebug>

#include <utility>

namespace {

// The Windows tip field held 64 bytes with the closing zero.
constexpr int TipLength = 63;

// The application's windows that hiding concerns: those the window manager manages. Not menus,
// tool tips or the desktop, and not windows that bypass the window manager: Qt's own tray icon on
// an XEmbed tray is such a top-level widget, and hiding it would hide the way back.
bool IsApplicationWindow(const QWidget* widget)
{
    if (!widget->isWindow() || widget->windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen;
}

} // namespace

TMyTrayIcon::TMyTrayIcon(INotificationArea& area, QObject* owner) : QObject(owner), m_area(area)
{
    if (!QApplication::windowIcon().isNull())
        m_icon = QApplication::windowIcon();
    if (auto* widget = qobject_cast<QWidget*>(owner))
        m_mainForm = widget->window();
    m_area.SetEventHandler([this](NotificationIconEvent event, QPoint globalPos) { IconEvent(event, globalPos); });
    // Windows could show the application's taskbar button again behind our back; so can a window
    // that shows itself here. The timer hides it again while we are minimised.
    m_timer.setInterval(300);
    connect(&m_timer, &QTimer::timeout, this, &TMyTrayIcon::Timer);
    m_timer.start();
}

TMyTrayIcon::~TMyTrayIcon()
{
    if (m_minimized && !Restore()) {
        // A handler that refuses while we go away would leave the application hidden with no
        // icon to bring it back: restore without asking.
        ShowHiddenWindows();
        m_area.RemoveIcon();
        m_minimized = false;
    }
    m_timer.stop();
    m_area.SetEventHandler({});
}

void TMyTrayIcon::SetIcon(const QIcon& icon)
{
    if (m_minimized || icon.isNull())
        return;
    m_icon = icon;
}

QString TMyTrayIcon::TipText(const QString& hint)
{
    QString tip = hint.left(TipLength);
    // Never leave half of a surrogate pair at the end.
    if (!tip.isEmpty() && tip.back().isHighSurrogate())
        tip.chop(1);
    return tip;
}

bool TMyTrayIcon::RefuseWithoutArea()
{
    if (m_area.IsAvailable())
        return false;
    if (!m_toldNoArea) {
        qWarning("This desktop has no notification area; the application stays visible instead of "
                 "hiding behind a tray icon.");
        m_toldNoArea = true;
    }
    return true;
}

bool TMyTrayIcon::AddOrModifyIcon()
{
    const QString tip = TipText(m_hint);
    // A failed modification means the icon is not there yet.
    return m_area.ModifyIcon(m_icon, tip) || m_area.AddIcon(m_icon, tip);
}

void TMyTrayIcon::HideWindow(QWidget* window)
{
    window->hide();
    if (!m_hiddenWindows.contains(window))
        m_hiddenWindows.append(window);
}

bool TMyTrayIcon::Minimize()
{
    // Without a notification area nothing could bring the windows back.
    if (RefuseWithoutArea())
        return false;
    bool canDo = true;
    if (OnMinimize)
        OnMinimize(this, canDo);
    if (!canDo)
        return false;

    if (m_mainForm && m_mainForm->isVisible())
        HideWindow(m_mainForm);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (IsApplicationWindow(window) && window->isVisible())
            HideWindow(window);
    }

    if (!AddOrModifyIcon()) {
        // The area refused the icon: bring back what we hid rather than lose the application.
        qWarning("The notification area refused the icon; the application stays visible.");
        ShowHiddenWindows();
        return false;
    }
    m_minimized = true;
    return true;
}

void TMyTrayIcon::ShowHiddenWindows()
{
    if (m_mainForm && !m_mainForm->isVisible())
        m_mainForm->setWindowState(m_mainForm->windowState() & ~Qt::WindowMinimized);
    if (m_mainForm && !m_mainForm->isVisible())
        m_mainForm->show();
    const QList<QPointer<QWidget>> hidden = std::exchange(m_hiddenWindows, {});
    for (const QPointer<QWidget>& window : hidden) {
        if (window && !window->isVisible()) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->show();
        }
    }
}

bool TMyTrayIcon::Restore()
{
    bool canDo = true;
    if (OnRestore)
        OnRestore(this, canDo);
    if (!canDo)
        return false;
    ShowHiddenWindows();
    m_area.RemoveIcon();
    m_minimized = false;
    if (m_mainForm) {
        m_mainForm->raise();
        m_mainForm->activateWindow();
    }
    return true;
}

bool TMyTrayIcon::AddTrayIcon()
{
    // The timer would hide the windows behind an icon that is not there.
    if (RefuseWithoutArea() || !AddOrModifyIcon())
        return false;
    m_minimized = true;
    return true;
}

bool TMyTrayIcon::DeleteTrayIcon()
{
    m_area.RemoveIcon();
    m_minimized = false;
    return true;
}

void TMyTrayIcon::Timer()
{
    if (!m_minimized)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (IsApplicationWindow(window) && window->isVisible())
            HideWindow(window);
    }
}

void TMyTrayIcon::IconEvent(NotificationIconEvent event, QPoint globalPos)
{
    switch (event) {
    case NotificationIconEvent::ContextClick:
        if (m_menu)
            m_menu->popup(globalPos);
        break;
    case NotificationIconEvent::DoubleClick:
        Restore();
        break;
    case NotificationIconEvent::Click:
        break;
    }
}
