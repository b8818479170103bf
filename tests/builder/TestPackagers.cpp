// SPDX-License-Identifier: MIT
#include "builder/Unitclass.h"
#include "shared/OutputRecords.h"
#include "shared/SelfEXE.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace TestFiles;

namespace {
// Exercises the three packagers (screensaver, screensaver installer and wallpaper installer) by
// building each from stub files and a small movie in a temporary folder. Each result is read back
// record by record through CSelfEXE, and every record, the stub prefix and the closing trailer are
// compared. initTestCase lays out the stub, clips and out folders that every later slot relies on,
// and the installer tests also inspect the temp work folder under the stub folder, where
// intermediate screensaver and page files are left. Records collects records from index 0 upward
// until ReadRecord reports false, so a file with no readable records gives an empty list.
QList<QByteArray> Records(const QString& path)
{
    QList<QByteArray> records;
    CSelfEXE container(path);
    QByteArray data;
    for (int i = 0; container.ReadRecord(i, &data); ++i)
        records.append(data);
    return records;
}

// Builds an expected integer record through Int32Record, the same encoding the comparisons below
// use for every integer and colour record.
QByteArray Le32(qint32 value)
{
    return Int32Record(value);
}

// Fixed byte contents written as the three stubs and the movie; each output must start with its
// stub's exact bytes, and the setup stub is longer than the player stub, so a trailer carrying the
// wrong stub's length fails the comparison.
const QByteArray PlayerStub = "\x7f" "ELF stand-in screensaver";
const QByteArray SetupStub = "\x7f" "ELF stand-in screensaver installer, a little longer";
const QByteArray MuralStub = "\x7f" "ELF stand-in wallpaper installer";
const QByteArray Movie = "FWS\x06" "a small movie's bytes";
} // namespace

class TestPackagers : public QObject
{
    Q_OBJECT

private:
    // Holds every file the tests write and is removed with the test object.
    QTemporaryDir m_dir;
    // Only stubFolder is set, in initTestCase; it also roots the temp work folder that the
    // installer tests inspect.
    PackagerPaths m_paths;
    QString m_movie;

    // The out folder is created in initTestCase; without it the packagers report an output error,
    // as the movieProblems rows show.
    QString Out(const QString& name) const { return m_dir.filePath(QStringLiteral("out/") + name); }

private Q_SLOTS:
    void initTestCase()
    {
        // Qt's test mode points writable standard locations at a test-only area, so the user-data
        // fallback tested at the end never writes into the real user folders.
        QStandardPaths::setTestModeEnabled(true);
        QDir(m_dir.path()).mkpath(QStringLiteral("builder"));
        QDir(m_dir.path()).mkpath(QStringLiteral("clips"));
        QDir(m_dir.path()).mkpath(QStringLiteral("out"));
        // The stubs must sit in stubFolder under these exact names; missingStub leaves out one at
        // a time to check that each packager looks for its own.
        m_paths.stubFolder = m_dir.filePath(QStringLiteral("builder"));
        Write(m_paths.stubFolder + QStringLiteral("/LullPlayer.dat"), PlayerStub);
        Write(m_paths.stubFolder + QStringLiteral("/LullSetup.dat"), SetupStub);
        Write(m_paths.stubFolder + QStringLiteral("/MuralSetup.exe"), MuralStub);
        // Intro becomes the name record and the base of temp/Intro.scr and temp/Intro.htm checked
        // later.
        m_movie = m_dir.filePath(QStringLiteral("clips/Intro.swf"));
        Write(m_movie, Movie);
    }

    void screensaver()
    {
        const QString output = Out(QStringLiteral("Intro.scr"));
        QString error;
        // The colour and the integer are distinct values so each record can be matched to its
        // argument.
        QVERIFY2(MakeScreensaver(m_paths, m_movie, output, 0x563412, 4, SSO_ALL, &error), qPrintable(error));
        const QByteArray bytes = Read(output);
        QVERIFY(bytes.startsWith(PlayerStub));
        // A screensaver carries four records in this order: movie, options, colour, then the last
        // integer argument; the colour 0x563412 is stored as the bytes 56 34 12 00.
        QCOMPARE(Records(output),
                 (QList<QByteArray>{Movie, Le32(7), QByteArray("\x56\x34\x12\x00", 4), Le32(4)}));
        // The file ends with a 13-byte trailer: the stub length as a four-byte record value (4)
        // followed by the nine characters SELFEXEID (9).
        QCOMPARE(bytes.right(13), Le32(PlayerStub.size()) + "SELFEXEID");
        // The output must be runnable by both owner and others.
        QVERIFY(QFileInfo(output).permissions().testFlag(QFile::ExeOther));
        QVERIFY(QFileInfo(output).permissions().testFlag(QFile::ExeOwner));
    }

