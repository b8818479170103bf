// SPDX-License-Identifier: MIT
// The produced screensaver as a person meets it: a real process on a real X server, driven
// with the real pointer and keyboard.
#include "builder/Unitclass.h"
#include "support/SwfWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {
// Red is the stage colour and Green the 0x00FF00 background the screensaver is built with.
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
// Time allowed for a started player to paint the stage or, with a missing preview window, to exit.
constexpr int StartMs = 30000;

bool Xdotool(const QStringList& arguments)
{
    // xdotool moves the real X pointer and sends keys and clicks; success means exit code 0.
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QColor ScreenPixel(QPoint at)
{
    // grabWindow with window 0 reads from the whole screen, so `at` is in global coordinates and
    // one pixel is read.
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

// The web engine's helper processes a program started, read from /proc.
QList<qint64> Children(qint64 pid)
{
    QList<qint64> children;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    // Each thread has its own children file, so all are read; the space-separated pids are trimmed
    // and empty pieces skipped.
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + '/' + task + QStringLiteral("/children"));
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& child : file.readAll().split(' '))
                if (!child.trimmed().isEmpty())
                    children.append(child.trimmed().toLongLong());
    }
    return children;
}
} // namespace

class TestSaverWindows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The process under test; Start replaces it and cleanup kills whatever is left.
    std::unique_ptr<QProcess> m_saver;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A screensaver whose 100 x 80 red stage sits at `position` on green.
    QString MakeSaver(int position, quint32 options)
    {
        // Position and options go into the name, so each combination gets its own file.
        const QString output = Path(QStringLiteral("saver-%1-%2.scr").arg(position).arg(options));
        QString error;
        // The player binaries come from the folder named by an environment variable; the work
        // folder goes under the temporary directory.
        PackagerPaths paths{qEnvironmentVariable("ORVANEL_BIN_DIR"), Path(QStringLiteral("work")),
                            DefaultCodebaseHost()};
        if (!MakeScreensaver(paths, Path(QStringLiteral("stage.swf")), output, 0x00FF00, position, options, &error))
            qWarning("cannot make the screensaver: %s", qPrintable(error));
        return output;
    }

    void Start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        m_saver = std::make_unique<QProcess>();
        QProcessEnvironment env = environment;
        // A private runtime folder, created in initTestCase, stands in place of the session's own
        // for the player.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("runtime")));
        m_saver->setProcessEnvironment(env);
        // The player's error output goes to the test log; standard output stays with the QProcess.
        m_saver->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_saver->start(program, arguments);
        QVERIFY(m_saver->waitForStarted());
    }

    // Waiting 1.5 s without the process finishing counts as still running; a process that exits
    // during the wait does not.
    bool Running() { return m_saver && m_saver->state() == QProcess::Running && !m_saver->waitForFinished(1500); }

