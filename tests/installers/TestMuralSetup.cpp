// SPDX-License-Identifier: MIT
// MuralSetup on an X server: the dialog's Install, a produced installer whose installed page
// plays on the live desktop background, and the builder's activation (the real program
// started with a page) leaving ordinary windows above the background, with and without a
// window manager.
#include "builder/Unitclass.h"
#include "fakes/FakeActiveDesktop.h"
#include "fakes/FakeMuralPrompts.h"
#include "installers/MuralInstall.h"
#include "platform/linux/DesktopHostClient.h"
#include "platform/linux/LiveDesktop.h"
#include "shared/HtmlText.h"
#include "support/SwfWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLockFile>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The colours the movies and test windows paint; each is a pure channel, so Near can tell them
// apart after scaling or blending.
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Green = qRgb(0, 255, 0);
constexpr QRgb Blue = qRgb(0, 0, 255);

// Allows a difference below 24 in each of red, green and blue; for example qRgb(240, 10, 0) still
// counts as Red.
bool Near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24 && qAbs(qBlue(a) - qBlue(b)) < 24;
}

// Grabs window 0, the whole primary screen, and converts to one fixed format so pixel() returns
// comparable QRgb values.
QImage GrabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// A missing or unreadable file reads as empty, so the caller's comparison fails instead of
// aborting.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestMuralSetup : public QObject
{
    Q_OBJECT

private:
    // Holds every file, XDG folder and installer of the run, and removes them with the object.
    QTemporaryDir m_dir;
    QString m_bin;
    QString m_installer;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Writes a 160 x 90 SWF whose stage is filled with the given colour. Returns an empty path if
    // the file cannot be opened.
    QString WriteMovie(const QString& name, QRgb stage)
    {
        const QString path = Path(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(SwfWriter::SolidStage(160, 90, stage, qRgb(255, 0, 255)));
        return path;
    }

    // Ends the host the last step started and waits until its lock is free again.
    void EndHost()
    {
        const DesktopHostAddress address = DesktopHostAddress::InFolder(QString());
        // Sends QUIT with a 5 s timeout. The same address gives the lock path, so the wait below
        // is on the host that was told to quit.
        SendDesktopHostCommand(address.socketPath, "QUIT", nullptr, 5000);
        QLockFile lock(address.lockPath);
        lock.setStaleLockTime(0);
        bool free = false;
        // QTRY evaluates the condition again and again; once tryLock succeeds, free stays true, so
        // the lock is not taken twice. It is then released so the next host can start.
        QTRY_VERIFY_WITH_TIMEOUT(free || (free = lock.tryLock(0)), 30000);
        lock.unlock();
    }

private Q_SLOTS:
    // Needs ORVANEL_BIN_DIR with both built programs. Points the XDG runtime, config and data
    // folders into the temporary folder, so installs, the autostart entry and the host's socket
    // stay out of the real user's files. Then builds the one wallpaper installer the later cases
    // share.
    void initTestCase()
    {
        m_bin = qEnvironmentVariable("ORVANEL_BIN_DIR");
        QVERIFY(QFileInfo(m_bin + "/MuralSetup.exe").isExecutable());
        QVERIFY(QFileInfo(m_bin + "/OrvanelDesktop").isExecutable());
        for (const char* folder : {"runtime", "config", "data"})
            QVERIFY(QDir().mkpath(Path(QLatin1String(folder))));
        // Owner-only permissions, because the XDG base directory rules require the runtime folder
        // to be private and Qt warns about other modes.
        QFile(Path(QStringLiteral("runtime"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Path(QStringLiteral("runtime"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));

        // The wallpaper installer the builder makes from the stub it finds beside itself.
        const QString movie = WriteMovie(QStringLiteral("Red Clock.swf"), Red);
        m_installer = Path(QStringLiteral("Red Clock_WP.exe"));
        // The packager reads its stub from the bin folder and works in a scratch folder.
        PackagerPaths paths{m_bin, Path(QStringLiteral("work")), DefaultCodebaseHost()};
        QString error;
        QVERIFY2(MakeWallpaperInstaller(paths, movie, m_installer, 0x808080, 0, QStringLiteral("Enjoy."), &error),
                 qPrintable(error));
    }

    // Ends any host a case left running, so nothing keeps drawing on the X server after the run.
    void cleanupTestCase() { EndHost(); }

    // Runs once with every desktop call succeeding and once with ApplyChanges refused.
    void dialogInstallConfirmsOnlySuccess_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::newRow("applied") << QString();
        QTest::newRow("not applied") << QStringLiteral("ApplyChanges");
    }

    // Drives the real dialog against a fake desktop: reads its title and proposed folder, then
    // presses Install. Only a full success shows the success prompt; a refused ApplyChanges gives
    // exactly one error, and the exit code is still 0.
    void dialogInstallConfirmsOnlySuccess()
    {
        QFETCH(QString, failAt);
        FakeActiveDesktop desktop;
        desktop.failAt = failAt;
        FakeMuralPrompts prompts;
        const QString folder = Path(QStringLiteral("fake ") + QTest::currentDataTag());
        QString title, proposed;
        const int code = RunMuralSetup({}, m_installer, folder + "/", desktop, prompts, [&](CSetupDlg& dialog) {
            title = dialog.windowTitle();
            proposed = dialog.FolderEdit->text();
            dialog.InstallButton->click();
        });
        QCOMPARE(code, 0);
        QCOMPARE(title, QStringLiteral("Orvanel Installation"));
        QCOMPARE(proposed, folder + "/");
        // value(0) gives an empty string when no call was made, so a missing SetWallpaper fails
        // the comparison instead of reading out of range.
        QCOMPARE(desktop.calls.value(0), "SetWallpaper " + folder + "/Red Clock.htm");
        if (failAt.isEmpty()) {
            QCOMPARE(prompts.successes, QStringList{"The Orvanel Installed successfully."});
            QVERIFY(prompts.errors.isEmpty());
        } else {
            QVERIFY(prompts.successes.isEmpty());
            QCOMPARE(prompts.errors.size(), 1);
            QVERIFY2(prompts.errors[0].contains(QLatin1String("could not be applied")), qPrintable(prompts.errors[0]));
        }
    }

    // Covers the whole path on the live desktop. The default folder resolves to data/backgrounds
    // because XDG_DATA_HOME points at data. The installer writes the page and the movie there and
    // registers the autostart entry, and the host program comes from the bin folder.
    void producedInstallerPlaysOnTheDesktop()
    {
        const QString folder = Path(QStringLiteral("data/backgrounds"));
        FakeMuralPrompts prompts;
        LiveDesktopPaths paths = LiveDesktopPaths::ForUser();
        paths.hostProgram = m_bin + "/OrvanelDesktop";
        LiveDesktop real(CreateSettingsStore(), paths);
        RunMuralSetup({}, m_installer, DefaultInstallFolder(SetupKind::Wallpaper), real, prompts,
                      [&](CSetupDlg& dialog) { dialog.InstallButton->click(); });
        QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
        QCOMPARE(prompts.successes.size(), 1);

        const QByteArray page = Read(folder + "/Red Clock.htm");
        // The page's movie parameter must hold the escaped absolute path of the installed movie.
        QVERIFY(
            page.contains("<param name=\"movie\" value=\"" + HtmlAttributeEscape(folder + "/Red Clock.swf") + "\">"));
        QVERIFY(QFile::exists(Path(QStringLiteral("config/autostart/kestrami-orvanel-wallpaper.desktop"))));
        // The installed page plays the installed movie: its red stage fills the screen.
        QImage shot;
        // Polls for up to 60 s, grabbing the screen on each try, until two opposite corners are
        // red; the comma operator grabs first and then tests.
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = GrabScreen(),
             Near(shot.pixel(10, 10), Red) && Near(shot.pixel(shot.width() - 10, shot.height() - 10), Red)),
            60000);
        EndHost();
    }

    // Runs once on a bare X server and once under openbox; the second row is skipped where openbox
    // is not installed.
    void activationStaysBelowWindows_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::newRow("no window manager") << false;
        QTest::newRow("openbox") << true;
    }

    void activationStaysBelowWindows()
    {
        QFETCH(bool, windowManager);
        QProcess openbox;
        if (windowManager) {
            const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
            if (program.isEmpty())
                QSKIP("openbox is not installed");
            openbox.start(program, {QStringLiteral("--sm-disable")});
            QVERIFY(openbox.waitForStarted());
            // Waits up to 20 s until the root window carries _NET_SUPPORTING_WM_CHECK, which xprop
            // reports with the words "window id".
            QTRY_VERIFY_WITH_TIMEOUT(
                [] {
                    QProcess xprop;
                    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
                    xprop.waitForFinished(5000);
                    return xprop.readAllStandardOutput().contains("window id");
                }(),
                20000);
            // openbox names itself on the root window before it manages new windows; a
            // window mapped in between is never exposed. Wait until a probe window is.
            QTRY_VERIFY_WITH_TIMEOUT(
                [] {
                    QWidget probe;
                    probe.setGeometry(0, 0, 40, 40);
                    probe.show();
                    return QTest::qWaitForWindowExposed(&probe, 2000);
                }(),
                30000);
        }
        // An ordinary window, open before the background starts.
        QWidget window;
        // A filled, opaque blue window, so any pixel inside it shows whether the background
        // covered it.
        window.setPalette(QPalette(QColor(Blue)));
        window.setAutoFillBackground(true);
        window.setGeometry(200, 200, 500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 20000));

        // What the builder's activation writes and starts.
        const QString walls = Path(QStringLiteral("builder dir/WallPaper"));
        QVERIFY(QDir().mkpath(walls));
        const QString page = walls + "/green clock.htm";
        QString error;
        // A positive return means the page was written; otherwise the case fails with the reported
        // error.
        QVERIFY2(MakeWallpaperPage(WriteMovie(QStringLiteral("green clock.swf"), Green), page, 0x808080, 0, true,
                                   &error) > 0,
                 qPrintable(error));
        QProcess setup;
        // The real program, given one page argument, takes the command-line path; exit code 0
        // means the wallpaper was applied.
        setup.start(m_bin + "/MuralSetup.exe", {page});
        QVERIFY(setup.waitForFinished(60000));
        QVERIFY2(setup.exitCode() == 0, setup.readAllStandardError().constData());

        QImage shot;
        // The centre of the blue window, sampled once the background is up.
        const QPoint inside = window.geometry().center();
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = GrabScreen(),
             Near(shot.pixel(10, 10), Green) && Near(shot.pixel(shot.width() - 10, shot.height() - 10), Green)),
            60000);
        // The background must stay below the earlier window: its centre is still blue, and a wrong
        // colour is printed by name.
        QVERIFY2(Near(shot.pixel(inside), Blue), qPrintable(QColor(shot.pixel(inside)).name()));
        // A window opened later is above it as well.
        QWidget later;
        later.setPalette(QPalette(QColor(Red)));
        later.setAutoFillBackground(true);
        // Its centre, about (1150, 600), has to lie on the screen for the check below.
        later.setGeometry(1000, 500, 300, 200);
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        // Polls until the later window shows, then checks that the earlier window and the
        // background corner are unchanged.
        QTRY_VERIFY_WITH_TIMEOUT((shot = GrabScreen(), Near(shot.pixel(later.geometry().center()), Red)), 10000);
        QVERIFY(Near(shot.pixel(inside), Blue));
        QVERIFY(Near(shot.pixel(10, 10), Green));

        // Ends the host before openbox, so the next row starts with no background running.
        EndHost();
        if (windowManager) {
            openbox.terminate();
            openbox.waitForFinished(10000);
        }
    }
};

QTEST_MAIN(TestMuralSetup)
#include "TestMuralSetup.moc"
