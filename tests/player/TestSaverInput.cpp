// SPDX-License-Identifier: MIT
#include "player/SaverInput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>

namespace {
using Kind = SaverInputEvent::Kind;
using Button = SaverInputEvent::Button;

// Reference cursor position each filter is built with; every case's cursor is measured against it.
const QPoint Start(500, 400);

// One input event, the cursor position that comes with it and its expected verdict in full-screen
// mode with options 0.
struct Case
{
    const char* name;
    SaverInputEvent event;
    QPoint cursor;
    // Close requests without SSO_NO_TERMINATE; with it, only keys still post one.
    int closes;
    // Whether SSO_NO_CONTROL keeps it from the movie.
    bool controlled;
};

// An axis that moves 4 pixels adds one close request and 3 pixels none: 3 on both axes gives 0, 4
// on one gives 1, 4 on both gives 2. Left and right buttons and keys post one; middle button,
// wheel, double click and other input post none.
const Case Cases[] = {
    {"move 3 px right", {Kind::MouseMove}, Start + QPoint(3, 0), 0, true},
    {"move 3 px up", {Kind::MouseMove}, Start + QPoint(0, -3), 0, true},
    {"move 3 px on both axes", {Kind::MouseMove}, Start + QPoint(-3, 3), 0, true},
    {"move 4 px left", {Kind::MouseMove}, Start + QPoint(-4, 0), 1, true},
    {"move 4 px down", {Kind::MouseMove}, Start + QPoint(0, 4), 1, true},
    {"move 4 px on both axes", {Kind::MouseMove}, Start + QPoint(4, -4), 2, true},
    {"move without moving", {Kind::MouseMove}, Start, 0, true},
    {"left press", {Kind::ButtonDown, Button::Left}, Start, 1, true},
    {"left release", {Kind::ButtonUp, Button::Left}, Start, 1, true},
    {"right press", {Kind::ButtonDown, Button::Right}, Start, 1, true},
    {"right release", {Kind::ButtonUp, Button::Right}, Start, 1, true},
    {"middle press", {Kind::ButtonDown, Button::Middle}, Start, 0, false},
    {"middle release", {Kind::ButtonUp, Button::Middle}, Start, 0, false},
    {"wheel", {Kind::Wheel}, Start, 0, false},
    {"double click", {Kind::DoubleClick, Button::Left}, Start, 0, false},
    {"key press", {Kind::KeyDown}, Start, 1, false},
    {"key release", {Kind::KeyUp}, Start, 1, false},
    {"other input", {Kind::Other}, Start, 0, false},
};
} // namespace

class TestSaverInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullScreen_data()
    {
        QTest::addColumn<quint32>("options");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<int>("closes");
        QTest::addColumn<bool>("reachesMovie");

        // Bit 4 (cursor shown) must change nothing here, so 4-7 behave as 0-3.
        for (quint32 options = 0; options <= 7; ++options) {
            // Bit 1 is SSO_NO_TERMINATE and bit 2 SSO_NO_CONTROL.
            const bool noTerminate = options & 1;
            const bool noControl = options & 2;
            for (const Case& c : Cases) {
                const bool isKey = c.event.kind == Kind::KeyDown || c.event.kind == Kind::KeyUp;
                // With options 1, "left press" expects 0 closes while "key press" still expects 1;
                // with options 2, "left press" no longer reaches the movie while "wheel" and keys
                // still do.
                QTest::addRow("options %u, %s", options, c.name)
                    << options << int(c.event.kind) << int(c.event.button) << c.cursor
                    << (noTerminate && !isKey ? 0 : c.closes) << !(noControl && c.controlled);
            }
        }
    }

    void fullScreen()
    {
        QFETCH(quint32, options);
        QFETCH(int, kind);
        QFETCH(int, button);
        QFETCH(QPoint, cursor);
        QFETCH(int, closes);
        QFETCH(bool, reachesMovie);
        // The last argument false selects full-screen mode; previewIgnoresEverything passes true.
        SaverInputFilter filter(Start, options, false);
        const SaverInputVerdict verdict = filter.Filter({Kind(kind), Button(button)}, cursor);
        QCOMPARE(verdict.closeRequests, closes);
        // EndsSaver must agree with the count: true exactly when at least one close request was
        // posted.
        QCOMPARE(verdict.EndsSaver(), closes > 0);
        QCOMPARE(verdict.reachesMovie, reachesMovie);
    }

    void previewIgnoresEverything()
    {
        for (quint32 options = 0; options <= 7; ++options) {
            SaverInputFilter filter(Start, options, true);
            for (const Case& c : Cases) {
                // The (50, 50) offset turns every event into a large move away from Start, yet in
                // preview nothing may end the saver or reach the movie, under all eight option
                // values.
                const SaverInputVerdict verdict = filter.Filter(c.event, c.cursor + QPoint(50, 50));
                QVERIFY2(!verdict.EndsSaver() && !verdict.reachesMovie, c.name);
            }
        }
    }

    // Each move is compared with the one before it, so a slow drift in 3-pixel steps never
    // ends the screensaver, and a 4-pixel step after it does.
    void movesComparedWithThePreviousMove()
    {
        // Options 0, so moves are free to post close requests.
        SaverInputFilter filter(Start, 0, false);
        QPoint cursor = Start;
        // Twenty (3, -3) steps carry the cursor 60 pixels on each axis from Start, yet no single
        // step exceeds 3 pixels on either axis.
        for (int i = 0; i < 20; ++i) {
            cursor += QPoint(3, -3);
            QCOMPARE(filter.Filter({Kind::MouseMove}, cursor).closeRequests, 0);
        }
        // Clicks and other events in between do not move the reference point.
        QCOMPARE(filter.Filter({Kind::Wheel}, Start).closeRequests, 0);
        // The wheel at Start left the reference at the last move, so a (3, 3) step from there
        // still posts nothing.
        QCOMPARE(filter.Filter({Kind::MouseMove}, cursor + QPoint(3, 3)).closeRequests, 0);
        // Against the previous move at cursor + (3, 3), this is a (0, 4) step: one axis reaches 4
        // pixels, so one close request.
        QCOMPARE(filter.Filter({Kind::MouseMove}, cursor + QPoint(3, 7)).closeRequests, 1);
    }

    // Maps Qt event types and buttons to SaverInputEvent kinds and buttons; a button beyond left,
    // right and middle becomes Button::Other.
    void translatesQtEvents_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("qtButton");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("button");

        QTest::newRow("move") << int(QEvent::MouseMove) << int(Qt::NoButton) << int(Kind::MouseMove)
                              << int(Button::None);
        QTest::newRow("left press") << int(QEvent::MouseButtonPress) << int(Qt::LeftButton) << int(Kind::ButtonDown)
                                    << int(Button::Left);
        QTest::newRow("right release") << int(QEvent::MouseButtonRelease) << int(Qt::RightButton) << int(Kind::ButtonUp)
                                       << int(Button::Right);
        QTest::newRow("middle press") << int(QEvent::MouseButtonPress) << int(Qt::MiddleButton) << int(Kind::ButtonDown)
                                      << int(Button::Middle);
        QTest::newRow("back button") << int(QEvent::MouseButtonPress) << int(Qt::BackButton) << int(Kind::ButtonDown)
                                     << int(Button::Other);
        QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << int(Qt::LeftButton)
                                      << int(Kind::DoubleClick) << int(Button::Left);
        QTest::newRow("key press") << int(QEvent::KeyPress) << 0 << int(Kind::KeyDown) << int(Button::None);
        QTest::newRow("key release") << int(QEvent::KeyRelease) << 0 << int(Kind::KeyUp) << int(Button::None);
        // ShortcutOverride arrives as a key event but must translate to Other, so only KeyPress
        // and KeyRelease count as keys.
        QTest::newRow("shortcut probe") << int(QEvent::ShortcutOverride) << 0 << int(Kind::Other) << int(Button::None);
        QTest::newRow("wheel") << int(QEvent::Wheel) << 0 << int(Kind::Wheel) << int(Button::None);
        QTest::newRow("context menu") << int(QEvent::ContextMenu) << 0 << int(Kind::Other) << int(Button::None);
    }

    void translatesQtEvents()
    {
        QFETCH(int, type);
        QFETCH(int, qtButton);
        QFETCH(int, kind);
        QFETCH(int, button);
        const auto eventType = QEvent::Type(type);
        std::unique_ptr<QEvent> event;
        const QPointF at(10, 10);
        // Each type is built as the QEvent subclass that carries it, so FromQt is given real
        // mouse, key and wheel events; ContextMenu falls through to a plain QEvent.
        switch (eventType) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The same button is passed both as the event's button and as its held buttons.
            event = std::make_unique<QMouseEvent>(eventType, at, at, Qt::MouseButton(qtButton),
                                                  Qt::MouseButtons(qtButton), Qt::NoModifier);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            event = std::make_unique<QKeyEvent>(eventType, Qt::Key_A, Qt::NoModifier);
            break;
        case QEvent::Wheel:
            // An angle delta of (0, 120) is one wheel notch in Qt's eighths of a degree, with no
            // pixel delta and no buttons held.
            event = std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                                  Qt::NoScrollPhase, false);
            break;
        default:
            event = std::make_unique<QEvent>(eventType);
            break;
        }
        const SaverInputEvent translated = SaverInputEvent::FromQt(*event);
        QCOMPARE(int(translated.kind), kind);
        QCOMPARE(int(translated.button), button);
    }
};

QTEST_MAIN(TestSaverInput)
#include "TestSaverInput.moc"
