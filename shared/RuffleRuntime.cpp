// SPDX-License-Identifier: MIT
#include "shared/RuffleRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef ORVANEL_RUFFLE_INSTALL_DIR
// Empty when the build defines no folder; DefaultFolders skips empty entries.
#define ORVANEL_RUFFLE_INSTALL_DIR ""
#endif
#ifndef ORVANEL_RUFFLE_BUILD_DIR
#define ORVANEL_RUFFLE_BUILD_DIR ""
#endif

QStringList RuffleRuntime::DefaultFolders()
{
    QStringList folders;
    // Listed first, so it is preferred over every other folder; unset or empty, it adds nothing.
    const QString fromEnvironment = qEnvironmentVariable("ORVANEL_RUFFLE_DIR");
    if (!fromEnvironment.isEmpty())
        folders << fromEnvironment;
    // applicationDirPath needs an application object, so without one the folder beside the
    // executable is left out.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/ruffle");
    for (const char* compiledIn : {ORVANEL_RUFFLE_INSTALL_DIR, ORVANEL_RUFFLE_BUILD_DIR}) {
        const QString folder = QString::fromUtf8(compiledIn);
        if (!folder.isEmpty() && !folders.contains(folder))
            folders << folder;
    }
    return folders;
}

RuffleRuntime RuffleRuntime::Find()
{
    return FromFolders(DefaultFolders());
}

RuffleRuntime RuffleRuntime::FromFolders(const QStringList& folders)
{
    RuffleRuntime runtime;
    for (const QString& folder : folders) {
        // Recorded before the check, so searched() lists each folder tried, the winning one
        // included, and none after it.
        runtime.m_searched << folder;
        const QFileInfo script(QDir(folder).filePath(QStringLiteral("ruffle.js")));
        if (script.isFile() && script.isReadable()) {
            // canonicalFilePath gives an absolute path with links resolved and no trailing slash.
            runtime.m_folder = QFileInfo(folder).canonicalFilePath();
            break;
        }
    }
    return runtime;
}

QString RuffleRuntime::scriptPath() const
{
    return m_folder.isEmpty() ? QString() : m_folder + QStringLiteral("/ruffle.js");
}

QString RuffleRuntime::missingMessage() const
{
    // Example: having searched "/opt/r" and "/usr/r" gives "... no ruffle.js in /opt/r, /usr/r".
    return QStringLiteral("Flash player runtime not found: no ruffle.js in %1")
        .arg(m_searched.isEmpty() ? QStringLiteral("any folder") : m_searched.join(QStringLiteral(", ")));
}
