// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Opens documents and web addresses with the user's default programs, and starts programs.
class IShell
{
public:
    virtual ~IShell() = default;
    // A local file path or a web address, opened with its default program.
    virtual bool OpenDocument(const QString& pathOrUrl) = 0;
    // Starts `program` with exactly these arguments, never through a shell, without
    // waiting for it.
    virtual bool StartProgram(const QString& program, const QStringList& arguments,
                              const QString& workingFolder = QString()) = 0;
};

std::unique_ptr<IShell> CreateShell();
