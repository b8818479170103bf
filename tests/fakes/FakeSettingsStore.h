// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ISettingsStore.h"

#include <QMap>

// Keeps values in memory; can be told that the store cannot be written.
class FakeSettingsStore : public ISettingsStore
{
public:
    // Keys join section and name with a slash, so section "Player" and name "Color" are kept under
    // "Player/Color"; tests can seed or inspect the map directly.
    QMap<QString, QString> values; // "Section/Name" -> text
    bool failWrites = false;
    int flushes = 0;

    bool ReadText(const QString& section, const QString& name, QString* value) const override
    {
        const auto it = values.find(section + QLatin1Char('/') + name);
        // A missing key leaves *value unchanged.
        if (it == values.end())
            return false;
        *value = *it;
        return true;
    }
    void WriteText(const QString& section, const QString& name, const QString& value) override
    {
        // With failWrites set, writes are dropped without a sign; the failure only shows when
        // Flush is called, and the flush is still counted.
        if (!failWrites)
            values.insert(section + QLatin1Char('/') + name, value);
    }
    bool Flush(QString* error) override
    {
        ++flushes;
        if (failWrites && error)
            *error = QStringLiteral("the settings file is read-only");
        return !failWrites;
    }
};
