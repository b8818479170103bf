// SPDX-License-Identifier: MIT
#include "shared/RuffleRuntime.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestRuffleRuntime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void environmentComesFirst();
    void foldersWithoutRuntimeAreSkipped();
    void nothingFoundSaysWhereItLooked();
};

// An empty ruffle.js in the folder is enough to be found. The variable is unset straight after
// Find(), so later tests do not see it. The folder is compared in canonical form.
void TestRuffleRuntime::environmentComesFirst()
{
    QTemporaryDir own;
    QFile script(QDir(own.path()).filePath(QStringLiteral("ruffle.js")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.close();
    qputenv("ORVANEL_RUFFLE_DIR", own.path().toUtf8());
    const RuffleRuntime runtime = RuffleRuntime::Find();
    qunsetenv("ORVANEL_RUFFLE_DIR");
    QVERIFY(runtime.isFound());
    QCOMPARE(runtime.folder(), QDir(own.path()).canonicalPath());
    QCOMPARE(runtime.scriptPath(), runtime.folder() + QStringLiteral("/ruffle.js"));
}

// The folder from the environment comes first in searched(), but it has no ruffle.js, so the
// lookup falls through to ORVANEL_BIN_DIR/ruffle. That folder must hold a real ruffle.js for this
// test to pass.
void TestRuffleRuntime::foldersWithoutRuntimeAreSkipped()
{
    // A stale setting must not hide the runtime that was built beside the programs.
    QTemporaryDir empty;
    qputenv("ORVANEL_RUFFLE_DIR", empty.path().toUtf8());
    const RuffleRuntime runtime = RuffleRuntime::Find();
    qunsetenv("ORVANEL_RUFFLE_DIR");
    QVERIFY(runtime.isFound());
    QCOMPARE(runtime.searched().first(), empty.path());
    QCOMPARE(runtime.folder(),
             QDir(qEnvironmentVariable("ORVANEL_BIN_DIR") + QStringLiteral("/ruffle")).canonicalPath());
    QVERIFY(QFile::exists(runtime.folder() + QStringLiteral("/ruffle.js")));
}

// FromFolders searches only the folders it is given. The missing-runtime message names every one
// of them.
void TestRuffleRuntime::nothingFoundSaysWhereItLooked()
{
    QTemporaryDir a;
    QTemporaryDir b;
    // Only a file named ruffle.js counts; a directory with that name is skipped.
    QVERIFY(QDir(b.path()).mkdir(QStringLiteral("ruffle.js"))); // a folder by that name is no runtime
    const RuffleRuntime runtime = RuffleRuntime::FromFolders({a.path(), b.path()});
    QVERIFY(!runtime.isFound());
    QVERIFY(runtime.folder().isEmpty());
    const QString message = runtime.missingMessage();
    QVERIFY(message.startsWith(QStringLiteral("Flash player runtime not found: ")));
    QVERIFY(message.contains(a.path()) && message.contains(b.path()));
}

QTEST_MAIN(TestRuffleRuntime)
#include "TestRuffleRuntime.moc"
