// SPDX-License-Identifier: MIT
#include "installers/SetupPayload.h"
#include "platform/UserTempFolder.h"
#include "shared/OutputRecords.h"
#include "shared/PathParts.h"

#include <QDir>
#include <QStandardPaths>

namespace {
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// The stubs kept the name and the information string in 256-byte buffers ending in a zero.
constexpr int TextCapacity = 256;

enum class Field
{
    Name,
    Info,
    Color,
    Position,
    TokenOffset,
    TokenLength
};

struct RecordRead
{
    int record;
    Field field;
};

// The order in which each stub reads its records; the first one that fails ends the reading.
constexpr RecordRead ScreensaverReads[] = {
    {ScreensaverInstallerRecord::Name, Field::Name},
    {ScreensaverInstallerRecord::Info, Field::Info},
    {ScreensaverInstallerRecord::Color, Field::Color},
    {ScreensaverInstallerRecord::Position, Field::Position},
};
constexpr RecordRead WallpaperReads[] = {
    {WallpaperInstallerRecord::Name, Field::Name},
    {WallpaperInstallerRecord::TokenLength, Field::TokenLength},
    {WallpaperInstallerRecord::TokenOffset, Field::TokenOffset},
    {WallpaperInstallerRecord::Info, Field::Info},
    {WallpaperInstallerRecord::Color, Field::Color},
    {WallpaperInstallerRecord::Position, Field::Position},
};

const char* FieldName(Field field)
{
    switch (field) {
    case Field::Name:
        return "name";
    case Field::Info:
        return "information text";
    case Field::Color:
        return "colour";
    case Field::Position:
        return "position";
    case Field::TokenOffset:
        return "movie token offset";
    case Field::TokenLength:
        return "movie token length";
    }
    return "";
}
} // namespace

QString OwnExecutablePath()
{
    return QStringLiteral("/proc/self/exe");
}

// Windows proposed its system folder for screensavers and its wallpaper folder for
// wallpapers; neither exists here, and neither may need root to write.
QString DefaultInstallFolder(SetupKind kind)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data + (kind == SetupKind::Screensaver ? QStringLiteral("/kestrami-orvanel/screensavers/")
                                                  : QStringLiteral("/backgrounds/"));
}

QString SafeFileName(const QString& name)
{
    QString safe = name;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const QChar c = safe.at(i);
        const bool keep = c.isLetterOrNumber() || c == u'-' || c == u'_' || (c == u'.' && i > 0);
        if (!keep)
            safe[i] = u'_';
    }
    return safe;
}

SetupPayload::SetupPayload(SetupKind kind) : m_kind(kind) {}

bool SetupPayload::LoadSetupRecords(const QString& modulePath, QString* error)
{
    m_name.clear();
    m_fileName.clear();
    m_info.clear();
    if (modulePath.isEmpty())
        return Fail(error, QStringLiteral("the installer does not know its own file"));
    if (!m_reader.OpenFile(modulePath))
        return Fail(error, m_reader.ErrorString());
    if (!m_reader.HasContainer())
        return Fail(error, QStringLiteral("%1 carries no records").arg(modulePath));

    const bool screensaver = m_kind == SetupKind::Screensaver;
    const RecordRead* begin = screensaver ? std::begin(ScreensaverReads) : std::begin(WallpaperReads);
    const RecordRead* end = screensaver ? std::end(ScreensaverReads) : std::end(WallpaperReads);
    for (const RecordRead* read = begin; read != end; ++read) {
        const QString what = QStringLiteral("record %1 (%2) of %3")
                                 .arg(read->record)
                                 .arg(QLatin1String(FieldName(read->field)), modulePath);
        const qint64 length = m_reader.RecordLength(read->record);
        if (length < 0)
            return Fail(error, what + QStringLiteral(" is missing"));
        if (length == 0)
            return Fail(error, what + QStringLiteral(" is empty"));
        QByteArray data;
        if (!m_reader.ReadRecord(read->record, &data))
            return Fail(error, what + QStringLiteral(" cannot be read"));

        qint32 number = 0;
        switch (read->field) {
        case Field::Name: {
            // The name becomes part of file paths: a damaged or doctored installer must
            // not write outside the chosen folder.
            if (data.size() >= TextCapacity)
                return Fail(error, what + QStringLiteral(" is longer than %1 bytes").arg(TextCapacity - 1));
            if (data.contains('/') || data.contains('\0') || data == "." || data == "..")
                return Fail(error, what + QStringLiteral(" is not a file name"));
            m_name = QString::fromUtf8(data);
            break;
        }
        case Field::Info:
            if (data.size() != InfoBlockSize)
                return Fail(error,
                            what + QStringLiteral(" has %1 bytes instead of %2").arg(data.size()).arg(InfoBlockSize));
            // The last byte is always a zero, so at most 255 bytes are shown.
            m_info = DecodeInfoBlock(data.left(InfoBlockSize - 1));
            break;
        default:
            if (!DecodeInt32Record(data, &number))
                return Fail(error, what + QStringLiteral(" has %1 bytes instead of 4").arg(data.size()));
            if (read->field == Field::Color)
                m_color = quint32(number);
            else if (read->field == Field::Position)
                m_position = number;
            else if (read->field == Field::TokenOffset)
                m_tokenOffset = number;
            else
                m_tokenLength = number;
            break;
        }
    }
    // The wallpaper page already names its picture after the stored name, so the wallpaper
    // installer keeps it; a screensaver's name only has to be a safe command for xscreensaver.
    m_fileName = screensaver ? SafeFileName(m_name) : m_name;
    return true;
}

int SetupPayload::RecordFor(const QString& extension) const
{
    const QString ext = extension.toLower();
    if (m_kind == SetupKind::Screensaver) {
        if (ext == QLatin1String("scr"))
            return ScreensaverInstallerRecord::Screensaver;
        if (ext == QLatin1String("swf"))
            return ScreensaverInstallerRecord::Movie;
        return -1;
    }
    if (ext == QLatin1String("swf"))
        return WallpaperInstallerRecord::Movie;
    if (ext == QLatin1String("jpg"))
        return WallpaperInstallerRecord::Picture;
    if (ext == QLatin1String("htm"))
        return WallpaperInstallerRecord::Page;
    return -1;
}

bool SetupPayload::SaveByExtension(const QString& extension, const QString& folder, QString* path, QString* error)
{
    const QString target = PathParts::WithSeparator(folder) + m_fileName + u'.' + extension;
    if (path)
        *path = target;
    const int record = RecordFor(extension);
    if (record < 0)
        return Fail(error, QStringLiteral("this installer carries no .%1 file").arg(extension));
    if (folder.isEmpty())
        return Fail(error, QStringLiteral("no folder was given for %1").arg(target));
    if (m_fileName.isEmpty())
        return Fail(error, QStringLiteral("the installer's records were not read"));
    // One level, as the installers always did; an existing folder is fine.
    QDir().mkdir(folder);

    // An empty record (the wallpaper's picture) writes an empty file, so the byte count
    // alone cannot tell success; the length decides.
    const qint64 length = m_reader.RecordLength(record);
    QString why;
    const qint32 written = m_reader.SaveRecord(record, target, &why);
    if (length < 0 || written != length || !why.isEmpty())
        return Fail(error, why.isEmpty() ? QStringLiteral("cannot write %1").arg(target) : why);
    return true;
}

QString SetupPayload::WritePreviewMovie(QString* error)
{
    const QString folder = UserTempFolder(error);
    if (folder.isEmpty())
        return QString();
    QString path;
    if (!SaveByExtension(QStringLiteral("swf"), folder, &path, error))
        return QString();
    return path;
}
