// SPDX-License-Identifier: MIT
#include "builder/Unitclass.h"
#include "fakes/FakeSaverModes.h"
#include "player/SaverStartup.h"
#include "shared/OutputRecords.h"
#include "shared/SelfEXE.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace TestFiles;

namespace {
const QByteArray Stub = "\x7f"
                        "ELF stand-in screensaver player";
// MovieA and MovieB differ in bytes and in length, so a copy left by one start cannot pass for the
// other.
const QByteArray MovieA = "FWS\x06"
                          "the first movie";
const QByteArray MovieB = "CWS\x0a"
                          "another, longer movie's bytes";

// Every way a screensaver is started, so a broken file is shown to end in all of them.
const QList<QStringList> AllArguments = {
    {"/s"}, {"/S"}, {"/c"}, {"/c:1234"}, {}, {"/p", "1234"}, {"/a", "123"}, {"--root"}, {"--window-id", "0x1234"}};
} // namespace

// Builds screensaver files with the real builder or record by record, then checks what
// PlanSaverStartup reads from them and writes into the temporary folder.
class TestSaverStartup : public QObject
{
    Q_OBJECT

private:
    // Holds every file these tests write; the builder and tmp folders are created under it in
    // initTestCase.
    QTemporaryDir m_dir;
    PackagerPaths m_paths;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // tmp is created in initTestCase, so plans built from this environment can copy the movie
    // there.
    SaverEnvironment Environment(const QString& ownFile) const
    {
        SaverEnvironment environment;
        environment.ownFile = ownFile;
        environment.tempFolder = Path(QStringLiteral("tmp"));
        environment.xscreensaverWindow = QStringLiteral("0x2a00003");
        return environment;
    }

    // A stub followed by the given records, written record by record.
    QString Container(const QString& name, const QList<QByteArray>& records) const
    {
        const QString path = Path(name);
        // The stub is written first and records are appended after it in list order, so the list
        // index is the record number: 0 movie, 1 options, 2 colour, 3 position.
        Write(path, Stub);
        CSelfEXE container;
        // Failure uses qFatal rather than QVERIFY, because QVERIFY returns from the function and
        // this helper returns a QString.
        if (!container.OpenFile(path, true))
            qFatal("cannot open %s", qPrintable(path));
        for (const QByteArray& record : records)
            container.AddData(record);
        return path;
    }

    // Writes the movie next to the output and builds the .scr with MakeScreensaver, using the stub
    // folder set in initTestCase.
    QString Screensaver(const QString& name, const QByteArray& movie, quint32 builderColor, int position,
                        quint32 options)
    {
        const QString moviePath = Path(name + QStringLiteral(".swf"));
        Write(moviePath, movie);
        const QString output = Path(name + QStringLiteral(".scr"));
        QString error;
        if (!MakeScreensaver(m_paths, moviePath, output, builderColor, position, options, &error))
            qFatal("cannot make %s: %s", qPrintable(output), qPrintable(error));
        return output;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // QStandardPaths test mode keeps standard locations away from the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("builder")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("tmp")));
        m_paths.stubFolder = Path(QStringLiteral("builder"));
        m_paths.workFolder = Path(QStringLiteral("work"));
        // The stub goes into the stub folder that MakeScreensaver is given through m_paths.
        Write(m_paths.stubFolder + QStringLiteral("/LullPlayer.dat"), Stub);
    }

    void defaultsToTheRunningProgram()
    {
        const SaverEnvironment environment = SaverEnvironment::FromSystem();
        // The running program is found through /proc/self/exe.
        QCOMPARE(environment.ownFile, "/proc/self/exe");
    }

