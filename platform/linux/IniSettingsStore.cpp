// SPDX-License-Identifier: MIT
#include "platform/linux/IniSettingsStore.h"

#include <QFileInfo>
#include <QStringList>

std::unique_ptr<ISettingsStore> CreateSettingsStore(const QString& path)
{
    return std::make_unique<IniSettingsStore>(path);
}

// With no path, the per-user ini file named after the organisation is used; otherwise the given
// file is used.
IniSettingsStore::IniSettingsStore(const QString& path)
    : m_settings(path.isEmpty()
                     ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                   QStringLiteral("Kestrami Orvanel"))
                     : std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

bool IniSettingsStore::ReadText(const QString& section, const QString& name, QString* value) const
{
    // "section/name" makes QSettings store the name inside the ini group [section].
    const QVariant stored = m_settings->value(section + u'/' + name);
    if (!stored.isValid())
        return false;
    // A hand-edited value with unquoted commas reads back as a list; it is still the text
    // the user typed.
    if (stored.userType() == QMetaType::QStringList) {
        *value = stored.toStringList().join(QStringLiteral(", "));
        return true;
    }
    // A value of any other type counts as missing and leaves *value untouched, so a default the
    // caller set beforehand survives.
    if (stored.userType() != QMetaType::QString && stored.userType() != QMetaType::QByteArray)
        return false;
    *value = stored.toString();
    return true;
}

void IniSettingsStore::WriteText(const QString& section, const QString& name, const QString& value)
{
    m_settings->setValue(section + u'/' + name, value);
}

bool IniSettingsStore::Flush(QString* error)
{
    // sync() writes pending changes and rereads the file; status() reports the outcome of that
    // sync.
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    if (error) {
        // The folder is named so the user can check whether it is writable.
        const QString folder = QFileInfo(m_settings->fileName()).absolutePath();
        *error = m_settings->status() == QSettings::AccessError
                     ? QStringLiteral("cannot write the settings file %1 (is %2 writable?)")
                           .arg(m_settings->fileName(), folder)
                     : QStringLiteral("the settings file %1 is damaged").arg(m_settings->fileName());
    }
    return false;
}
