// SPDX-License-Identifier: MIT
#include "player/SaverModes.h"

bool RunSaverPlan(const SaverPlan& plan, ISaverModes& modes)
{
    for (const SaverStep& step : plan.steps) {
        switch (step.mode) {
        case SaverMode::FullScreen:
            modes.RunFullScreen(plan.settings);
            break;
        case SaverMode::Configuration:
            modes.ShowConfiguration();
            break;
        // A window inside another program's window keeps the program running; nothing
        // follows it.
        case SaverMode::Preview:
            return modes.StartPreview(step.window, plan.settings);
        case SaverMode::XScreensaverRoot:
            return modes.StartXScreensaverWindow(step.window, plan.settings);
        }
    }
    return false;
}
