// SPDX-License-Identifier: MIT
// The full-screen window in this process: what it does to the screen and the cursor.
#include "player/SaverWindows.h"
#include "shared/OutputRecords.h"
#include "shared/ShockwaveFlash.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// Builds a real CSaverDlg in this process and checks the screen it covers, its window flags, the
// player's layout and colour, the override cursor, and how its modal run ends.
class TestSaverDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coversThePrimaryScreenAndHidesTheCursor_data()
    {
        // Bit 4 is SSO_NO_HIDE_CURSOR, so options 0 and 3 hide the cursor while 4 and 7, which
        // include that bit, keep it whatever the lower bits say.
        QTest::addColumn<quint32>("options");
        QTest::addColumn<bool>("cursorHidden");
        QTest::newRow("options 0") << 0u << true;
        QTest::newRow("options 3") << 3u << true;
        QTest::newRow("options 4: cursor kept") << SSO_NO_HIDE_CURSOR << false;
        QTest::newRow("options 7: cursor kept") << SSO_ALL << false;
    }

    void coversThePrimaryScreenAndHidesTheCursor()
    {
        QFETCH(quint32, options);
        QFETCH(bool, cursorHidden);
        SaverSettings settings;
        settings.options = options;
        settings.color = 0x00FF00;
        // Position 9 is the bottom-right layout, for which FullScreenLayout gives scale mode 3 and
        // align mode 10, the values the player checks below expect.
        settings.position = 9;
        {
            // The inner block ends the window's lifetime before the last check, so the override
            // cursor must be gone once its destructor has run.
            CSaverDlg window(settings, QCursor::pos());
            QCOMPARE(window.geometry(), QGuiApplication::primaryScreen()->geometry());
            QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
            QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
            QCOMPARE(window.Player()->ScaleMode(), 3);
            QCOMPARE(window.Player()->AlignMode(), 10);
            QCOMPARE(window.Player()->BackgroundColor(), 0x00FF00u);
            const QCursor* cursor = QGuiApplication::overrideCursor();
            // overrideCursor may be null when nothing overrides the cursor, and a null pointer
            // counts as not hidden.
            QCOMPARE(cursor && cursor->shape() == Qt::BlankCursor, cursorHidden);
        }
        // The cursor comes back with the window.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Hiding the window, or Escape on it, ends the modal run.
    void hidingOrEscapeEndsIt_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("hidden") << false;
        QTest::newRow("escape") << true;
    }

    void hidingOrEscapeEndsIt()
    {
        QFETCH(bool, escape);
        SaverSettings settings;
        settings.options = SSO_NO_TERMINATE | SSO_NO_CONTROL;
        CSaverDlg window(settings, QCursor::pos());
        QTimer::singleShot(500, &window, [&] {
            if (escape)
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                window.hide();
        });
        QElapsedTimer timer;
        timer.start();
        window.RunModal();
        QVERIFY(timer.elapsed() < 20000);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestSaverDialog)
#include "TestSaverDialog.moc"
