// SPDX-License-Identifier: MIT
#include "installers/LullInstall.h"
#include "installers/SetupPayload.h"
#include "shared/OutputRecords.h"

#include "fakes/FakeScreenSaverInstaller.h"
#include "installers/InstallerFiles.h"

#include <QtTest>

#include <sys/stat.h>

namespace {
// Permission bits of path from stat, including the setuid, setgid and sticky bits, or -1 when stat
// fails; a file created with mode 0755 compares equal to 0755.
int Mode(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
} // namespace

// Runs InstallScreensaver against a real installer file made once by InstallerFiles, with
// FakeScreenSaverInstaller recording each hand-over.
class TestLullInstall : public QObject
{
    Q_OBJECT

private:
    InstallerFiles m_files;
    QString m_installer;

private Q_SLOTS:
    void initTestCase()
    {
        // Every test but oddNameIsMadeSafe uses this one installer; its movie name clouds.swf is
        // why the expected file is clouds.scr and the label is clouds.
        m_installer = m_files.Make(SetupKind::Screensaver, QStringLiteral("clouds.swf"));
        QVERIFY(!m_installer.isEmpty());
    }

    void writesRecordZeroAndHandsItOver_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        const QString folder = m_files.Folder(QStringLiteral("folder with blanks"));
        // The target may lack a trailing slash, have one, or be missing several levels; in each
        // case the file lands directly inside it with a single separator.
        QTest::newRow("without final /") << folder << folder + "/clouds.scr";
        QTest::newRow("with final /") << folder + "/" << folder + "/clouds.scr";
        QTest::newRow("missing levels") << folder + "/a/b" << folder + "/a/b/clouds.scr";
    }

    void writesRecordZeroAndHandsItOver()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        SetupPayload payload(SetupKind::Screensaver);
        QVERIFY(payload.LoadSetupRecords(m_installer));
        FakeScreenSaverInstaller installer;
        QString path;
        QString error;
        QVERIFY2(InstallScreensaver(payload, folder, installer, &path, &error), qPrintable(error));
        QCOMPARE(path, expected);

        // The expected bytes are the installer's Screensaver record read straight from the file,
        // so the written screensaver must match it byte for byte.
        const QByteArray screensaver = InstallerFiles::Records(m_installer).at(ScreensaverInstallerRecord::Screensaver);
        QCOMPARE(InstallerFiles::Read(path), screensaver);
        // The carried screensaver is a whole one, with its own four records.
        QCOMPARE(InstallerFiles::Records(path).size(), int(ScreensaverRecord::Count));
        // The written screensaver must be executable, with exactly the bits 0755.
        QCOMPARE(Mode(path), 0755);
        QCOMPARE(installer.installs.size(), 1);
        QCOMPARE(installer.installs[0].path, expected);
        QCOMPARE(installer.installs[0].label, QStringLiteral("clouds"));
        // The fake reads the file during the call, so equal bytes here show the file was complete
        // before it was handed over.
        QCOMPARE(installer.installs[0].bytes, screensaver);

