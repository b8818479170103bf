// SPDX-License-Identifier: MIT
#include "player/SaverArguments.h"

#include <QtTest>

namespace {
// "full-screen configuration preview:4567" — the steps in a form a table can hold.
QString Describe(const QList<SaverStep>& steps)
{
    QStringList words;
    // Each step becomes one word and the words are joined with single blanks, so "" means no steps
    // at all.
    for (const SaverStep& step : steps) {
        switch (step.mode) {
        case SaverMode::FullScreen:
            words.append(QStringLiteral("full-screen"));
            break;
        case SaverMode::Configuration:
            words.append(QStringLiteral("configuration"));
            break;
        case SaverMode::Preview:
            // Window numbers are printed in decimal, whatever base the argument used.
            words.append(QStringLiteral("preview:%1").arg(step.window));
            break;
        case SaverMode::XScreensaverRoot:
            words.append(QStringLiteral("root:%1").arg(step.window));
            break;
        }
    }
    return words.join(u' ');
}
} // namespace

class TestSaverArguments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void argumentTextJoinsWithSingleBlanks()
    {
        // An empty list joins to an empty string.
        QCOMPARE(SaverArgumentText({}), QString());
        QCOMPARE(SaverArgumentText({"/p", "1234"}), "/p 1234");
        QCOMPARE(SaverArgumentText({"/c:5678"}), "/c:5678");
    }

    void modes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("xscreensaverWindow");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("problem");

        // An empty string stands for an unset XSCREENSAVER_WINDOW.
        const QString none;
        QTest::newRow("/s") << QStringList{"/s"} << none << "full-screen" << false;
        QTest::newRow("/S") << QStringList{"/S"} << none << "full-screen" << false;
        // The slash and letter are matched anywhere in the joined text, so "x/sy" still counts as
        // /s.
        QTest::newRow("/s anywhere in the text") << QStringList{"x/sy"} << none << "full-screen" << false;
        QTest::newRow("/c with colon and number") << QStringList{"/c:1234"} << none << "configuration" << false;
        QTest::newRow("/C") << QStringList{"/C"} << none << "configuration" << false;
        // No arguments at all means configuration.
        QTest::newRow("empty") << QStringList{} << none << "configuration" << false;
        // Two empty arguments join to " ", which is not empty, so no mode is chosen and nothing is
        // reported.
        QTest::newRow("one empty argument is no empty text") << QStringList{"", ""} << none << "" << false;
        QTest::newRow("/a 123") << QStringList{"/a", "123"} << none << "" << false;
        QTest::newRow("-s is not recognised") << QStringList{"-s"} << none << "" << false;
        // Joined, these give "/ s", where slash and letter are not next to each other.
        QTest::newRow("slash and letter apart") << QStringList{"/", "s"} << none << "" << false;
        QTest::newRow("/p number") << QStringList{"/p", "4567"} << none << "preview:4567" << false;
        QTest::newRow("/P number") << QStringList{"/P", "4567"} << none << "preview:4567" << false;
        // Only the leading digits count: "12ab" gives window 12.
        QTest::newRow("/p with digits then letters") << QStringList{"/p", "12ab"} << none << "preview:12" << false;
        QTest::newRow("/p with white space before the number")
            << QStringList{"/p", "\t 77"} << none << "preview:77" << false;
        QTest::newRow("/p with plus sign") << QStringList{"/p", "+88"} << none << "preview:88" << false;
        // With both present the lower-case /p decides, giving window 6.
        QTest::newRow("/p preferred over an earlier /P")
            << QStringList{"/P", "5", "/p", "6"} << none << "preview:6" << false;
        QTest::newRow("/p without a number") << QStringList{"/p"} << none << "" << true;
        QTest::newRow("/p and a blank only") << QStringList{"/p", ""} << none << "" << true;
        QTest::newRow("/p with letters") << QStringList{"/p", "abc"} << none << "" << true;
        QTest::newRow("/p negative") << QStringList{"/p", "-5"} << none << "" << true;
        QTest::newRow("/p zero") << QStringList{"/p", "0"} << none << "" << true;
        // 4294967296 is one past the largest 32-bit value, 4294967295, which the next row accepts.
        QTest::newRow("/p beyond 32 bits") << QStringList{"/p", "4294967296"} << none << "" << true;
        QTest::newRow("/p at 32 bits") << QStringList{"/p", "4294967295"} << none << "preview:4294967295" << false;
        QTest::newRow("/p colon number") << QStringList{"/p:123"} << none << "" << true;
        // Full screen always comes first, whatever the order of the arguments.
        QTest::newRow("/s and /p: full screen first")
            << QStringList{"/p", "99", "/s"} << none << "full-screen preview:99" << false;
        QTest::newRow("/s and /c") << QStringList{"/c", "/s"} << none << "full-screen configuration" << false;
        // The bad /p is reported, yet the valid /s still runs.
        QTest::newRow("/s and a bad /p") << QStringList{"/s", "/p"} << none << "full-screen" << true;

        // The window comes from the variable, read as hexadecimal: 0x2A00003 is 44040195.
        QTest::newRow("--root") << QStringList{"--root"} << "0x2A00003"
                                << "root:44040195" << false;
        QTest::newRow("-root") << QStringList{"-root"} << "0x2a00003"
                               << "root:44040195" << false;
        QTest::newRow("--root without its window") << QStringList{"--root"} << none << "" << true;
        QTest::newRow("--root with a bad window") << QStringList{"--root"} << "0xzz"
                                                  << "" << true;
        QTest::newRow("window variable alone does nothing") << QStringList{"-a"} << "0x2a00003"
                                                            << "" << false;
        // Hexadecimal 0x1A2B is 6699: 4096 + 2560 + 32 + 11.
        QTest::newRow("--window-id") << QStringList{"--window-id", "0x1A2B"} << none << "preview:6699" << false;
        QTest::newRow("-window-id") << QStringList{"-window-id", "0x1a2b"} << none << "preview:6699" << false;
        QTest::newRow("--window-id=") << QStringList{"--window-id=0x10"} << none << "preview:16" << false;
        // Without 0x the id is read as decimal.
        QTest::newRow("--window-id decimal") << QStringList{"--window-id", "300"} << none << "preview:300" << false;
        QTest::newRow("--window-id without id") << QStringList{"--window-id"} << none << "" << true;
        QTest::newRow("--window-id with junk") << QStringList{"--window-id", "0x12g"} << none << "" << true;
        QTest::newRow("--window-id zero") << QStringList{"--window-id", "0x0"} << none << "" << true;
        QTest::newRow("--window-id beyond 32 bits") << QStringList{"--window-id", "0x100000000"} << none << "" << true;
        // --window-id decides over --root, and the window variable is then ignored.
        QTest::newRow("--window-id wins over --root") << QStringList{"--root", "--window-id", "0x5"} << "0x7"
                                                      << "preview:5" << false;
    }

    void modes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, xscreensaverWindow);
        QFETCH(QString, steps);
        QFETCH(bool, problem);
        const SaverArguments parsed = ParseSaverArguments(arguments, xscreensaverWindow);
        QCOMPARE(Describe(parsed.steps), steps);
        // Only whether a problem was reported is compared, not its text.
        QCOMPARE(!parsed.problem.isEmpty(), problem);
    }
};

QTEST_GUILESS_MAIN(TestSaverArguments)
#include "TestSaverArguments.moc"