    void screensaverInstaller()
    {
        const QString output = Out(QStringLiteral("Intro_SS.exe"));
        const QString info = QString(300, u'i');
        QString error;
        // The 300-character info text tests truncation, and colour 0xC08080 tests how the
        // installer stores colours.
        QVERIFY2(MakeScreensaverInstaller(m_paths, m_movie, output, 0xC08080, 9, 0, info, &error), qPrintable(error));
        const QList<QByteArray> records = Records(output);
        // An installer holds six records: the inner screensaver, the movie, the name, the info
        // block, the colour and one integer.
        QCOMPARE(records.size(), 6);

        // Record 0 is the same screensaver the screensaver packager makes for these inputs,
        // left as an intermediate file in the work folder.
        const QString alone = Out(QStringLiteral("alone.scr"));
        // Built with the same colour, integer and options, so its bytes must equal record 0
        // exactly.
        QVERIFY(MakeScreensaver(m_paths, m_movie, alone, 0xC08080, 9, 0));
        QCOMPARE(records[0], Read(alone));
        QCOMPARE(records[0], Read(m_paths.stubFolder + QStringLiteral("/temp/Intro.scr")));
        // The options argument reaches the record unchanged: 0 passed in, 0 stored.
        QCOMPARE(Records(alone).value(ScreensaverRecord::Options), Le32(0));

        QCOMPARE(records[1], Movie);
        QCOMPARE(records[2], QByteArray("Intro"));
        // Info is a fixed 256-byte block: text over 255 characters is cut to 255 and a NUL
        // follows, so 300 'i' become 255 'i' plus one zero byte.
        QCOMPARE(records[3], QByteArray(255, 'i') + '\0');
        // The colour is stored with its outer bytes swapped: 0xC08080 becomes 0x8080C0.
        QCOMPARE(records[4], Le32(0x8080C0));
        QCOMPARE(records[5], Le32(9));
        // The inner trailer does not disturb the outer one: the file ends in its own.
        const QByteArray bytes = Read(output);
        QVERIFY(bytes.startsWith(SetupStub));
        QCOMPARE(bytes.right(13), Le32(SetupStub.size()) + "SELFEXEID");

        const QString extracted = Out(QStringLiteral("extracted.scr"));
        // SaveRecord returns the bytes written, equal to the record's size, and the extracted file
        // still parses into the standalone screensaver's records, so its own trailer survived
        // embedding.
        QCOMPARE(CSelfEXE(output).SaveRecord(0, extracted), records[0].size());
        QCOMPARE(Records(extracted), Records(alone));
    }

    void wallpaperInstaller_data()
    {
        QTest::addColumn<bool>("withPicture");
        QTest::newRow("no picture in the work folder") << false;
        QTest::newRow("picture in the work folder") << true;
    }

    void wallpaperInstaller()
    {
        QFETCH(bool, withPicture);
        const QString picture = m_paths.stubFolder + QStringLiteral("/temp/Intro.jpg");
        // The work folder may not exist yet, and any picture is removed first so that the row
        // without one really has none.
        QDir().mkpath(m_paths.stubFolder + QStringLiteral("/temp"));
        QFile::remove(picture);
        if (withPicture)
            Write(picture, "\xff\xd8 a picture");

        const QString output = Out(QStringLiteral("Intro.exe"));
        QString error;
        // Colour 0x0000FF with no info text.
        QVERIFY2(MakeWallpaperInstaller(m_paths, m_movie, output, 0x0000FF, 0, QString(), &error),
                 qPrintable(error));
        const QList<QByteArray> records = Records(output);
        // Nine records: picture, movie, page, name, the token's offset in the page, an integer,
        // the info block, colour and a final integer.
        QCOMPARE(records.size(), 9);
        // An absent picture still takes record 0 as an empty record, so later indexes do not
        // shift.
        QCOMPARE(records[0], withPicture ? QByteArray("\xff\xd8 a picture") : QByteArray());
        QCOMPARE(records[1], Movie);
        const QByteArray page = records[2];
        QCOMPARE(page, Read(m_paths.stubFolder + QStringLiteral("/temp/Intro.htm")));
        QVERIFY(page.contains("<img src=\"Intro.jpg\""));
        // 0x0000FF becomes #ff0000 because the page writes the colour's low byte first.
        QVERIFY(page.contains("BGCOLOR=\"#ff0000\""));
        // The movie value stays as the {OVFNAME} token exactly once, so a single offset locates
        // it.
        QCOMPARE(page.count("{OVFNAME}"), 1);
        QCOMPARE(records[3], QByteArray("Intro"));
        // Record 4 is the byte offset where the token starts, and the next check confirms that it
        // sits right after the movie parameter's opening quote.
        QCOMPARE(records[4], Le32(qint32(page.indexOf("{OVFNAME}"))));
        QVERIFY(page.left(page.indexOf("{OVFNAME}")).endsWith("<param name=\"movie\" value=\""));
        QCOMPARE(records[5], Le32(9));
        // An empty info text still fills the full 256-byte block, all zeros.
        QCOMPARE(records[6], QByteArray(256, '\0'));
        // The same outer-byte swap as in the screensaver installer: 0x0000FF is stored as
        // 0xFF0000.
        QCOMPARE(records[7], Le32(0xFF0000));
        QCOMPARE(records[8], Le32(0));
        QVERIFY(Read(output).startsWith(MuralStub));
    }

