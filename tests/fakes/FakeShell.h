// SPDX-License-Identifier: MIT
#pragma once

#include "platform/IShell.h"

#include <QList>

// Records what would have been opened or started.
class FakeShell : public IShell
{
public:
    // One StartProgram call, kept whole so a test can compare the program, its arguments and its
    // working folder.
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    QStringList opened;
    QList<Start> started;
    // Governs both calls, and each request is recorded before the result is returned, so a failed
    // open or start still appears in opened or started.
    bool succeed = true;

    bool OpenDocument(const QString& pathOrUrl) override
    {
        opened.append(pathOrUrl);
        return succeed;
    }
    bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        started.append({program, arguments, workingFolder});
        return succeed;
    }
};
