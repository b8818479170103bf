// SPDX-License-Identifier: MIT
#pragma once

#include "platform/INotificationArea.h"

#include <QObject>

#include <memory>

class QSystemTrayIcon;

// Windows took the icon through Shell_NotifyIcon and sent its mouse events to a hidden window;
// here QSystemTrayIcon talks to the desktop's tray (StatusNotifierItem or the XEmbed tray).
class QtNotificationArea : public QObject, public INotificationArea
{
public:
    QtNotificationArea();
    ~QtNotificationArea() override;

    bool IsAvailable() const override;
    bool AddIcon(const QIcon& icon, const QString& tip) override;
    bool ModifyIcon(const QIcon& icon, const QString& tip) override;
    bool RemoveIcon() override;
    void SetEventHandler(EventHandler handler) override;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    EventHandler m_handler;
    // Ours, not QSystemTrayIcon::isVisible(): that one also says true where no tray shows the icon.
    bool m_shown = false;
};
