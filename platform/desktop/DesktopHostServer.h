// SPDX-License-Identifier: MIT
#pragma once

#include "platform/linux/DesktopHostClient.h"

#include <QLockFile>
#include <QObject>

#include <memory>

class DesktopHost;
class QLocalServer;
class QLocalSocket;

// Keeps the desktop background host single per user: the first start takes a lock and
// listens on a socket only this user can open; later starts hand their page to it and end.
class DesktopHostServer : public QObject
{
    Q_OBJECT

public:
    enum class Role
    {
        Host,       // this process is the host and listens
        HandedOver, // another process is the host and has taken the request
        Failed
    };

    explicit DesktopHostServer(DesktopHostAddress address, QObject* parent = nullptr);
    ~DesktopHostServer() override;

    // Takes the lock and listens, or, when a living host holds the lock, sends it `request`
    // (one protocol line; empty sends nothing). A host that was killed leaves a lock whose
    // process is gone: that lock is taken over. Keeps trying for `timeoutMs` while the
    // other host is still starting.
    Role Begin(const QByteArray& request, int timeoutMs, QString* error = nullptr);

    // The host that APPLY and STATUS talk to.
    void SetHost(DesktopHost* host) { m_host = host; }

Q_SIGNALS:
    // QUIT was asked for and answered.
    void quitRequested();

private:
    void Accept();
    void Read(QLocalSocket* socket);
    QByteArray Answer(const QByteArray& line);

    DesktopHostAddress m_address;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    DesktopHost* m_host = nullptr;
};
