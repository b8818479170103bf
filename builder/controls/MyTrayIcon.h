// SPDX-License-Identifier: MIT
#pragma once

#include "platform/INotificationArea.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QMenu;
class QWidget;

// Asked before the tray icon hides or shows the application; setting canDo to false cancels.
using TCanDoEvent = std::function<void(QObject* sender, bool& canDo)>;

// Hides the whole application behind an icon in the desktop's notification area and brings it
// back on a double click on that icon; a right click can pop up a menu.
class TMyTrayIcon : public QObject
{
public:
    // `area` must outlive this object. The main form defaults to the window of `owner` when that is a widget.
    explicit TMyTrayIcon(INotificationArea& area, QObject* owner = nullptr);
    // Restores the application first when it is hidden.
    ~TMyTrayIcon() override;

    QIcon Icon() const { return m_icon; }
    // Ignored while minimised or for an empty icon; the notification area is not updated by it.
    void SetIcon(const QIcon& icon);
    QString Hint() const { return m_hint; }
    // The icon's tip uses at most the first 63 characters.
    void SetHint(const QString& hint) { m_hint = hint; }
    QMenu* Menu() const { return m_menu; }
    void SetMenu(QMenu* menu) { m_menu = menu; }
    QWidget* MainForm() const { return m_mainForm; }
    void SetMainForm(QWidget* form) { m_mainForm = form; }
    // True while the icon stands for the application in the notification area.
    bool Minimized() const { return m_minimized; }

    TCanDoEvent OnMinimize;
    TCanDoEvent OnRestore;

    // Hides the main form and the application's windows and shows the icon. False when the handler
    // cancelled, or when there is no notification area to come back from (the windows then stay).
    bool Minimize();
    // Shows the windows again and removes the icon; false when the handler cancelled.
    bool Restore();
    // Shows the icon without hiding anything; the timer then keeps the windows hidden.
    bool AddTrayIcon();
    // Removes the icon without showing anything.
    bool DeleteTrayIcon();

    // The tip as the notification area shows it.
    static QString TipText(const QString& hint);

private:
    bool AddOrModifyIcon();
    bool RefuseWithoutArea();
    void ShowHiddenWindows();
    void HideWindow(QWidget* window);
    void Timer();
    void IconEvent(NotificationIconEvent event, QPoint globalPos);

    INotificationArea& m_area;
    QIcon m_icon;
    QString m_hint;
    QPointer<QMenu> m_menu;
    QPointer<QWidget> m_mainForm;
    bool m_minimized = false;
    bool m_toldNoArea = false;
    QList<QPointer<QWidget>> m_hiddenWindows;
    QTimer m_timer;
};
