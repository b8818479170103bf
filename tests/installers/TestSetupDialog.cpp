// SPDX-License-Identifier: MIT
// The installer dialog with a real preview player, fed by installer files the builder's
// packager makes.
#include "builder/Unitclass.h"
#include "fakes/FakeScreenSaverInstaller.h"
#include "installers/LullInstall.h"
#include "installers/SetupDialog.h"
#include "shared/ShockwaveFlash.h"
#include "support/SwfWriter.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace TestFiles;

namespace {
// Records the errors shown and answers the folder chooser from a queue (empty: cancel).
class FakeSetupPrompts : public ISetupPrompts
{
public:
    // Each error text passed to ShowError, in order.
    QStringList errors;
    // Answers for ChooseFolder, taken from the front; an empty queue answers with an empty string,
    // which the dialog treats as cancelled.
    QStringList folders;
    void ShowError(QWidget*, const QString& text) override { errors.append(text); }
    QString ChooseFolder(QWidget*, const QString& title) override
    {
        titles.append(title);
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    // The title of every chooser call, recorded whether or not it was cancelled.
    QStringList titles;
};

} // namespace

// Runs RunSetupApp for the screensaver kind with a real preview player, fake prompts and a fake
// screensaver host. Each case works on the dialog inside the callback and checks the results after
// RunSetupApp returns.
class TestSetupDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_installer;
    // 254 'i' plus '!' give 255 characters, the longest information text, which the dialog must
    // show in full.
    const QString m_info = QString(254, u'i') + QStringLiteral("!");
    FakeSetupPrompts m_prompts;
    FakeScreenSaverInstaller m_host;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The step the dialog runs on Install: InstallScreensaver with the dialog's payload and
    // m_host. Any error goes through the dialog's own prompts, so it lands in m_prompts.errors.
    CSetupDlg::InstallStep Install()
    {
        return [this](CSetupDlg& dialog, const QString& folder) {
            QString error;
            if (!InstallScreensaver(dialog.Payload(), folder, m_host, nullptr, &error))
                dialog.Prompts().ShowError(&dialog, error);
        };
    }

private Q_SLOTS:
    // Points XDG_RUNTIME_DIR into the temporary folder, where the preview copy is written. The
    // builder folder gets the two files the packager takes from it.
    void initTestCase()
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Path(QStringLiteral("runtime"))));
        QDir().mkpath(Path(QStringLiteral("runtime")));
        QDir().mkpath(Path(QStringLiteral("builder")));
        Write(Path(QStringLiteral("builder/LullPlayer.dat")), "\x7f" "ELF player stand-in");
        Write(Path(QStringLiteral("builder/LullSetup.dat")), "\x7f" "ELF setup stand-in");
        // A 100 x 80 red stage: where it lands shows the preview's alignment.
        Write(Path(QStringLiteral("Morph.swf")), SwfWriter::SolidStage(100, 80, qRgb(255, 0, 0), qRgb(255, 0, 255)));
        m_installer = Path(QStringLiteral("Morph_SS.exe"));
        PackagerPaths paths{Path(QStringLiteral("builder")), Path(QStringLiteral("work")), DefaultCodebaseHost()};
        QString error;
        // Position 1 with a green background.
        QVERIFY2(MakeScreensaverInstaller(paths, Path(QStringLiteral("Morph.swf")), m_installer, 0x00FF00, 1, 2,
                                          m_info, &error),
                 qPrintable(error));
    }

    // Resets the fakes before each case, so queued folders, errors and installs never carry over.
    void init()
    {
        m_prompts = FakeSetupPrompts();
        m_host = FakeScreenSaverInstaller();
    }

    // The bare setup stub carries no records: RunSetupApp shows the fixed error, never opens the
    // dialog and returns 1.
    void withoutRecordsShowsTheError()
    {
        bool ran = false;
        const int code = RunSetupApp(SetupKind::Screensaver, Path(QStringLiteral("builder/LullSetup.dat")),
                                     Path(QStringLiteral("out/")), m_prompts, Install(),
                                     [&](CSetupDlg&) { ran = true; });
        QVERIFY(!ran);
        QCOMPARE(code, 1);
        QCOMPARE(m_prompts.errors,
                 QStringList{"Error: Can not get information from this installer. please contact the author."});
    }

    // Shows the dialog and waits up to 30 s for the player's first paint, then polls up to 15 s
    // until the left edge of the preview is red. The title, text and grab are checked after
    // RunSetupApp returns.
    void showsTheMovieAndTheText()
    {
        QImage shot;
        QString title, info, folder;
        RunSetupApp(SetupKind::Screensaver, m_installer, Path(QStringLiteral("out/")), m_prompts, Install(),
                    [&](CSetupDlg& dialog) {
                        title = dialog.windowTitle();
                        info = dialog.InfoText->text();
                        folder = dialog.FolderEdit->text();
                        QSignalSpy painted(dialog.Player(), &FlashPlayer::moviePainted);
                        dialog.show();
                        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
                        QVERIFY(painted.wait(30000));
                        QTRY_VERIFY_WITH_TIMEOUT((shot = dialog.Player()->grab().toImage(),
                                                  shot.pixelColor(5, shot.height() / 2) == QColor(255, 0, 0)),
                                                 15000);
                    });
        QCOMPARE(title, QStringLiteral("Flash Screensaver Installation"));
        QCOMPARE(info, m_info);
        QCOMPARE(folder, Path(QStringLiteral("out/")));
        QVERIFY(!shot.isNull());
        // The whole movie, scaled, aligned left (position 1 is alignment 1): red at the left
        // edge, the background colour at the right.
        QCOMPARE(shot.pixelColor(5, shot.height() / 2), QColor(255, 0, 0));
        QCOMPARE(shot.pixelColor(shot.width() - 5, shot.height() / 2), QColor(0, 255, 0));
        // The preview plays a copy of the movie written into the runtime folder, byte for byte the
        // same as the original.
        QCOMPARE(Read(Path(QStringLiteral("runtime/kestrami-orvanel/Morph.swf"))),
                 Read(Path(QStringLiteral("Morph.swf"))));
    }

    // The first Browse finds the queue empty and is cancelled, keeping the proposed folder; the
    // second takes the queued folder. Install accepts the dialog, and the installed .scr must
    // equal record 0 of the installer.
    void browseAndInstall()
    {
        const QString chosen = Path(QStringLiteral("chosen folder"));
        RunSetupApp(SetupKind::Screensaver, m_installer, Path(QStringLiteral("out/")), m_prompts, Install(),
                    [&](CSetupDlg& dialog) {
                        dialog.BrowseButton->click(); // cancelled
                        QCOMPARE(dialog.FolderEdit->text(), Path(QStringLiteral("out/")));
                        m_prompts.folders = {chosen};
                        dialog.BrowseButton->click();
                        QCOMPARE(dialog.FolderEdit->text(), chosen);
                        dialog.InstallButton->click();
                        QCOMPARE(dialog.result(), int(QDialog::Accepted));
                    });
        QCOMPARE(m_prompts.titles, (QStringList{"Select Folder", "Select Folder"}));
        QVERIFY(m_prompts.errors.isEmpty());
        QCOMPARE(m_host.installs.size(), 1);
        QCOMPARE(m_host.installs[0].path, chosen + "/Morph.scr");
        QByteArray inner;
        QVERIFY(CSelfEXE(m_installer).ReadRecord(0, &inner));
        QCOMPARE(Read(chosen + "/Morph.scr"), inner);
    }

    // An empty folder field still accepts the dialog, but nothing is installed and no error is
    // shown.
    void emptyFolderInstallsNothing()
    {
        RunSetupApp(SetupKind::Screensaver, m_installer, Path(QStringLiteral("out/")), m_prompts, Install(),
                    [&](CSetupDlg& dialog) {
                        dialog.FolderEdit->clear();
                        dialog.InstallButton->click();
                        QCOMPARE(dialog.result(), int(QDialog::Accepted));
                    });
        QVERIFY(m_host.installs.isEmpty());
        QVERIFY(m_prompts.errors.isEmpty());
    }

    // A host marked unavailable makes InstallScreensaver fail. Its error reaches the prompts once,
    // and nothing is recorded as installed.
    void failedInstallIsTold()
    {
        m_host.available = false;
        RunSetupApp(SetupKind::Screensaver, m_installer, Path(QStringLiteral("out2/")), m_prompts, Install(),
                    [&](CSetupDlg& dialog) { dialog.InstallButton->click(); });
        QCOMPARE(m_prompts.errors.size(), 1);
        QVERIFY2(m_prompts.errors[0].contains(QLatin1String("install the fake screensaver host")),
                 qPrintable(m_prompts.errors[0]));
        QVERIFY(m_host.installs.isEmpty());
    }
};

QTEST_MAIN(TestSetupDialog)
#include "TestSetupDialog.moc"
