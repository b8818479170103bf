// SPDX-License-Identifier: MIT
#include "player/SaverLayout.h"

#include <QtTest>

// Checks the pure mapping from a position number to the player's scale mode and optional align
// mode.
class TestSaverLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullScreen_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("scaleMode");
        QTest::addColumn<bool>("setsAlignMode");
        QTest::addColumn<int>("alignMode");

        // Position 0 keeps scale mode 0 only; 1 to 9 walk a three by three grid from top left to
        // bottom right, each with scale mode 3 and its own align mode.
        QTest::newRow("0 full screen: scale only") << 0 << 0 << false << 0;
        QTest::newRow("1 top left") << 1 << 3 << true << 5;
        QTest::newRow("2 top center") << 2 << 3 << true << 4;
        QTest::newRow("3 top right") << 3 << 3 << true << 6;
        QTest::newRow("4 center left") << 4 << 3 << true << 1;
        // Align mode 0 is set explicitly here, unlike positions 0 and 10, which leave it unset.
        QTest::newRow("5 center: align 0 set explicitly") << 5 << 3 << true << 0;
        QTest::newRow("6 center right") << 6 << 3 << true << 2;
        QTest::newRow("7 bottom left") << 7 << 3 << true << 9;
        QTest::newRow("8 bottom center") << 8 << 3 << true << 8;
        QTest::newRow("9 bottom right") << 9 << 3 << true << 10;
        // Values outside 1 to 9 keep scale mode 3 but set no align mode.
        QTest::newRow("10: own size only") << 10 << 3 << false << 0;
        QTest::newRow("12: own size only") << 12 << 3 << false << 0;
        QTest::newRow("-1: own size only") << -1 << 3 << false << 0;
    }

    void fullScreen()
    {
        QFETCH(int, position);
        QFETCH(int, scaleMode);
        QFETCH(bool, setsAlignMode);
        QFETCH(int, alignMode);
        // The extra parentheses keep the commas of the braced initializer from splitting the
        // QCOMPARE macro's arguments.
        QCOMPARE(FullScreenLayout(position), (SaverLayout{scaleMode, setsAlignMode, alignMode}));
    }

    // The preview layout equals position 0's.
    void previewShowsTheWholeMovie() { QCOMPARE(PreviewLayout(), (SaverLayout{0, false, 0})); }
};

QTEST_GUILESS_MAIN(TestSaverLayout)
#include "TestSaverLayout.moc"
