// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ISettingsStore.h"

#include <QSettings>

// Windows kept these texts under HKEY_CURRENT_USER\Kestrami Orvanel; here QSettings keeps
// them in "Kestrami Orvanel.ini" in the user's configuration folder, one ini section per key.
class IniSettingsStore : public ISettingsStore
{
public:
    explicit IniSettingsStore(const QString& path = QString());

    bool ReadText(const QString& section, const QString& name, QString* value) const override;
    void WriteText(const QString& section, const QString& name, const QString& value) override;
    bool Flush(QString* error = nullptr) override;

    QString FileName() const { return m_settings->fileName(); }

private:
    std::unique_ptr<QSettings> m_settings;
};
