// SPDX-License-Identifier: MIT
#include "builder/UnitMainB.h"

#include "builder/FormLook.h"
#include "builder/UserPrompts.h"
#include "platform/IShell.h"
#include "platform/ISettingsStore.h"
#include "shared/OutputRecords.h"
#include "shared/PathParts.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {
// Title of the window and caption of every prompt this dialog shows.
const QString Caption = QStringLiteral("Orvanel");
// The three option captions are shared by the screensaver tab and the installer tab's group box,
// so both tabs read alike.
const QString OptionNoTerminate = QStringLiteral("Don't terminate when mouse move or click.");
const QString OptionNoControl = QStringLiteral("Don't allow flash menu or controllable.");
const QString OptionNoHideCursor = QStringLiteral("Don't hide cursor.");

// A line edit with its caption above it, as the form places them.
QLineEdit* LabeledEdit(QWidget* parent, const QString& label, int left, int top, int width, int height)
{
    // The caption sits 16 pixels above the edit and is 13 high, so callers pass the edit's own
    // position: a top of 24 puts the caption at 8.
    auto* caption = new QLabel(label, parent);
    caption->setGeometry(left, top - 16, width, 13);
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, width, height);
    caption->setBuddy(edit);
    return edit;
}

// Only the three Create buttons pass `bold` as true.
QPushButton* Button(QWidget* parent, const QString& text, int left, int top, int width, int height, bool bold = false)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(left, top, width, height);
    // The font is copied from the button and changed, so its other settings stay as they were.
    if (bold) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    return button;
}

// Check boxes are 17 pixels high; `checked` is only the starting state.
QCheckBox* CheckBox(QWidget* parent, const QString& text, int left, int top, int width, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setGeometry(left, top, width, 17);
    box->setChecked(checked);
    return box;
}
} // namespace

// The tabs are added in the order of Mode's values, because SetMode selects a tab by turning the
// mode into its index; reordering them would show the wrong page. Construction ends by putting the
// remembered information texts into both info fields.
TOVMainFormB::TOVMainFormB(BuilderServices& services, std::function<BuilderChoices()> choices, QWidget* parent)
    : QDialog(parent), m_services(services), m_choices(std::move(choices))
{
    setWindowTitle(Caption);
    // A fixed single border with the system menu and a maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // SetUpDialogForm gives the tab widget that all three pages are added to.
    PageControl1 = SetUpDialogForm(this, QSize(378, 276));

    TabSheet1 = new QWidget;
    LabeledEdit1 = LabeledEdit(TabSheet1, QStringLiteral("Information String:"), 8, 24, 354, 21);
    LabeledEdit2 = LabeledEdit(TabSheet1, QStringLiteral("Output File:"), 8, 64, 289, 21);
    Button1 = Button(TabSheet1, QStringLiteral("&Browse..."), 297, 61, 66, 25);
    Label1 = new QLabel(QStringLiteral("NOTE: Information will be shown on the installer,  please keep the information "
                                       "256 characters or less."),
                        TabSheet1);
    Label1->setGeometry(8, 144, 353, 49);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button2 = Button(TabSheet1, QStringLiteral("&Create"), 288, 216, 75, 25, true);
    PageControl1->addTab(TabSheet1, QStringLiteral("Create Wallpaper Installer"));

    TabSheet2 = new QWidget;
    // Only the no-control option starts checked, here and in the installer's group box.
    CheckBox1 = CheckBox(TabSheet2, OptionNoTerminate, 10, 24, 361, false);
    CheckBox2 = CheckBox(TabSheet2, OptionNoControl, 9, 48, 361, true);
    CheckBox3 = CheckBox(TabSheet2, OptionNoHideCursor, 9, 72, 361, false);
    LabeledEdit3 = LabeledEdit(TabSheet2, QStringLiteral("Output File:"), 8, 128, 289, 21);
    Button4 = Button(TabSheet2, QStringLiteral("&Browse..."), 297, 125, 66, 25);
    Button3 = Button(TabSheet2, QStringLiteral("&Create"), 288, 216, 75, 25, true);
    PageControl1->addTab(TabSheet2, QStringLiteral("Create Screensaver"));

    TabSheet3 = new QWidget;
    LabeledEdit5 = LabeledEdit(TabSheet3, QStringLiteral("Information String:"), 8, 24, 354, 21);
    // The installer tab keeps its own set of options inside a group box, placed in the box's
    // coordinates.
    GroupBox1 = new QGroupBox(QStringLiteral("Screensaver Options"), TabSheet3);
    GroupBox1->setGeometry(8, 54, 355, 91);
    CheckBox4 = CheckBox(GroupBox1, OptionNoTerminate, 8, 24, 340, false);
    CheckBox5 = CheckBox(GroupBox1, OptionNoControl, 8, 48, 340, true);
    CheckBox6 = CheckBox(GroupBox1, OptionNoHideCursor, 8, 72, 340, false);
    LabeledEdit4 = LabeledEdit(TabSheet3, QStringLiteral("Output File:"), 8, 168, 289, 21);
    Button5 = Button(TabSheet3, QStringLiteral("&Browse..."), 297, 165, 66, 25);
    Button6 = Button(TabSheet3, QStringLiteral("&Create"), 288, 216, 75, 25, true);
    PageControl1->addTab(TabSheet3, QStringLiteral("Screensaver Installer"));

    // Each Browse button fills only its own tab's output field, and each Create button passes its
    // mode itself instead of reading m_mode.
    connect(Button1, &QPushButton::clicked, this, &TOVMainFormB::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TOVMainFormB::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TOVMainFormB::Button5Click);
    connect(Button2, &QPushButton::clicked, this, [this] { Create(Mode::WallpaperInstaller); });
    connect(Button3, &QPushButton::clicked, this, [this] { Create(Mode::Screensaver); });
    connect(Button6, &QPushButton::clicked, this, [this] { Create(Mode::ScreensaverInstaller); });

    FormCreate();
}

