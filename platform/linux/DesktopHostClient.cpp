// SPDX-License-Identifier: MIT
#include "platform/linux/DesktopHostClient.h"

#include "platform/UserTempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QUrl>

namespace {
// Stores the reason only when the caller passed a place for it, and always returns false so a
// caller can end with `return Fail(...)`.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The verb keeps its trailing blank, so sizeof(ApplyVerb) is 7 including the terminator and the
// verb spans 6 bytes.
constexpr char ApplyVerb[] = "APPLY ";
} // namespace

DesktopHostAddress DesktopHostAddress::InFolder(const QString& folder, QString* error)
{
    // The base is expected to end in "/", because the file names are appended directly; an empty
    // base yields empty paths, which callers detect through socketPath.
    const QString base = folder.isEmpty() ? UserTempFolder(error) : folder;
    if (base.isEmpty())
        return {};
    return {base + QStringLiteral("desktop-host.lock"), base + QStringLiteral("desktop-host.socket")};
}

QByteArray DesktopApplyCommand(const QString& pagePath)
{
    // Fully encoded, a path with blanks, line ends or non-ASCII letters stays one line.
    return QByteArray(ApplyVerb) + QUrl::fromLocalFile(QFileInfo(pagePath).absoluteFilePath()).toEncoded();
}

bool ParseDesktopApplyCommand(const QByteArray& line, QString* pagePath)
{
    if (!line.startsWith(ApplyVerb))
        return false;
    // Skips the 6 bytes of "APPLY "; StrictMode rejects URLs with badly encoded characters instead
    // of guessing.
    const QUrl url = QUrl::fromEncoded(line.mid(int(sizeof(ApplyVerb)) - 1), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
        return false;
    const QString path = url.toLocalFile();
    if (!QDir::isAbsolutePath(path))
        return false;
    *pagePath = path;
    return true;
}

bool SendDesktopHostCommand(const QString& socketPath, const QByteArray& command, QByteArray* answer, int timeoutMs,
                            QString* error)
{
    QElapsedTimer timer;
    timer.start();
    // Remaining budget, but never below 1 ms. With timeoutMs 5000 and 5200 ms elapsed this gives
    // 1, so each wait stays bounded instead of receiving zero or a negative count.
    auto left = [&] { return std::max<int>(1, timeoutMs - int(timer.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(left()))
        return Fail(
            error,
            QStringLiteral("no desktop background host listens at %1: %2").arg(socketPath, socket.errorString()));
    socket.write(command + '\n');
    if (!socket.waitForBytesWritten(left()))
        return Fail(error, QStringLiteral("cannot send to the desktop background host at %1: %2")
                               .arg(socketPath, socket.errorString()));
    QByteArray received;
    // The answer may come in several pieces; reading stops at the first line end, and anything
    // after it is dropped.
    while (!received.contains('\n')) {
        // The elapsed time is checked here because left() never reaches zero, so the waits alone
        // could keep the loop running past the timeout.
        if (timer.elapsed() >= timeoutMs || !socket.waitForReadyRead(left()))
            return Fail(error, QStringLiteral("the desktop background host at %1 did not answer: %2")
                                   .arg(socketPath, socket.errorString()));
        received += socket.readAll();
    }
    if (answer)
        *answer = received.left(received.indexOf('\n'));
    return true;
}

QString FindDesktopHostProgram(QString* error)
{
    // The kernel's link names the running program's real file, also when it was started
    // through a symbolic link.
    const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    QStringList places;
    if (!own.isEmpty())
        places.append(QFileInfo(own).absolutePath());
    places.append(QStringLiteral(ORVANEL_INSTALL_BINDIR));
    // The running program's own folder is tried before the install folder, so a build tree uses
    // its own host.
    for (const QString& place : places) {
        const QFileInfo candidate(place + u'/' + QLatin1String(DesktopHostProgramName));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    // The message names every folder that was searched.
    Fail(error, QStringLiteral("the desktop background host %1 is not installed (looked in %2)")
                    .arg(QLatin1String(DesktopHostProgramName), places.join(QStringLiteral(", "))));
    return QString();
}
