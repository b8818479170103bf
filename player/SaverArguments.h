// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// One of the screensaver's ways to run.
enum class SaverMode
{
    FullScreen,       // "/s": its own full-screen window until input ends it
    Configuration,    // "/c" or no arguments: the configuration message box
    Preview,          // "/p <id>" or "--window-id 0x…": inside another program's window
    XScreensaverRoot, // "--root" with $XSCREENSAVER_WINDOW: drawn into xscreensaver's window
};

// One mode of a start-up; `window` is the X11 window to draw into (Preview, XScreensaverRoot).
struct SaverStep
{
    SaverMode mode = SaverMode::FullScreen;
    quint32 window = 0;

    bool operator==(const SaverStep& other) const { return mode == other.mode && window == other.window; }
};

// The modes an argument list asks for, in the order they run, and why a mode that was asked
// for cannot run (a preview without a usable window id).
struct SaverArguments
{
    QList<SaverStep> steps;
    QString problem;
};

// The Windows argument text: the arguments after the program's path, joined by single blanks.
QString SaverArgumentText(const QStringList& arguments);

// Reads a number the way the C library's atoi does (leading white space, optional sign,
// digits up to the first non-digit) and accepts it as a window id only when it is a whole
// positive 32-bit value; anything else, overflow included, gives nothing.
std::optional<quint32> ParseDecimalWindowId(const QString& text);
// A window id as xscreensaver writes it: "0x" and hexadecimal digits, or decimal digits.
std::optional<quint32> ParseXWindowId(const QString& text);

// Decides the modes from the arguments (the program's path left out) and the value of
// $XSCREENSAVER_WINDOW. The Windows texts "/s", "/c", "/p" (either case) are found anywhere
// in the argument text and tested one after the other; xscreensaver's "--root"/"-root" and
// "--window-id <id>" are whole arguments. A preview or root step is always the last one.
SaverArguments ParseSaverArguments(const QStringList& arguments, const QString& xscreensaverWindow = QString());
