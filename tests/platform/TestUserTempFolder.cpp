// SPDX-License-Identifier: MIT
#include "platform/UserTempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TestUserTempFolder : public QObject
{
    Q_OBJECT

private:
    // The temporary folder lives as long as the test object, so every slot that uses m_dir sees
    // the same path; the first test points XDG_RUNTIME_DIR at it.
    QTemporaryDir m_dir;

    // Uses lstat, so a symbolic link reports its own mode and not its target's; only the
    // permission bits are kept, and -1 means the path could not be examined at all.
    static int Mode(const QString& path)
    {
        struct stat info;
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }

private Q_SLOTS:
    void privateFolderInRuntimeDir()
    {
        // With XDG_RUNTIME_DIR at m_dir, the private folder is m_dir plus "/kestrami-orvanel/",
        // trailing slash included.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        QString error;
        const QString folder = UserTempFolder(&error);
        QCOMPARE(folder, m_dir.path() + "/kestrami-orvanel/");
        QCOMPARE(Mode(folder), 0700);
        // Opened up by someone: closed again.
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        // A second call, this time without an error pointer, must hand back the same path and have
        // put the mode back to 0700, owner only.
        QCOMPARE(UserTempFolder(), folder);
        QCOMPARE(Mode(folder), 0700);
    }

    void plantedLinkIsRefused()
    {
        QTemporaryDir runtime;
        QTemporaryDir elsewhere;
        // The link sits at the exact name the runtime folder's private folder would take, pointing
        // at a folder elsewhere.
        QVERIFY(QFile::link(elsewhere.path(), runtime.filePath(QStringLiteral("kestrami-orvanel"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // The runtime folder's name is taken by a link: the shared temporary folder's own
        // private folder serves instead.
        QString error;
        const QString folder = UserTempFolder(&error);
        QVERIFY2(!folder.isEmpty(), qPrintable(error));
        QVERIFY(!folder.startsWith(runtime.path()));
        // The fallback name carries the effective user id, so for uid 1000 it ends in
        // "/kestrami-orvanel-1000/".
        QCOMPARE(folder, QDir::tempPath() + QStringLiteral("/kestrami-orvanel-%1/").arg(::geteuid()));
        QCOMPARE(Mode(folder), 0700);
    }

    void noRuntimeDir()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        // With no runtime folder named, the shared temporary folder's per-user folder is chosen
        // straight away.
        QCOMPARE(UserTempFolder(), QDir::tempPath() + QStringLiteral("/kestrami-orvanel-%1/").arg(::geteuid()));
    }

    void fileInTheWay()
    {
        QTemporaryDir runtime;
        QFile blocker(runtime.filePath(QStringLiteral("kestrami-orvanel")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString tmp = runtime.filePath(QStringLiteral("tmp"));
        QDir().mkpath(tmp);
        // Both candidates are blocked by plain files: the runtime folder's name, and the per-user
        // name inside the folder TMPDIR will name, which QDir::tempPath reads on Unix.
        QFile blocker2(tmp + QStringLiteral("/kestrami-orvanel-%1").arg(::geteuid()));
        QVERIFY(blocker2.open(QIODevice::WriteOnly));
        blocker2.close();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        QString error;
        // Neither candidate is usable, so the result is an empty string and the reason lands in
        // the error.
        QCOMPARE(UserTempFolder(&error), QString());
        QVERIFY2(error.contains(QLatin1String("not a folder of its own")), qPrintable(error));
        // TMPDIR is removed again so that later slots get the usual temporary folder from
        // QDir::tempPath.
        qunsetenv("TMPDIR");
    }
};

QTEST_GUILESS_MAIN(TestUserTempFolder)
#include "TestUserTempFolder.moc"
