// SPDX-License-Identifier: MIT
#include "installers/LullInstall.h"
#include "installers/SetupPayload.h"
#include "platform/IScreenSaverInstaller.h"
#include "shared/OutputRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {
// Installs the screensaver carried in a setup payload. It checks for a screensaver host, creates
// the target folder one level at a time, saves the payload's screensaver record as a .scr file,
// makes that file executable, and checks its size and mode against the record length. Only then
// does it hand the file, with a cleaned label, to the installer. The steps run in this order and
// stop at the first failure. Each failure goes through a helper that stores the reason only when
// an error pointer was given and then returns false.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The system folder Windows proposed always existed; ours may be missing down to
// ~/.local/share on a new account, so every missing level is made.
bool MakeFolder(const QString& folder, QString* error)
{
    // cleanPath collapses doubled and trailing slashes, so split yields no empty middle parts. For
    // "/home/u/x" the first part is empty and skipped, and the levels tried are "/home",
    // "/home/u", then "/home/u/x"; a relative "a/b" gives "a", then "a/b".
    const QString clean = QDir::cleanPath(folder);
    QString partial;
    const QStringList parts = clean.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        partial += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (partial.isEmpty())
            continue;
        const QByteArray path = QFile::encodeName(partial);
        // EEXIST is accepted because levels that already exist are normal, but the existing entry
        // may be a plain file, which the isDir check below catches.
        if (::mkdir(path.constData(), 0755) != 0 && errno != EEXIST)
            return Fail(error, QStringLiteral("cannot create the folder %1: %2")
                                   .arg(partial, QString::fromLocal8Bit(std::strerror(errno))));
        if (!QFileInfo(partial).isDir())
            return Fail(error,
                        QStringLiteral("cannot create the folder %1: a file of that name is in the way").arg(partial));
    }
    return true;
}
} // namespace

QString ScreensaverLabel(const QString& name)
{
    QString label = name;
    // Characters are replaced rather than removed, so the length stays the same: 'My "Show"'
    // becomes 'My _Show_'.
    for (QChar& c : label)
        if (c == u'"' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    return label;
}

bool InstallScreensaver(SetupPayload& payload, const QString& folder, IScreenSaverInstaller& installer,
                        QString* installedPath, QString* error)
{
    if (folder.isEmpty())
        return Fail(error, QStringLiteral("no folder was given to install the screensaver into"));
    // Without a host the written file would be of no use; say what is needed first.
    QString how;
    // This is checked before the folder is created, so nothing is made or written when there is no
    // host.
    if (!installer.IsAvailable(&how))
        return Fail(error, how);
    if (!MakeFolder(folder, error))
        return false;

    QString path;
    QString why;
    const bool saved = payload.SaveByExtension(QStringLiteral("scr"), folder, &path, &why);
    // The path is passed out even when saving failed, so the caller can still name the file.
    if (installedPath)
        *installedPath = path;
    if (!saved)
        return Fail(error, QStringLiteral("The screensaver %1 could not be written: %2").arg(path, why));

    // A new file is 0644; the screensaver is a program xscreensaver starts.
    const QFileDevice::Permissions executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther;
    QFile file(path);
    if (!file.setPermissions(executable))
        return Fail(
            error, QStringLiteral("The screensaver %1 could not be made executable: %2").arg(path, file.errorString()));

    const QFileInfo written(path);
    // Comparing the size with the stored record's length catches a short write that
    // SaveByExtension did not report.
    const qint64 expected = payload.Reader().RecordLength(ScreensaverInstallerRecord::Screensaver);
    if (!written.isFile() || written.size() != expected || !written.isExecutable())
        return Fail(error, QStringLiteral("The screensaver %1 was not written completely (%2 of %3 bytes)")
                               .arg(path)
                               .arg(written.size())
                               .arg(expected));

    // This step is only reached for a file that is complete and executable.
    if (!installer.InstallScreenSaver(path, ScreensaverLabel(payload.Name()), &why))
        return Fail(error, QStringLiteral("The screensaver %1 was written, but could not be made the current "
                                          "screensaver: %2")
                               .arg(path, why));
    return true;
}
