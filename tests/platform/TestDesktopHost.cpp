// SPDX-License-Identifier: MIT
// The real desktop background host on an X server: one host per user, hand-over, take-over
// after a crash, the windows it makes and what it shows.
#include "builder/Unitclass.h"
#include "platform/ISettingsStore.h"
#include "platform/linux/DesktopHostClient.h"
#include "support/SwfWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLockFile>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {
// Colours the screen is compared against: Red is the movie's stage colour, and Black is expected
// when no page can be shown.
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Black = qRgb(0, 0, 0);

// Each channel may differ by up to 23, so a pixel of (240, 10, 20) still counts as Red.
bool Near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24 && qAbs(qBlue(a) - qBlue(b)) < 24;
}

// Grabbing window 0 captures the whole screen; converting to RGB32 makes pixel() return values
// that can be compared as QRgb.
QImage GrabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Samples a grid of points: true when all of them are near `color`.
bool Covers(const QImage& image, QRgb color)
{
    // On a 1920x1080 image the steps are 154 and 213, which samples y = 5, 159 … 929 and x = 5,
    // 218 … 1709: 63 points in total.
    for (int y = 5; y < image.height(); y += image.height() / 7)
        for (int x = 5; x < image.width(); x += image.width() / 9)
            if (!Near(image.pixel(x, y), color))
                return false;
    // A null image skips both loops, and this makes it count as not covered.
    return !image.isNull();
}

// Waits up to 10 seconds and returns the trimmed standard output, which is empty if the program
// could not start.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
} // namespace

