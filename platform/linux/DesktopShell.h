// SPDX-License-Identifier: MIT
#pragma once

#include "platform/IShell.h"

// Windows handed files and addresses to ShellExecute; here documents go to the desktop's
// default handlers (QDesktopServices) and programs are started detached with an argument list.
class DesktopShell : public IShell
{
public:
    bool OpenDocument(const QString& pathOrUrl) override;
    bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
};
