// SPDX-License-Identifier: MIT
#include "shared/FlashPlayer.h"
#include "support/PlayerProbe.h"
#include "support/SwfWriter.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace PlayerProbe;

namespace {

// Applies to page loads, the control run and the movie load alike.
constexpr int LoadTimeoutMs = 30000;

// Filled by RecordBlocked from the player's log categories and emptied before each test in init().
QStringList g_blocked;
QtMessageHandler g_previousHandler = nullptr;

// Records only categories that start with orvanel.player, then forwards every message to the
// handler that was installed before, so normal output is kept.
void RecordBlocked(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && QLatin1String(context.category).startsWith(QLatin1String("orvanel.player")))
        g_blocked << message;
    g_previousHandler(type, context, message);
}

// Everything a page can do to reach a server: subresources, scripts, sockets, frames,
// beacons, new windows and navigation.
QByteArray PageTryingEverything(quint16 port)
{
    // Every URL points at the test's own listening server, so any request that gets out shows up
    // in m_requests.
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(port);
    // Each channel uses its own path, so a request line in m_requests names the channel that got
    // through. The timer sets the title to "tried" just before it tries to navigate away, and the
    // test waits on that title.
    return "<html><head><link rel=\"stylesheet\" href=\"" + base + "/css\"><link rel=\"prefetch\" href=\"" + base +
           "/prefetch\"><script src=\"" + base +
           "/script\"></script></head><body>"
           "<img src=\"" +
           base + "/img\"><iframe src=\"" + base +
           "/frame\"></iframe>"
           "<object data=\"" +
           base +
           "/movie.swf\" type=\"application/x-shockwave-flash\"></object>"
           "<script>\n"
           "fetch('" +
           base +
           "/fetch').catch(() => {});\n"
           "const x = new XMLHttpRequest(); try { x.open('GET', '" +
           base +
           "/xhr'); x.send(); } catch (e) {}\n"
           "try { new WebSocket('ws://127.0.0.1:" +
           QByteArray::number(port) +
           "/ws'); } catch (e) {}\n"
           "try { navigator.sendBeacon('" +
           base +
           "/beacon', 'x'); } catch (e) {}\n"
           "try { window.open('" +
           base +
           "/popup'); } catch (e) {}\n"
           "setTimeout(() => { document.title = 'tried'; location.href = '" +
           base +
           "/navigate'; }, 300);\n"
           "</script></body></html>";
}

} // namespace

class TestPlayerIsolation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void pageReachesNothing();
    void movieReachesNothing();
    void cleanupTestCase();

private:
    // Holds greedy.htm and greedy.swf for the duration of the test case.
    QTemporaryDir m_dir;
    // Listens on a port the system picks; the pages and movies are built with serverPort().
    QTcpServer m_server;
    // One "(connection)" entry for each accepted connection, plus one request line for each
    // readyRead.
    QStringList m_requests;
};

// Only the first line of each readyRead is recorded, which is enough to show that a request
// arrived and which path it named.
void TestPlayerIsolation::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_requests << QStringLiteral("(connection)");
            connect(socket, &QTcpSocket::readyRead, socket,
                    [this, socket] { m_requests << QString::fromLatin1(socket->readLine()).trimmed(); });
        }
    });
    // Switches on the info and debug output of the player's network and page categories, so its
    // blocking messages are emitted and reach RecordBlocked.
    QLoggingCategory::setFilterRules(
        QStringLiteral("orvanel.player.network.info=true\norvanel.player.page.debug=true"));
    g_previousHandler = qInstallMessageHandler(RecordBlocked);
}

void TestPlayerIsolation::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void TestPlayerIsolation::init()
{
    m_requests.clear();
    g_blocked.clear();
}

