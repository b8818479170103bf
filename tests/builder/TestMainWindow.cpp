// SPDX-License-Identifier: MIT
#include "builder/UnitAbout.h"
#include "builder/UnitMainA.h"
#include "builder/controls/HyperLabel.h"
#include "builder/controls/MyImageButton.h"
#include "fakes/FakePrompts.h"
#include "fakes/FakeSettingsStore.h"
#include "fakes/FakeShell.h"
#include "shared/SelfEXE.h"
#include "shared/ShockwaveFlash.h"
#include "support/SwfWriter.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace TestFiles;

using Mode = TOVMainFormB::Mode;
Q_DECLARE_METATYPE(TOVMainFormB::Mode)

namespace {
// The exact message every movie-dependent command shows when the path is not an existing file.
const QString MovieCheckText =
    QStringLiteral("Please first click \"Browse...\" button to select a valid Flash file into the preview window.");
} // namespace

// All tests share one main window built in initTestCase. Its movie, radio choice and side-panel
// group carry over from slot to slot.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    FakePrompts m_prompts;
    FakeShell m_shell;
    FakeSettingsStore m_settings;
    std::unique_ptr<BuilderServices> m_services;
    std::unique_ptr<TOVMainFormA> m_window;
    QString m_movie;

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Typing alone does not load a movie. UpdatePreview applies the field the way focus leaving it
    // does.
    void SetMovie(const QString& path)
    {
        m_window->LabeledEdit1->setText(path);
        m_window->UpdatePreview();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QDir().mkpath(Path(QStringLiteral("builder")));
        m_services.reset(new BuilderServices{m_prompts, m_shell, m_settings, Path(QStringLiteral("builder/")),
                                             PackagerPaths{Path(QStringLiteral("builder")), QString(),
                                                           DefaultCodebaseHost()},
                                             QStringLiteral("https://orvanel.example/"), InfoTexts::Defaults(),
                                             false});
        m_window = std::make_unique<TOVMainFormA>(*m_services);
        m_window->show();
        // Waiting for exposure lets the geometry, focus and painting tests see a laid-out, shown
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // A 100 x 80 stage filled with red on a magenta movie background.
        m_movie = Path(QStringLiteral("stage.swf"));
        Write(m_movie, SwfWriter::SolidStage(100, 80, qRgb(255, 0, 0), qRgb(255, 0, 255)));
    }

    // Only prompts and shell are reset. Settings and the window's state carry over.
    void init()
    {
        m_prompts = FakePrompts();
        m_shell = FakeShell();
    }

    void startUp()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Orvanel"));
        QCOMPARE(m_window->RadioGroup1Items->checkedId(), 0);
        // The swatch and the player's background hold the same bytes in opposite order: 0xC08080
        // against 0x8080C0.
        QCOMPARE(m_window->SwatchColor(), 0xC08080u);
        QCOMPARE(m_window->ShockwaveFlash1->BackgroundColor(), 0x8080C0u);
        QCOMPARE(m_window->Panel1->Color(), 0xC08080u);
        QCOMPARE(m_window->ShockwaveFlash1->geometry(), m_window->Panel1->rect());
        QVERIFY(m_window->ShockwaveFlash1->moviePath().isEmpty());
        // The designed client area: the window bar 440 wide beside the 161-pixel side panel.
        QCOMPARE(m_window->centralWidget()->size(), QSize(601, 421));
        QCOMPARE(m_window->MyWindowBar1->size(), QSize(440, 421));
        QCOMPARE(m_window->Panel2->geometry(), QRect(440, 0, 161, 421));
        QCOMPARE(m_window->MyButtonPanel1->geometry(), QRect(2, 275, 157, 144));
        // A 17-pixel strip whose bottom lies 58 above the bar's bottom edge: 421 - 58 - 17 = 346.
        QCOMPARE(m_window->Image1->geometry(), QRect(0, 421 - 58 - 17, 440, 17));
    }

    // Position 0 fills the panel, and 1 to 9 are a 3 x 3 grid. Cells are a third of the panel,
    // truncated: 438 / 3 = 146 and 344 / 3 = 114. The first column and row sit 2 in, the middle
    // ones at one cell size, and the last at two cell sizes less 2, as in 2 * 146 - 2 = 290.
    void previewCellGeometry_data()
    {
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<int>("position");
        QTest::addColumn<QRect>("cell");
        QTest::newRow("full screen") << QSize(438, 344) << 0 << QRect(0, 0, 438, 344);
        QTest::newRow("top left") << QSize(438, 344) << 1 << QRect(2, 2, 146, 114);
        QTest::newRow("centre") << QSize(438, 344) << 5 << QRect(146, 114, 146, 114);
        QTest::newRow("centre right") << QSize(438, 344) << 6 << QRect(290, 114, 146, 114);
        QTest::newRow("bottom centre") << QSize(438, 344) << 8 << QRect(146, 226, 146, 114);
        // 437 / 3 truncates to 145, so the last column starts at 2 * 145 - 2 = 288.
        QTest::newRow("bottom right, 437 wide") << QSize(437, 344) << 9 << QRect(288, 226, 145, 114);
    }

    void previewCellGeometry()
    {
        QFETCH(QSize, panel);
        QFETCH(int, position);
        QFETCH(QRect, cell);
        QCOMPARE(PreviewCellGeometry(panel, position), cell);
    }

    // Clearing first makes the emptiness check meaningful. The movie loads only when the field
    // gets FocusOut, sent directly here so the test does not depend on window-manager focus.
    void typingWaitsForFocusToLeave()
    {
        SetMovie(QString());
        m_window->activateWindow();
        m_window->LabeledEdit1->setFocus();
        QTest::keyClicks(m_window->LabeledEdit1, m_movie);
        QVERIFY(m_window->ShockwaveFlash1->moviePath().isEmpty());
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(m_window->LabeledEdit1, &leave);
        QCOMPARE(m_window->ShockwaveFlash1->moviePath(), m_movie);
    }

    // The .swf extension matches in any case but must end the name. The path must also be an
    // existing file, not a folder.
    void onlyExistingSwfFilesLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loads");
        QTest::newRow("upper case") << "CLOCK.SWF" << true;
        QTest::newRow("mixed case") << "clock.Swf" << true;
        QTest::newRow("swf.bak") << "clock.swf.bak" << false;
        QTest::newRow("text file") << "notes.txt" << false;
        QTest::newRow("missing") << "missing.swf" << false;
        QTest::newRow("folder") << "folder.swf" << false;
    }

    void onlyExistingSwfFilesLoad()
    {
        QFETCH(QString, name);
        QFETCH(bool, loads);
        const QString path = Path(name);
        // folder.swf becomes a directory and missing.swf is never created. The other names get a
        // copy of the real movie, so only the name decides.
        if (name == QLatin1String("folder.swf"))
            QDir().mkpath(path);
        else if (name != QLatin1String("missing.swf"))
            QFile::copy(m_movie, path);
        SetMovie(path);
        QCOMPARE(m_window->ShockwaveFlash1->moviePath(), loads ? path : QString());
    }

    void commandsNeedAMovie_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* command : {"NBRemove", "MyImageButton5", "MyImageButton6", "MyImageButton7",
                                    "ActivateToDesktop1", "CreateInstaller1", "CreateScreensaver1",
                                    "CreateScreensaverInstaller1"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }

    // A missing movie stops every command before the dialog hook runs. Each shows one error, moves
    // the pointer to the centre of Browse, and writes no wallpaper page.
    void commandsNeedAMovie()
    {
        QFETCH(QString, command);
        SetMovie(Path(QStringLiteral("no such movie.swf")));
        bool opened = false;
        m_window->BeforeCreateDialog = [&](TOVMainFormB&) -> bool {
            opened = true;
            return false;
        };
        Run(command);
        QVERIFY(!opened);
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages[0].text, MovieCheckText);
        QCOMPARE(m_prompts.messages[0].caption, QStringLiteral("Orvanel"));
        QCOMPARE(m_prompts.messages[0].icon, IUserPrompts::Icon::Error);
        const QPushButton* browse = m_window->Button1;
        // The move target is the Browse button's centre in global coordinates.
        QCOMPARE(m_prompts.pointerMoves,
                 QList<QPoint>{browse->mapToGlobal(QPoint(browse->width() / 2, browse->height() / 2))});
        // Activation writes the page as the movie's base name plus .htm in builder/WallPaper, so
        // its absence shows nothing was written.
        QVERIFY(!QFile::exists(Path(QStringLiteral("builder/WallPaper/no such movie.htm"))));
    }

    void createCommandsOpenTheirTab_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("output");
        QTest::newRow("wallpaper installer button") << "MyImageButton5" << Mode::WallpaperInstaller << "notes.exe";
        QTest::newRow("wallpaper installer menu") << "CreateInstaller1" << Mode::WallpaperInstaller << "notes.exe";
        QTest::newRow("screensaver button") << "MyImageButton6" << Mode::Screensaver << "notes.scr";
        QTest::newRow("screensaver menu") << "CreateScreensaver1" << Mode::Screensaver << "notes.scr";
        QTest::newRow("screensaver installer button")
            << "MyImageButton7" << Mode::ScreensaverInstaller << "notes_SS.exe";
        // The Screensaver group is closed: the menu still reaches its hidden commands.
        QTest::newRow("screensaver installer menu")
            << "CreateScreensaverInstaller1" << Mode::ScreensaverInstaller << "notes_SS.exe";
    }

    // Each button and menu command opens the dialog once, showing only its own tab. The proposed
    // output is derived from the movie's name in the movie's folder.
    void createCommandsOpenTheirTab()
    {
        QFETCH(QString, command);
        QFETCH(Mode, mode);
        QFETCH(QString, output);
        // Any existing file passes the check, a movie or not.
        Write(Path(QStringLiteral("notes.txt")), "not a movie");
        SetMovie(Path(QStringLiteral("notes.txt")));
        // The screensaver group is closed at this point, yet its commands still run through Click
        // and the menu.
        QVERIFY(!m_window->MyImageButton7->isVisible());
        int opened = 0;
        Mode shownMode = Mode::WallpaperInstaller;
        QList<bool> visibleTabs;
        QString proposed;
        // The hook runs with the dialog already set up, so it records the mode, tabs and proposed
        // output.
        m_window->BeforeCreateDialog = [&](TOVMainFormB& dialog) -> bool {
            ++opened;
            shownMode = dialog.CurrentMode();
            for (int tab = 0; tab < 3; ++tab)
                visibleTabs.append(dialog.PageControl1->isTabVisible(tab));
            QLineEdit* field = shownMode == Mode::WallpaperInstaller ? dialog.LabeledEdit2
                               : shownMode == Mode::Screensaver      ? dialog.LabeledEdit3
                                                                     : dialog.LabeledEdit4;
            proposed = field->text();
            return false;
        };
        Run(command);
        QCOMPARE(opened, 1);
        QCOMPARE(shownMode, mode);
        QCOMPARE(visibleTabs, (QList<bool>{mode == Mode::WallpaperInstaller, mode == Mode::Screensaver,
                                           mode == Mode::ScreensaverInstaller}));
        QCOMPARE(proposed, Path(output));
        QVERIFY(m_prompts.messages.isEmpty());
    }

    // The dialog runs its packager with what the main window holds when Create is pressed.
    void createDialogPackagesTheWindowsChoices()
    {
        // Position 7 is chosen, and the hook presses Create. No output exists yet, so the only
        // question is the test offer, answered No. The position lands in record 3, the last of a
        // screensaver's four records, as 4 little-endian bytes. The radio choice is put back for
        // later slots.
        const QString builder = Path(QStringLiteral("builder"));
        Write(builder + "/LullPlayer.dat", "\x7f" "ELF stand-in");
        SetMovie(m_movie);
        m_window->RadioGroup1Items->button(7)->click();
        m_prompts.answers = {false};
        m_window->BeforeCreateDialog = [&](TOVMainFormB& dialog) -> bool {
            dialog.Button3->click();
            return false;
        };
        m_window->MyImageButton6->Click();
        CSelfEXE produced(Path(QStringLiteral("stage.scr")));
        QByteArray position;
        QVERIFY(produced.ReadRecord(3, &position));
        QCOMPARE(position, QByteArray("\x07\x00\x00\x00", 4));
        m_window->RadioGroup1Items->button(0)->click();
    }

    // Yes to activation writes the page and a copy of the movie into builder/WallPaper. Without
    // MuralSetup.exe a second message reports the error, and nothing is started.
    void activation()
    {
        SetMovie(m_movie);
        const QString folder = Path(QStringLiteral("builder/WallPaper/"));
        const QString page = folder + "stage.htm";
        m_prompts.answers = {true};
        m_window->ActivateToDesktop1->trigger();
        QCOMPARE(m_prompts.messages.size(), 2);
        QCOMPARE(m_prompts.messages[0].text,
                 "The Orvanel Wallpaper has been created at the folder '" + folder +
                     "', Do you want to activate it now?");
        QVERIFY(QFile::exists(page));
        QVERIFY(QFile::exists(folder + "stage.swf"));
        // Without the wallpaper installer beside the builder the user is told, not left waiting.
        QCOMPARE(m_prompts.messages[1].icon, IUserPrompts::Icon::Error);
        QVERIFY(m_prompts.messages[1].text.contains(QLatin1String("MuralSetup.exe")));
        QVERIFY(m_shell.started.isEmpty());

        // Once the installer exists, it is started with the page path as its only argument.
        Write(Path(QStringLiteral("builder/MuralSetup.exe")), "\x7f" "ELF stand-in");
        m_prompts = FakePrompts();
        m_prompts.answers = {true};
        m_window->NBRemove->Click();
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_shell.started.size(), 1);
        QCOMPARE(m_shell.started[0].program, Path(QStringLiteral("builder/MuralSetup.exe")));
        QCOMPARE(m_shell.started[0].arguments, QStringList{page});

        // No: the files stay, nothing is started.
        m_prompts = FakePrompts();
        m_shell = FakeShell();
        m_window->NBRemove->Click();
        QVERIFY(m_shell.started.isEmpty());
        QVERIFY(QFile::exists(page));
    }

    // Help opens the local help page and Ontheweb1 opens the site. The About dialog is modal, so a
    // zero-time timer acts inside its loop: it reads the version, clicks the link (a third open)
    // and closes the dialog. If no About dialog is active, version stays empty and the compare
    // fails.
    void helpWebsiteAndAbout()
    {
        m_window->Help2->trigger();
        m_window->Ontheweb1->trigger();
        QCOMPARE(m_shell.opened, (QStringList{Path(QStringLiteral("builder/OVHelp.html")),
                                              QStringLiteral("https://orvanel.example/")}));
        QString version;
        QTimer::singleShot(0, this, [&] {
            auto* about = qobject_cast<TOVAboutForm*>(QApplication::activeModalWidget());
            if (!about)
                return;
            version = about->Label_Version->text();
            about->HyperLabel1->OnClick(about->HyperLabel1);
            about->Button4->click();
        });
        m_window->About1->trigger();
        QCOMPARE(version, QStringLiteral("Version 3.0"));
        QCOMPARE(m_shell.opened.size(), 3);
        QCOMPARE(m_shell.opened.last(), QStringLiteral("https://orvanel.example/"));
    }

    // Clicking MyImageButton3 swaps NBRemove's group for the one holding buttons 6 and 7. The
    // headers stack at 8 and 42, and the group's buttons follow at 76 and 109. MyImageButton2
    // brings the first group back.
    void sidePanelSwitchesGroups()
    {
        m_window->MyButtonPanel1->repaint();
        QVERIFY(m_window->NBRemove->isVisible());
        QVERIFY(!m_window->MyImageButton6->isVisible());
        QTest::mouseClick(m_window->MyImageButton3, Qt::LeftButton);
        m_window->MyButtonPanel1->repaint();
        QVERIFY(!m_window->NBRemove->isVisible());
        QVERIFY(m_window->MyImageButton6->isVisible());
        QCOMPARE(m_window->MyImageButton2->y(), 8);
        QCOMPARE(m_window->MyImageButton3->y(), 42);
        QCOMPARE(m_window->MyImageButton6->y(), 76);
        QCOMPARE(m_window->MyImageButton7->y(), 109);
        QTest::mouseClick(m_window->MyImageButton2, Qt::LeftButton);
        m_window->MyButtonPanel1->repaint();
        QVERIFY(m_window->NBRemove->isVisible());
    }

    // The real preview: the movie's stage lands in the chosen cell on the chosen colour.
    void previewShowsTheMovie()
    {
        m_prompts.fileNames = {m_movie};
        m_prompts.colors = {0x00FF00}; // green
        m_window->OpenSWFFile1->trigger();
        QCOMPARE(m_window->LabeledEdit1->text(), m_movie);
        QSignalSpy painted(m_window->ShockwaveFlash1, &FlashPlayer::moviePainted);
        QTest::mouseClick(m_window->StaticText1, Qt::LeftButton);
        QCOMPARE(m_window->SwatchColor(), 0x00FF00u);
        m_window->RadioGroup1Items->button(5)->click();
        // The first paint can take long, so the wait allows up to 30 seconds.
        QVERIFY(painted.wait(30000));

        const QRect cell = PreviewCellGeometry(m_window->Panel1->size(), 5);
        QImage shot;
        // The comma expression grabs the panel again on each retry until the cell's centre shows
        // the movie's red.
        QTRY_VERIFY_WITH_TIMEOUT((shot = m_window->Panel1->grab().toImage(),
                                  shot.pixelColor(cell.center()) == QColor(255, 0, 0)),
                                 15000);
        // Points outside the cell, 10 pixels beyond its left edge and 10 pixels below it, show the
        // chosen green.
        QCOMPARE(shot.pixelColor(5, 5), QColor(0, 255, 0));
        QCOMPARE(shot.pixelColor(cell.left() - 10, cell.center().y()), QColor(0, 255, 0));
        QCOMPARE(shot.pixelColor(cell.center().x(), cell.bottom() + 10), QColor(0, 255, 0));
    }

    void cleanupTestCase() { m_window.reset(); }

private:
    // Maps each command name to a click or trigger of the matching control. An unknown name fails
    // the test and prints the name.
    void Run(const QString& command)
    {
        const QHash<QString, std::function<void()>> commands{
            {QStringLiteral("NBRemove"), [this] { m_window->NBRemove->Click(); }},
            {QStringLiteral("MyImageButton5"), [this] { m_window->MyImageButton5->Click(); }},
            {QStringLiteral("MyImageButton6"), [this] { m_window->MyImageButton6->Click(); }},
            {QStringLiteral("MyImageButton7"), [this] { m_window->MyImageButton7->Click(); }},
            {QStringLiteral("ActivateToDesktop1"), [this] { m_window->ActivateToDesktop1->trigger(); }},
            {QStringLiteral("CreateInstaller1"), [this] { m_window->CreateInstaller1->trigger(); }},
            {QStringLiteral("CreateScreensaver1"), [this] { m_window->CreateScreensaver1->trigger(); }},
            {QStringLiteral("CreateScreensaverInstaller1"),
             [this] { m_window->CreateScreensaverInstaller1->trigger(); }},
        };
        QVERIFY2(commands.contains(command), qPrintable(command));
        commands.value(command)();
    }
};

QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