    void readsWhatTheBuilderWrote()
    {
        // Builder colour 0x563412 comes back as 0x123456, its three bytes reversed; options 1 | 4
        // come back as 5, and position 9 unchanged.
        const QString saver =
            Screensaver(QStringLiteral("Intro"), MovieA, 0x563412, 9, SSO_NO_TERMINATE | SSO_NO_HIDE_CURSOR);
        const SaverPlan plan = PlanSaverStartup({"/s"}, Environment(saver));
        QVERIFY2(plan.problem.isEmpty(), qPrintable(plan.problem));
        // /s alone gives one full-screen step with window 0.
        QCOMPARE(plan.steps, (QList<SaverStep>{{SaverMode::FullScreen, 0}}));
        QCOMPARE(plan.settings.moviePath, Path(QStringLiteral("tmp/flashss.swf")));
        QCOMPARE(plan.settings.options, 5u);
        QCOMPARE(plan.settings.color, 0x123456u);
        QCOMPARE(plan.settings.position, 9);

        QByteArray record0;
        // Record 0 of the built file, the copy in tmp and the source movie must all be the same
        // bytes.
        QVERIFY(CSelfEXE(saver).ReadRecord(ScreensaverRecord::Movie, &record0));
        QCOMPARE(Read(plan.settings.moviePath), record0);
        QCOMPARE(record0, MovieA);
    }

    void tempFolderWithoutTrailingSeparator()
    {
        const QString saver = Screensaver(QStringLiteral("Plain"), MovieA, 0, 0, 0);
        SaverEnvironment environment = Environment(saver);
        // A trailing separator on the temporary folder must not change the copy's path.
        environment.tempFolder = Path(QStringLiteral("tmp")) + u'/';
        QCOMPARE(PlanSaverStartup({"/s"}, environment).settings.moviePath, Path(QStringLiteral("tmp/flashss.swf")));
    }

    void eachStartWritesItsOwnMovie()
    {
        // Screensavers made from different movies share the temporary name; each start
        // must replace what the previous one left there.
        const QString first = Screensaver(QStringLiteral("First"), MovieB, 0, 0, 0);
        const QString second = Screensaver(QStringLiteral("Second"), MovieA, 0, 0, 0);
        const SaverPlan a = PlanSaverStartup({"/s"}, Environment(first));
        QCOMPARE(Read(a.settings.moviePath), MovieB);
        // The second start uses /p, so the shared name is checked across modes as well.
        const SaverPlan b = PlanSaverStartup({"/p", "77"}, Environment(second));
        QCOMPARE(b.settings.moviePath, a.settings.moviePath);
        QCOMPARE(Read(b.settings.moviePath), MovieA);
    }

    void linkAtTheTemporaryNameIsNotFollowed()
    {
        const QString saver = Screensaver(QStringLiteral("Linked"), MovieA, 0, 0, 0);
        const QString elsewhere = Path(QStringLiteral("elsewhere.txt"));
        Write(elsewhere, "not to be overwritten");
        const QString movieCopy = Path(QStringLiteral("tmp/flashss.swf"));
        QFile::remove(movieCopy);
        // A link planted at the temporary name points at another file; startup must replace it
        // with a regular file holding the movie and leave the link's target untouched.
        QVERIFY(QFile::link(elsewhere, movieCopy));
        const SaverPlan plan = PlanSaverStartup({"/s"}, Environment(saver));
        QVERIFY2(plan.problem.isEmpty(), qPrintable(plan.problem));
        QCOMPARE(Read(elsewhere), "not to be overwritten");
        QVERIFY(!QFileInfo(movieCopy).isSymLink());
        QCOMPARE(Read(movieCopy), MovieA);
    }

