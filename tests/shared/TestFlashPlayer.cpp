// SPDX-License-Identifier: MIT
#include "builder/Unitclass.h"
#include "shared/FlashPlayer.h"
#include "shared/ShockwaveFlash.h"
#include "support/PlayerProbe.h"
#include "support/SwfWriter.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <memory>
#include <signal.h>

using namespace PlayerProbe;

namespace {

// Generous limit for a movie load: the first load in a run also has to bring up the web engine.
// ShowTimeoutMs only covers a frame appearing once a load has finished.
constexpr int LoadTimeoutMs = 30000;
constexpr int ShowTimeoutMs = 8000;
const QRgb Red = qRgb(255, 0, 0);
const QRgb Green = qRgb(0, 255, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Yellow = qRgb(255, 255, 0);
const QRgb Magenta = qRgb(255, 0, 255);
// Teal is 0x209090 in RGB. The builder holds the same colour as 0x909020 (see wallpaperPagePlays).
const QRgb Teal = qRgb(0x20, 0x90, 0x90);

// What the page shows of Ruffle's own interface, read from the player's shadow root.
const char* const VisibleRuffleUi = R"((() => {
    const shown = [];
    for (const player of document.querySelectorAll("*")) {
        if (!player.shadowRoot)
            continue;
        const selector = "#splash-screen, #play-button, #unmute-overlay, #panic, #message-overlay, .modal, " +
                         "#context-menu-overlay, #context-menu, #save-manager";
        for (const e of player.shadowRoot.querySelectorAll(selector)) {
            const r = e.getBoundingClientRect();
            const s = getComputedStyle(e);
            if (s.display !== "none" && s.visibility !== "hidden" && r.width > 0 && r.height > 0)
                shown.push(e.id || e.className);
        }
    }
    return shown.join(",");
})())";

// Runs the script in the player's page and blocks in WaitFor for up to 10 s until the asynchronous
// callback stores the result. If no answer arrives in that time, the returned QVariant is still
// the default, invalid one.
QVariant RunJs(FlashPlayer& player, const QString& script)
{
    QVariant result;
    bool done = false;
    player.view()->page()->runJavaScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    WaitFor([&] { return done; }, 10000);
    return result;
}

// Loads into slot 0 and waits for movieLoaded. On failure the movie's path is the failure message.
void LoadAndWait(FlashPlayer& player, const QString& movie)
{
    QSignalSpy loaded(&player, &FlashPlayer::movieLoaded);
    player.LoadMovie(0, movie);
    QVERIFY2(loaded.wait(LoadTimeoutMs), qPrintable(movie));
}

} // namespace

// Drives real FlashPlayer widgets on screen and judges them by grabbed pixels and by querying the
// page's DOM. The players held below persist from one row and test to the next, so each test sets
// every property it depends on before loading.
class TestFlashPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void playsAndLoops();
    void backgroundColor_data();
    void backgroundColor();
    void propertyChangeAfterLoad();
    void scaleModes_data();
    void scaleModes();
    void alignments_data();
    void alignments();
    void emptyPathLeavesBlank();
    void badFilesLoadNothing_data();
    void badFilesLoadNothing();
    void noRuffleUiShows();
    void inputReachesMovie_data();
    void inputReachesMovie();
    void rendererCrashReloads();
    void missingRuntimeShowsMessage();
    void wallpaperPagePlays_data();
    void wallpaperPagePlays();
    void cleanupTestCase();

private:
    // One widget for the position tables, as the builder keeps one preview player.
    FlashPlayer& stagePlayer();

    // Holds every generated movie for the whole run.
    QTemporaryDir m_dir;
    QString m_stageMovie;
    QString m_centreMovie;
    // Created on first use and kept until cleanupTestCase, so a later test inherits the movie,
    // colour and modes the previous one left.
    std::unique_ptr<FlashPlayer> m_stagePlayer;
    std::unique_ptr<TShockwaveFlash> m_builderPlayer;
    std::unique_ptr<CShockwaveFlash> m_stubPlayer;
};

