// SPDX-License-Identifier: MIT
#pragma once

#include "platform/IActiveDesktop.h"

#include <QStringList>

// Records the calls in order ("SetWallpaper <page>", "SetDesktopItemOptions <components>
// <on>", "ApplyChanges <flags>"); can be told to fail at one of them.
class FakeActiveDesktop : public IActiveDesktop
{
public:
    QStringList calls;
    // The call name that fails ("ApplyChanges", ...); empty: none.
    QString failAt;

    bool SetWallpaper(const QString& pagePath, QString* error) override
    {
        return Record(QStringLiteral("SetWallpaper"), pagePath, error);
    }
    bool SetDesktopItemOptions(const DesktopItemOptions& options, QString* error) override
    {
        return Record(QStringLiteral("SetDesktopItemOptions"),
                      QStringLiteral("%1 %2").arg(int(options.enableComponents)).arg(int(options.activeDesktop)),
                      error);
    }
    bool ApplyChanges(quint32 flags, QString* error) override
    {
        return Record(QStringLiteral("ApplyChanges"), QString::number(flags), error);
    }

private:
    bool Record(const QString& name, const QString& argument, QString* error)
    {
        calls.append(name + u' ' + argument);
        if (failAt != name)
            return true;
        if (error)
            *error = QStringLiteral("the fake desktop refused %1").arg(name);
        return false;
    }
};
