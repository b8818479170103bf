// SPDX-License-Identifier: MIT
#pragma once

#include "player/SaverArguments.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the screensaver shows: the movie's temporary copy and the three values the builder
// stored beside it.
struct SaverSettings
{
    QString moviePath;
    quint32 options = 0; // SSO_* bits; 3 when the record is missing
    quint32 color = 0;   // 0x00RRGGBB, handed to the player unchanged
    qint32 position = 0; // 0 the whole screen, 1-9 a cell of the 3 x 3 grid
};

// Where the start-up looks: its own file, the private temporary folder and xscreensaver's
// window. Tests put their own files here.
struct SaverEnvironment
{
    QString ownFile;
    // Empty when no private temporary folder could be had; `tempFolderError` says why.
    QString tempFolder;
    QString tempFolderError;
    QString xscreensaverWindow;

    // The running program: /proc/self/exe, UserTempFolder(), $XSCREENSAVER_WINDOW.
    static SaverEnvironment FromSystem();
};

// The outcome of the screensaver's start-up: the modes to run in order, with what they show.
// No steps means the program ends without any window; `problem` then says why (it is never
// shown, the screensaver reports nothing to the user, but a developer may print it).
struct SaverPlan
{
    QList<SaverStep> steps;
    SaverSettings settings;
    QString problem;

    bool RunsNothing() const { return steps.isEmpty(); }
};

// The name of the movie's temporary copy, shared by every screensaver this product makes.
constexpr char SaverMovieFileName[] = "flashss.swf";

// The screensaver's start-up without windows: opens its own file, writes record 0 as
// "flashss.swf" into the temporary folder, reads options (preset to 3), colour and position,
// then decides the modes from `arguments` (the program's path left out). Without a usable
// container, record 0 or temporary copy the plan runs nothing, whatever the arguments.
SaverPlan PlanSaverStartup(const QStringList& arguments, const SaverEnvironment& environment);

// The plan as readable lines, for a developer's look at what a start would do.
QString DescribeSaverPlan(const SaverPlan& plan);
