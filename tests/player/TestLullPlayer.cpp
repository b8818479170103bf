// SPDX-License-Identifier: MIT
#include "builder/Unitclass.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace TestFiles;

namespace {
// The movie's bytes are written into the screensaver and later compared with what it extracts,
// byte for byte.
const QByteArray Movie = "FWS\x06"
                         "a movie carried inside the program";
} // namespace

class TestLullPlayer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The stub is a copy of the built LullPlayer.dat, kept in the folder MakeScreensaver reads
    // stubs from.
    QString m_stub;
    QString m_saver;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Runs `program` with the plan printed; returns what it printed.
    QByteArray Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVANEL_SAVER_PLAN"), QStringLiteral("1"));
        // The extracted movie lands in this folder, at runtime/kestrami-orvanel/flashss.swf.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("runtime")));
        // Removed so that a value from the surrounding session cannot change how the program reads
        // its arguments.
        environment.remove(QStringLiteral("XSCREENSAVER_WINDOW"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // The plan is read from standard error; a crash, a timeout or a nonzero exit code yields
        // text that no expected plan matches, with the error output appended.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QByteArray("did not end normally: ") + process.readAllStandardError();
        return process.readAllStandardError();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode keeps QStandardPaths away from the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("builder")));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("runtime")));
        m_stub = Path(QStringLiteral("builder/LullPlayer.dat"));
        QVERIFY(QFile::copy(qEnvironmentVariable("ORVANEL_BIN_DIR") + QStringLiteral("/LullPlayer.dat"), m_stub));

        const QString movie = Path(QStringLiteral("Intro.swf"));
        QFile file(movie);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(Movie) == Movie.size());
        file.close();
        m_saver = Path(QStringLiteral("Intro.scr"));
        PackagerPaths paths;
        paths.stubFolder = Path(QStringLiteral("builder"));
        paths.workFolder = Path(QStringLiteral("work"));
        QString error;
        // The colour given as 0x563412 is later printed as 0x123456, its bytes in reverse order; 9
        // is printed as the position and 5 as the options.
        QVERIFY2(MakeScreensaver(paths, movie, m_saver, 0x563412, 9, 5, &error), qPrintable(error));
    }

    void producedScreensaverReadsItsRecords_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("mode");
        QTest::newRow("/s") << QStringList{"/s"} << "mode: full-screen\n";
        // The window number 123 is printed in hexadecimal, as 0x7b.
        QTest::newRow("/p") << QStringList{"/p", "123"} << "mode: preview 0x7b\n";
        QTest::newRow("none") << QStringList{} << "mode: configuration\n";
        // /a is no mode the player knows, so it shows nothing.
        QTest::newRow("/a") << QStringList{"/a", "123"} << "mode: none\n";
    }

    void producedScreensaverReadsItsRecords()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, mode);
        // The extracted movie is removed first, so every row shows that the saver wrote it again.
        QFile::remove(Path(QStringLiteral("runtime/kestrami-orvanel/flashss.swf")));
        const QString moviePath = Path(QStringLiteral("runtime/kestrami-orvanel/flashss.swf"));
        const QString expected = mode + QStringLiteral("movie: ") + moviePath +
                                 QStringLiteral("\noptions: 5\ncolor: 0x123456\nposition: 9\n");
        QCOMPARE(QString::fromLocal8Bit(Run(m_saver, arguments)), expected);
        QCOMPARE(Read(moviePath), Movie);
    }

    void bareStubShowsNothing()
    {
        // The stub without records shows nothing and prints a problem line.
        const QByteArray printed = Run(m_stub, {QStringLiteral("/c")});
        QVERIFY2(printed.startsWith("mode: none\n"), printed.constData());
        QVERIFY2(printed.contains("problem: "), printed.constData());
    }
};

QTEST_GUILESS_MAIN(TestLullPlayer)
#include "TestLullPlayer.moc"
