// SPDX-License-Identifier: MIT
#include "installers/SetupPayload.h"
#include "shared/OutputRecords.h"

#include "installers/InstallerFiles.h"

#include <QtTest>

// SetupKind is used as a QTest column type, which needs it registered as a metatype.
Q_DECLARE_METATYPE(SetupKind)

class TestSetupPayload : public QObject
{
    Q_OBJECT

private:
    InstallerFiles m_files;

private Q_SLOTS:
    // Make is given the info text; the colour and position checked here are the values
    // InstallerFiles writes into the installers it makes.
    void readsScreensaverInstaller()
    {
        // 255 bytes is the longest text the block holds; all of it is shown.
        const QString info = QString(254, u'i') + u'!';
        const QString installer = m_files.Make(SetupKind::Screensaver, QStringLiteral("clouds.swf"), info);
        SetupPayload payload(SetupKind::Screensaver);
        QString error;
        QVERIFY2(payload.LoadSetupRecords(installer, &error), qPrintable(error));
        QCOMPARE(payload.Name(), QStringLiteral("clouds"));
        QCOMPARE(payload.FileName(), QStringLiteral("clouds"));
        QCOMPARE(payload.Info(), info);
        QCOMPARE(payload.Color(), 0x123456u);
        QCOMPARE(payload.Position(), InstallerFiles::Position);
    }

    // The payload's token offset must equal the first place the token appears in the page record,
    // and must be past the first byte of the page.
    void readsWallpaperInstaller()
    {
        const QString installer = m_files.Make(SetupKind::Wallpaper, QStringLiteral("clouds.swf"));
        const QList<QByteArray> records = InstallerFiles::Records(installer);
        SetupPayload payload(SetupKind::Wallpaper);
        QString error;
        QVERIFY2(payload.LoadSetupRecords(installer, &error), qPrintable(error));
        QCOMPARE(payload.Name(), QStringLiteral("clouds"));
        QCOMPARE(payload.TokenOffset(), qint32(records[WallpaperInstallerRecord::Page].indexOf(MovieToken)));
        QVERIFY(payload.TokenOffset() > 0);
        QCOMPARE(payload.TokenLength(), MovieTokenLength);
        QCOMPARE(payload.Info(), QStringLiteral("Enjoy."));
        QCOMPARE(payload.Color(), 0x123456u);
        QCOMPARE(payload.Position(), InstallerFiles::Position);
    }

    // Each row damages one record of a freshly made installer. "missing" is a marker, not data:
    // the list is cut off before that record, so every later record goes too. why is the expected
    // part of the error, with %1 standing for the installer path.
    void damagedRecords_data()
    {
        QTest::addColumn<SetupKind>("kind");
        QTest::addColumn<int>("record");
        QTest::addColumn<QByteArray>("replacement"); // "missing": the records end before this one
        QTest::addColumn<QString>("why");
        const auto lull = SetupKind::Screensaver;
        const auto mural = SetupKind::Wallpaper;
        const QByteArray missing = "missing";
        QTest::newRow("lull: name missing") << lull << 2 << missing << "record 2 (name) of %1 is missing";
        QTest::newRow("lull: name empty") << lull << 2 << QByteArray() << "record 2 (name) of %1 is empty";
        QTest::newRow("lull: name too long") << lull << 2 << QByteArray(256, 'n') << "longer than 255 bytes";
        QTest::newRow("lull: name with a folder") << lull << 2 << QByteArray("../../.profile") << "not a file name";
        QTest::newRow("lull: name dot dot") << lull << 2 << QByteArray("..") << "not a file name";
        QTest::newRow("lull: info missing") << lull << 3 << missing << "record 3 (information text) of %1 is missing";
        QTest::newRow("lull: info empty") << lull << 3 << QByteArray() << "record 3 (information text) of %1 is empty";
        QTest::newRow("lull: info short") << lull << 3 << QByteArray("Enjoy.") << "has 6 bytes instead of 256";
        QTest::newRow("lull: colour missing") << lull << 4 << missing << "record 4 (colour) of %1 is missing";
        QTest::newRow("lull: colour empty") << lull << 4 << QByteArray() << "record 4 (colour) of %1 is empty";
        QTest::newRow("lull: colour short") << lull << 4 << QByteArray("\x56\x34") << "has 2 bytes instead of 4";
        QTest::newRow("lull: position missing") << lull << 5 << missing << "record 5 (position) of %1 is missing";
        QTest::newRow("lull: position empty") << lull << 5 << QByteArray() << "record 5 (position) of %1 is empty";
        QTest::newRow("lull: position long") << lull << 5 << QByteArray(8, '\0') << "has 8 bytes instead of 4";
        // The token length (record 5) is read before the token offset (record 4).
        QTest::newRow("mural: token offset missing")
            << mural << 4 << missing << "record 5 (movie token length) of %1 is missing";
        QTest::newRow("mural: token length short") << mural << 5 << QByteArray("\x09") << "has 1 bytes instead of 4";
        QTest::newRow("mural: token offset empty")
            << mural << 4 << QByteArray() << "record 4 (movie token offset) of %1 is empty";
        QTest::newRow("mural: info empty")
            << mural << 6 << QByteArray() << "record 6 (information text) of %1 is empty";
        QTest::newRow("mural: position missing") << mural << 8 << missing << "record 8 (position) of %1 is missing";
    }