// Test functions run in the order they are declared and share m_host: the first one picks the
// surviving host, the later ones kill, replace and stop it, and the last one expects that no host
// is left running.
class TestDesktopHost : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_program;
    QString m_page;
    // Computed only after XDG_RUNTIME_DIR points into the temporary folder; the tests expect the
    // host to use this same socket and lock path.
    DesktopHostAddress m_address;
    std::unique_ptr<QProcess> m_host;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Does not wait for the program to start; the caller owns the process and checks its state.
    std::unique_ptr<QProcess> Start()
    {
        auto process = std::make_unique<QProcess>();
        process->start(m_program, {QStringLiteral("--wallpaper-host")});
        return process;
    }

    // A failed request is turned into text starting "no answer: ", so comparisons fail with the
    // reason visible, and tests can detect that no host is there.
    QByteArray Ask(const QByteArray& request)
    {
        QByteArray answer;
        QString error;
        if (!SendDesktopHostCommand(m_address.socketPath, request, &answer, 10000, &error))
            return "no answer: " + error.toUtf8();
        return answer;
    }

    // The page's local file URL is percent-encoded, so "red wall.htm" appears as "red%20wall.htm"
    // in the expected reply.
    QByteArray Status(const QString& page) { return "OK " + QUrl::fromLocalFile(page).toEncoded(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_program = qEnvironmentVariable("ORVANEL_BIN_DIR") + QStringLiteral("/OrvanelDesktop");
        QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
        QDir().mkpath(Path(QStringLiteral("runtime")));
        // Owner-only permissions on the runtime folder, set before it is used as XDG_RUNTIME_DIR.
        QFile(Path(QStringLiteral("runtime"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Both variables are set before the address and the settings store are made and before any
        // host is started, so the host processes inherit them.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Path(QStringLiteral("runtime"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path(QStringLiteral("config"))));
        m_address = DesktopHostAddress::InFolder(QString());
        QVERIFY(!m_address.socketPath.isEmpty());

        // A 16:9 red stage fills the whole screen at position 0.
        QDir().mkpath(Path(QStringLiteral("walls")));
        const QString movie = Path(QStringLiteral("red.swf"));
        QFile file(movie);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SwfWriter::SolidStage(160, 90, Red, qRgb(255, 0, 255)));
        file.close();
        m_page = Path(QStringLiteral("walls/red wall.htm"));
        QString error;
        // A result above zero means the page was written; on failure error holds the reason.
        QVERIFY2(MakeWallpaperPage(movie, m_page, 0x808080, 0, true, &error) > 0, qPrintable(error));

        // The host is expected to read these values, because STATUS is later compared against
        // m_page.
        const auto settings = CreateSettingsStore();
        settings->WriteText(QStringLiteral("Desktop"), QStringLiteral("Page"), m_page);
        settings->WriteText(QStringLiteral("Desktop"), QStringLiteral("Enabled"), QStringLiteral("true"));
        QVERIFY(settings->Flush(&error));
    }

    // QUIT is sent in case a test stopped early with the host still running; if it has not ended
    // within 30 seconds it is killed.
    void cleanupTestCase()
    {
        Ask("QUIT");
        if (m_host && !m_host->waitForFinished(30000))
            m_host->kill();
    }

    // Three starts race: within 60 seconds exactly two must end normally with exit code 0, and the
    // one still running is kept as m_host.
    void threeStartsMakeOneHost()
    {
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int i = 0; i < 3; ++i)
            starts.push_back(Start());
        // Two hand their page to the third and end.
        QTRY_VERIFY_WITH_TIMEOUT(std::count_if(starts.begin(), starts.end(),
                                               [](const auto& p) { return p->state() == QProcess::NotRunning; }) == 2,
                                 60000);
        for (auto& start : starts) {
            if (start->state() != QProcess::NotRunning) {
                m_host = std::move(start);
                continue;
            }
            QCOMPARE(start->exitStatus(), QProcess::NormalExit);
            QCOMPARE(start->exitCode(), 0);
        }
        QVERIFY(m_host);
        QCOMPARE(Ask("STATUS"), Status(m_page));
        qint64 pid = 0;
        QString hostName, appName;
        // The process ID recorded in the lock file must be the survivor's.
        QLockFile lock(m_address.lockPath);
        QVERIFY(lock.getLockInfo(&pid, &hostName, &appName));
        QCOMPARE(pid, m_host->processId());
        // Only this user may talk to it.
        QCOMPARE(QFileInfo(m_address.socketPath).permissions() &
                     (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());
    }

    void showsThePageAsTheDesktop()
    {
        QImage shot;
        // The comma expression grabs a fresh screenshot on each retry and leaves it in shot.
        QTRY_VERIFY_WITH_TIMEOUT((shot = GrabScreen(), Covers(shot, Red)), 60000);
        const QString id = Run(QStringLiteral("xdotool"), {"search", "--name", "^Orvanel Wallpaper$"});
        // An empty result means no window has that title, and a newline means more than one does.
        QVERIFY2(!id.isEmpty() && !id.contains(u'\n'), qPrintable(id));
        const QString properties = Run(QStringLiteral("xprop"), {"-id", id, "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"});
        QVERIFY2(properties.contains(QLatin1String("_NET_WM_WINDOW_TYPE_DESKTOP")), qPrintable(properties));
        for (const char* state :
             {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY"})
            QVERIFY2(properties.contains(QLatin1String(state)), qPrintable(properties));
        const QString geometry = Run(QStringLiteral("xdotool"), {"getwindowgeometry", id});
        // Expects the window to match a 1920x1080 display.
        QVERIFY2(geometry.contains(QLatin1String("1920x1080")), qPrintable(geometry));
    }

    void missingPageShowsTheBackground()
    {
        const QString gone = Path(QStringLiteral("walls/gone.htm"));
        const QByteArray answer = Ask(DesktopApplyCommand(gone));
        QVERIFY2(answer.startsWith("ERROR") && answer.contains(gone.toUtf8()), answer.constData());
        QImage shot;
        // The host answers ERROR naming the missing path, then shows black while it keeps running.
        QTRY_VERIFY_WITH_TIMEOUT((shot = GrabScreen(), Covers(shot, Black)), 30000);
        QCOMPARE(m_host->state(), QProcess::Running);
        // Why it shows no page is in the host's log.
        QByteArray said;
        // Standard error is added up across retries, because the message may arrive in pieces.
        QTRY_VERIFY2_WITH_TIMEOUT((said += m_host->readAllStandardError()).contains(gone.toUtf8()), said.constData(),
                                  10000);
        // And back.
        QCOMPARE(Ask(DesktopApplyCommand(m_page)), QByteArray("OK"));
        QTRY_VERIFY_WITH_TIMEOUT((shot = GrabScreen(), Covers(shot, Red)), 60000);
        QCOMPARE(Ask("SHOW ME"), QByteArray("ERROR unknown request"));
    }

    void killedHostIsReplaced()
    {
        // A kill gives the old host no chance to clean up, so the new start has to take over the
        // leftover lock and socket; STATUS is retried for up to 30 seconds while it does.
        m_host->kill();
        QVERIFY(m_host->waitForFinished(10000));
        m_host = Start();
        QTRY_COMPARE_WITH_TIMEOUT(Ask("STATUS"), Status(m_page), 30000);
        QCOMPARE(m_host->state(), QProcess::Running);
        qint64 pid = 0;
        QString hostName, appName;
        QVERIFY(QLockFile(m_address.lockPath).getLockInfo(&pid, &hostName, &appName));
        QCOMPARE(pid, m_host->processId());
    }

    void quitEndsTheHost()
    {
        QCOMPARE(Ask("QUIT"), QByteArray("OK"));
        QVERIFY(m_host->waitForFinished(30000));
        QCOMPARE(m_host->exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_host->exitCode(), 0);
        // The ended host leaves nothing answering on the socket.
        QVERIFY(Ask("STATUS").startsWith("no answer"));
    }

    void switchedOffStartsNothing()
    {
        const auto settings = CreateSettingsStore();
        // Enabled is saved as false, so the next start has to exit with code 0 without any host
        // coming up to answer.
        settings->WriteText(QStringLiteral("Desktop"), QStringLiteral("Enabled"), QStringLiteral("false"));
        QVERIFY(settings->Flush());
        auto start = Start();
        QVERIFY(start->waitForFinished(30000));
        QCOMPARE(start->exitCode(), 0);
        QVERIFY(Ask("STATUS").startsWith("no answer"));
    }
};

QTEST_MAIN(TestDesktopHost)
#include "TestDesktopHost.moc"
