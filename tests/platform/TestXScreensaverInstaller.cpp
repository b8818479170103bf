// SPDX-License-Identifier: MIT
#include "platform/linux/XScreensaverInstaller.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short or failed write aborts the whole test run through qFatal. Permissions are set only when
// some were given; otherwise the file keeps the mode it was created with.
void Write(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    if (permissions.toInt() != 0)
        file.setPermissions(permissions);
}

// Test data lives under the folder named by ORVANEL_SOURCE_DIR; a file that cannot be read comes
// back empty.
QByteArray Fixture(const QString& name)
{
    return Read(qEnvironmentVariable("ORVANEL_SOURCE_DIR") + QStringLiteral("/tests/data/xscreensaver/") + name);
}

// Returns 0 when stat fails, so comparing inodes detects a replaced file.
ino_t Inode(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// rwx for the owner, r-x for group and others.
const QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// Answers like an installed xscreensaver without starting anything.
class FakeRunner : public IProgramRunner
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
    };
    // FindProgram answers for these names with "/usr/bin/" plus the name; removing a name makes
    // that program look uninstalled.
    QStringList installed{QStringLiteral("xscreensaver"), QStringLiteral("xscreensaver-command"),
                          QStringLiteral("xscreensaver-settings")};
    int timeAnswer = 0; // exit code of "xscreensaver-command -time": 0 while the daemon runs
    // When set, every StartDetached reports failure, though the call is still recorded.
    bool failStarts = false;
    // Every Run and StartDetached call is recorded in order, so tests can check what was asked and
    // what was started.
    QList<Call> runs;
    QList<Call> starts;

    QString FindProgram(const QString& name) override
    {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    }
    int Run(const QString& program, const QStringList& arguments) override
    {
        runs.append({program, arguments});
        // Every program run gets the same exit code, timeAnswer.
        return timeAnswer;
    }
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        starts.append({program, arguments});
        return !failStarts;
    }
};

// Runs the real programs as another user: xscreensaver refuses to run as root.
class AsUserRunner : public IProgramRunner
{
public:
    // Lookups and runs go to the real runner; only the program and its arguments are rewritten.
    AsUserRunner(uid_t uid, gid_t gid) : m_runner(CreateProgramRunner()), m_uid(uid), m_gid(gid) {}

    QString FindProgram(const QString& name) override { return m_runner->FindProgram(name); }
    int Run(const QString& program, const QStringList& arguments) override
    {
        return m_runner->Run(Wrapper(), Arguments(program, arguments));
    }
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        return m_runner->StartDetached(Wrapper(), Arguments(program, arguments));
    }

private:
    // Only when running as root is the user switched.
    bool Switch() const { return ::geteuid() == 0; }
    // Without a switch, env simply runs the program with the caller's identity, so both cases
    // share one argument layout.
    QString Wrapper() const { return Switch() ? QStringLiteral("setpriv") : QStringLiteral("env"); }
    // As root with uid 1000 and gid 1000, running "xscreensaver-command -time" becomes setpriv
    // --reuid=1000 --regid=1000 --clear-groups xscreensaver-command -time.
    QStringList Arguments(const QString& program, const QStringList& arguments) const
    {
        QStringList all;
        if (Switch())
            all << QStringLiteral("--reuid=%1").arg(m_uid) << QStringLiteral("--regid=%1").arg(m_gid)
                << QStringLiteral("--clear-groups");
        return all << program << arguments;
    }

    std::unique_ptr<IProgramRunner> m_runner;
    uid_t m_uid;
    gid_t m_gid;
};
} // namespace

class TestXScreensaverInstaller : public QObject
{
    Q_OBJECT

private:
    // Recreated by init before each test function, so every test starts with an empty home and no
    // settings file.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
    QString m_savers;
    QString m_saver; // an executable screensaver file
    // m_saver as one /bin/sh word: the quote in the folder's name is closed, given in
    // double quotes and reopened; the blanks stay inside the quotes.
    QByteArray m_quotedSaver;
    // Points at the fake owned by m_installer, so it is valid only while m_installer lives.
    FakeRunner* m_runner = nullptr;
    std::unique_ptr<XScreensaverInstaller> m_installer;