    void damagedRecords()
    {
        QFETCH(SetupKind, kind);
        QFETCH(int, record);
        QFETCH(QByteArray, replacement);
        QFETCH(QString, why);
        QList<QByteArray> records = InstallerFiles::Records(m_files.Make(kind, QStringLiteral("clouds.swf")));
        // 6 records for the screensaver kind and 9 for the wallpaper kind, as the rows' indexes
        // assume.
        QCOMPARE(records.size(), kind == SetupKind::Screensaver ? 6 : 9);
        if (replacement == "missing")
            records = records.mid(0, record);
        else
            records[record] = replacement;
        const QString installer = m_files.Rebuild(records);

        SetupPayload payload(kind);
        QString error;
        QVERIFY(!payload.LoadSetupRecords(installer, &error));
        // Rows without %1 are matched as they stand.
        const QString expected = why.contains(QLatin1String("%1")) ? why.arg(installer) : why;
        QVERIFY2(error.contains(expected), qPrintable(error));
    }

    // Reading stops at the first bad record, in the stub's order.
    void firstFailureIsReported()
    {
        // Records 3 and 4 are both damaged; only the earlier one may be named, because the
        // one-byte colour is never reached.
        QList<QByteArray> records =
            InstallerFiles::Records(m_files.Make(SetupKind::Screensaver, QStringLiteral("clouds.swf")));
        records[ScreensaverInstallerRecord::Info].clear();
        records[ScreensaverInstallerRecord::Color] = "\x01";
        SetupPayload payload(SetupKind::Screensaver);
        QString error;
        QVERIFY(!payload.LoadSetupRecords(m_files.Rebuild(records), &error));
        QVERIFY2(error.contains(QLatin1String("record 3 (information text)")), qPrintable(error));
    }

