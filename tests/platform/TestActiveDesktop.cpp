// SPDX-License-Identifier: MIT
// The Active Desktop stand-in's saved state, its autostart entry and the host protocol's
// page addresses, without a host running.
#include "platform/linux/DesktopHostClient.h"
#include "platform/linux/LiveDesktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Tests the saved wallpaper state, the autostart entry and the host command format using only
// files, with no host process running; each test function uses its own subfolder of the one
// temporary folder, so saved settings from one test never reach another.
class TestActiveDesktop : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests make and is deleted along with the test object.
    QTemporaryDir m_dir;
    // Set once in initTestCase and shared by all tests; the blank in "my clock.htm" checks that
    // paths with blanks are carried through unchanged.
    QString m_page;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Creates the parent folders first; if the file cannot be opened, QVERIFY records the failure
    // and returns from this helper only, so the calling test keeps running.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Gives an empty array when the file cannot be opened, so the contains checks that follow fail
    // instead of crashing.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A stand-in whose state lives in `folder` of the test's folder.
    std::unique_ptr<LiveDesktop> Make(const QString& folder, const QString& host)
    {
        // All four paths sit under the test's own folder; only the runtime folder is created here,
        // so the other folders must be made by LiveDesktop itself when it needs them.
        LiveDesktopPaths paths;
        paths.hostProgram = host;
        paths.autostartFolder = Path(folder + "/autostart");
        paths.runtimeFolder = Path(folder + "/runtime/");
        paths.linkFolder = Path(folder + "/links");
        QDir().mkpath(paths.runtimeFolder);
        return std::make_unique<LiveDesktop>(CreateSettingsStore(Path(folder + "/settings.ini")), paths);
    }

    // Writes a one-line shell script and makes it owner-executable, so executable checks on the
    // host path pass.
    QString Host(const QString& relative)
    {
        const QString host = Path(relative);
        Write(host, "#!/bin/sh\n");
        QFile(host).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return host;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_page = Path(QStringLiteral("walls/my clock.htm"));
        Write(m_page, "<html></html>");
    }

    void savesThePageAndTheAutostartEntry()
    {
        // The blank in "bin dir" is expected to be quoted in the Exec line rather than replaced by
        // a link, as the Exec check below shows.
        const QString host = Host(QStringLiteral("bin dir/OrvanelDesktop"));
        auto desktop = Make(QStringLiteral("saved"), host);
        QString error;
        QVERIFY2(desktop->SetWallpaper(m_page, &error), qPrintable(error));
        QVERIFY(desktop->SetDesktopItemOptions(DesktopItemOptions{}, &error));
        // Saving alone: no host is asked.
        QVERIFY2(desktop->ApplyChanges(AD_APPLY_SAVE | AD_APPLY_HTMLGEN, &error), qPrintable(error));

        // Reads the INI file directly, so this checks what reached the disk rather than what the
        // store holds in memory.
        QSettings saved(Path(QStringLiteral("saved/settings.ini")), QSettings::IniFormat);
        QCOMPARE(saved.value(QStringLiteral("Desktop/Page")).toString(), m_page);
        QCOMPARE(saved.value(QStringLiteral("Desktop/Enabled")).toString(), QStringLiteral("true"));

        const QString entry = desktop->AutostartEntryPath();
        QCOMPARE(entry, Path(QStringLiteral("saved/autostart/kestrami-orvanel-wallpaper.desktop")));
        const QByteArray text = Read(entry);
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        for (const char* line : {"Type=Application\n", "NoDisplay=true\n", "X-GNOME-Autostart-enabled=true\n"})
            QVERIFY2(text.contains(line), line);
        // The surrounding newlines make the check match a whole line: the quoted host path
        // followed by the single fixed argument.
        QVERIFY2(text.contains("\nExec=\"" + host.toUtf8() + "\" --wallpaper-host\n"), text.constData());
        // Nothing the user chose goes into the command.
        QVERIFY(!text.contains("clock"));

        // The external validator is optional; if it is missing, the test is reported as skipped
        // after all the checks above have already passed.
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
        QProcess validate;
        validate.start(validator, {entry});
        QVERIFY(validate.waitForFinished(30000));
        const QByteArray said = validate.readAllStandardOutput() + validate.readAllStandardError();
        // Warnings are accepted; only a non-zero exit code or the word "error" in either output
        // stream fails the test.
        QVERIFY2(validate.exitCode() == 0 && !said.contains("error"), said.constData());
    }

    // Each folder name holds a character that IsPlainExecPath rejects, so the entry has to point
    // at a link instead of at the real path.
    void unusualHostPathGetsALink_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("dollar") << "price $HOME";
        QTest::newRow("quotation mark") << "say \"hi\"";
        QTest::newRow("percent") << "100%";
        QTest::newRow("backslash") << "back\\slash";
        QTest::newRow("backtick") << "tick`id`";
    }

    void unusualHostPathGetsALink()
    {
        QFETCH(QString, folder);
        const QString host = Host(folder + "/OrvanelDesktop");
        QVERIFY(!IsPlainExecPath(host));
        // The data tag names the folder, with blanks turned into underscores, so "quotation mark"
        // uses "link-quotation_mark".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        auto desktop = Make(QStringLiteral("link-") + tag, host);
        QString error;
        QVERIFY(desktop->SetWallpaper(m_page, &error));
        QVERIFY2(desktop->ApplyChanges(AD_APPLY_SAVE, &error), qPrintable(error));
        const QString link = Path(QStringLiteral("link-") + tag + "/links/OrvanelDesktop");
        // The link lives in the links folder under the host's file name and has to resolve to the
        // host's absolute path.
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(host).absoluteFilePath());
        const QByteArray text = Read(desktop->AutostartEntryPath());
        QVERIFY2(text.contains("\nExec=\"" + link.toUtf8() + "\" --wallpaper-host\n"), text.constData());
        QVERIFY(!text.contains(folder.toUtf8()));
    }

    void switchingOffRemovesTheEntry()
    {
        auto desktop = Make(QStringLiteral("off"), Host(QStringLiteral("off-bin/OrvanelDesktop")));
        QString error;
        QVERIFY(desktop->SetWallpaper(m_page, &error));
        QVERIFY(desktop->ApplyChanges(AD_APPLY_SAVE, &error));
        QVERIFY(QFile::exists(desktop->AutostartEntryPath()));
        // With these options, applying is expected to remove the entry and save Enabled as false.
        QVERIFY(desktop->SetDesktopItemOptions(DesktopItemOptions{true, false}, &error));
        // Switched off with no host running: nothing to end, and that is fine.
        QVERIFY2(desktop->ApplyChanges(AD_APPLY_ALL, &error), qPrintable(error));
        QVERIFY(!QFile::exists(desktop->AutostartEntryPath()));
        QSettings saved(Path(QStringLiteral("off/settings.ini")), QSettings::IniFormat);
        QCOMPARE(saved.value(QStringLiteral("Desktop/Enabled")).toString(), QStringLiteral("false"));
    }

    void failuresAreTold()
    {
        // An empty host program lets the setters succeed but makes any step that needs the host
        // fail.
        auto desktop = Make(QStringLiteral("fail"), QString());
        QString error;
        QVERIFY(!desktop->SetWallpaper(Path(QStringLiteral("walls/gone.htm")), &error));
        QVERIFY2(error.contains(Path(QStringLiteral("walls/gone.htm"))), qPrintable(error));
        // An empty page is refused just as a missing file is.
        QVERIFY(!desktop->SetWallpaper(QString(), &error));

        QVERIFY(desktop->SetWallpaper(m_page, &error));
        // Applying everything with no host program fails, the error names the program it wanted,
        // and no autostart entry is left behind.
        QVERIFY(!desktop->ApplyChanges(AD_APPLY_ALL, &error));
        QVERIFY2(error.contains(QLatin1String("OrvanelDesktop")), qPrintable(error));
        QVERIFY(!QFile::exists(desktop->AutostartEntryPath()));
    }

    void pageAddressesRoundTrip_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("blanks") << "/home/u/My Walls/big clock.htm";
        QTest::newRow("line end") << "/w/two\nlines.htm";
        QTest::newRow("non-ASCII") << QStringLiteral("/w/Mövie 時計.htm");
        QTest::newRow("hash and percent") << "/w/#1 100%.htm";
    }

    void pageAddressesRoundTrip()
    {
        QFETCH(QString, page);
        // The command has to stay on one line with exactly one space between the verb and the
        // address, so blanks, line ends, '#' and '%' in the path must all be encoded, and parsing
        // has to give back the exact path.
        const QByteArray command = DesktopApplyCommand(page);
        QVERIFY(!command.contains('\n'));
        QCOMPARE(command.count(' '), 1);
        QString parsed;
        QVERIFY(ParseDesktopApplyCommand(command, &parsed));
        QCOMPARE(parsed, page);
    }

    // Only the APPLY verb with a local file address is accepted; other schemes, a file address
    // naming a server, and relative paths are all refused.
    void foreignAddressesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("web address") << QByteArray("APPLY http://example.com/page.htm");
        QTest::newRow("file on another host") << QByteArray("APPLY file://server/w/page.htm");
        QTest::newRow("relative") << QByteArray("APPLY page.htm");
        QTest::newRow("other verb") << QByteArray("OPEN file:///w/page.htm");
    }

    void foreignAddressesAreRefused()
    {
        QFETCH(QByteArray, line);
        QString parsed;
        QVERIFY(!ParseDesktopApplyCommand(line, &parsed));
    }
};

QTEST_GUILESS_MAIN(TestActiveDesktop)
#include "TestActiveDesktop.moc"
