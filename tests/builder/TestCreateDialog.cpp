// SPDX-License-Identifier: MIT
#include "builder/UnitMainB.h"
#include "fakes/FakePrompts.h"
#include "fakes/FakeSettingsStore.h"
#include "fakes/FakeShell.h"
#include "shared/OutputRecords.h"
#include "shared/SelfEXE.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TestFiles;

using Mode = TOVMainFormB::Mode;
Q_DECLARE_METATYPE(TOVMainFormB::Mode)

namespace {
// Opens the file read-only for this one call. The result of ReadRecord is ignored, so a comparison
// goes by whatever the array holds afterwards.
QByteArray Record(const QString& path, int index)
{
    QByteArray data;
    CSelfEXE(path).ReadRecord(index, &data);
    return data;
}
} // namespace

// Drives the creation dialog against fake prompts, shell and settings. Each test builds its own
// dialog from the services made once in initTestCase.
class TestCreateDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    FakePrompts m_prompts;
    FakeShell m_shell;
    FakeSettingsStore m_settings;
    // Holds references to the three fakes above. init resets the fakes by assignment rather than
    // replacing them, so those references stay valid across tests.
    std::unique_ptr<BuilderServices> m_services;
    // Read each time the dialog asks for the choices, not when the dialog is built. A test can
    // therefore change it after the dialog exists and before Create is pressed.
    BuilderChoices m_choices;
    QString m_movie;

    // The lambda captures this, so the dialog sees the current m_choices at the moment it
    // packages.
    std::unique_ptr<TOVMainFormB> Dialog(Mode mode)
    {
        auto dialog = std::make_unique<TOVMainFormB>(*m_services, [this] { return m_choices; });
        dialog->SetMode(mode, m_movie);
        return dialog;
    }

    // Any mode other than the two named here falls through to the screensaver-installer button.
    QPushButton* CreateButton(TOVMainFormB& dialog, Mode mode)
    {
        return mode == Mode::WallpaperInstaller ? dialog.Button2
               : mode == Mode::Screensaver      ? dialog.Button3
                                                : dialog.Button6;
    }

    // Mirrors CreateButton: each mode's output path lives in its own field.
    QLineEdit* OutputField(TOVMainFormB& dialog, Mode mode)
    {
        return mode == Mode::WallpaperInstaller ? dialog.LabeledEdit2
               : mode == Mode::Screensaver      ? dialog.LabeledEdit3
                                                : dialog.LabeledEdit4;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The services below point at this folder. It is filled with the files the create tests
        // need for packaging to succeed.
        const QString builder = m_dir.filePath(QStringLiteral("builder"));
        QDir().mkpath(builder);
        Write(builder + "/LullPlayer.dat", "\x7f" "ELF player stand-in");
        Write(builder + "/LullSetup.dat", "\x7f" "ELF setup stand-in");
        Write(builder + "/MuralSetup.exe", "\x7f" "ELF mural stand-in");
        m_movie = m_dir.filePath(QStringLiteral("clock.swf"));
        Write(m_movie, "FWS\x06 clock movie");
        // The builder folder is passed twice: once with a trailing slash as the base path, and
        // once without it for the packager paths.
        m_services.reset(new BuilderServices{m_prompts, m_shell, m_settings, builder + '/',
                                             PackagerPaths{builder, QString(), DefaultCodebaseHost()},
                                             QStringLiteral("https://orvanel.example/"), InfoTexts::Defaults(),
                                             false});
        // Movie, position 6 and colour 0x563412. The create test expects the record at Position to
        // hold 6 and the record before it to hold 0x123456, which is this colour with its outer
        // bytes swapped.
        m_choices = {m_movie, 6, 0x563412};
    }

    // Message lists, flush counts and the told-once flag carry over between slots unless they are
    // cleared here.
    void init()
    {
        m_prompts = FakePrompts();
        m_shell = FakeShell();
        m_settings.values.clear();
        m_settings.failWrites = false;
        m_settings.flushes = 0;
        // Info texts and the told-once flag live in the shared services, not in the fakes, so they
        // need their own reset.
        m_services->infoTexts = InfoTexts::Defaults();
        m_services->settingsFailureTold = false;
    }

    // The output name comes from the movie path. A screensaver replaces the extension with .scr, a
    // wallpaper installer with .exe, and a screensaver installer adds _SS before .exe. A name
    // without a dot just gains the suffix, and a dot in a folder name is not taken as an
    // extension.
    void presets_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("movie");
        QTest::addColumn<QString>("output");
        QTest::newRow("wallpaper installer") << Mode::WallpaperInstaller << "/clips/intro.swf" << "/clips/intro.exe";
        QTest::newRow("screensaver") << Mode::Screensaver << "/clips/intro.swf" << "/clips/intro.scr";
        QTest::newRow("screensaver installer")
            << Mode::ScreensaverInstaller << "/clips/intro.swf" << "/clips/intro_SS.exe";
        QTest::newRow("no dot in the name") << Mode::ScreensaverInstaller << "/clips/intro" << "/clips/intro_SS.exe";
        QTest::newRow("dotted folder") << Mode::Screensaver << "/my.clips/intro" << "/my.clips/intro.scr";
    }

    void presets()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, movie);
        QFETCH(QString, output);
        // The choices callback returns defaults here, because presets only inspect what SetMode
        // fills in.
        TOVMainFormB dialog(*m_services, [] { return BuilderChoices(); });
        dialog.SetMode(mode, movie);
        // Only the tab whose index equals the mode's value is visible, which assumes the modes
        // count 0 to 2 in tab order.
        for (int tab = 0; tab < 3; ++tab)
            QCOMPARE(dialog.PageControl1->isTabVisible(tab), tab == int(mode));
        QCOMPARE(OutputField(dialog, mode)->text(), output);
        // Both screensaver modes start from SSO_NO_CONTROL alone, before any check box is set.
        QCOMPARE(dialog.ScreensaverOptions(Mode::Screensaver), SSO_NO_CONTROL);
        QCOMPARE(dialog.ScreensaverOptions(Mode::ScreensaverInstaller), SSO_NO_CONTROL);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvanel"));
    }

    // A stored text fills its field and a missing one falls back to the default. Closing the
    // window stores both texts, including an emptied one.
    void infoTextsLoadedAndSavedOnClose()
    {
        m_settings.values.insert(QStringLiteral("Info/Wallpaper"), QStringLiteral("stored\r\nwallpaper"));
        auto dialog = Dialog(Mode::ScreensaverInstaller);
        QCOMPARE(dialog->LabeledEdit1->text(), QStringLiteral("stored\r\nwallpaper"));
        QCOMPARE(dialog->LabeledEdit5->text(), InfoTexts::Defaults().Screensaver);
        dialog->LabeledEdit5->setText(QString());
        dialog->show();
        // The window's close button: both texts are saved, the empty one as empty.
        QVERIFY(dialog->close());
        QCOMPARE(m_settings.values.value(QStringLiteral("Info/Wallpaper")), QStringLiteral("stored\r\nwallpaper"));
        QVERIFY(m_settings.values.contains(QStringLiteral("Info/Screensaver")));
        QCOMPARE(m_settings.values.value(QStringLiteral("Info/Screensaver")), QString());
        // A single close writes both keys and then flushes once.
        QCOMPARE(m_settings.flushes, 1);

        // An empty stored value counts as set, so the next dialog shows it rather than the
        // default.
        auto next = Dialog(Mode::ScreensaverInstaller);
        QCOMPARE(next->LabeledEdit5->text(), QString());
    }

    // Answering No to the overwrite question leaves the file as it was, keeps the dialog open and
    // writes no settings.
    void overwriteDeclinedChangesNothing()
    {
        auto dialog = Dialog(Mode::Screensaver);
        const QString existing = m_dir.filePath(QStringLiteral("existing.scr"));
        Write(existing, "keep me");
        dialog->LabeledEdit3->setText(existing);
        dialog->show();
        m_prompts.answers = {false};
        dialog->Button3->click();
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages[0].text,
                 QStringLiteral("File '") + existing + QStringLiteral("' has existed, do you want to overwrite it?"));
        QCOMPARE(m_prompts.messages[0].icon, IUserPrompts::Icon::Warning);
        QCOMPARE(Read(existing), QByteArray("keep me"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_settings.flushes, 0);
    }

    // With no output path, Create asks nothing and the dialog stays open.
    void emptyOutputDoesNothing()
    {
        auto dialog = Dialog(Mode::WallpaperInstaller);
        dialog->LabeledEdit2->clear();
        dialog->show();
        dialog->Button2->click();
        QVERIFY(m_prompts.messages.isEmpty());
        QVERIFY(dialog->isVisible());
    }

    // records is the number of records in each mode's output: 9 for the wallpaper installer, 4 for
    // the screensaver and 6 for the screensaver installer.
    void create_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("test");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("records");
        QTest::newRow("wallpaper installer, tested")
            << Mode::WallpaperInstaller << true
            << "The Orvanel Wallpaper Installer has been created, do you want to test it?" << 9;
        QTest::newRow("screensaver, tested")
            << Mode::Screensaver << true << "The Flash ScreenSaver has been created, do you want to test it?" << 4;
        QTest::newRow("screensaver installer, not tested")
            << Mode::ScreensaverInstaller << false
            << "The Flash ScreenSaver Installer has been created, do you want to test it?" << 6;
    }

    void create()
    {
        QFETCH(Mode, mode);
        QFETCH(bool, test);
        QFETCH(QString, question);
        QFETCH(int, records);
        auto dialog = Dialog(mode);
        const QString output = OutputField(*dialog, mode)->text();
        // An existing output makes the overwrite question the first message. The answers {true,
        // test} agree to overwrite and then give the answer to the test question.
        Write(output, "an older output");
        // CheckBox3 adds SSO_NO_HIDE_CURSOR to the screensaver's options. CheckBox4 gives the
        // embedded screensaver SSO_NO_TERMINATE next to SSO_NO_CONTROL.
        if (mode == Mode::Screensaver)
            dialog->CheckBox3->setChecked(true);
        if (mode == Mode::ScreensaverInstaller) {
            dialog->CheckBox4->setChecked(true);
            dialog->LabeledEdit5->setText(QStringLiteral("Shown by the installer"));
        }
        dialog->show();
        m_prompts.answers = {true, test};
        CreateButton(*dialog, mode)->click();

        QCOMPARE(m_prompts.messages.size(), 2);
        QCOMPARE(m_prompts.messages[1].text, question);
        QCOMPARE(m_prompts.messages[1].icon, IUserPrompts::Icon::Question);
        // After a successful create the dialog closes, and settings are flushed exactly once.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(m_settings.flushes, 1);

        CSelfEXE produced(output);
        // FindRecord gives 0 for a missing record, so these two checks pin the record count
        // exactly: index records - 1 exists and index records does not.
        QVERIFY(produced.FindRecord(records - 1));
        QVERIFY(!produced.FindRecord(records));
        // The colour record sits directly before each mode's position record.
        const int position = mode == Mode::WallpaperInstaller ? int(WallpaperInstallerRecord::Position)
                             : mode == Mode::Screensaver      ? int(ScreensaverRecord::Position)
                                                              : int(ScreensaverInstallerRecord::Position);
        QCOMPARE(Record(output, position), Int32Record(6));
        QCOMPARE(Record(output, position - 1), Int32Record(0x123456));
        if (mode == Mode::Screensaver)
            QCOMPARE(Record(output, ScreensaverRecord::Options), Int32Record(SSO_NO_CONTROL | SSO_NO_HIDE_CURSOR));
        if (mode == Mode::ScreensaverInstaller) {
            // The Info record decodes back to the text typed into LabeledEdit5.
            QCOMPARE(DecodeInfoBlock(Record(output, ScreensaverInstallerRecord::Info)),
                     QStringLiteral("Shown by the installer"));
            // The installer carries a whole screensaver container as one record. Saved to a file,
            // that record opens as a container of its own with its own options record.
            const QString inner = m_dir.filePath(QStringLiteral("inner.scr"));
            CSelfEXE(output).SaveRecord(ScreensaverInstallerRecord::Screensaver, inner);
            QCOMPARE(Record(inner, ScreensaverRecord::Options), Int32Record(SSO_NO_TERMINATE | SSO_NO_CONTROL));
        }

        // Only the screensaver is started with /s, and every mode starts in the output's folder.
        if (test) {
            QCOMPARE(m_shell.started.size(), 1);
            QCOMPARE(m_shell.started[0].program, output);
            QCOMPARE(m_shell.started[0].arguments,
                     mode == Mode::Screensaver ? QStringList{QStringLiteral("/s")} : QStringList());
            QCOMPARE(m_shell.started[0].workingFolder, m_dir.path());
        } else {
            QVERIFY(m_shell.started.isEmpty());
        }
    }

    // The movie is changed after the dialog exists, which shows the packager reads the choices
    // when Create is pressed. It is restored before any check, because a failing QCOMPARE returns
    // early and would leave later tests with a missing movie.
    void failedPackagingIsReported()
    {
        auto dialog = Dialog(Mode::Screensaver);
        m_choices.movie = m_dir.filePath(QStringLiteral("gone.swf"));
        dialog->LabeledEdit3->setText(m_dir.filePath(QStringLiteral("failed.scr")));
        dialog->show();
        dialog->Button3->click();
        m_choices.movie = m_movie;
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages[0].icon, IUserPrompts::Icon::Error);
        QVERIFY2(m_prompts.messages[0].text.contains(QLatin1String("gone.swf")),
                 qPrintable(m_prompts.messages[0].text));
        // The dialog closes even though packaging failed, and nothing is started.
        QVERIFY(!dialog->isVisible());
        QVERIFY(m_shell.started.isEmpty());
    }

    // Each click takes the next queued name. With the queue empty the browse counts as cancelled
    // and the field keeps its text. Every browse records its filter, including the cancelled one.
    void browse()
    {
        auto dialog = Dialog(Mode::Screensaver);
        m_prompts.fileNames = {QStringLiteral("/chosen/saver.scr")};
        dialog->Button4->click();
        QCOMPARE(dialog->LabeledEdit3->text(), QStringLiteral("/chosen/saver.scr"));
        dialog->Button4->click(); // cancelled
        QCOMPARE(dialog->LabeledEdit3->text(), QStringLiteral("/chosen/saver.scr"));
        m_prompts.fileNames = {QStringLiteral("/chosen/setup.exe")};
        dialog->Button5->click();
        QCOMPARE(dialog->LabeledEdit4->text(), QStringLiteral("/chosen/setup.exe"));
        QCOMPARE(m_prompts.filters,
                 (QStringList{QStringLiteral("Screensaver (*.scr) .scr"), QStringLiteral("Screensaver (*.scr) .scr"),
                              QStringLiteral("*.exe .exe")}));
    }

    // Two dialogs fail to write on close, but the shared told-once flag allows only one warning.
    // The services keep their default texts.
    void unwritableSettingsToldOnce()
    {
        m_settings.failWrites = true;
        for (int i = 0; i < 2; ++i) {
            auto dialog = Dialog(Mode::WallpaperInstaller);
            dialog->show();
            dialog->close();
        }
        QCOMPARE(m_prompts.messages.size(), 1);
        QVERIFY(m_prompts.messages[0].text.contains(QLatin1String("read-only")));
        QCOMPARE(m_services->infoTexts.Wallpaper, InfoTexts::Defaults().Wallpaper);
    }
};

QTEST_MAIN(TestCreateDialog)
#include "TestCreateDialog.moc"