    void nameRecordOfDottedAndBareNames_data()
    {
        QTest::addColumn<QString>("movieName");
        QTest::addColumn<QByteArray>("name");
        // Only the last extension is dropped, and a name with none is kept whole.
        QTest::newRow("two dots") << "a.b.swf" << QByteArray("a.b");
        QTest::newRow("no extension") << "clip" << QByteArray("clip");
    }

    void nameRecordOfDottedAndBareNames()
    {
        QFETCH(QString, movieName);
        QFETCH(QByteArray, name);
        const QString movie = m_dir.filePath(QStringLiteral("clips/") + movieName);
        Write(movie, Movie);
        const QString output = Out(QStringLiteral("named.exe"));
        QVERIFY(MakeScreensaverInstaller(m_paths, movie, output, 0, 0, 2, QStringLiteral("hi")));
        QCOMPARE(Records(output).value(ScreensaverInstallerRecord::Name), name);
        // The intermediate screensaver in the work folder takes the same name.
        QVERIFY(QFile::exists(m_paths.stubFolder + QStringLiteral("/temp/") + QString::fromUtf8(name) + ".scr"));
        // The same output path is reused, so the next checks read the file this call wrote.
        QVERIFY(MakeWallpaperInstaller(m_paths, movie, output, 0, 0, QStringLiteral("hi")));
        QCOMPARE(Records(output).value(WallpaperInstallerRecord::Name), name);
        // DecodeInfoBlock reads the short text back out of its padded block.
        QCOMPARE(DecodeInfoBlock(Records(output).value(WallpaperInstallerRecord::Info)), QStringLiteral("hi"));
    }

    void missingStub_data()
    {
        QTest::addColumn<QString>("stub");
        QTest::addColumn<int>("kind");
        QTest::newRow("screensaver") << "LullPlayer.dat" << 0;
        QTest::newRow("screensaver installer") << "LullSetup.dat" << 1;
        QTest::newRow("wallpaper installer") << "MuralSetup.exe" << 2;
    }

    void missingStub()
    {
        QFETCH(QString, stub);
        QFETCH(int, kind);
        QTemporaryDir builder;
        // A fresh stub folder for each row, so the missing stub and its temp folder leave the
        // fixture's folder alone.
        PackagerPaths paths{builder.path(), QString(), DefaultCodebaseHost()};
        // Copies every stub except the one this row leaves out.
        for (const char* name : {"LullPlayer.dat", "LullSetup.dat", "MuralSetup.exe"})
            if (QString::fromLatin1(name) != stub)
                QFile::copy(m_paths.stubFolder + '/' + name, builder.filePath(QString::fromLatin1(name)));
        const QString output = builder.filePath(QStringLiteral("output"));
        QString error;
        bool ok = true;
        switch (kind) {
        case 0: ok = MakeScreensaver(paths, m_movie, output, 0, 0, 2, &error); break;
        case 1: ok = MakeScreensaverInstaller(paths, m_movie, output, 0, 0, 2, QString(), &error); break;
        default: ok = MakeWallpaperInstaller(paths, m_movie, output, 0, 0, QString(), &error); break;
        }
        QVERIFY(!ok);
        // The error names the full path where the stub was expected.
        QVERIFY2(error.contains(builder.filePath(stub)), qPrintable(error));
        // A missing outer stub leaves the output created but empty, unlike the inner failure
        // tested next.
        QVERIFY(QFile::exists(output));
        QCOMPARE(QFileInfo(output).size(), 0);
        // The installer builds its inner screensaver before it reaches its own missing stub, so
        // the intermediate file is complete with its four records.
        if (kind == 1)
            QCOMPARE(Records(builder.filePath(QStringLiteral("temp/Intro.scr"))).size(), 4);
    }