    // The settings file xscreensaver reads from the home folder.
    QString Settings() const { return m_home + QStringLiteral("/.xscreensaver"); }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_home = m_dir->filePath(QStringLiteral("home"));
        // The folder's name holds an apostrophe and a blank, so every entry written must be quoted
        // correctly for /bin/sh.
        m_savers = m_dir->filePath(QStringLiteral("my saver's folder"));
        QDir().mkpath(m_home);
        QDir().mkpath(m_savers);
        m_saver = m_savers + QStringLiteral("/clouds.scr");
        Write(m_saver, "#!/bin/sh\n", Executable);
        // For a temporary folder /tmp/x this gives '/tmp/x/my saver'"'"'s folder/clouds.scr', one
        // word to the shell.
        m_quotedSaver = "'" + m_dir->path().toUtf8() + "/my saver'\"'\"'s folder/clouds.scr'";
        auto runner = std::make_unique<FakeRunner>();
        // The raw pointer is taken before the owning pointer is moved into the installer.
        m_runner = runner.get();
        m_installer = std::make_unique<XScreensaverInstaller>(m_home, std::move(runner));
    }

    // The file xscreensaver-settings wrote: our entry goes first, every other line stays.
    void settingsWrittenByXScreensaver()
    {
        const QByteArray original = Fixture(QStringLiteral("written-by-settings.xscreensaver"));
        // The file starts in random mode with nothing selected; the installer must change exactly
        // these two lines.
        QVERIFY(original.contains("mode:\t\trandom\nselected:\t-1\n"));
        Write(Settings(), original, QFile::ReadOwner | QFile::WriteOwner);
        // Remembered so the test can tell whether the file was replaced rather than rewritten in
        // place.
        const ino_t before = Inode(Settings());

        QString error;
        QVERIFY2(m_installer->InstallScreenSaver(m_saver, QStringLiteral("clouds"), &error), qPrintable(error));

        QByteArray expected = original;
        // Mode becomes one and selected becomes 0, the index of the new entry placed first.
        expected.replace("mode:\t\trandom\nselected:\t-1\n", "mode:\t\tone\nselected:\t0\n");
        const QByteArray header = "programs:\t\t\t\t\t\t\t\t      \\\n";
        QVERIFY(expected.contains(header));
        // The entry line is the quoted label, two blanks, the quoted program, " --root", then the
        // "\n\" that continues the list.
        expected.replace(header, header + "  \"clouds\"  " + m_quotedSaver + " --root \\n\\\n");
        QCOMPARE(Read(Settings()), expected);
        // A new file took the old one's place; the daemon never reads a half-written one.
        QVERIFY(Inode(Settings()) != before);
        // Owner read and write only; Qt also reports the User flags because the user running the
        // test owns the file.
        QCOMPARE(QFile::permissions(Settings()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    // An entry for the same program is reused in its place and enabled again.
    void handMadeSettingsWithOurEntry()
    {
        QByteArray original = Fixture(QStringLiteral("hand-made.xscreensaver"));
        QByteArray expected = Fixture(QStringLiteral("hand-made-installed.xscreensaver"));
        // The hand-made entry names its program unquoted, so its folder has no blanks.
        const QString savers = m_dir->filePath(QStringLiteral("savers"));
        QVERIFY(QDir().mkpath(savers));
        m_saver = savers + QStringLiteral("/clouds.scr");
        Write(m_saver, "#!/bin/sh\n", Executable);
        // The placeholder in both files is replaced by the real folder, so the expected text
        // matches the path the entry names.
        original.replace("@SAVERS@", savers.toUtf8());
        expected.replace("@SAVERS@", savers.toUtf8());
        Write(Settings(), original);

        // The editing function is called directly to see its decision without writing anything.
        XScreensaverSettingsEdit edit;
        QString error;
        QVERIFY2(EditXScreensaverSettings(original, m_saver, QStringLiteral("clouds"), &edit, &error),
                 qPrintable(error));
        QVERIFY(edit.reused);
        // The existing entry is kept where it stands, at index 2 in this file, instead of a new
        // one being added first.
        QCOMPARE(edit.selected, 2);

        QVERIFY2(m_installer->InstallScreenSaver(m_saver, QStringLiteral("clouds"), &error), qPrintable(error));
        QCOMPARE(Read(Settings()), expected);
        // Installing again changes nothing: the entry is found by its program.
        QVERIFY2(m_installer->InstallScreenSaver(m_saver, QStringLiteral("clouds"), &error), qPrintable(error));
        QCOMPARE(Read(Settings()), expected);
    }

    // Without a settings file the installer writes a new one.
    void missingSettingsFile()
    {
        QString error;
        QVERIFY2(m_installer->InstallScreenSaver(m_saver, QStringLiteral("Clouds Demo"), &error), qPrintable(error));
        const QByteArray settings = Read(Settings());
        // The new file ends with the mode, the index 0 and a program list holding only our entry,
        // written with the label as given, blank included.
        QVERIFY2(settings.endsWith("\nmode:\t\tone\nselected:\t0\nprograms:\t\\\n  \"Clouds Demo\"  " + m_quotedSaver +
                                   " --root \\n\\\n\n"),
                 settings.constData());
        QVERIFY(settings.startsWith("# XScreenSaver Preferences File\n"));
    }

    // An empty path means the good m_saver; "plain" means a file made without execute permission;
    // any other path is used as written.
    void refusesUnsafeEntries_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("why");
        // Paths built on the temporary folder are absolute, so these rows are refused for the
        // reason named in "why", not for being relative.
        const QString folder = QDir::tempPath();
        QTest::newRow("quotation mark in label") << QString() << "say \"hi\""
                                                 << "quotation mark";
        QTest::newRow("backslash in label") << QString() << "a\\nb"
                                            << "backslash";
        QTest::newRow("line break in label") << QString() << "a\nb"
                                             << "control character";
        QTest::newRow("backslash in path") << folder + "/a\\b.scr"
                                           << "clouds"
                                           << "backslash";
        QTest::newRow("line feed in path") << folder + "/a\nrm -rf ~.scr"
                                           << "clouds"
                                           << "control character";
        QTest::newRow("carriage return in path") << folder + "/a\r.scr"
                                                 << "clouds"
                                                 << "control character";
        // A path starting with '-' would be read by the program as an option.
        QTest::newRow("leading dash") << "-root.scr"
                                      << "clouds"
                                      << "starts with '-'";
        QTest::newRow("relative path") << "clouds.scr"
                                       << "clouds"
                                       << "not absolute";
        QTest::newRow("missing file") << folder + "/no such screensaver.scr"
                                      << "clouds"
                                      << "does not exist";
        QTest::newRow("not executable") << "plain"
                                        << "clouds"
                                        << "not executable";
    }

    void refusesUnsafeEntries()
    {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QFETCH(QString, why);
        if (path.isEmpty())
            path = m_saver;
        if (path == QLatin1String("plain")) {
            path = m_savers + QStringLiteral("/plain.scr");
            // Written without a permissions argument, so the file is not executable.
            Write(path, "data");
        }
        QString error;
        QVERIFY(!m_installer->InstallScreenSaver(path, label, &error));
        QVERIFY2(error.contains(why), qPrintable(error));
        // A refused entry leaves no settings file behind and neither runs nor starts any program.
        QVERIFY(!QFile::exists(Settings()));
        QVERIFY(m_runner->runs.isEmpty());
        QVERIFY(m_runner->starts.isEmpty());
    }

    void startsWhatIsNeeded_data()
    {
        QTest::addColumn<bool>("commandInstalled");
        QTest::addColumn<int>("timeAnswer");
        QTest::addColumn<QStringList>("started");
        const QString settings = QStringLiteral("/usr/bin/xscreensaver-settings");
        const QString daemon = QStringLiteral("/usr/bin/xscreensaver --no-splash");
        QTest::newRow("daemon running") << true << 0 << QStringList{settings};
        // An exit code of 255 from the -time query means the daemon is not running, so it is
        // started before the settings window.
        QTest::newRow("daemon not running") << true << 255 << QStringList{daemon, settings};
        // Without xscreensaver-command there is no way to ask, so the daemon is started anyway.
        QTest::newRow("no xscreensaver-command") << false << 0 << QStringList{daemon, settings};
    }

    void startsWhatIsNeeded()
    {
        QFETCH(bool, commandInstalled);
        QFETCH(int, timeAnswer);
        QFETCH(QStringList, started);
        if (!commandInstalled)
            m_runner->installed.removeAll(QStringLiteral("xscreensaver-command"));
        m_runner->timeAnswer = timeAnswer;
        QString error;
        QVERIFY2(m_installer->InstallScreenSaver(m_saver, QStringLiteral("clouds"), &error), qPrintable(error));
        QStringList actual;
        for (const FakeRunner::Call& call : m_runner->starts)
            actual << QStringList{call.program, call.arguments.join(u' ')}.join(u' ').trimmed();
        QCOMPARE(actual, started);
        if (commandInstalled) {
            // The only program run is the -time query asking whether the daemon runs.
            QCOMPARE(m_runner->runs.size(), 1);
            QCOMPARE(m_runner->runs[0].arguments, QStringList{QStringLiteral("-time")});
        }
    }

    void failedStartIsReported()
    {
        // A nonzero answer makes the installer start the daemon, and that start then fails.
        m_runner->timeAnswer = 1;
        m_runner->failStarts = true;
        QString error;
        QVERIFY(!m_installer->InstallScreenSaver(m_saver, QStringLiteral("clouds"), &error));
        QVERIFY2(error.contains(m_saver) && error.contains(QLatin1String("daemon could not be started")),
                 qPrintable(error));
    }

    void withoutXScreensaver()
    {
        // With nothing installed, FindProgram finds no program at all.
        m_runner->installed.clear();
        QString how;
        QVERIFY(!m_installer->IsAvailable(&how));
        QVERIFY2(how.contains(QLatin1String("screensaver host is needed")) &&
                     how.contains(QLatin1String("apt install xscreensaver")),
                 qPrintable(how));
        QString error;
        QVERIFY(!m_installer->InstallScreenSaver(m_saver, QStringLiteral("clouds"), &error));
        // The install fails with the same text IsAvailable gave, which tells the user what to
        // install.
        QCOMPARE(error, how);
        QVERIFY(!QFile::exists(Settings()));
        QVERIFY(m_runner->starts.isEmpty());
    }

    void unreadableSettingsAreLeftAlone()
    {
        // Something that is not a file stands where the settings belong.
        QVERIFY(QDir().mkpath(Settings()));
        QString error;
        QVERIFY(!m_installer->InstallScreenSaver(m_saver, QStringLiteral("clouds"), &error));
        QVERIFY2(error.contains(Settings()), qPrintable(error));
        // The folder is left untouched, and nothing is started.
        QVERIFY(QFileInfo(Settings()).isDir());
        QVERIFY(m_runner->starts.isEmpty());
    }

    // The real daemon, started by the installer, runs the entry it was given: the quoting,
    // the selected index and the "is it running?" check all as xscreensaver sees them.
    void xscreensaverRunsTheInstalledEntry()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xscreensaver")).isEmpty())
            QSKIP("xscreensaver is not installed");
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display");
        uid_t uid = ::geteuid();
        gid_t gid = ::getegid();
        // Running as root, the first passwd entry with a uid of at least 1000 that is not 65534 is
        // chosen.
        if (uid == 0) {
            // xscreensaver refuses to run as root, and treats "nobody" specially.
            const passwd* user = nullptr;
            ::setpwent();
            // The loop has no body: its condition both reads the next entry and tests it.
            while ((user = ::getpwent()) && (user->pw_uid < 1000 || user->pw_uid == 65534)) {
            }
            if (!user)
                QSKIP("no ordinary user to run xscreensaver as");
            uid = user->pw_uid;
            gid = user->pw_gid;
            ::endpwent();
        }
        const QString marker = m_dir->filePath(QStringLiteral("ran"));
        // The settings window's preview runs it too, with --window-id; the daemon runs it
        // with --root alone.
        Write(m_saver, "#!/bin/sh\necho \"$0 $*\" >> '" + marker.toUtf8() + "'\n", Executable);
        Write(Settings(), Fixture(QStringLiteral("written-by-settings.xscreensaver")));
        // Ownership goes to the chosen user so the daemon, running as that user, can read and
        // write these files.
        for (const QString& path : {m_dir->path(), m_home, m_savers, m_saver, Settings()})
            QVERIFY(::chown(QFile::encodeName(path).constData(), uid, gid) == 0);
        // The daemon looks for its settings under HOME, so it reads the file in m_home.
        qputenv("HOME", QFile::encodeName(m_home));

        XScreensaverInstaller installer(m_home, std::make_unique<AsUserRunner>(uid, gid));
        QString error;
        QVERIFY2(installer.InstallScreenSaver(m_saver, QStringLiteral("clouds"), &error), qPrintable(error));

        AsUserRunner user(uid, gid);
        const QString command = QStandardPaths::findExecutable(QStringLiteral("xscreensaver-command"));
        // One deadline covers both waits below: 30 seconds in all.
        QDeadlineTimer deadline(30000);
        // Polls every 200 ms until the -time query answers 0, which means the daemon is up.
        while (user.Run(command, {QStringLiteral("-time")}) != 0 && !deadline.hasExpired())
            QThread::msleep(200);
        // Asks the daemon to blank the screen now, which runs the selected entry.
        QCOMPARE(user.Run(command, {QStringLiteral("-activate")}), 0);
        const QByteArray ranByDaemon = m_saver.toUtf8() + " --root";
        // Waits for the exact line the daemon's run leaves; a preview run adds --window-id and
        // does not match.
        while (!Read(marker).split('\n').contains(ranByDaemon) && !deadline.hasExpired())
            QThread::msleep(200);
        // The daemon is stopped before the check, so a failed check does not leave it running.
        user.Run(command, {QStringLiteral("-exit")});
        QVERIFY2(Read(marker).split('\n').contains(ranByDaemon), Read(marker).constData());
    }
};

QTEST_GUILESS_MAIN(TestXScreensaverInstaller)
#include "TestXScreensaverInstaller.moc"
