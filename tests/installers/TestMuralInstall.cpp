// SPDX-License-Identifier: MIT
// MuralSetup without windows: the page rewrite, the install step and the command-line mode,
// on installer files the builder's packager makes.
#include "InstallerFiles.h"
#include "fakes/FakeActiveDesktop.h"
#include "fakes/FakeMuralPrompts.h"
#include "installers/MuralInstall.h"
#include "shared/HtmlText.h"
#include "shared/OutputRecords.h"

#include <QtTest>

// Exercises InsertMoviePath, InstallWallpaper, DefaultInstallFolder and RunMuralSetup against
// FakeActiveDesktop, so no real desktop is touched; m_files makes the installers and folders the
// later cases work in.
class TestMuralInstall : public QObject
{
    Q_OBJECT

private:
    // Builds installers with the builder's packager and hands out folders; cases pick distinct
    // folder names so their files do not meet.
    InstallerFiles m_files;

private Q_SLOTS:
    // Each row gives the byte offset and length InsertMoviePath is told to replace. The rows take
    // the token to be 9 bytes long, so "<a value=\"" puts it at 10, "<head>" at 6, and in
    // token+token the second copy starts at 9. The last four rows must leave the page as it was:
    // offset 11 on the 11-byte "[token]" starts at the end, and offset 1 with length 10 on the
    // 10-byte "[token" runs one byte past it.
    void insertMoviePath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("replaced");

