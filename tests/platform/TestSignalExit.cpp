// SPDX-License-Identifier: MIT
#include "platform/linux/SignalExit.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

// Checks that SignalExit turns SIGTERM into a normal exit with code 0 in a child process, and that
// only one catcher can own a signal at a time.
class TestSignalExit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sigtermEndsWithExitCodeZero_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("output");

        // 15 is SIGTERM's number on Linux; in the nested case the modal loop has to end before the
        // outer loop does.
        QTest::newRow("in the event loop") << QStringList{} << QByteArray("ready\nreceived 15\nevent loop ended\n");
        QTest::newRow("in a modal loop") << QStringList{"nested"}
                                         << QByteArray("ready\nreceived 15\nmodal loop ended\nevent loop ended\n");
    }

    void sigtermEndsWithExitCodeZero()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, output);
        QProcess child;
        child.start(QStringLiteral(SIGNAL_EXIT_CHILD), arguments);
        QVERIFY(child.waitForStarted());
        QByteArray seen;
        // The signal is sent only after "ready" appears, which the child prints once its handler
        // is installed and a loop is running; output may arrive in pieces, so it is read until
        // then.
        while (!seen.contains("ready\n")) {
            QVERIFY2(child.waitForReadyRead(30000), seen.constData());
            seen += child.readAllStandardOutput();
        }
        QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
        QVERIFY(child.waitForFinished(30000));
        // Collects whatever the child printed after the signal before the whole output is
        // compared.
        seen += child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(seen, output);
    }

    // While the first catcher holds SIGUSR2 a second Install fails with a message, and leaving the
    // scope puts the earlier handler back.
    void oneCatcherPerProcess()
    {
        struct sigaction before;
        QCOMPARE(::sigaction(SIGUSR2, nullptr, &before), 0);
        {
            SignalExit first;
            QString error;
            QVERIFY2(first.Install({SIGUSR2}, &error), qPrintable(error));
            SignalExit second;
            QVERIFY(!second.Install({SIGUSR2}, &error));
            QVERIFY(!error.isEmpty());
            struct sigaction during;
            QCOMPARE(::sigaction(SIGUSR2, nullptr, &during), 0);
            QVERIFY(during.sa_handler != before.sa_handler);
        }
        // The handler in place before is back, and a new catcher may be installed.
        struct sigaction after;
        QCOMPARE(::sigaction(SIGUSR2, nullptr, &after), 0);
        QVERIFY(after.sa_handler == before.sa_handler);
        SignalExit again;
        QVERIFY(again.Install({SIGUSR2}));
    }
};

QTEST_GUILESS_MAIN(TestSignalExit)
#include "TestSignalExit.moc"
