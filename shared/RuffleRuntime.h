// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// Where the Flash emulator's web build (ruffle.js and its wasm) lives for this program.
class RuffleRuntime
{
public:
    // Looks in order at $ORVANEL_RUFFLE_DIR, ruffle/ beside the executable, the install
    // location and the build tree's copy; the first folder holding ruffle.js wins.
    static RuffleRuntime Find();
    // Uses exactly these folders, in this order (a test or a host with its own copy).
    static RuffleRuntime FromFolders(const QStringList& folders);
    static QStringList DefaultFolders();

    bool isFound() const { return !m_folder.isEmpty(); }
    // Absolute folder path without a trailing slash; empty when not found.
    QString folder() const { return m_folder; }
    QString scriptPath() const;
    // The folders looked at, for the message shown when nothing was found.
    QStringList searched() const { return m_searched; }
    // One line for a person: "Flash player runtime not found: …".
    QString missingMessage() const;

private:
    QString m_folder;
    QStringList m_searched;
};
