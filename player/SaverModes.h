// SPDX-License-Identifier: MIT
#pragma once

#include "player/SaverStartup.h"

#include <QtGlobal>

// The configuration message box's words, used verbatim.
constexpr char SaverConfigurationText[] = "No configuration for this screensaver.";
constexpr char SaverCaption[] = "Flash Screensaver";

// What the screensaver's windows do for each mode; the program's window layer implements it
// and tests record it.
class ISaverModes
{
public:
    virtual ~ISaverModes() = default;

    // Shows the full-screen window and returns when it has ended.
    virtual void RunFullScreen(const SaverSettings& settings) = 0;
    // Shows the configuration message box and returns when it has been closed.
    virtual void ShowConfiguration() = 0;
    // Places the player inside another program's window and returns at once; false when that
    // window does not exist (the program then ends).
    virtual bool StartPreview(quint32 parentWindow, const SaverSettings& settings) = 0;
    // Draws the full-screen layout into xscreensaver's window, without input handling, and
    // returns at once; false when that window does not exist.
    virtual bool StartXScreensaverWindow(quint32 window, const SaverSettings& settings) = 0;
};

// Runs the plan's modes in their order. True when a window was placed in another program's
// window and the program is to run its event loop; false when it is to end now.
bool RunSaverPlan(const SaverPlan& plan, ISaverModes& modes);