    void missingOrShortRecords_data()
    {
        QTest::addColumn<QList<QByteArray>>("records");
        QTest::addColumn<quint32>("options");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<int>("position");

        // A missing options record gives 3, and missing colour and position records give 0.
        QTest::newRow("movie only") << QList<QByteArray>{MovieA} << 3u << 0u << 0;
        QTest::newRow("options only") << QList<QByteArray>{MovieA, Int32Record(6)} << 6u << 0u << 0;
        // An empty options record also falls back to 3, while the later records are still read.
        QTest::newRow("empty options record")
            << QList<QByteArray>{MovieA, {}, Int32Record(0x102030), Int32Record(2)} << 3u << 0x102030u << 2;
        // A one-byte record 0x04 reads as 4, and below the two-byte colour "\x56\x34" reads as
        // 0x3456, low byte first.
        QTest::newRow("one-byte options record") << QList<QByteArray>{MovieA, QByteArray("\x04", 1)} << 4u << 0u << 0;
        QTest::newRow("two-byte colour record")
            << QList<QByteArray>{MovieA, Int32Record(0), QByteArray("\x56\x34", 2)} << 0u << 0x3456u << 0;
        // Only the first four bytes of a longer record count: 07 00 00 00 reads as 7 and the
        // trailing bytes are ignored.
        QTest::newRow("long position record")
            << QList<QByteArray>{MovieA, Int32Record(1), Int32Record(0xffffff), QByteArray("\x07\0\0\0\xff\xff", 6)}
            << 1u << 0xffffffu << 7;
        // Position 12 passes through unchanged; FullScreenLayout is what treats it as off the
        // grid.
        QTest::newRow("position outside the grid")
            << QList<QByteArray>{MovieA, Int32Record(0), Int32Record(0), Int32Record(12)} << 0u << 0u << 12;
    }

    void missingOrShortRecords()
    {
        QFETCH(QList<QByteArray>, records);
        QFETCH(quint32, options);
        QFETCH(quint32, color);
        QFETCH(int, position);
        const QString saver = Container(QStringLiteral("short.scr"), records);
        const SaverPlan plan = PlanSaverStartup({"/s"}, Environment(saver));
        QVERIFY2(plan.problem.isEmpty(), qPrintable(plan.problem));
        QCOMPARE(plan.steps.size(), 1);
        QCOMPARE(plan.settings.options, options);
        QCOMPARE(plan.settings.color, color);
        QCOMPARE(plan.settings.position, position);
        // Whatever the other records hold, the movie copy must still match record 0.
        QCOMPARE(Read(plan.settings.moviePath), MovieA);
    }

    // No container, no record 0, an empty one, no own file or no temporary folder: the
    // program shows nothing in any mode, the configuration box included.
    void brokenFileShowsNothing_data()
    {
        QTest::addColumn<QString>("ownFile");
        QTest::addColumn<QString>("tempFolder");

        const QString tmp = Path(QStringLiteral("tmp"));
        // The stub alone is a file with no records appended.
        QTest::newRow("stub without records") << Path(QStringLiteral("builder/LullPlayer.dat")) << tmp;
        QTest::newRow("container without records") << Container(QStringLiteral("none.scr"), {}) << tmp;
        QTest::newRow("empty record 0") << Container(QStringLiteral("empty.scr"), {QByteArray(), Int32Record(0)})
                                        << tmp;
        QTest::newRow("no own file") << Path(QStringLiteral("missing.scr")) << tmp;
        const QString good = Container(QStringLiteral("good.scr"), {MovieA});
        // An empty path counts as no temporary folder.
        QTest::newRow("no temporary folder") << good << QString();
        QTest::newRow("temporary folder missing") << good << Path(QStringLiteral("no/such/folder"));
    }

    void brokenFileShowsNothing()
    {
        QFETCH(QString, ownFile);
        QFETCH(QString, tempFolder);
        SaverEnvironment environment = Environment(ownFile);
        environment.tempFolder = tempFolder;
        for (const QStringList& arguments : AllArguments) {
            // Every argument form, configuration included, must get a plan that runs nothing and
            // carries a problem text.
            const SaverPlan plan = PlanSaverStartup(arguments, environment);
            QVERIFY2(plan.RunsNothing(), qPrintable(arguments.join(u' ')));
            QVERIFY(!plan.problem.isEmpty());
            FakeSaverModes modes;
            // The fake records no calls, so no mode was started.
            QVERIFY(!RunSaverPlan(plan, modes));
            QCOMPARE(modes.calls, QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestSaverStartup)
#include "TestSaverStartup.moc"
