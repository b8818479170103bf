// SPDX-License-Identifier: MIT
#include "fakes/FakeSaverModes.h"
#include "player/SaverModes.h"

#include <QtTest>

// Parses command-line arguments into steps and runs them on FakeSaverModes, which records each
// call and the settings it was given.
class TestSaverModes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsInOrder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("windowExists");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("runsOn");

        QTest::newRow("full screen") << QStringList{"/s"} << true << QStringList{"full-screen"} << false;
        QTest::newRow("configuration") << QStringList{} << true << QStringList{"configuration"} << false;
        QTest::newRow("preview") << QStringList{"/p", "42"} << true << QStringList{"preview 42"} << true;
        QTest::newRow("preview window missing")
            << QStringList{"/p", "42"} << false << QStringList{"preview 42"} << false;
        // The steps run full screen, configuration, then preview, whatever order the arguments
        // come in.
        QTest::newRow("full screen, box, then preview")
            << QStringList{"/p", "7", "/c", "/s"} << true << QStringList{"full-screen", "configuration", "preview 7"}
            << true;
        // The xscreensaver window comes from the parser's second argument, "0x9", and is recorded
        // as 9.
        QTest::newRow("xscreensaver window") << QStringList{"--root"} << true << QStringList{"xscreensaver 9"} << true;
        // /a with a number yields no step, so nothing is called.
        QTest::newRow("nothing") << QStringList{"/a", "123"} << true << QStringList{} << false;
    }

    void runsInOrder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, windowExists);
        QFETCH(QStringList, calls);
        QFETCH(bool, runsOn);
        SaverPlan plan;
        plan.steps = ParseSaverArguments(arguments, QStringLiteral("0x9")).steps;
        plan.settings = {QStringLiteral("/run/flashss.swf"), 6, 0x123456, 4};
        FakeSaverModes modes;
        modes.windowExists = windowExists;
        // The result is true only when a preview or xscreensaver window keeps running; a preview
        // whose window is missing gives false.
        QCOMPARE(RunSaverPlan(plan, modes), runsOn);
        QCOMPARE(modes.calls, calls);
        // Every mode called receives the plan's settings unchanged.
        for (const SaverSettings& settings : modes.settings) {
            QCOMPARE(settings.moviePath, plan.settings.moviePath);
            QCOMPARE(settings.options, 6u);
            QCOMPARE(settings.color, 0x123456u);
            QCOMPARE(settings.position, 4);
        }
    }
};

QTEST_GUILESS_MAIN(TestSaverModes)
#include "TestSaverModes.moc"
