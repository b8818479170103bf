// SPDX-License-Identifier: MIT
#include "platform/desktop/DesktopHostServer.h"

#include "platform/desktop/DesktopHost.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QUrl>

namespace {
// A request line longer than this is not ours.
constexpr qsizetype MaxLineLength = 64 * 1024;
} // namespace

DesktopHostServer::DesktopHostServer(DesktopHostAddress address, QObject* parent)
    : QObject(parent), m_address(std::move(address)), m_lock(m_address.lockPath)
{
    // A lock is stale only when the process holding it is gone, never by its age: the
    // host runs for the whole session.
    m_lock.setStaleLockTime(0);
}

DesktopHostServer::~DesktopHostServer()
{
    if (m_server)
        m_server->close();
}

// Tries at least once even with a zero timeout: taking the lock makes this process the host, while
// finding it held sends the request to the running host; an empty request counts as handed over as
// soon as the lock is found held.
DesktopHostServer::Role DesktopHostServer::Begin(const QByteArray& request, int timeoutMs, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return Role::Failed;
    };
    if (m_address.lockPath.isEmpty())
        return fail(QStringLiteral("no private runtime folder for the desktop background host"));
    QElapsedTimer timer;
    timer.start();
    QString why;
    do {
        if (m_lock.tryLock(0)) {
            // The lock is ours, so whatever socket file is left belongs to a host that died.
            QLocalServer::removeServer(m_address.socketPath);
            m_server = new QLocalServer(this);
            // UserAccessOption limits connections to the same user.
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
            if (!m_server->listen(m_address.socketPath))
                return fail(
                    QStringLiteral("cannot listen at %1: %2").arg(m_address.socketPath, m_server->errorString()));
            connect(m_server, &QLocalServer::newConnection, this, &DesktopHostServer::Accept);
            return Role::Host;
        }
        // Any lock error other than the lock being held, such as a folder that cannot be written,
        // ends at once without retrying.
        if (m_lock.error() != QLockFile::LockFailedError)
            return fail(
                QStringLiteral("cannot take the lock %1 (error %2)").arg(m_address.lockPath).arg(int(m_lock.error())));
        // Another host lives; it may not be listening yet.
        QByteArray answer;
        // Each attempt may wait up to 5000 ms for the running host regardless of timeoutMs, so
        // Begin can overrun its timeout by about that much.
        if (request.isEmpty() || SendDesktopHostCommand(m_address.socketPath, request, &answer, 5000, &why)) {
            if (!request.isEmpty() && !answer.startsWith("OK"))
                return fail(
                    QStringLiteral("the running desktop background host answered: %1").arg(QString::fromUtf8(answer)));
            return Role::HandedOver;
        }
        // The pause gives a host that holds the lock but is not listening yet time to start.
        QThread::msleep(100);
    } while (timer.elapsed() < timeoutMs);
    return fail(QStringLiteral("another desktop background host holds %1 but does not answer: %2")
                    .arg(m_address.lockPath, why));
}

void DesktopHostServer::Accept()
{
    // Drains every pending connection; each socket deletes itself on disconnect and is read
    // whenever data arrives.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    }
}

void DesktopHostServer::Read(QLocalSocket* socket)
{
    // Complete lines are answered in order, and a partial line stays buffered until its newline
    // arrives; after QUIT the answer is flushed with up to a second's wait before quitRequested,
    // and any later lines are left unread.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(MaxLineLength).trimmed();
        const QByteArray answer = Answer(line);
        socket->write(answer + '\n');
        socket->flush();
        if (line == "QUIT") {
            socket->waitForBytesWritten(1000);
            Q_EMIT quitRequested();
            return;
        }
    }
    // A buffer that has grown past MaxLineLength without a newline ends the connection.
    if (socket->bytesAvailable() > MaxLineLength)
        socket->abort();
}

QByteArray DesktopHostServer::Answer(const QByteArray& line)
{
    QString page;
    if (line == "QUIT")
        return "OK";
    if (line == "STATUS") {
        const QString shown = m_host ? m_host->Page() : QString();
        return shown.isEmpty() ? QByteArray("OK") : "OK " + QUrl::fromLocalFile(shown).toEncoded();
    }
    if (ParseDesktopApplyCommand(line, &page)) {
        // Until a host is set, apply requests are refused rather than dropped.
        if (!m_host)
            return "ERROR the host is not ready";
        QString why;
        // Newlines in the reason become spaces so the whole answer stays on the single line the
        // client reads as its reply.
        if (!m_host->ShowPage(page, &why))
            return "ERROR " + why.toUtf8().replace('\n', ' ');
        return "OK";
    }
    return "ERROR unknown request";
}