        const QByteArray token = MovieToken;
        QTest::newRow("token at the start") << "/w/"
                                            << "clock" << token + "<rest>" << 0 << 9 << true;
        QTest::newRow("token in the middle") << "/w/"
                                             << "clock"
                                             << "<a value=\"" + token + "\">" << 10 << 9 << true;
        QTest::newRow("token at the end") << "/w/"
                                          << "clock"
                                          << "<head>" + token << 6 << 9 << true;
        QTest::newRow("folder without separator") << "/w"
                                                  << "clock"
                                                  << "[" + token + "]" << 1 << 9 << true;
        QTest::newRow("folder with blanks") << "/my walls/"
                                            << "big clock"
                                            << "[" + token + "]" << 1 << 9 << true;
        // Ampersand, apostrophe, angle brackets, double quotes and a non-ASCII letter in the
        // folder and the name check that the inserted path is escaped for an HTML attribute rather
        // than copied raw.
        QTest::newRow("ampersand and non-ASCII")
            << QStringLiteral("/Tom & Jerry's <Bilder>/") << QStringLiteral("Mövie \"1\"") << "[" + token + "]" << 1
            << 9 << true;
        // The stored offset alone decides which copy is replaced; the page is not searched, so the
        // copy at 0 stays.
        QTest::newRow("only the stored occurrence") << "/w/"
                                                    << "c" << token + token << 9 << 9 << true;
        QTest::newRow("offset -1 (no token)") << "/w/"
                                              << "clock" << QByteArray("<no token>") << -1 << 9 << false;
        QTest::newRow("offset past the end") << "/w/"
                                             << "clock"
                                             << "[" + token + "]" << 11 << 9 << false;
        QTest::newRow("token reaching past the end") << "/w/"
                                                     << "clock"
                                                     << "[" + token << 1 << 10 << false;
        QTest::newRow("negative length") << "/w/"
                                         << "clock"
                                         << "[" + token + "]" << 1 << -5 << false;
    }

    // Writes the row's page under a temporary folder, calls InsertMoviePath, and compares the file
    // byte for byte with the expected splice: the bytes before offset, then the escaped base +
    // ".swf", then everything from offset + length on.
    void insertMoviePath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QByteArray, page);
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(bool, replaced);

        QTemporaryDir dir;
        const QString realFolder = dir.path() + folder;
        QVERIFY(QDir().mkpath(realFolder));
        // Adds a separator only when the folder lacks one, so "/w" and "/w/" give the same file,
        // while InsertMoviePath receives the folder exactly as the row has it.
        const QString base = realFolder + (realFolder.endsWith(u'/') ? "" : "/") + name;
        InstallerFiles::Write(base + ".htm", page);

        QString error;
        QCOMPARE(InsertMoviePath(realFolder, name, offset, length, &error), replaced);
        const QByteArray result = InstallerFiles::Read(base + ".htm");
        if (!replaced) {
            QCOMPARE(result, page);
            // A refused call must name both the offset and the page file, so a user can tell which
            // record and which file were at fault.
            QVERIFY2(error.contains(QString::number(offset)) && error.contains(base + ".htm"), qPrintable(error));
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QByteArray inserted = HtmlAttributeEscape(base + ".swf");
        QCOMPARE(result, page.left(offset) + inserted + page.mid(offset + length));
        // The page loses length bytes and gains the escaped path; for "[token]" that is 11 - 9 +
        // the escaped size.
        QCOMPARE(result.size(), page.size() - length + inserted.size());
        // Nothing that could end the attribute or start markup gets in.
        QVERIFY(!inserted.contains('"') && !inserted.contains('<') && !inserted.contains('>'));
    }

    // With no page file at all the call fails, and the error names the .htm path it built from the
    // folder and the name.
    void missingPageIsTold()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!InsertMoviePath(dir.path(), QStringLiteral("gone"), 0, 9, &error));
        QVERIFY2(error.contains(dir.filePath(QStringLiteral("gone.htm"))), qPrintable(error));
    }

    // Installs one installer twice into the same folder. The second run can only succeed, and give
    // equal bytes, if each run splices the page carried in the installer rather than the file
    // already rewritten on disk, whose token is gone.
    void installTwiceGivesTheSamePage()
    {
        const QString installer = m_files.Make(SetupKind::Wallpaper, QStringLiteral("clock.swf"));
        QVERIFY(!installer.isEmpty());
        const QList<QByteArray> records = InstallerFiles::Records(installer);
        // A blank and an ampersand in the folder force the inserted path to be escaped.
        const QString folder = m_files.Folder(QStringLiteral("new/walls & more"));

        QByteArray first;
        for (int run = 0; run < 2; ++run) {
            // A fresh payload and desktop on each run; the fake desktop records every call with
            // its arguments.
            SetupPayload payload(SetupKind::Wallpaper);
            QVERIFY(payload.LoadSetupRecords(installer));
            FakeActiveDesktop desktop;
            QString page, error;
            QVERIFY2(InstallWallpaper(payload, folder, desktop, &page, &error), qPrintable(error));
            QCOMPARE(page, folder + "/clock.htm");
            // The expected order is: point the wallpaper at the page, set the item options, then
            // apply.
            QCOMPARE(desktop.calls,
                     (QStringList{"SetWallpaper " + page, "SetDesktopItemOptions 1 1", "ApplyChanges 7"}));
            const QByteArray installed = InstallerFiles::Read(page);
            if (run == 0)
                first = installed;
            QCOMPARE(installed, first);
        }
        // Builds the expected page on its own, from the carried page record, finding the token by
        // searching for it.
        const qint32 offset = records[WallpaperInstallerRecord::Page].indexOf(MovieToken);
        const QByteArray moviePath = HtmlAttributeEscape(folder + "/clock.swf");
        QCOMPARE(first, records[WallpaperInstallerRecord::Page].left(offset) + moviePath +
                            records[WallpaperInstallerRecord::Page].mid(offset + MovieTokenLength));
        QCOMPARE(first.size(), records[WallpaperInstallerRecord::Page].size() - MovieTokenLength + moviePath.size());
        // Checks that the escaped path sits inside a quoted value attribute.
        QVERIFY(first.contains("value=\"" + moviePath + "\""));
        QCOMPARE(InstallerFiles::Read(folder + "/clock.swf"), InstallerFiles::Movie);
        // The builder leaves the picture record empty: an empty picture file.
        QVERIFY(QFileInfo(folder + "/clock.jpg").isFile());
        QCOMPARE(QFileInfo(folder + "/clock.jpg").size(), 0);
    }

    // Offset -1 replaces the stored offset with the value meaning no token, and 1 << 20 (1048576)
    // is taken to lie past the end of the carried page. Offset 0 keeps the stored record as made
    // and instead has the fake desktop refuse ApplyChanges.
    void failedStepsAreTold_data()
    {
        QTest::addColumn<qint32>("offset");
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("reason");
        QTest::newRow("page without token") << qint32(-1) << QString() << QStringList() << "offset -1";
        QTest::newRow("offset past the page") << qint32(1 << 20) << QString() << QStringList() << "does not lie inside";
        QTest::newRow("desktop refuses") << qint32(0) << "ApplyChanges"
                                         << QStringList{"SetWallpaper", "SetDesktopItemOptions", "ApplyChanges"}
                                         << "the fake desktop refused";
    }

    void failedStepsAreTold()
    {
        QFETCH(qint32, offset);
        QFETCH(QString, failAt);
        QFETCH(QStringList, calls);
        QFETCH(QString, reason);
        QList<QByteArray> records =
            InstallerFiles::Records(m_files.Make(SetupKind::Wallpaper, QStringLiteral("rain.swf")));
        // Checks the record layout before TokenOffset is used as an index, so a changed layout
        // fails here instead of writing the wrong record.
        QCOMPARE(records.size(), int(WallpaperInstallerRecord::Count));
        // Only the offset rows overwrite the record; Rebuild packs the changed list into a new
        // installer.
        if (offset != 0)
            records[WallpaperInstallerRecord::TokenOffset] = Int32Record(offset);
        const QString installer = m_files.Rebuild(records);

        SetupPayload payload(SetupKind::Wallpaper);
        QVERIFY(payload.LoadSetupRecords(installer));
        FakeActiveDesktop desktop;
        desktop.failAt = failAt;
        FakeMuralPrompts prompts;
        const QString folder = m_files.Folder(QStringLiteral("failed ") + QTest::currentDataTag());
        QString error;
        // A null page pointer is allowed: the caller does not have to learn the page path.
        QVERIFY(!InstallWallpaper(payload, folder, desktop, nullptr, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QStringList names;
        // Keeps only each call's name, the text before the first blank, since the arguments hold
        // temporary paths. The refused call itself is recorded, so the desktop row lists all three
        // calls and the offset rows list none.
        for (const QString& call : std::as_const(desktop.calls))
            names.append(call.section(u' ', 0, 0));
        QCOMPARE(names, calls);
        if (offset != 0) // the page was not pointed at the movie, so it stays as carried
            QCOMPARE(InstallerFiles::Read(folder + "/rain.htm"), records[WallpaperInstallerRecord::Page]);
    }

    // DefaultInstallFolder follows XDG_DATA_HOME and ends with a separator; the variable is
    // cleared afterwards so later cases see the usual environment.
    void defaultFolderIsTheUsersBackgrounds()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        QCOMPARE(DefaultInstallFolder(SetupKind::Wallpaper), home.path() + "/backgrounds/");
        qunsetenv("XDG_DATA_HOME");
    }

    // The arguments are joined with single blanks into one page path, so an unquoted path split by
    // the shell comes back whole; quotes are kept as text and not stripped.
    void commandLineAppliesTheArgumentText_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("page");
        QTest::newRow("one argument with blanks")
            << QStringList{"/home/u/My Walls/big clock.htm"} << "/home/u/My Walls/big clock.htm";
        QTest::newRow("unquoted path in pieces")
            << QStringList{"/home/u/My", "Walls/big", "clock.htm"} << "/home/u/My Walls/big clock.htm";
        QTest::newRow("quotes stay") << QStringList{"\"/w/a.htm\""} << "\"/w/a.htm\"";
    }

    // Given any arguments, RunMuralSetup applies the joined text as the wallpaper and returns 0.
    // It never builds the dialog and shows no prompt, not even a success message.
    void commandLineAppliesTheArgumentText()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, page);
        FakeActiveDesktop desktop;
        FakeMuralPrompts prompts;
        bool dialog = false;
        // A module without records: command-line mode never looks at it.
        const int code = RunMuralSetup(arguments, m_files.Folder(QStringLiteral("no such installer")), QString(),
                                       desktop, prompts, [&](CSetupDlg&) { dialog = true; });
        QCOMPARE(code, 0);
        QVERIFY(!dialog);
        QCOMPARE(desktop.calls, (QStringList{"SetWallpaper " + page, "SetDesktopItemOptions 1 1", "ApplyChanges 7"}));
        QVERIFY(prompts.errors.isEmpty());
        QVERIFY(prompts.successes.isEmpty());
    }

    // If the desktop refuses SetWallpaper, command-line mode returns 1, shows no prompt and makes
    // no further desktop call.
    void commandLineFailureIsAnExitCode()
    {
        FakeActiveDesktop desktop;
        desktop.failAt = QStringLiteral("SetWallpaper");
        FakeMuralPrompts prompts;
        QCOMPARE(RunMuralSetup({QStringLiteral("/w/gone.htm")}, QString(), QString(), desktop, prompts), 1);
        QVERIFY(prompts.errors.isEmpty());
        QCOMPARE(desktop.calls.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMuralInstall)
#include "TestMuralInstall.moc"