void TestFlashPlayer::initTestCase()
{
    // Every movie path below lives in this directory, so nothing can run without it.
    QVERIFY(m_dir.isValid());
    // A 100×80 stage filled with red: where the red lands is where the stage went.
    m_stageMovie = SaveTemp(m_dir.path(), QStringLiteral("stage.swf"), SwfWriter::SolidStage(100, 80, Red, Magenta));
    // A magenta stage with a small red square in its middle: shows the stage's background.
    SwfWriter centre(100, 80, 12);
    // The 20×20 red square placed at (40, 30) is exactly centred on the 100×80 stage: (100-20)/2 =
    // 40 and (80-20)/2 = 30.
    centre.setBackgroundColor(Magenta);
    centre.place(centre.defineRectangle(20, 20, Red), 1, 40, 30);
    centre.showFrame();
    // Written zlib-compressed, so every test using it also goes through the compressed-body path.
    m_centreMovie = SaveTemp(m_dir.path(), QStringLiteral("centre.swf"), centre.toBytes(SwfWriter::Compression::Zlib));
}

void TestFlashPlayer::cleanupTestCase()
{
    // Destroys the shared players at the end of the test run rather than leaving them to the test
    // object's destructor.
    m_stagePlayer.reset();
    m_builderPlayer.reset();
    m_stubPlayer.reset();
}

FlashPlayer& TestFlashPlayer::stagePlayer()
{
    // Built once at 400×300, the size every expected rectangle in the position tables is computed
    // for.
    if (!m_stagePlayer) {
        m_stagePlayer = std::make_unique<FlashPlayer>();
        m_stagePlayer->resize(400, 300);
        m_stagePlayer->show();
    }
    return *m_stagePlayer;
}

void TestFlashPlayer::playsAndLoops()
{
    const QString movie = SaveTemp(m_dir.path(), QStringLiteral("cycle.swf"),
                                   SwfWriter::ColorCycle(160, 120, 8, {Red, Green, Blue, Yellow}));
    FlashPlayer player;
    player.resize(160, 120);
    player.show();
    QSignalSpy loaded(&player, &FlashPlayer::movieLoaded);
    player.LoadMovie(0, movie);
    QVERIFY(loaded.wait(LoadTimeoutMs));
    // The first argument of the first movieLoaded emission is the MovieInfo read from the header,
    // here 4 frames at 8 fps, SWF version 6, no AS3.
    const auto info = loaded.first().first().value<MovieInfo>();
    QCOMPARE(info.path, movie);
    QCOMPARE(info.width, 160);
    QCOMPARE(info.height, 120);
    QCOMPARE(info.frameCount, 4);
    QCOMPARE(info.frameRate, 8.0);
    QCOMPARE(info.swfVersion, 6);
    QVERIFY(!info.actionScript3);

    // The frames' colours in the order shown; once yellow is followed by red, it looped.
    QList<QRgb> seen;
    QElapsedTimer timer;
    timer.start();
    // Grabs every 25 ms for up to 10 s and appends a frame colour only when it differs from the
    // last one appended, so repeated grabs of one frame count once. Six entries exceed the four
    // frames, so the cycle must have wrapped, e.g. R G B Y R G.
    while (seen.size() < 6 && timer.elapsed() < 10000) {
        const QRgb c = Dominant(Grab(player));
        for (QRgb frame : {Red, Green, Blue, Yellow})
            if (Near(c, frame, 8) && (seen.isEmpty() || seen.last() != frame))
                seen << frame;
        QTest::qWait(25);
    }
    QStringList names;
    for (QRgb c : seen)
        names << Describe(c);
    // The sequence seen is attached to each failure so the actual order shows in the log.
    const QByteArray order = names.join(QLatin1Char(' ')).toLatin1();
    QVERIFY2(seen.size() >= 6, order);
    // Takes the first yellow, wherever capture started: for B Y R G B Y it is at index 1 and index
    // 2 is red, which proves the wrap.
    const int yellowAt = seen.indexOf(Yellow);
    QVERIFY2(yellowAt >= 0 && yellowAt + 1 < seen.size() && seen[yellowAt + 1] == Red, order);
}

