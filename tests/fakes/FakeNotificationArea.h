// SPDX-License-Identifier: MIT
#pragma once

#include "platform/INotificationArea.h"

#include <QStringList>

// A notification area that records every call and behaves as the Windows shell did: modifying or
// removing an absent icon fails, adding a present one fails. It can be told that there is no
// area at all, or to refuse new icons.
class FakeNotificationArea : public INotificationArea
{
public:
    bool available = true;
    bool refuseAdd = false;

    // "add", "modify", "remove", each with ":ok" or ":failed".
    QStringList calls;
    bool shown = false;
    QIcon icon;
    QString tip;

    bool IsAvailable() const override { return available; }

    bool AddIcon(const QIcon& newIcon, const QString& newTip) override
    {
        const bool ok = available && !refuseAdd && !shown;
        Record("add", ok);
        if (ok) {
            shown = true;
            icon = newIcon;
            tip = newTip;
        }
        return ok;
    }

    bool ModifyIcon(const QIcon& newIcon, const QString& newTip) override
    {
        Record("modify", shown);
        if (shown) {
            icon = newIcon;
            tip = newTip;
        }
        return shown;
    }

    bool RemoveIcon() override
    {
        const bool ok = shown;
        Record("remove", ok);
        shown = false;
        return ok;
    }

    void SetEventHandler(EventHandler newHandler) override { handler = std::move(newHandler); }

    // What the desktop does when the user uses the icon.
    void Send(NotificationIconEvent event, QPoint globalPos = QPoint(100, 100))
    {
        if (handler)
            handler(event, globalPos);
    }

    bool HasHandler() const { return bool(handler); }

private:
    void Record(const char* call, bool ok)
    {
        calls << QString::fromLatin1(call) + (ok ? QStringLiteral(":ok") : QStringLiteral(":failed"));
    }

    EventHandler handler;
};