// A control run in a plain page first shows that the page really reaches the server; only then
// must the player reach nothing.
void TestPlayerIsolation::pageReachesNothing()
{
    const QString page =
        SaveTemp(m_dir.path(), QStringLiteral("greedy.htm"), PageTryingEverything(m_server.serverPort()));

    // The same page in a plain web view does reach the server: the test page really tries.
    {
        // Scoped so the plain page and its profile are gone before the player starts; the 500 ms
        // wait lets late requests arrive before the list is cleared.
        QWebEngineProfile profile;
        QWebEnginePage plain(&profile);
        plain.load(QUrl::fromLocalFile(page));
        QVERIFY2(WaitFor([this] { return !m_requests.isEmpty(); }, LoadTimeoutMs), "the test page reached nothing");
    }
    QTest::qWait(500);
    m_requests.clear();

    FlashPlayer player;
    player.resize(300, 200);
    player.show();
    QVERIFY(player.OpenPage(page));
    // The title "tried" shows the page's script ran inside the player and its timer fired.
    QVERIFY(WaitFor([&] { return player.view()->title() == QLatin1String("tried"); }, LoadTimeoutMs));
    // Give the navigation and every blocked request time to have happened, if it could.
    QTest::qWait(2000);
    QVERIFY2(m_requests.isEmpty(), qPrintable(m_requests.join(QLatin1Char('|'))));
    // An unchanged URL shows the location.href navigation was refused.
    QCOMPARE(player.view()->url(), QUrl::fromLocalFile(page));
    // The web settings stop most of these already; a WebSocket only the request guard stops.
    const QString blocked = g_blocked.join(QLatin1Char('|'));
    // The web settings alone never log a WebSocket block, so this message shows the player's
    // request guard acted.
    QVERIFY2(blocked.contains(QStringLiteral("blocked ws://127.0.0.1")), qPrintable(blocked));
}

void TestPlayerIsolation::movieReachesNothing()
{
    // The first frame carries four getURL actions: a load into _level1, a new window, a navigation
    // of the player itself and a javascript: URL.
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    SwfWriter swf(100, 80, 12);
    swf.setBackgroundColor(qRgb(0, 0, 255));
    swf.getUrl(base + QStringLiteral("/load.swf"), QStringLiteral("_level1"));
    swf.getUrl(base + QStringLiteral("/window"), QStringLiteral("_blank"));
    swf.getUrl(base + QStringLiteral("/self"), QString());
    swf.getUrl(QStringLiteral("javascript:document.title='script ran'"), QString());
    // The red rectangle fills the whole 100×80 stage over a blue background. Red pixels at the end
    // show the movie kept playing after its actions were refused.
    swf.place(swf.defineRectangle(100, 80, qRgb(255, 0, 0)), 1, 0, 0);
    swf.showFrame();
    swf.showFrame();
    const QString movie = SaveTemp(m_dir.path(), QStringLiteral("greedy.swf"), swf.toBytes());

    FlashPlayer player;
    player.resize(300, 200);
    player.show();
    QSignalSpy loaded(&player, &FlashPlayer::movieLoaded);
    player.LoadMovie(0, movie);
    // Waits for movieLoaded before looking for the blocked /load.swf message.
    QVERIFY(loaded.wait(LoadTimeoutMs));
    // The movie does try to load from the server (its failure is in the page's log).
    QVERIFY2(WaitFor([] { return g_blocked.join(QLatin1Char('|')).contains(QLatin1String("/load.swf")); }, 10000),
             qPrintable(g_blocked.join(QLatin1Char('|'))));
    QTest::qWait(2000);
    QVERIFY2(m_requests.isEmpty(), qPrintable(m_requests.join(QLatin1Char('|'))));
    // The view may still show the local file or a data: URL, but no server address.
    QVERIFY(player.view()->url().isLocalFile() || player.view()->url().scheme() == QLatin1String("data"));
    // If the javascript: URL had run, the title would read "script ran".
    QVERIFY(player.view()->title() != QLatin1String("script ran"));
    QVERIFY(CountNear(Grab(player), qRgb(255, 0, 0)) > 0);
}

QTEST_MAIN(TestPlayerIsolation)
#include "TestPlayerIsolation.moc"
