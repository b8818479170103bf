// SPDX-License-Identifier: MIT
#pragma once

#include "builder/Unitclass.h"

#include <QString>

class IShell;
class ISettingsStore;
class IUserPrompts;

// What the builder's windows share for the whole run: the services they call and the
// little state the run keeps in memory.
struct BuilderServices
{
    IUserPrompts& prompts;
    IShell& shell;
    ISettingsStore& settings;
    // The builder's own folder (with a trailing separator): help file, stubs, WallPaper.
    QString builderFolder;
    PackagerPaths packagerPaths;
    // The product's web page, opened by the Website command and the about box's link.
    QString webAddress;
    InfoTexts infoTexts = InfoTexts::Defaults();
    // A settings store that cannot be written is reported once per run.
    bool settingsFailureTold = false;
};

// What the main window holds when a command needs it.
struct BuilderChoices
{
    QString movie;
    int position = 0;
    quint32 color = 0;
};
