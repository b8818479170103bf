// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

// Pointer events on our icon, as the notification area reports them.
enum class NotificationIconEvent
{
    Click,
    DoubleClick,
    ContextClick,
};

// The desktop's notification area (the Windows shell's system tray) for one icon of ours: put it
// there with a tip, change it, take it away, and hear the pointer on it.
class INotificationArea
{
public:
    using EventHandler = std::function<void(NotificationIconEvent event, QPoint globalPos)>;

    virtual ~INotificationArea() = default;
    // False when this desktop has no notification area at all.
    virtual bool IsAvailable() const = 0;
    // False when the icon is there already or the area refused it.
    virtual bool AddIcon(const QIcon& icon, const QString& tip) = 0;
    // False when the icon is not there.
    virtual bool ModifyIcon(const QIcon& icon, const QString& tip) = 0;
    // False when the icon is not there.
    virtual bool RemoveIcon() = 0;
    // One handler; an empty one stops the reports.
    virtual void SetEventHandler(EventHandler handler) = 0;
};

// This desktop's notification area. Needs a QApplication.
std::unique_ptr<INotificationArea> CreateNotificationArea();
