// SPDX-License-Identifier: MIT
#include "platform/linux/DesktopShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

std::unique_ptr<IShell> CreateShell()
{
    return std::make_unique<DesktopShell>();
}

bool DesktopShell::OpenDocument(const QString& pathOrUrl)
{
    // A bare path is a local file; anything with a scheme is an address.
    const QUrl url = QFileInfo(pathOrUrl).isAbsolute() ? QUrl::fromLocalFile(pathOrUrl) : QUrl(pathOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool DesktopShell::StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}