        // A second install replaces the file.
        InstallerFiles::Write(path, "old");
        // After the file is overwritten with "old", installing again restores the full content and
        // makes a second hand-over.
        QVERIFY2(InstallScreensaver(payload, folder, installer, &path, &error), qPrintable(error));
        QCOMPARE(InstallerFiles::Read(path), screensaver);
        QCOMPARE(installer.installs.size(), 2);
    }

    // On a new account not even ~/.local/share exists; the proposed folder still works.
    void defaultFolderOnNewAccount()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral(".local/share"));
        // XDG_DATA_HOME points at a .local/share inside a fresh temporary home, which does not
        // exist yet, so the install below has to create every missing level.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        const QString folder = DefaultInstallFolder(SetupKind::Screensaver);
        // Both defaults end in a slash, which is why the expected path below is folder +
        // "clouds.scr" with no added separator.
        QCOMPARE(folder, data + QStringLiteral("/kestrami-orvanel/screensavers/"));
        QCOMPARE(DefaultInstallFolder(SetupKind::Wallpaper), data + QStringLiteral("/backgrounds/"));

        SetupPayload payload(SetupKind::Screensaver);
        QVERIFY(payload.LoadSetupRecords(m_installer));
        FakeScreenSaverInstaller installer;
        QString path;
        QString error;
        QVERIFY2(InstallScreensaver(payload, folder, installer, &path, &error), qPrintable(error));
        QCOMPARE(path, folder + QStringLiteral("clouds.scr"));
        QCOMPARE(installer.installs.size(), 1);
    }

    void failures_data()
    {
        // Each row names a failure, the fragments the error text must contain, and whether
        // clouds.scr is left on disk; only the failing hand-over happens after the file is
        // written.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("why");
        QTest::addColumn<bool>("written");
        QTest::newRow("no screensaver host") << "no host" << QStringList{"install the fake screensaver host"} << false;
        QTest::newRow("a file where the folder belongs")
            << "file in the way" << QStringList{"cannot create the folder", "blocked"} << false;
        QTest::newRow("records not read")
            << "not loaded" << QStringList{"could not be written", "records were not read"} << false;
        QTest::newRow("no folder") << "no folder" << QStringList{"no folder"} << false;
        QTest::newRow("installation fails")
            << "install fails" << QStringList{"/clouds.scr was written", "fake installation failed"} << true;
    }

    void failures()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, why);
        QFETCH(bool, written);
        SetupPayload payload(SetupKind::Screensaver);
        // The "not loaded" row skips loading, so the payload holds no records.
        if (failure != QLatin1String("not loaded"))
            QVERIFY(payload.LoadSetupRecords(m_installer));
        FakeScreenSaverInstaller installer;
        installer.available = failure != QLatin1String("no host");
        installer.failInstall = failure == QLatin1String("install fails");
        // Each row gets its own folder named after its data tag, so a file written by one row
        // cannot satisfy another row's check.
        QString folder = m_files.Folder(QStringLiteral("failure-") + QString::fromLatin1(QTest::currentDataTag()));
        if (failure == QLatin1String("file in the way")) {
            // A plain file at blocked makes the folder blocked/savers impossible to create.
            InstallerFiles::Write(m_files.Folder(QStringLiteral("blocked")), "a file");
            folder = m_files.Folder(QStringLiteral("blocked/savers"));
        } else if (failure == QLatin1String("no folder")) {
            folder.clear();
        }

        QString error;
        // The path argument is nullptr here, so only the error text is checked.
        QVERIFY(!InstallScreensaver(payload, folder, installer, nullptr, &error));
        for (const QString& part : why)
            QVERIFY2(error.contains(part), qPrintable(error));
        // For the "no folder" row, the folder is empty and this checks "/clouds.scr".
        QCOMPARE(QFile::exists(folder + QStringLiteral("/clouds.scr")), written);
        // Nothing is handed over that was not written.
        QCOMPARE(installer.installs.size(), written ? 1 : 0);
    }

    // A movie name full of shell characters gives a plain file name; the list shows the
    // name without the characters it cannot hold.
    void oddNameIsMadeSafe()
    {
        SetupPayload payload(SetupKind::Screensaver);
        // A separate installer is built for a movie named a b;$(x)'q".swf.
        QVERIFY(payload.LoadSetupRecords(m_files.Make(SetupKind::Screensaver, QStringLiteral("a b;$(x)'q\".swf"))));
        FakeScreenSaverInstaller installer;
        const QString folder = m_files.Folder(QStringLiteral("odd"));
        QString path;
        QString error;
        QVERIFY2(InstallScreensaver(payload, folder, installer, &path, &error), qPrintable(error));
        // Dropping ".swf" leaves a b;$(x)'q" and each of the space, semicolon, dollar, brackets
        // and both quotes becomes an underscore: a_b___x__q_.scr.
        QCOMPARE(path, folder + QStringLiteral("/a_b___x__q_.scr"));
        QCOMPARE(installer.installs.size(), 1);
        // The label keeps the shell characters and replaces only the double quote with an
        // underscore.
        QCOMPARE(installer.installs[0].label, QStringLiteral("a b;$(x)'q_"));
    }
};

// Runs the test slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestLullInstall)
#include "TestLullInstall.moc"