    // The bare stub, a path that does not exist, and an empty path each fail with their own
    // reason.
    void notAnInstaller_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("why");
        const QString stub = m_files.Folder(QStringLiteral("builder/LullSetup.dat"));
        QTest::newRow("stub as delivered") << stub << stub + " carries no records";
        QTest::newRow("missing file") << m_files.Folder(QStringLiteral("nothing.bin")) << "cannot open";
        QTest::newRow("no path") << QString() << "does not know its own file";
    }

    void notAnInstaller()
    {
        QFETCH(QString, path);
        QFETCH(QString, why);
        SetupPayload payload(SetupKind::Screensaver);
        QString error;
        QVERIFY(!payload.LoadSetupRecords(path, &error));
        QVERIFY2(error.contains(why), qPrintable(error));
    }

    // The extension is matched without regard to case, while the saved file keeps it as given, so
    // "SCR" writes clouds.SCR from record 0. Rows with -1 must fail and create no file; the slash
    // flag checks that a final separator on the folder does not appear twice in the path.
    void saveByExtension_data()
    {
        QTest::addColumn<SetupKind>("kind");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("slash");
        QTest::addColumn<int>("record"); // -1: this stub carries no such file
        const auto lull = SetupKind::Screensaver;
        const auto mural = SetupKind::Wallpaper;
        QTest::newRow("lull scr, folder with final slash") << lull << "scr" << true << 0;
        QTest::newRow("lull SCR, folder without final slash") << lull << "SCR" << false << 0;
        QTest::newRow("lull Swf") << lull << "Swf" << false << 1;
        QTest::newRow("lull jpg") << lull << "jpg" << true << -1;
        QTest::newRow("lull htm") << lull << "htm" << true << -1;
        QTest::newRow("mural swf") << mural << "swf" << false << 1;
        QTest::newRow("mural HTM") << mural << "HTM" << true << 2;
        // The builder writes the picture record empty: an empty file is a success.
        QTest::newRow("mural jpg, empty record") << mural << "jpg" << false << 0;
        QTest::newRow("mural scr") << mural << "scr" << true << -1;
        QTest::newRow("unknown") << lull << "exe" << true << -1;
    }

    // Every row expects the path folder/clouds.<extension>, which is reported even when saving
    // fails.
    void saveByExtension()
    {
        QFETCH(SetupKind, kind);
        QFETCH(QString, extension);
        QFETCH(bool, slash);
        QFETCH(int, record);
        const QString installer = m_files.Make(kind, QStringLiteral("clouds.swf"));
        SetupPayload payload(kind);
        QVERIFY(payload.LoadSetupRecords(installer));
        // A folder one level below an existing one is created.
        const QString folder = m_files.Folder(QStringLiteral("saved-") + QString::fromLatin1(QTest::currentDataTag()));
        const QString expectedPath = folder + QStringLiteral("/clouds.") + extension;

        QString path;
        QString error;
        const bool saved = payload.SaveByExtension(extension, slash ? folder + u'/' : folder, &path, &error);
        QCOMPARE(path, expectedPath);
        if (record < 0) {
            QVERIFY(!saved);
            QVERIFY2(error.contains(QStringLiteral(".%1 file").arg(extension)), qPrintable(error));
            QVERIFY(!QFile::exists(path));
            return;
        }
        // The saved bytes must equal the chosen record of the installer.
        QVERIFY2(saved, qPrintable(error));
        QVERIFY(QFile::exists(path));
        QCOMPARE(InstallerFiles::Read(path), InstallerFiles::Records(installer).at(record));
    }

    // When the parent of the target folder is missing as well, saving fails, the error names the
    // path, and neither level is created.
    void saveByExtensionCreatesOneLevelOnly()
    {
        SetupPayload payload(SetupKind::Screensaver);
        QVERIFY(payload.LoadSetupRecords(m_files.Make(SetupKind::Screensaver, QStringLiteral("clouds.swf"))));
        const QString folder = m_files.Folder(QStringLiteral("two/levels"));
        QString path;
        QString error;
        QVERIFY(!payload.SaveByExtension(QStringLiteral("scr"), folder, &path, &error));
        QCOMPARE(path, folder + QStringLiteral("/clouds.scr"));
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(!QFileInfo::exists(m_files.Folder(QStringLiteral("two"))));
    }

    // Name keeps the movie's base name unchanged. For the screensaver kind, FileName turns blanks,
    // punctuation and a leading dot into '_', while letters, digits, '-' and '_' stay. For
    // example, in "a b;$(x)'q\"" the blank, ';', '$', '(', ')', apostrophe and quote each become
    // '_', giving "a_b___x__q_".
    void fileNames_data()
    {
        QTest::addColumn<SetupKind>("kind");
        QTest::addColumn<QString>("movie");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        const auto lull = SetupKind::Screensaver;
        QTest::newRow("plain") << lull << "Sunset-2_b.swf"
                               << "Sunset-2_b"
                               << "Sunset-2_b";
        QTest::newRow("shell characters") << lull << "a b;$(x)'q\".swf"
                                          << "a b;$(x)'q\""
                                          << "a_b___x__q_";
        QTest::newRow("hidden") << lull << ".clouds.swf"
                                << ".clouds"
                                << "_clouds";
        QTest::newRow("letters beyond ASCII") << lull << "Wolken über Köln.swf"
                                              << "Wolken über Köln"
                                              << "Wolken_über_Köln";
        // The wallpaper page already refers to its picture by the stored name.
        QTest::newRow("wallpaper keeps its name") << SetupKind::Wallpaper << "my clouds.swf"
                                                  << "my clouds"
                                                  << "my clouds";
    }

    void fileNames()
    {
        QFETCH(SetupKind, kind);
        QFETCH(QString, movie);
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        SetupPayload payload(kind);
        QString error;
        QVERIFY2(payload.LoadSetupRecords(m_files.Make(kind, movie), &error), qPrintable(error));
        QCOMPARE(payload.Name(), name);
        QCOMPARE(payload.FileName(), fileName);
    }

    // WritePreviewMovie writes the movie record into the kestrami-orvanel folder under
    // XDG_RUNTIME_DIR, named from the payload, and returns that path. An empty return means
    // failure, with the reason in error.
    void previewMovieInPrivateFolder()
    {
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        SetupPayload payload(SetupKind::Screensaver);
        QVERIFY(payload.LoadSetupRecords(m_files.Make(SetupKind::Screensaver, QStringLiteral("clouds.swf"))));
        QString error;
        const QString preview = payload.WritePreviewMovie(&error);
        QVERIFY2(!preview.isEmpty(), qPrintable(error));
        QCOMPARE(preview, runtime.path() + QStringLiteral("/kestrami-orvanel/clouds.swf"));
        QCOMPARE(InstallerFiles::Read(preview), InstallerFiles::Movie);
    }
};

QTEST_GUILESS_MAIN(TestSetupPayload)
#include "TestSetupPayload.moc"
