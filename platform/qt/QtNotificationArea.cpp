// SPDX-License-Identifier: MIT
#include "platform/qt/QtNotificationArea.h"

#include <QCursor>
#include <QSystemTrayIcon>

QtNotificationArea::QtNotificationArea() : m_icon(std::make_unique<QSystemTrayIcon>())
{
    // Each tray activation becomes a handler event carrying the cursor's screen position read when
    // the signal arrives; the signal itself carries no position. Any other reason, such as a
    // middle click, is dropped.
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Activations that come before SetEventHandler, or after an empty handler is set, are
        // lost.
        if (!m_handler)
            return;
        switch (reason) {
        case QSystemTrayIcon::Trigger:
            m_handler(NotificationIconEvent::Click, QCursor::pos());
            break;
        case QSystemTrayIcon::DoubleClick:
            m_handler(NotificationIconEvent::DoubleClick, QCursor::pos());
            break;
        case QSystemTrayIcon::Context:
            m_handler(NotificationIconEvent::ContextClick, QCursor::pos());
            break;
        default:
            break;
        }
    });
}

QtNotificationArea::~QtNotificationArea()
{
    // Hides the icon before it is destroyed, whether or not AddIcon succeeded.
    m_icon->hide();
}

bool QtNotificationArea::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtNotificationArea::AddIcon(const QIcon& icon, const QString& tip)
{
    // A second AddIcon without a RemoveIcon between them fails, and so does any AddIcon when no
    // tray exists.
    if (m_shown || !IsAvailable())
        return false;
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
    m_icon->show();
    m_shown = true;
    return true;
}

bool QtNotificationArea::ModifyIcon(const QIcon& icon, const QString& tip)
{
    // Only an icon that AddIcon showed can be changed.
    if (!m_shown)
        return false;
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
    return true;
}

bool QtNotificationArea::RemoveIcon()
{
    if (!m_shown)
        return false;
    m_icon->hide();
    m_shown = false;
    return true;
}

void QtNotificationArea::SetEventHandler(EventHandler handler)
{
    m_handler = std::move(handler);
}

std::unique_ptr<INotificationArea> CreateNotificationArea()
{
    return std::make_unique<QtNotificationArea>();
}