    // When the inner screensaver or the page cannot be made, the output is not touched.
    void innerFailureLeavesOutputAlone()
    {
        QTemporaryDir builder;
        // Only the setup stub is present, so the inner screensaver cannot find its player stub.
        QFile::copy(m_paths.stubFolder + QStringLiteral("/LullSetup.dat"), builder.filePath(QStringLiteral("LullSetup.dat")));
        PackagerPaths paths{builder.path(), QString(), DefaultCodebaseHost()};
        const QString output = builder.filePath(QStringLiteral("kept.exe"));
        // Earlier content that must survive the failed build.
        Write(output, "earlier output");
        QString error;
        QVERIFY(!MakeScreensaverInstaller(paths, m_movie, output, 0, 0, 2, QString(), &error));
        QVERIFY2(error.contains(QLatin1String("LullPlayer.dat")), qPrintable(error));
        QCOMPARE(Read(output), QByteArray("earlier output"));
    }

    void movieProblems_data()
    {
        QTest::addColumn<QString>("movie");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing movie") << "clips/gone.swf" << "out/gone.scr" << "cannot read the movie";
        QTest::newRow("empty movie") << "clips/empty.swf" << "out/empty.scr" << "is empty";
        // The output path equals the movie path, which must be refused.
        QTest::newRow("output is the movie") << "clips/Intro.swf" << "clips/Intro.swf" << "is the movie itself";
        QTest::newRow("output folder missing") << "clips/Intro.swf" << "nowhere/x.scr" << "nowhere/x.scr";
    }

    void movieProblems()
    {
        QFETCH(QString, movie);
        QFETCH(QString, output);
        QFETCH(QString, message);
        // Recreated for each row so the empty-movie row always finds a zero-length file.
        Write(m_dir.filePath(QStringLiteral("clips/empty.swf")), QByteArray());
        const QString moviePath = m_dir.filePath(movie);
        const QString outputPath = m_dir.filePath(output);
        // All three packagers must reject the same problem with the same message.
        for (int kind = 0; kind < 3; ++kind) {
            QString error;
            bool ok = true;
            switch (kind) {
            case 0: ok = MakeScreensaver(m_paths, moviePath, outputPath, 0, 0, 2, &error); break;
            case 1: ok = MakeScreensaverInstaller(m_paths, moviePath, outputPath, 0, 0, 2, QString(), &error); break;
            default: ok = MakeWallpaperInstaller(m_paths, moviePath, outputPath, 0, 0, QString(), &error); break;
            }
            QVERIFY(!ok);
            QVERIFY2(error.contains(message), qPrintable(error));
        }
        // Even the row whose output path is the movie must leave the movie's bytes untouched.
        QCOMPARE(Read(m_movie), Movie);
    }

    // A system-wide install cannot write beside the stubs: the work goes to the user's folder.
    void workFolderFallsBackToUserData()
    {
        QTemporaryDir builder;
        for (const char* name : {"LullPlayer.dat", "LullSetup.dat"})
            QFile::copy(m_paths.stubFolder + '/' + name, builder.filePath(QString::fromLatin1(name)));
        // A plain file named temp blocks creating the work folder beside the stubs.
        Write(builder.filePath(QStringLiteral("temp")), "a file where the folder would go");
        PackagerPaths paths{builder.path(), QString(), DefaultCodebaseHost()};
        // The fallback is the temp folder inside UserDataFolder, ending in a slash so that file
        // names can be appended directly.
        QCOMPARE(ResolveWorkFolder(paths), UserDataFolder() + "temp/");
        // With test mode on, this lies under Qt's test data location.
        QVERIFY(UserDataFolder().startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
        const QString output = builder.filePath(QStringLiteral("fallback.exe"));
        QVERIFY(MakeScreensaverInstaller(paths, m_movie, output, 0, 0, 2, QString()));
        QVERIFY(QFile::exists(UserDataFolder() + "temp/Intro.scr"));
        // Falling back changes only where the intermediate file goes, not the installer's six
        // records.
        QCOMPARE(Records(output).size(), 6);
    }
};

QTEST_GUILESS_MAIN(TestPackagers)
#include "TestPackagers.moc"
