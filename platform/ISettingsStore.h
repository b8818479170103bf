// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

// The small persistent store behind the builder's remembered texts: named text values
// grouped in sections.
class ISettingsStore
{
public:
    virtual ~ISettingsStore() = default;
    // False when the value is absent or holds no text; `value` is then left as it was.
    virtual bool ReadText(const QString& section, const QString& name, QString* value) const = 0;
    virtual void WriteText(const QString& section, const QString& name, const QString& value) = 0;
    // Persists what was written; false, with the reason, when the store cannot be written.
    virtual bool Flush(QString* error = nullptr) = 0;
};

// The user's own store of this platform. An empty `path` means the usual place for the
// user; tests name a file of their own.
std::unique_ptr<ISettingsStore> CreateSettingsStore(const QString& path = QString());
