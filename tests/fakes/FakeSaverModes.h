// SPDX-License-Identifier: MIT
#pragma once

#include "player/SaverModes.h"

#include <QStringList>

// Records which of the screensaver's windows would have been shown, in order; the previews
// can be told that their window does not exist.
class FakeSaverModes : public ISaverModes
{
public:
    QStringList calls;
    QList<SaverSettings> settings;
    bool windowExists = true;

    void RunFullScreen(const SaverSettings& s) override
    {
        calls.append(QStringLiteral("full-screen"));
        settings.append(s);
    }
    void ShowConfiguration() override { calls.append(QStringLiteral("configuration")); }
    bool StartPreview(quint32 parentWindow, const SaverSettings& s) override
    {
        calls.append(QStringLiteral("preview %1").arg(parentWindow));
        settings.append(s);
        return windowExists;
    }
    bool StartXScreensaverWindow(quint32 window, const SaverSettings& s) override
    {
        calls.append(QStringLiteral("xscreensaver %1").arg(window));
        settings.append(s);
        return windowExists;
    }
};