private Q_SLOTS:
    void initTestCase()
    {
        QDir().mkpath(Path(QStringLiteral("runtime")));
        QFile movie(Path(QStringLiteral("stage.swf")));
        QVERIFY(movie.open(QIODevice::WriteOnly));
        // A 100 x 80 stage whose red fill is what ScreenPixel looks for.
        movie.write(SwfWriter::SolidStage(100, 80, qRgb(255, 0, 0), qRgb(255, 0, 255)));
    }

    void cleanup()
    {
        // Kills a player a failed test left running, so the next test starts with none.
        if (m_saver && m_saver->state() != QProcess::NotRunning) {
            m_saver->kill();
            m_saver->waitForFinished();
        }
        m_saver.reset();
    }

    void fullScreenEndsByItsRules_data()
    {
        QTest::addColumn<quint32>("options");
        QTest::addColumn<QStringList>("survived");
        QTest::addColumn<QStringList>("ending");
        // A 3-pixel step never ends it, a 4-pixel one does (options 2, the builder's default).
        QTest::newRow("moves, options 2") << 2u << QStringList{"mousemove_relative", "--", "3", "3"}
                                          << QStringList{"mousemove_relative", "--", "0", "4"};
        // Without termination by the mouse a jump is ignored, a key still ends it.
        QTest::newRow("keys, options 1") << 1u << QStringList{"mousemove_relative", "--", "40", "0"}
                                         << QStringList{"key", "a"};
        // A middle click posts no close request, while a left click posts one.
        QTest::newRow("click, options 0") << 0u << QStringList{"click", "2"} << QStringList{"click", "1"};
    }

    void fullScreenEndsByItsRules()
    {
        QFETCH(quint32, options);
        QFETCH(QStringList, survived);
        QFETCH(QStringList, ending);
        const QString saver = MakeSaver(9, options);
        // The pointer is put at a known point before start, so the point the player compares moves
        // with is fixed.
        QVERIFY(Xdotool({"mousemove", "600", "500"}));
        Start(saver, {QStringLiteral("/s")});
        // (width - 50, height - 40) is the centre of a 100 x 80 stage in the bottom right corner.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        // Position 9 puts the stage, at its own size, in the bottom right corner.
        QTRY_COMPARE_WITH_TIMEOUT(ScreenPixel(QPoint(screen.width() - 50, screen.height() - 40)), Red, StartMs);
        // Green at the centre and the top left shows the stage was not scaled to fill the screen.
        QCOMPARE(ScreenPixel(QPoint(screen.width() / 2, screen.height() / 2)), Green);
        QCOMPARE(ScreenPixel(QPoint(0, 0)), Green);

        QVERIFY(Xdotool(survived));
        // Running waits 1.5 s, so an exit caused by the survived input shows here.
        QVERIFY2(Running(), "ended too early");
        QVERIFY(Xdotool(ending));
        QVERIFY2(m_saver->waitForFinished(10000), "did not end");
        QCOMPARE(m_saver->exitCode(), 0);
    }

    void previewInsideAnotherWindow()
    {
        auto host = std::make_unique<QWidget>();
        host->setWindowTitle(QStringLiteral("display settings"));
        host->setGeometry(100, 100, 320, 240);
        QPalette grey = host->palette();
        grey.setColor(QPalette::Window, QColor(128, 128, 128));
        host->setPalette(grey);
        host->setAutoFillBackground(true);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));

        // Position 9, but the preview shows the whole movie scaled into the window.
        Start(MakeSaver(9, 2), {QStringLiteral("/p"), QString::number(host->winId())});
        // Centre of the 320 x 240 host, where the stage, scaled into the window and passed its
        // native id in decimal after /p, must appear.
        const QPoint centre = host->mapToGlobal(QPoint(160, 120));
        QTRY_COMPARE_WITH_TIMEOUT(ScreenPixel(centre), Red, StartMs);
        // The preview ignores input.
        QVERIFY(Xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())}));
        QVERIFY(Xdotool({"click", "1"}));
        QVERIFY(Xdotool({"key", "a"}));
        QVERIFY(Running());
        // It follows the window's size.
        host->resize(480, 300);
        // (240, 150) is the centre of the resized 480 x 300 host.
        QTRY_COMPARE_WITH_TIMEOUT(ScreenPixel(host->mapToGlobal(QPoint(240, 150))), Red, 10000);
        // And ends with it.
        host.reset();
        QVERIFY2(m_saver->waitForFinished(10000), "the preview outlived its window");
        QCOMPARE(m_saver->exitCode(), 0);
    }

    void previewOfAMissingWindowEnds()
    {
        // 12345678 names no existing window, so the player must exit on its own with code 0.
        Start(MakeSaver(0, 2), {QStringLiteral("/p"), QStringLiteral("12345678")});
        QVERIFY(m_saver->waitForFinished(StartMs));
        QCOMPARE(m_saver->exitCode(), 0);
    }

    void xscreensaverWindowAndSigterm()
    {
        QWidget root;
        root.setGeometry(0, 0, 640, 480);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The window's id is given in hexadecimal with a 0x prefix.
        env.insert(QStringLiteral("XSCREENSAVER_WINDOW"), QStringLiteral("0x%1").arg(root.winId(), 0, 16));
        Start(MakeSaver(9, 0), {QStringLiteral("--root")}, env);
        // The full-screen layout inside xscreensaver's window: the stage in its bottom right.
        QTRY_COMPARE_WITH_TIMEOUT(ScreenPixel(root.mapToGlobal(QPoint(590, 440))), Red, StartMs);
        // The stage's centre sits at (590, 440), that is (640 - 50, 480 - 40) of the 640 x 480
        // window, while the window's own centre must stay green.
        QCOMPARE(ScreenPixel(root.mapToGlobal(QPoint(320, 240))), Green);
        // xscreensaver handles input itself: nothing here ends the program.
        QVERIFY(Xdotool({"mousemove", "300", "200"}));
        QVERIFY(Xdotool({"mousemove", "400", "300"}));
        QVERIFY(Running());

        const QList<qint64> helpers = Children(m_saver->processId());
        // Helpers must exist before the signal, or the check that they end afterwards proves
        // nothing.
        QVERIFY(!helpers.isEmpty());
        ::kill(pid_t(m_saver->processId()), SIGTERM);
        QVERIFY(m_saver->waitForFinished(10000));
        // SIGTERM must lead to a normal exit with code 0, not death by the signal.
        QCOMPARE(m_saver->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_saver->exitCode(), 0);
        // Every helper's /proc entry must vanish within 10 s of the player's exit.
        for (qint64 helper : helpers)
            QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1/cmdline").arg(helper)),
                                      "a web engine helper outlived the screensaver", 10000);
    }
};

QTEST_MAIN(TestSaverWindows)
#include "TestSaverWindows.moc"
