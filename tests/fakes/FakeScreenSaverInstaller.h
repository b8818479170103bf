// SPDX-License-Identifier: MIT
#pragma once

#include "platform/IScreenSaverInstaller.h"

#include <QFile>
#include <QList>

// Records what would have been installed; can be told that no host is installed or that
// the installation fails.
class FakeScreenSaverInstaller : public IScreenSaverInstaller
{
public:
    struct Install
    {
        QString path;
        QString label;
        QByteArray bytes; // the file's content when it was handed over
    };
    QList<Install> installs;
    int availabilityChecks = 0;
    bool available = true;
    bool failInstall = false;

    bool IsAvailable(QString* howToGet) override
    {
        ++availabilityChecks;
        if (!available && howToGet)
            *howToGet = QStringLiteral("install the fake screensaver host");
        return available;
    }
    bool InstallScreenSaver(const QString& path, const QString& label, QString* error) override
    {
        QFile file(path);
        installs.append({path, label, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
        if (failInstall && error)
            *error = QStringLiteral("the fake installation failed");
        return !failInstall;
    }
};
