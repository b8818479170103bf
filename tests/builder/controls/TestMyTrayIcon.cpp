// SPDX-License-Identifier: MIT
#include "builder/controls/MyTrayIcon.h"
#include "fakes/FakeNotificationArea.h"
#include "platform/qt/QtNotificationArea.h"

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// Fills a 16x16 pixmap with one colour. Icons made from different colours then have different
// cacheKey values, and the tests tell icons apart by that key.
QIcon IconOf(const QColor& color)
{
    QPixmap picture(16, 16);
    picture.fill(color);
    return QIcon(picture);
}

// An application with its main form and one more window on screen, a recording notification area
// and the tray icon under test.
struct Desktop
{
    // The fake area that the tray talks to. The tests read calls, shown, tip and icon back from
    // it, change available and refuseAdd to steer it, and push icon events into it through Send.
    FakeNotificationArea area;
    std::unique_ptr<QWidget> mainForm = std::make_unique<QWidget>();
    // A second top-level window that is never handed to the tray. The checks need it hidden and
    // shown too, so the tray must act on every application window and not only on the form it was
    // built with.
    std::unique_ptr<QWidget> other = std::make_unique<QWidget>();
    // Gets one entry each time the tray asks a handler, "minimize?" or "restore?". stateMachine
    // and destructionRestoresFirst compare this list with the questions they expect.
    QStringList asked;
    // Steps set these flags. The handler still logs the question, then clears canDo, so a refused
    // request still shows in asked.
    bool refuseMinimize = false;
    bool refuseRestore = false;
    // Last, so it goes first: its destruction still asks the handlers above.
    std::unique_ptr<TMyTrayIcon> tray;

    Desktop()
    {
        mainForm->setWindowTitle(QStringLiteral("main form"));
        other->setWindowTitle(QStringLiteral("other window"));
        // Both windows are shown before the tray exists, so every hide and show the tests see
        // comes from the tray.
        mainForm->show();
        other->show();
        tray = std::make_unique<TMyTrayIcon>(area, mainForm.get());
        // The handlers capture this, so they may only run while the Desktop is alive. The member
        // order keeps the tray's destruction inside that time.
        tray->OnMinimize = [this](QObject*, bool& canDo) {
            asked << QStringLiteral("minimize?");
            if (refuseMinimize)
                canDo = false;
        };
        tray->OnRestore = [this](QObject*, bool& canDo) {
            asked << QStringLiteral("restore?");
            if (refuseRestore)
                canDo = false;
        };
    }

    // Each helper needs both windows to agree. A half-done hide, with one window shown and one
    // hidden, passes neither, so the visibility check in stateMachine catches it.
    bool WindowsVisible() const { return mainForm->isVisible() && other->isVisible(); }
    bool WindowsHidden() const { return !mainForm->isVisible() && !other->isVisible(); }
};

} // namespace

class TestMyTrayIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Sets the application icon. iconRules expects the tray to fall back to it, compared by
    // cacheKey, while no icon of its own is set.
    void initTestCase() { QApplication::setWindowIcon(IconOf(Qt::darkBlue)); }

    // Each row gives steps that run in order, then the expected results: the outcome of the last
    // tray call, the area's log as "verb:outcome", the handler questions, whether the tray and the
    // area end up minimised, and whether both windows are visible.
    void stateMachine_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("lastResult");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("visible");

        // On the first minimise the expected log is a failed modify followed by a successful add.
        // The tray tries to update an icon that is not there before it adds one.
        QTest::newRow("minimise") << QStringList{"Minimize"} << true << QStringList{"modify:failed", "add:ok"}
                                  << QStringList{"minimize?"} << true << false;
        QTest::newRow("minimise, restore")
            << QStringList{"Minimize", "Restore"} << true << QStringList{"modify:failed", "add:ok", "remove:ok"}
            << QStringList{"minimize?", "restore?"} << false << true;
        // A second minimise asks the handler again. This time the modify succeeds, because the
        // icon is already present, so no second add appears.
        QTest::newRow("minimise twice: asked again, icon updated")
            << QStringList{"Minimize", "Minimize"} << true << QStringList{"modify:failed", "add:ok", "modify:ok"}
            << QStringList{"minimize?", "minimize?"} << true << false;
        // A refusal from the handler means the area is never called, Minimize returns false and
        // the windows stay on screen.
        QTest::newRow("minimise cancelled by the handler")
            << QStringList{"refuse minimize", "Minimize"} << false << QStringList() << QStringList{"minimize?"} << false
            << true;
        // A refused restore makes no remove call. The tray stays minimised, the icon stays shown
        // and the windows stay hidden.
        QTest::newRow("restore cancelled by the handler")
            << QStringList{"Minimize", "refuse restore", "Restore"} << false << QStringList{"modify:failed", "add:ok"}
            << QStringList{"minimize?", "restore?"} << true << false;
        // Restore without a prior minimise still asks the handler and tries the remove. That
        // remove fails, yet Restore returns true.
        QTest::newRow("restore when not minimised: absent icon ignored")
            << QStringList{"Restore"} << true << QStringList{"remove:failed"} << QStringList{"restore?"} << false
            << true;
        QTest::newRow("double-click on the icon restores")
            << QStringList{"Minimize", "double-click"} << true << QStringList{"modify:failed", "add:ok", "remove:ok"}
            << QStringList{"minimize?", "restore?"} << false << true;
        QTest::newRow("single click does nothing")
            << QStringList{"Minimize", "click"} << true << QStringList{"modify:failed", "add:ok"}
            << QStringList{"minimize?"} << true << false;
        // AddTrayIcon puts the icon up and counts as minimised without asking anyone. The windows
        // are still visible right after it, and timerKeepsWindowsHidden shows that they are hidden
        // later.
        QTest::newRow("add icon: nothing asked, nothing hidden at once")
            << QStringList{"AddTrayIcon"} << true << QStringList{"modify:failed", "add:ok"} << QStringList() << true
            << true;
        // DeleteTrayIcon removes the icon and leaves the minimised state, yet the windows stay
        // hidden and no handler is asked.
        QTest::newRow("delete icon: nothing asked, nothing shown")
            << QStringList{"Minimize", "DeleteTrayIcon"} << true << QStringList{"modify:failed", "add:ok", "remove:ok"}
            << QStringList{"minimize?"} << false << false;
        // With no area both Minimize steps return false, before any handler is asked and without
        // touching the area. The warning setup in stateMachine proves that the second attempt does
        // not warn again.
        QTest::newRow("no notification area: windows stay, nothing asked")
            << QStringList{"no area", "Minimize", "Minimize"} << false << QStringList() << QStringList() << false
            << true;
        QTest::newRow("no notification area: add icon refused")
            << QStringList{"no area", "AddTrayIcon"} << false << QStringList() << QStringList() << false << true;
        // When the area refuses the add, the tray undoes the hide: it is not minimised and the
        // windows are back.
        QTest::newRow("icon refused: windows shown again")
            << QStringList{"refuse add", "Minimize"} << false << QStringList{"modify:failed", "add:failed"}
            << QStringList{"minimize?"} << false << true;
    }

    void stateMachine()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, lastResult);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, asked);
        QFETCH(bool, minimized);
        QFETCH(bool, visible);

        Desktop desktop;
        // The first matching warning is consumed by ignoreMessage, and any further match trips
        // failOnWarning. This is why the row with two Minimize steps proves the warning comes only
        // once.
        if (steps.contains(QStringLiteral("no area"))) {
            // Said once, however often it is tried.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no notification area")));
            QTest::failOnWarning(QRegularExpression(QStringLiteral("no notification area")));
        }
        if (steps.contains(QStringLiteral("refuse add")))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused the icon")));
        // Only the four tray calls overwrite result, so it ends up holding the outcome of the last
        // of them. The other steps only steer the fakes or send events.
        bool result = true;
        for (const QString& step : steps) {
            if (step == QLatin1String("Minimize"))
                result = desktop.tray->Minimize();
            else if (step == QLatin1String("Restore"))
                result = desktop.tray->Restore();
            else if (step == QLatin1String("AddTrayIcon"))
                result = desktop.tray->AddTrayIcon();
            else if (step == QLatin1String("DeleteTrayIcon"))
                result = desktop.tray->DeleteTrayIcon();
            else if (step == QLatin1String("double-click"))
                desktop.area.Send(NotificationIconEvent::DoubleClick);
            else if (step == QLatin1String("click"))
                desktop.area.Send(NotificationIconEvent::Click);
            else if (step == QLatin1String("refuse minimize"))
                desktop.refuseMinimize = true;
            else if (step == QLatin1String("refuse restore"))
                desktop.refuseRestore = true;
            else if (step == QLatin1String("no area"))
                desktop.area.available = false;
            else if (step == QLatin1String("refuse add"))
                desktop.area.refuseAdd = true;
        }
        QCOMPARE(result, lastResult);
        QCOMPARE(desktop.area.calls, calls);
        QCOMPARE(desktop.asked, asked);
        QCOMPARE(desktop.tray->Minimized(), minimized);
        // The fake's shown flag must match Minimized, so the tray's own state never drifts from
        // what the area actually displays.
        QCOMPARE(desktop.area.shown, minimized);
        if (visible)
            QVERIFY(desktop.WindowsVisible());
        else
            QVERIFY(desktop.WindowsHidden());
        // Cleared before the desktop goes out of scope, because destroying the tray asks the
        // restore handler again.
        desktop.refuseRestore = false;
    }

    void hintCutAt63_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("tip");
        // long63 is 60 'x' plus "end", 63 characters in all. The "end" tail shows that cutting
        // keeps the start and the end of the first 63 characters.
        const QString long63 = QString(60, u'x') + QStringLiteral("end");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("63 characters kept") << long63 << long63;
        QTest::newRow("64 characters cut") << long63 + QStringLiteral("!") << long63;
        QTest::newRow("long text cut") << long63 + QString(200, u'y') << long63;
        // 62 'x' plus one emoji is 64 UTF-16 units. A cut at 63 would split the surrogate pair, so
        // the expected tip drops the whole emoji and keeps 62 characters.
        QTest::newRow("no half surrogate pair")
            << QString(62, u'x') + QStringLiteral("\U0001F600") << QString(62, u'x');
    }

    void hintCutAt63()
    {
        QFETCH(QString, hint);
        QFETCH(QString, tip);
        Desktop desktop;
        // Hint() must return the full text given here. Only the tip the area receives is
        // shortened.
        desktop.tray->SetHint(hint);
        QVERIFY(desktop.tray->Minimize());
        QCOMPARE(desktop.area.tip, tip);
        QCOMPARE(desktop.tray->Hint(), hint);
        // The modification of an icon that is there carries the same tip.
        QVERIFY(desktop.tray->Minimize());
        QCOMPARE(desktop.area.tip, tip);
    }

    void iconRules()
    {
        Desktop desktop;
        // While no icon is set, the tray reports the application icon set in initTestCase.
        QCOMPARE(desktop.tray->Icon().cacheKey(), QApplication::windowIcon().cacheKey());
        const QIcon before = IconOf(Qt::red);
        const QIcon during = IconOf(Qt::green);
        // Setting a null icon also falls back to the application icon.
        desktop.tray->SetIcon(QIcon());
        QCOMPARE(desktop.tray->Icon().cacheKey(), QApplication::windowIcon().cacheKey());
        desktop.tray->SetIcon(before);
        QVERIFY(desktop.tray->Minimize());
        QCOMPARE(desktop.area.icon.cacheKey(), before.cacheKey());

        // While minimised a new icon changes nothing at all, not even at the next update.
        desktop.tray->SetIcon(during);
        QCOMPARE(desktop.tray->Icon().cacheKey(), before.cacheKey());
        QVERIFY(desktop.tray->Minimize());
        QCOMPARE(desktop.area.icon.cacheKey(), before.cacheKey());

        // After a restore a new icon is accepted, and the next minimise sends it to the area.
        QVERIFY(desktop.tray->Restore());
        desktop.tray->SetIcon(during);
        QVERIFY(desktop.tray->Minimize());
        QCOMPARE(desktop.area.icon.cacheKey(), during.cacheKey());
    }

    void timerKeepsWindowsHidden()
    {
        Desktop desktop;
        QVERIFY(desktop.tray->Minimize());
        // After minimising, a window the tray hid is shown again and a brand-new window appears.
        // The tray's periodic hiding must put both away within five seconds.
        desktop.other->show();
        auto late = std::make_unique<QWidget>();
        late->show();
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.other->isVisible() && !late->isVisible(), 5000);

        // Everything the tray hid comes back, the late window too.
        QVERIFY(desktop.tray->Restore());
        QVERIFY(desktop.WindowsVisible());
        QVERIFY(late->isVisible());

        // Once restored the timer leaves the windows alone.
        QTest::qWait(700);
        QVERIFY(desktop.WindowsVisible());

        // An icon added without minimising hides the windows through the timer.
        QVERIFY(desktop.tray->AddTrayIcon());
        QTRY_VERIFY_WITH_TIMEOUT(desktop.WindowsHidden(), 5000);
        QVERIFY(desktop.tray->Restore());
        QVERIFY(desktop.WindowsVisible());
    }

    // Qt's own tray icon on an XEmbed tray is a top-level widget that bypasses the window manager;
    // hiding it with the application would leave nothing to restore from.
    void trayIconWindowStaysShown()
    {
        Desktop desktop;
        // A frameless window that bypasses the window manager, the kind such a tray widget is. It
        // must survive both the minimise and the later timer ticks.
        QWidget trayWindow(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        trayWindow.show();
        QVERIFY(desktop.tray->Minimize());
        QVERIFY(desktop.WindowsHidden());
        QVERIFY(trayWindow.isVisible());
        QTest::qWait(700);
        QVERIFY(trayWindow.isVisible());
    }

    void rightClickPopsTheMenuUp()
    {
        Desktop desktop;
        // Sent before any menu is set. The test carries on only if this does nothing.
        desktop.area.Send(NotificationIconEvent::ContextClick);
        QMenu menu;
        menu.addAction(QStringLiteral("Restore"));
        desktop.tray->SetMenu(&menu);
        QVERIFY(desktop.tray->Minimize());
        // A context click with a position while a menu is set must pop that menu up.
        desktop.area.Send(NotificationIconEvent::ContextClick, QPoint(40, 50));
        QTRY_VERIFY(menu.isVisible());
        // The timer keeps windows hidden, not the icon's own menu.
        QTest::qWait(700);
        QVERIFY(menu.isVisible());
        menu.hide();
        // Closing the menu leaves the tray minimised.
        QVERIFY(desktop.tray->Minimized());
    }

    void destructionRestoresFirst_data()
    {
        QTest::addColumn<bool>("refuseRestore");
        QTest::newRow("handler agrees") << false;
        QTest::newRow("handler refuses: restored all the same") << true;
    }

    void destructionRestoresFirst()
    {
        QFETCH(bool, refuseRestore);
        Desktop desktop;
        QVERIFY(desktop.tray->Minimize());
        // The refusal is set only after the minimise, so the minimise itself goes through.
        desktop.refuseRestore = refuseRestore;
        // Destroys the tray while the Desktop and its handlers are still alive. The checks below
        // show the restore happens even when the handler refuses it.
        desktop.tray.reset();
        QCOMPARE(desktop.asked, (QStringList{"minimize?", "restore?"}));
        QCOMPARE(desktop.area.calls.last(), QStringLiteral("remove:ok"));
        QVERIFY(!desktop.area.shown);
        QVERIFY(desktop.WindowsVisible());
        // The destroyed tray must leave no event handler registered in the area.
        QVERIFY(!desktop.area.HasHandler());
    }

    // The tray icon leans on the area's answers: modifying or removing an absent icon fails.
    void platformAreaReportsAbsentIcon()
    {
        // Runs against the real Qt-backed area. Before anything is added, a modify and a remove
        // both fail. Without a system tray only a failing add is checked. Otherwise a second add
        // fails while the first icon is present.
        QtNotificationArea area;
        QVERIFY(!area.ModifyIcon(IconOf(Qt::red), QStringLiteral("tip")));
        QVERIFY(!area.RemoveIcon());
        if (!area.IsAvailable()) {
            QVERIFY(!area.AddIcon(IconOf(Qt::red), QStringLiteral("tip")));
            return;
        }
        QVERIFY(area.AddIcon(IconOf(Qt::red), QStringLiteral("tip")));
        QVERIFY(!area.AddIcon(IconOf(Qt::red), QStringLiteral("tip")));
        QVERIFY(area.ModifyIcon(IconOf(Qt::green), QStringLiteral("tip")));
        QVERIFY(area.RemoveIcon());
    }
};

QTEST_MAIN(TestMyTrayIcon)
#include "TestMyTrayIcon.moc"