void TestFlashPlayer::backgroundColor_data()
{
    QTest::addColumn<bool>("setColor");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("movie's own colour when none is set") << false << Magenta;
    QTest::newRow("colour set fills stage and surroundings") << true << Teal;
}

void TestFlashPlayer::backgroundColor()
{
    QFETCH(bool, setColor);
    QFETCH(QRgb, expected);
    FlashPlayer player;
    player.resize(300, 200);
    player.show();
    if (setColor)
        player.SetBackgroundColor(expected & 0xFFFFFF);
    LoadAndWait(player, m_centreMovie);
    // showAll puts the 100×80 stage at 250×200 in the middle: the square is 50×50 at (125, 75).
    const QImage image = WaitForImage(
        player, [](const QImage& i) { return CountNear(i, Red) > 2000; }, ShowTimeoutMs);
    // Worked numbers: fitting 100×80 into 300×200 scales by min(3, 2.5) = 2.5, giving a 250×200
    // stage at x = (300-250)/2 = 25. The square's left edge is then 25 + 40×2.5 = 125 and its top
    // 30×2.5 = 75.
    const QRect square = BoundsOf(image, Red);
    QVERIFY2(qAbs(square.left() - 125) <= 2 && qAbs(square.top() - 75) <= 2 && qAbs(square.width() - 50) <= 2,
             qPrintable(QStringLiteral("square at %1,%2 %3x%4")
                            .arg(square.x())
                            .arg(square.y())
                            .arg(square.width())
                            .arg(square.height())));
    // The corners and (10, 100) lie outside the stage (x < 25 or x ≥ 275), while (60, 100) and
    // (150, 20) lie on the stage but off the square. Both the stage and its surroundings must
    // therefore show the expected colour.
    for (const QPoint p : {QPoint(2, 2), QPoint(297, 197), QPoint(10, 100), QPoint(60, 100), QPoint(150, 20)})
        QVERIFY2(Near(image.pixel(p), expected, 4),
                 qPrintable(QStringLiteral("%1 at %2,%3").arg(Describe(image.pixel(p))).arg(p.x()).arg(p.y())));
    // All 60000 pixels must be square red or the expected background; anything else, such as a
    // border or UI, fails here.
    QCOMPARE(CountNear(image, Red) + CountNear(image, expected, 4), 300 * 200);
}

void TestFlashPlayer::propertyChangeAfterLoad()
{
    FlashPlayer& player = stagePlayer();
    player.SetBackgroundColor(0x0000FF);
    player.SetScaleMode(3);
    player.SetAlignMode(0);
    LoadAndWait(player, m_stageMovie);
    // At no scale the red bounds are exactly the stage's own 100×80, which confirms the first
    // settings took effect before anything changes.
    WaitForImage(
        player, [](const QImage& i) { return BoundsOf(i, Red).size() == QSize(100, 80); }, ShowTimeoutMs);

    // These changes come after the load and must apply without reloading: at exact fit all 120000
    // pixels turn red.
    player.SetBackgroundColor(0x00FF00);
    player.SetScaleMode(2);
    const QImage stretched = WaitForImage(
        player, [](const QImage& i) { return CountNear(i, Red) == 400 * 300; }, ShowTimeoutMs);
    QCOMPARE(CountNear(stretched, Red), 400 * 300);
    player.SetScaleMode(3);
    const QImage green = WaitForImage(
        player, [](const QImage& i) { return CountNear(i, Green) > 100000; }, ShowTimeoutMs);
    QCOMPARE(CountNear(green, Green) + CountNear(green, Red), 400 * 300);
}

void TestFlashPlayer::scaleModes_data()
{
    QTest::addColumn<int>("scaleMode");
    QTest::addColumn<QRect>("stage");
    // Show all scales 100×80 by min(4, 3.75) = 3.75 to 375×300, with the left edge at (400-375)/2
    // = 12.5, accepted as 12 within the slack. No scale centres the stage at ((400-100)/2,
    // (300-80)/2) = (150, 110).
    QTest::newRow("0 show all: fitted, proportions kept") << 0 << QRect(12, 0, 375, 300);
    QTest::newRow("1 no border: fills, cropped") << 1 << QRect(0, 0, 400, 300);
    QTest::newRow("2 exact fit: stretched") << 2 << QRect(0, 0, 400, 300);
    QTest::newRow("3 no scale: own size, centred") << 3 << QRect(150, 110, 100, 80);
}

