// SPDX-License-Identifier: MIT
#include "platform/UserTempFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The folder must be a real folder (not a link to one), ours, and closed to everyone else.
bool Usable(const QString& folder, QString* error)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return Fail(error, QStringLiteral("cannot create %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return Fail(error, QStringLiteral("cannot examine %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISDIR(info.st_mode))
        return Fail(error, QStringLiteral("%1 is not a folder of its own (a link or a file stands there)").arg(folder));
    if (info.st_uid != ::geteuid())
        return Fail(error, QStringLiteral("%1 belongs to another user").arg(folder));
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return Fail(error, QStringLiteral("%1 is open to other users and cannot be closed").arg(folder));
    return true;
}
} // namespace

// Windows gave each user a private temporary folder; here the session's runtime folder is
// private already, and the shared temporary folder gets a private folder of our own.
QString UserTempFolder(QString* error)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        const QString folder = runtime + QStringLiteral("/kestrami-orvanel");
        if (Usable(folder, error))
            return folder + u'/';
    }
    const QString folder = QDir::tempPath() + QStringLiteral("/kestrami-orvanel-%1").arg(::geteuid());
    if (Usable(folder, error))
        return folder + u'/';
    return QString();
}