void TOVMainFormB::FormCreate()
{
    // The texts are loaded into the shared services object rather than a local copy; FormClose
    // later writes the edited fields back into it.
    LoadInfoTexts(m_services.settings, &m_services.infoTexts);
    LabeledEdit1->setText(m_services.infoTexts.Wallpaper);
    LabeledEdit5->setText(m_services.infoTexts.Screensaver);
}

void TOVMainFormB::SetMode(Mode mode, const QString& moviePath)
{
    // Every tab but the mode's is hidden, and the current index is the mode's integer value, which
    // depends on the tab order set in the constructor.
    m_mode = mode;
    PageControl1->setTabVisible(0, mode == Mode::WallpaperInstaller);
    PageControl1->setTabVisible(1, mode == Mode::Screensaver);
    PageControl1->setTabVisible(2, mode == Mode::ScreensaverInstaller);
    PageControl1->setCurrentIndex(int(mode));
    switch (mode) {
    case Mode::WallpaperInstaller:
        // The output is proposed from the movie's path through ReplaceExtension; the screensaver
        // installer gets "_SS.exe", so its proposal differs from the wallpaper installer's ".exe"
        // for the same movie.
        LabeledEdit2->setText(PathParts::ReplaceExtension(moviePath, QStringLiteral(".exe")));
        break;
    case Mode::Screensaver:
        // Entering screensaver mode clears the no-terminate box of that tab; the installer tab's
        // copy keeps its state.
        CheckBox1->setChecked(false);
        LabeledEdit3->setText(PathParts::ReplaceExtension(moviePath, QStringLiteral(".scr")));
        break;
    case Mode::ScreensaverInstaller:
        LabeledEdit4->setText(PathParts::ReplaceExtension(moviePath, QStringLiteral("_SS.exe")));
        break;
    }
}

quint32 TOVMainFormB::ScreensaverOptions(Mode mode) const
{
    // The screensaver installer reads the group box on its own tab; any other mode reads the
    // screensaver tab. Each checked box adds one SSO_* bit, so with only the no-control box
    // checked the result is SSO_NO_CONTROL alone.
    const bool installer = mode == Mode::ScreensaverInstaller;
    const QCheckBox* boxes[3] = {installer ? CheckBox4 : CheckBox1, installer ? CheckBox5 : CheckBox2,
                                 installer ? CheckBox6 : CheckBox3};
    return (boxes[0]->isChecked() ? SSO_NO_TERMINATE : 0) | (boxes[1]->isChecked() ? SSO_NO_CONTROL : 0) |
           (boxes[2]->isChecked() ? SSO_NO_HIDE_CURSOR : 0);
}