void TestFlashPlayer::scaleModes()
{
    QFETCH(int, scaleMode);
    QFETCH(QRect, stage);
    FlashPlayer& player = stagePlayer();
    player.SetBackgroundColor(0x0000FF);
    player.SetAlignMode(0);
    player.SetScaleMode(scaleMode);
    LoadAndWait(player, m_stageMovie);
    // One pixel of slack on position and two on size absorb rounding of scaled edges.
    auto matches = [stage](const QImage& i) {
        const QRect r = BoundsOf(i, Red);
        return qAbs(r.left() - stage.left()) <= 1 && qAbs(r.top() - stage.top()) <= 1 &&
               qAbs(r.width() - stage.width()) <= 2 && qAbs(r.height() - stage.height()) <= 2;
    };
    const QImage image = WaitForImage(player, matches, ShowTimeoutMs);
    const QRect r = BoundsOf(image, Red);
    // Checked again on the returned image so that a timeout reports where the red actually ended
    // up.
    QVERIFY2(matches(image),
             qPrintable(QStringLiteral("stage at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
}

void TestFlashPlayer::alignments_data()
{
    // The screensaver's nine positions and the alignment each sets.
    QTest::addColumn<int>("alignMode");
    QTest::addColumn<QPoint>("topLeft");
    // Offsets for a 100×80 stage at no scale in the 400×300 widget: centre column (400-100)/2 =
    // 150, right 300. Middle row (300-80)/2 = 110, bottom 220.
    QTest::newRow("top left 5") << 5 << QPoint(0, 0);
    QTest::newRow("top centre 4") << 4 << QPoint(150, 0);
    QTest::newRow("top right 6") << 6 << QPoint(300, 0);
    QTest::newRow("centre left 1") << 1 << QPoint(0, 110);
    QTest::newRow("centre 0") << 0 << QPoint(150, 110);
    QTest::newRow("centre right 2") << 2 << QPoint(300, 110);
    QTest::newRow("bottom left 9") << 9 << QPoint(0, 220);
    QTest::newRow("bottom centre 8") << 8 << QPoint(150, 220);
    QTest::newRow("bottom right 10") << 10 << QPoint(300, 220);
}

void TestFlashPlayer::alignments()
{
    QFETCH(int, alignMode);
    QFETCH(QPoint, topLeft);
    FlashPlayer& player = stagePlayer();
    player.SetBackgroundColor(0x0000FF);
    player.SetScaleMode(3);
    player.SetAlignMode(alignMode);
    LoadAndWait(player, m_stageMovie);
    const QRect expected(topLeft, QSize(100, 80));
    auto matches = [expected](const QImage& i) {
        const QRect r = BoundsOf(i, Red);
        // Position may be off by two pixels in total across both axes, and size by one, since no
        // scaling takes place.
        return (r.topLeft() - expected.topLeft()).manhattanLength() <= 2 && qAbs(r.width() - 100) <= 1 &&
               qAbs(r.height() - 80) <= 1;
    };
    const QImage image = WaitForImage(player, matches, ShowTimeoutMs);
    const QRect r = BoundsOf(image, Red);
    QVERIFY2(matches(image),
             qPrintable(QStringLiteral("stage at %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    // Everything outside the stage must be the blue background.
    QCOMPARE(CountNear(image, Blue) + CountNear(image, Red), 400 * 300);
}

void TestFlashPlayer::emptyPathLeavesBlank()
{
    FlashPlayer player;
    player.resize(200, 150);
    player.show();
    // No movie has been loaded yet, so the background colour alone must fill the widget.
    player.SetBackgroundColor(0x209090);
    QVERIFY(!WaitForImage(
                 player, [](const QImage& i) { return IsUniform(i, Teal, 4); }, ShowTimeoutMs)
                 .isNull());
    QVERIFY(IsUniform(Grab(player), Teal, 4));

    LoadAndWait(player, m_stageMovie);
    QVERIFY(CountNear(WaitForImage(
                          player, [](const QImage& i) { return CountNear(i, Red) > 0; }, ShowTimeoutMs),
                      Red) > 0);
    // The builder's order: unload, colour, nothing to load.
    QSignalSpy loaded(&player, &FlashPlayer::movieLoaded);
    // An empty path unloads the current movie.
    player.LoadMovie(0, QString());
    player.SetBackgroundColor(0x00FF00);
    const QImage blank = WaitForImage(
        player, [](const QImage& i) { return IsUniform(i, Green, 4); }, ShowTimeoutMs);
    QVERIFY(IsUniform(blank, Green, 4));
    QVERIFY(player.moviePath().isEmpty());
    // Waits and grabs again, so a movie frame painted late would still be caught.
    QTest::qWait(300);
    QVERIFY(IsUniform(Grab(player), Green, 4));
    // Unloading must not report a load.
    QCOMPARE(loaded.count(), 0);
}

void TestFlashPlayer::badFilesLoadNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("mustFail");
    const QByteArray good = SwfWriter::SolidStage(100, 80, Red, Magenta);
    // Keeps the good movie's first 8 bytes but changes the first one to 'C', then appends 200
    // filler bytes. The body the header announces as compressed is therefore not a zlib stream.
    QByteArray badZlib = good.left(8);
    badZlib[0] = 'C';
    badZlib += QByteArray(200, '\x5a');
    // exists false leaves the file unwritten. mustFail false accepts either signal, though the
    // screen checks afterwards still apply.
    QTest::newRow("missing file") << QStringLiteral("missing.swf") << QByteArray() << false << true;
    QTest::newRow("empty file") << QStringLiteral("empty.swf") << QByteArray() << true << true;
    QTest::newRow("text file") << QStringLiteral("text.swf") << QByteArray("<html>not a movie</html>\n") << true
                               << true;
    QTest::newRow("signature only") << QStringLiteral("sig.swf") << QByteArray("FWS") << true << true;
    QTest::newRow("PNG renamed") << QStringLiteral("png.swf") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << true
                                 << true;
    QTest::newRow("compressed body not zlib") << QStringLiteral("badzlib.swf") << badZlib << true << true;
    // Only the first 14 bytes of a valid movie: a real header followed by a truncated body.
    QTest::newRow("body cut short") << QStringLiteral("cut.swf") << good.left(14) << true << false;
    // A name with characters that have meaning in URLs, with a body that is not a movie.
    QTest::newRow("name with # % and blanks, not a movie")
        << QStringLiteral("a #1 50% b.swf") << QByteArray("nope nope") << true << true;
}

void TestFlashPlayer::badFilesLoadNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    QFETCH(bool, mustFail);
    // The missing-file row points into m_dir at a name that was never written.
    const QString path = exists ? SaveTemp(m_dir.path(), name, bytes) : m_dir.filePath(name);
    // The same widget every time: each bad file follows a good movie, which must go.
    FlashPlayer& player = stagePlayer();
    player.SetBackgroundColor(0x209090);
    player.SetScaleMode(0);
    QSignalSpy failed(&player, &FlashPlayer::movieFailed);
    QSignalSpy loaded(&player, &FlashPlayer::movieLoaded);
    player.LoadMovie(0, path);
    if (mustFail) {
        QVERIFY(failed.wait(LoadTimeoutMs));
        // movieFailed carries the path first and a human-readable reason second.
        QCOMPARE(failed.first().at(0).toString(), path);
        QVERIFY(!failed.first().at(1).toString().isEmpty());
        qInfo().noquote() << "reason:" << failed.first().at(1).toString();
        QCOMPARE(loaded.count(), 0);
    } else {
        // For the truncated movie, only some outcome must be reported within the load timeout.
        QVERIFY(WaitFor([&] { return failed.count() + loaded.count() > 0; }, LoadTimeoutMs));
    }
    // Nothing but the background: no movie, no error screen.
    QTest::qWait(500);
    const QImage image = Grab(player);
    QVERIFY2(IsUniform(image, Teal, 4), qPrintable(Describe(Dominant(image))));
    // VisibleRuffleUi lists every shown UI element from the player's shadow root; an empty string
    // means none is visible.
    QCOMPARE(RunJs(player, QString::fromLatin1(VisibleRuffleUi)).toString(), QString());

    // The control is still usable afterwards.
    LoadAndWait(player, m_stageMovie);
    QVERIFY(CountNear(WaitForImage(
                          player, [](const QImage& i) { return CountNear(i, Red) > 0; }, ShowTimeoutMs),
                      Red) > 0);
}

void TestFlashPlayer::noRuffleUiShows()
{
    FlashPlayer player;
    player.resize(300, 200);
    player.show();
    player.SetBackgroundColor(0x0000FF);
    player.SetScaleMode(3);
    // Every grab from the load on shows the movie and the colour only: no splash, no
    // loading bar, no play button.
    QSignalSpy painted(&player, &FlashPlayer::moviePainted);
    player.LoadMovie(0, m_stageMovie);
    QElapsedTimer timer;
    timer.start();
    qint64 paintedAt = -1;
    int grabs = 0;
    // Keeps grabbing until one second after the first moviePainted, or until the load timeout if
    // no paint ever arrives.
    while (timer.elapsed() < LoadTimeoutMs && (paintedAt < 0 || timer.elapsed() - paintedAt < 1000)) {
        const QImage image = Grab(player);
        ++grabs;
        // Checked from the first grab on, before the movie is painted, so any splash, loading bar
        // or play button with other colours fails at once.
        QCOMPARE(CountNear(image, Red, 8) + CountNear(image, Blue, 8), 300 * 200);
        if (paintedAt < 0 && !painted.isEmpty())
            paintedAt = timer.elapsed();
        QTest::qWait(15);
    }
    QVERIFY(paintedAt >= 0);
    // Ensures the loop actually sampled the load rather than exiting almost immediately.
    QVERIFY(grabs > 10);
    QCOMPARE(RunJs(player, QString::fromLatin1(VisibleRuffleUi)).toString(), QString());

    // Sound that starts by itself brings no unmute overlay; a right click no menu.
    const QString sound =
        qEnvironmentVariable("ORVANEL_CORPUS_DIR") + QStringLiteral("/shumway/examples/audio/sound2.swf");
    if (QFile::exists(sound)) {
        LoadAndWait(player, sound);
        QTest::qWait(1000);
        QCOMPARE(RunJs(player, QString::fromLatin1(VisibleRuffleUi)).toString(), QString());
    }
    player.SetMenu(true);
    // Synthetic mouse events go to the web view's focus proxy, the widget that receives its input.
    QWidget* input = player.view()->focusProxy();
    QVERIFY(input);
    QTest::mouseClick(input, Qt::RightButton, {}, QPoint(150, 100));
    QTest::qWait(500);
    QCOMPARE(RunJs(player, QString::fromLatin1(VisibleRuffleUi)).toString(), QString());
}

void TestFlashPlayer::inputReachesMovie_data()
{
    QTest::addColumn<bool>("builder");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("filterLeft");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("builder, Menu off: right press kept back")
        << true << false << false << int(Qt::RightButton) << false;
    QTest::newRow("builder, Menu on: right press passes") << true << true << false << int(Qt::RightButton) << true;
    QTest::newRow("builder, Menu off: left press passes") << true << false << false << int(Qt::LeftButton) << true;
    QTest::newRow("stub, filter takes left: left kept back") << false << false << true << int(Qt::LeftButton) << false;
    QTest::newRow("stub, filter takes left: right passes") << false << false << true << int(Qt::RightButton) << true;
    QTest::newRow("stub, no filter: left passes") << false << false << false << int(Qt::LeftButton) << true;
}

void TestFlashPlayer::inputReachesMovie()
{
    QFETCH(bool, builder);
    QFETCH(bool, menu);
    QFETCH(bool, filterLeft);
    QFETCH(int, button);
    QFETCH(bool, delivered);

    int filterSaw = 0;
    FlashPlayer* player = nullptr;
    // The builder and stub players are each created once and reused by later rows. Only a player
    // with no movie yet is shown and loaded below.
    if (builder) {
        if (!m_builderPlayer)
            m_builderPlayer = std::make_unique<TShockwaveFlash>();
        player = m_builderPlayer.get();
    } else {
        if (!m_stubPlayer)
            m_stubPlayer = std::make_unique<CShockwaveFlash>();
        // Clears any filter left by a previous row before this row's one is installed.
        m_stubPlayer->SetInputFilter(nullptr);
        if (filterLeft)
            m_stubPlayer->SetInputFilter([&filterSaw](QEvent* event) {
                if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
                    return false;
                ++filterSaw;
                return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            });
        player = m_stubPlayer.get();
    }
    player->SetMenu(menu);
    if (player->moviePath().isEmpty()) {
        player->resize(300, 200);
        player->show();
        QVERIFY(QTest::qWaitForWindowExposed(player));
        LoadAndWait(*player, m_stageMovie);
    }
    // The capture-phase pointerdown listener is added only when window.presses does not exist yet,
    // so it is never installed twice. The array itself is emptied for every row.
    RunJs(*player, QStringLiteral("if (!window.presses) document.addEventListener('pointerdown', "
                                  "(e) => window.presses.push(e.button), true); window.presses = []; 1"));
    QWidget* input = player->view()->focusProxy();
    QVERIFY(input);

    // The middle button passes every filter here; once it has arrived, so has anything before it.
    QTest::mousePress(input, Qt::MouseButton(button), {}, QPoint(150, 100));
    QTest::mouseRelease(input, Qt::MouseButton(button), {}, QPoint(150, 100));
    QTest::mousePress(input, Qt::MiddleButton, {}, QPoint(150, 100));
    QTest::mouseRelease(input, Qt::MiddleButton, {}, QPoint(150, 100));
    // DOM button numbers: 0 is left, 1 middle, 2 right.
    const int domButton = button == Qt::LeftButton ? 0 : 2;
    QVariantList presses;
    QVERIFY(WaitFor(
        [&] {
            presses = RunJs(*player, QStringLiteral("window.presses")).toList();
            // A number from JavaScript may arrive as a double or as an int, so both forms are
            // checked here and below.
            return presses.contains(QVariant(1.0)) || presses.contains(QVariant(1));
        },
        10000));
    const bool arrived = presses.contains(QVariant(double(domButton))) || presses.contains(QVariant(domButton));
    QCOMPARE(arrived, delivered);
    // The filter captures the local filterSaw by reference. Clearing it before returning keeps the
    // persistent stub from calling it after this frame is gone.
    if (m_stubPlayer)
        m_stubPlayer->SetInputFilter(nullptr);
    if (filterLeft)
        QVERIFY(filterSaw >= 2);
}

void TestFlashPlayer::rendererCrashReloads()
{
    FlashPlayer player;
    player.resize(200, 150);
    player.show();
    player.SetBackgroundColor(0x0000FF);
    LoadAndWait(player, m_stageMovie);
    QVERIFY(CountNear(WaitForImage(
                          player, [](const QImage& i) { return CountNear(i, Red) > 5000; }, ShowTimeoutMs),
                      Red) > 5000);
    // The pid of the page's renderer process, which the next step kills.
    const qint64 pid = player.view()->page()->renderProcessPid();
    QVERIFY(pid > 0);

    QSignalSpy loaded(&player, &FlashPlayer::movieLoaded);
    // SIGKILL stands in for a renderer crash. The player must come back by itself and report the
    // same movie loaded again.
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QVERIFY(loaded.wait(LoadTimeoutMs));
    // A different pid shows that a new renderer process took over.
    QVERIFY(player.view()->page()->renderProcessPid() != pid);
    QCOMPARE(loaded.first().first().value<MovieInfo>().path, m_stageMovie);
    QVERIFY(CountNear(WaitForImage(
                          player, [](const QImage& i) { return CountNear(i, Red) > 5000; }, ShowTimeoutMs),
                      Red) > 5000);
}

void TestFlashPlayer::missingRuntimeShowsMessage()
{
    QTemporaryDir empty;
    // The runtime is searched for only in an empty folder, so it cannot be found.
    FlashPlayer player(RuffleRuntime::FromFolders({empty.path()}), nullptr);
    player.resize(400, 100);
    player.show();
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    QVERIFY(!player.runtime().isFound());
    QCOMPARE(player.view(), nullptr);
    QSignalSpy failed(&player, &FlashPlayer::movieFailed);
    // With no web view, each of these calls must return without loading anything, and OpenPage
    // must report false.
    player.LoadMovie(0, m_stageMovie);
    player.SetBackgroundColor(0x00FF00);
    player.SetScaleMode(3);
    QVERIFY(!player.OpenPage(m_stageMovie));
    QTest::qWait(100);

    auto* label = player.findChild<QLabel*>();
    QVERIFY(label && label->isVisible());
    QVERIFY2(label->text().startsWith(QStringLiteral("Flash player runtime not found: ")), qPrintable(label->text()));
    QVERIFY(label->text().contains(empty.path()));
    QVERIFY(!label->text().contains(QLatin1Char('\n')));
    // Not a blank area: the message's text is drawn.
    const QImage image = Grab(player);
    // If fewer than all pixels are within 40 of the dominant colour, something other than the
    // background, the message text, was drawn.
    QVERIFY(CountNear(image, Dominant(image), 40) < image.width() * image.height());
}

void TestFlashPlayer::wallpaperPagePlays_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("cell");
    QTest::newRow("whole screen") << 0 << QRect(0, 0, 600, 450);
    // The 600×450 area splits into 200×150 cells, so the centre cell is (200, 150) to (400, 300).
    // It is widened by two pixels on each side to (198, 148, 204×154).
    QTest::newRow("centre cell") << 5 << QRect(198, 148, 204, 154);
}

void TestFlashPlayer::wallpaperPagePlays()
{
    QFETCH(int, position);
    QFETCH(QRect, cell);
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("source.swf"));
    QVERIFY(QFile::copy(m_centreMovie, movie));
    // The page name contains '#' and a space, both meaningful in URLs.
    const QString page = dir.filePath(QStringLiteral("wall #1.htm"));
    // Teal as the builder holds colours: 0x00BBGGRR.
    QString error;
    // A positive return means the page was written; otherwise error holds the reason.
    QVERIFY2(MakeWallpaperPage(movie, page, 0x909020, position, true, &error) > 0, qPrintable(error));
    QFile pageFile(page);
    QVERIFY(pageFile.open(QIODevice::ReadOnly));
    const QByteArray pageBytes = pageFile.readAll();
    pageFile.close();
    // The generated page must ask for transparent mode, which the pixel checks below rely on.
    QVERIFY(pageBytes.contains("value=\"Transparent\""));

    FlashPlayer player;
    player.resize(600, 450);
    player.show();
    QVERIFY2(player.OpenPage(page, &error), qPrintable(error));
    const QImage image = WaitForImage(
        player, [](const QImage& i) { return CountNear(i, Red) > 100; }, LoadTimeoutMs);
    const QRect square = BoundsOf(image, Red);
    QVERIFY2(!square.isNull() && cell.contains(square.center()),
             qPrintable(QStringLiteral("square at %1,%2").arg(square.center().x()).arg(square.center().y())));
    // wmode "Transparent" taken as transparent: the page's colour shows through the stage,
    // neither the movie's own magenta nor the black of an opaque player.
    QCOMPARE(CountNear(image, Magenta, 8), 0);
    QCOMPARE(CountNear(image, qRgb(0, 0, 0), 8), 0);
    QVERIFY(Near(Dominant(image), Teal, 4));
    QCOMPARE(RunJs(player, QString::fromLatin1(VisibleRuffleUi)).toString(), QString());
    QVERIFY(pageFile.open(QIODevice::ReadOnly));
    // Playing the page must leave the file byte for byte as written.
    QCOMPARE(pageFile.readAll(), pageBytes);
}

QTEST_MAIN(TestFlashPlayer)
#include "TestFlashPlayer.moc"
