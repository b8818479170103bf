// SPDX-License-Identifier: MIT
#pragma once

#include "builder/Unitclass.h"
#include "installers/SetupPayload.h"
#include "shared/SelfEXE.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Produces real installer files the way the builder does, from stand-in stub files, and
// rewrites them with changed records to show what the installers make of damage.
class InstallerFiles
{
public:
    static inline const QByteArray Stub = "\x7f"
                                          "ELF stand-in stub";
    static inline const QByteArray Movie = "FWS\x06"
                                           "a small movie's bytes";
    // RGB(0x12, 0x34, 0x56) as the builder holds it.
    static constexpr quint32 BuilderColor = 0x563412;
    static constexpr int Position = 7;

    InstallerFiles()
    {
        m_paths.stubFolder = m_dir.filePath(QStringLiteral("builder"));
        QDir().mkpath(m_paths.stubFolder);
        for (const char* stub : {ScreensaverStub, ScreensaverInstallerStub, WallpaperInstallerStub})
            Write(m_paths.stubFolder + u'/' + QLatin1String(stub), Stub + stub);
    }

    QString Folder(const QString& name) const { return m_dir.filePath(name); }

    // A produced installer for a movie named `movieName`; empty (a failed test) when the
    // packager refused.
    QString Make(SetupKind kind, const QString& movieName, const QString& info = QStringLiteral("Enjoy."))
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("movies")));
        const QString movie = m_dir.filePath(QStringLiteral("movies/") + movieName);
        Write(movie, Movie);
        const QString output = m_dir.filePath(QStringLiteral("out%1.bin").arg(++m_count));
        QString error;
        const bool made =
            kind == SetupKind::Screensaver
                ? MakeScreensaverInstaller(m_paths, movie, output, BuilderColor, Position, 0, info, &error)
                : MakeWallpaperInstaller(m_paths, movie, output, BuilderColor, Position, info, &error);
        if (!made)
            qWarning("packaging failed: %s", qPrintable(error));
        return made ? output : QString();
    }

    static QList<QByteArray> Records(const QString& path)
    {
        QList<QByteArray> records;
        CSelfEXE container(path);
        QByteArray data;
        for (int i = 0; container.ReadRecord(i, &data); ++i)
            records.append(data);
        return records;
    }

    // A stub followed by exactly these records.
    QString Rebuild(const QList<QByteArray>& records)
    {
        const QString output = m_dir.filePath(QStringLiteral("rebuilt%1.bin").arg(++m_count));
        Write(output, Stub);
        CSelfEXE container(output, true);
        for (const QByteArray& record : records)
            if (!container.AddData(record))
                qFatal("cannot append to %s", qPrintable(output));
        return output;
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

private:
    QTemporaryDir m_dir;
    PackagerPaths m_paths;
    int m_count = 0;
};