void TOVMainFormB::BrowseInto(QLineEdit* field, const QString& filter, const QString& defaultSuffix)
{
    // A cancelled save chooser changes nothing.
    const QString chosen = m_services.prompts.SaveFileName(this, filter, defaultSuffix);
    // A chosen path replaces whatever the field held, including a typed name.
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void TOVMainFormB::Button1Click()
{
    // The installers' choosers offer "*.exe" with suffix "exe"; the screensaver's offers a named
    // "*.scr" filter.
    BrowseInto(LabeledEdit2, QStringLiteral("*.exe"), QStringLiteral("exe"));
}

void TOVMainFormB::Button4Click()
{
    BrowseInto(LabeledEdit3, QStringLiteral("Screensaver (*.scr)"), QStringLiteral("scr"));
}

void TOVMainFormB::Button5Click()
{
    BrowseInto(LabeledEdit4, QStringLiteral("*.exe"), QStringLiteral("exe"));
}

void TOVMainFormB::Create(Mode mode)
{
    // The output field follows the mode passed in by the button, not m_mode.
    QLineEdit* outputField = mode == Mode::WallpaperInstaller ? LabeledEdit2
                             : mode == Mode::Screensaver      ? LabeledEdit3
                                                              : LabeledEdit4;
    const QString output = outputField->text();
    // An existing output is replaced only after the user agrees; declining returns with the dialog
    // still open.
    if (QFileInfo::exists(output) &&
        !m_services.prompts.Ask(this, Caption,
                                QStringLiteral("File '") + output +
                                    QStringLiteral("' has existed, do you want to overwrite it?"),
                                IUserPrompts::Icon::Warning))
        return;
    // An empty name ends silently; QFileInfo::exists is false for it, so no overwrite question
    // came first.
    if (output.isEmpty())
        return;
    // The old output is removed before packaging, so a failed run does not leave the previous file
    // behind under that name.
    QFile::remove(output);

    // The movie, colour and position are asked for at press time, so they reflect the caller's
    // choices at that moment.
    const BuilderChoices choices = m_choices();
    const PackagerPaths& paths = m_services.packagerPaths;
    QString error;
    bool made = false;
    QString question;
    switch (mode) {
    case Mode::WallpaperInstaller:
        // The wallpaper installer takes no screensaver options. Each branch leaves the reason for
        // a failure in `error` and sets the question for the test prompt.
        made = MakeWallpaperInstaller(paths, choices.movie, output, choices.color, choices.position,
                                      LabeledEdit1->text(), &error);
        question = QStringLiteral("The Orvanel Wallpaper Installer has been created, do you want to test it?");
        break;
    case Mode::Screensaver:
        made = MakeScreensaver(paths, choices.movie, output, choices.color, choices.position, ScreensaverOptions(mode),
                               &error);
        question = QStringLiteral("The Flash ScreenSaver has been created, do you want to test it?");
        break;
    case Mode::ScreensaverInstaller:
        made = MakeScreensaverInstaller(paths, choices.movie, output, choices.color, choices.position,
                                        ScreensaverOptions(mode), LabeledEdit5->text(), &error);
        question = QStringLiteral("The Flash ScreenSaver Installer has been created, do you want to test it?");
        break;
    }

    if (made) {
        if (m_services.prompts.Ask(this, Caption, question, IUserPrompts::Icon::Question)) {
            // Produced files are programs: a screensaver runs full screen with "/s", an
            // installer with no arguments. Neither goes through a shell.
            const QFileInfo file(output);
            // Only the screensaver gets "/s"; both installers start with no arguments.
            const QStringList arguments =
                mode == Mode::Screensaver ? QStringList{QStringLiteral("/s")} : QStringList();
            // The program is started by its absolute path, with its own folder as the working
            // folder.
            m_services.shell.StartProgram(file.absoluteFilePath(), arguments, file.absolutePath());
        }
    } else {
        // The packager's reason follows a blank line under the general message.
        m_services.prompts.Tell(this, Caption, QStringLiteral("The file could not be created.\n\n") + error,
                                IUserPrompts::Icon::Error);
    }
    // The dialog closes after success and failure alike, and done() then saves the information
    // texts.
    done(QDialog::Accepted);
}

void TOVMainFormB::done(int result)
{
    // m_closed makes FormClose run only once even when done() is reached more than once.
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QDialog::done(result);
}

void TOVMainFormB::FormClose()
{
    // The fields go into the shared texts before saving, so they stay in use for this run even
    // when saving fails.
    m_services.infoTexts.Wallpaper = LabeledEdit1->text();
    m_services.infoTexts.Screensaver = LabeledEdit5->text();
    QString error;
    // settingsFailureTold lives in the shared services, so the failure is reported once per
    // services object, not once per dialog.
    if (!SaveInfoTexts(m_services.settings, m_services.infoTexts, &error) && !m_services.settingsFailureTold) {
        m_services.settingsFailureTold = true;
        m_services.prompts.Tell(this, Caption,
                                QStringLiteral("The information texts could not be saved for the next run: ") + error +
                                    QStringLiteral("\n\nThey stay in use until Orvanel ends."),
                                IUserPrompts::Icon::Warning);
    }
}
