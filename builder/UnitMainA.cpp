// SPDX-License-Identifier: MIT
#include "builder/UnitMainA.h"

#include "builder/UnitAbout.h"
#include "builder/UserPrompts.h"
#include "builder/controls/MyImageButton.h"
#include "platform/IShell.h"
#include "shared/OutputRecords.h"
#include "shared/PathParts.h"
#include "shared/ShockwaveFlash.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// This is also the title of every message box this window shows.
const QString Caption = QStringLiteral("Orvanel");
// These three sizes drive the manual layout in eventFilter: the side panel width, the taskbar
// strip height and the input row height.
constexpr int SidePanelWidth = 161;
constexpr int StripHeight = 17;
constexpr int InputPanelHeight = 58;
constexpr TColor Orange = 4227327; // RGB(255,128,64)

// Builds one of the side panel's two group headings at 141 x 27, drawn over a background picture.
// Its caption is blue at rest and red when the pointer enters, with a red outline.
TMyImageButton* GroupButton(QWidget* parent, const QString& caption, int left, int top)
{
    auto* button = new TMyImageButton(parent);
    button->SetCaption(caption);
    button->setGeometry(left, top, 141, 27);
    button->SetEnterColor(clRed);
    button->SetBackColor(clBlue);
    button->SetLeaveColor(clBlue);
    button->SetRectColor(clRed);
    button->SetBackPic(QPixmap(QStringLiteral(":/builder/groupbutton.png")));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Builds a flat command button with the chevron glyph and the caption on its right. leaveColor is
// red for the wallpaper commands and black for the screensaver ones, and all of them turn blue on
// hover.
TMyImageButton* CommandButton(QWidget* parent, const QString& caption, const QRect& place, TColor leaveColor)
{
    auto* button = new TMyImageButton(parent);
    button->SetCaption(caption);
    button->setGeometry(place);
    button->SetFlat(true);
    button->SetSpacing(0);
    button->SetEnterColor(clBlue);
    button->SetLeaveColor(leaveColor);
    button->SetRectColor(Orange);
    button->SetTextLayout(TMyTextLayout::tlRight);
    button->SetMyGlyph(QPixmap(QStringLiteral(":/builder/chevron.png")));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

// Example for a 420 x 300 panel: w = 140 and h = 100. Position 5 is column 1, row 1, giving (140,
// 100, 140, 100). Position 9 gives (278, 198, 140, 100), whose right edge is 418, two pixels in
// from 420. Position 1 starts at (2, 2). Any position outside 1-9, including -1 from a group with
// nothing checked, fills the panel.
QRect PreviewCellGeometry(const QSize& panel, int position)
{
    if (position < 1 || position > 9)
        return QRect(QPoint(0, 0), panel);
    const int w = panel.width() / 3;
    const int h = panel.height() / 3;
    const int column = (position - 1) % 3;
    const int row = (position - 1) / 3;
    // Row 0 holds the x starts of the three columns and row 1 holds the y starts of the three
    // rows.
    const int starts[3][3] = {{2, w, 2 * w - 2}, {2, h, 2 * h - 2}};
    return QRect(starts[0][column], starts[1][row], w, h);
}

TOVMainFormA::TOVMainFormA(BuilderServices& services, QWidget* parent) : QMainWindow(parent), m_services(services)
{
    setWindowTitle(Caption);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    setFont(font);
    QPalette face = palette();
    face.setColor(QPalette::Window, ColorToQColor(clBtnFace));
    setPalette(face);

    auto* client = new QWidget(this);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    // The filter lays out the children on each resize and touches Panel1, Panel2, Panel3, Image1
    // and MyButtonPanel1, so all the Build steps must run before the central widget is first
    // resized.
    client->installEventFilter(this);

    MyWindowBar1 = new TMyWindowBar(client);
    MyWindowBar1->SetCanMove(false);
    MyWindowBar1->SetBevelOuter(TBevelCut::bvNone);
    BuildPreviewArea();
    BuildSidePanel();
    BuildMenu();

    // The designed outer size of 609 x 475 holds this client area under the menu bar.
    resize(601, 421 + menuBar()->sizeHint().height());
    // Centres the window on the usable part of its screen; with no screen the window keeps its
    // place.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TOVMainFormA::BuildPreviewArea()
{
    Panel1 = new PanelBase(MyWindowBar1);
    Panel1->SetBevelOuter(TBevelCut::bvNone);
    Panel1->SetColor(10485760); // replaced by the swatch colour at the first preview update
    ShockwaveFlash1 = new TShockwaveFlash(Panel1);
    ShockwaveFlash1->SetMenu(false);

    Image1 = new QLabel(MyWindowBar1);
    Image1->setPixmap(QPixmap(QStringLiteral(":/builder/taskbar.jpg")));
    Image1->setScaledContents(true);

    Panel3 = new PanelBase(MyWindowBar1);
    Panel3->SetColor(clWhite);
    Panel3->SetBevelOuter(TBevelCut::bvNone);
    auto* inputLabel = new QLabel(QStringLiteral("Input File (*.swf):"), Panel3);
    inputLabel->setGeometry(8, 8, 349, 13);
    LabeledEdit1 = new QLineEdit(Panel3);
    LabeledEdit1->setGeometry(8, 24, 349, 21);
    LabeledEdit1->setFrame(false);
    inputLabel->setBuddy(LabeledEdit1);
    // Typing alone changes nothing: the preview follows the field when it loses the focus.
    LabeledEdit1->installEventFilter(this);
    Button1 = new QPushButton(QStringLiteral("&Browse..."), Panel3);
    Button1->setGeometry(358, 22, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TOVMainFormA::Button1Click);
}

void TOVMainFormA::BuildSidePanel()
{
    Panel2 = new PanelBase(centralWidget());
    Panel2->SetColor(clWhite);
    Panel2->SetBevelOuter(TBevelCut::bvLowered);

    RadioGroup1 = new QGroupBox(QStringLiteral("Position:"), Panel2);
    RadioGroup1->setGeometry(8, 8, 145, 217);
    auto* column = new QVBoxLayout(RadioGroup1);
    column->setContentsMargins(8, 4, 4, 4);
    column->setSpacing(0);
    RadioGroup1Items = new QButtonGroup(this);
    // Button ids are the position numbers 0 to PositionCount-1, the same values that
    // PreviewCellGeometry and the wallpaper page take.
    for (int i = 0; i < PositionCount; ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(PositionName(i)), RadioGroup1);
        RadioGroup1Items->addButton(item, i);
        column->addWidget(item);
    }
    // The button is checked before the connection is made, so construction does not trigger a
    // preview update.
    RadioGroup1Items->button(0)->setChecked(true);
    connect(RadioGroup1Items, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // idToggled fires for the button turned off as well as for the one turned on; only the
        // latter updates, so one change gives one update.
        if (checked)
            UpdatePreview();
    });

    Label1 = new QLabel(QStringLiteral("Background Color:"), Panel2);
    Label1->move(8, 230);
    Label1->adjustSize();
    StaticText1 = new QLabel(QStringLiteral("Click to Change"), Panel2);
    StaticText1->setGeometry(8, 248, 145, 20);
    StaticText1->setFrameShape(QFrame::Box);
    StaticText1->setAutoFillBackground(true);
    // The swatch is a plain label; the event filter turns a mouse release on it into the colour
    // chooser.
    StaticText1->installEventFilter(this);
    SetSwatchColor(DefaultBuilderColor);

    MyButtonPanel1 = new TMyButtonPanel(Panel2);
    MyButtonPanel1->SetBevelOuter(TBevelCut::bvNone);
    MyButtonPanel1->SetColor(clWhite);
    MyImageButton2 = GroupButton(MyButtonPanel1, QStringLiteral("Wallpaper"), 12, 8);
    MyImageButton3 = GroupButton(MyButtonPanel1, QStringLiteral("Screensaver"), 12, 108);
    NBRemove = CommandButton(MyButtonPanel1, QStringLiteral("Activate Wallpaper"), {8, 42, 129, 26}, clRed);
    MyImageButton5 = CommandButton(MyButtonPanel1, QStringLiteral("Create Installer"), {8, 75, 111, 26}, clRed);
    MyImageButton6 = CommandButton(MyButtonPanel1, QStringLiteral("Create Screensaver"), {8, 185, 136, 26}, clBlack);
    MyImageButton7 = CommandButton(MyButtonPanel1, QStringLiteral("Create Installer"), {8, 206, 111, 26}, clBlack);
    MyImageButton6->hide();
    MyImageButton7->hide();
    // Each group button owns its two commands as sub-items, and the panel owns the two group
    // buttons, with the wallpaper group set active at the end.
    MyImageButton2->SubItems().Add()->SetButton(NBRemove);
    MyImageButton2->SubItems().Add()->SetButton(MyImageButton5);
    MyImageButton3->SubItems().Add()->SetButton(MyImageButton6);
    MyImageButton3->SubItems().Add()->SetButton(MyImageButton7);
    MyButtonPanel1->Items().Add()->SetButton(MyImageButton2);
    MyButtonPanel1->Items().Add()->SetButton(MyImageButton3);
    MyButtonPanel1->SetActiveButton(MyImageButton2);

    NBRemove->OnClick = [this](QObject*) { NBRemoveClick(); };
    MyImageButton5->OnClick = [this](QObject*) { OpenCreateDialog(TOVMainFormB::Mode::WallpaperInstaller); };
    MyImageButton6->OnClick = [this](QObject*) { OpenCreateDialog(TOVMainFormB::Mode::Screensaver); };
    MyImageButton7->OnClick = [this](QObject*) { OpenCreateDialog(TOVMainFormB::Mode::ScreensaverInstaller); };
}

void TOVMainFormA::BuildMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // Every menu command clicks the matching button, so the menu and the side panel go through the
    // same handler and the same movie check.
    OpenSWFFile1 = file->addAction(QStringLiteral("&Open SWF File..."), this, [this] { Button1->click(); });
    file->addSeparator();
    ActivateToDesktop1 = file->addAction(QStringLiteral("Activate &Wallpaper"), this, [this] { NBRemove->Click(); });
    CreateInstaller1 =
        file->addAction(QStringLiteral("Create Wallpaper &Installer"), this, [this] { MyImageButton5->Click(); });
    file->addSeparator();
    CreateScreensaver1 =
        file->addAction(QStringLiteral("Create &Screensaver"), this, [this] { MyImageButton6->Click(); });
    CreateScreensaverInstaller1 =
        file->addAction(QStringLiteral("Create Screensaver I&nstaller"), this, [this] { MyImageButton7->Click(); });
    file->addSeparator();
    Exit1 = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Help2 = help->addAction(QStringLiteral("&Help"), this, &TOVMainFormA::Help2Click);
    Ontheweb1 = help->addAction(QStringLiteral("&Website..."), this, &TOVMainFormA::Ontheweb1Click);
    help->addSeparator();
    About1 = help->addAction(QStringLiteral("&About..."), this, &TOVMainFormA::About1Click);
}

BuilderChoices TOVMainFormA::Choices() const
{
    // Reads the widgets at call time; the position is the checked id of the exclusive group, which
    // has a checked button from construction on.
    return {LabeledEdit1->text(), RadioGroup1Items->checkedId(), m_swatchColor};
}

void TOVMainFormA::SetSwatchColor(quint32 color)
{
    // Only the low 24 bits are kept: 0x12C08080 is stored as 0xC08080.
    m_swatchColor = color & 0xFFFFFF;
    QPalette swatch = StaticText1->palette();
    swatch.setColor(QPalette::Window, ColorToQColor(m_swatchColor));
    StaticText1->setPalette(swatch);
}

// With a 601 x 421 client the bar is 440 wide. The side panel sits at x 440, its button panel at y
// 275 with height 144, the input row at y 363, the strip at y 346, and the preview is 346 high.
// Returning the base class result lets every watched event reach its widget.
bool TOVMainFormA::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        // The class library's alignment: the side panel on the right, the window bar filling
        // the rest, and in it the input row at the bottom, the strip above it, the preview above.
        const QSize client = centralWidget()->size();
        const int barWidth = std::max(0, client.width() - SidePanelWidth);
        Panel2->setGeometry(barWidth, 0, SidePanelWidth, client.height());
        MyButtonPanel1->setGeometry(2, client.height() - 2 - 144, SidePanelWidth - 4, 144);
        MyWindowBar1->setGeometry(0, 0, barWidth, client.height());
        const int h = client.height();
        Panel3->setGeometry(0, h - InputPanelHeight, barWidth, InputPanelHeight);
        Image1->setGeometry(0, h - InputPanelHeight - StripHeight, barWidth, StripHeight);
        Panel1->setGeometry(0, 0, barWidth, std::max(0, h - InputPanelHeight - StripHeight));
        UpdatePreview();
    } else if (watched == LabeledEdit1 && event->type() == QEvent::FocusOut) {
        UpdatePreview();
    } else if (watched == StaticText1 && event->type() == QEvent::MouseButtonRelease) {
        StaticText1Click();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TOVMainFormA::UpdatePreview()
{
    // Unloading first leaves the preview empty when the field no longer names a usable movie.
    ShockwaveFlash1->LoadMovie(0, QString());
    // The player takes the colour as HTML text and the panel behind it takes it as a number; both
    // come from the swatch.
    ShockwaveFlash1->SetBackgroundColor(ColorToHtml(m_swatchColor));
    Panel1->SetColor(m_swatchColor);
    ShockwaveFlash1->setGeometry(PreviewCellGeometry(Panel1->size(), RadioGroup1Items->checkedId()));
    const QString movie = LabeledEdit1->text();
    // Loads only an existing file whose extension, upper-cased, is .SWF: "clip.SwF" passes, while
    // a folder or "clip.txt" does not.
    if (QFileInfo(movie).isFile() && PathParts::Extension(movie).toUpper() == QLatin1String(".SWF"))
        ShockwaveFlash1->LoadMovie(0, movie);
}

void TOVMainFormA::Button1Click()
{
    const QString chosen = m_services.prompts.OpenFileName(this, QStringLiteral("Flash Media (*.swf)"));
    // An empty result means the chooser was cancelled, so the field and the preview stay as they
    // were.
    if (chosen.isEmpty())
        return;
    LabeledEdit1->setText(chosen);
    UpdatePreview();
}

void TOVMainFormA::StaticText1Click()
{
    quint32 color = m_swatchColor;
    // The chooser starts from the current colour; on a false return the swatch and the preview
    // stay unchanged.
    if (!m_services.prompts.ChooseColor(this, &color))
        return;
    SetSwatchColor(color);
    UpdatePreview();
}

bool TOVMainFormA::MovieCheck()
{
    // Only existence is checked here, not the .swf extension the preview needs.
    if (QFileInfo(LabeledEdit1->text()).isFile())
        return true;
    m_services.prompts.Tell(this, Caption,
                            QStringLiteral("Please first click \"Browse...\" button to select a valid Flash file into "
                                           "the preview window."),
                            IUserPrompts::Icon::Error);
    // The pointer goes to the centre of the Browse button: at (358, 22) and 75 x 25 that is (395,
    // 34) inside Panel3, mapped to screen coordinates.
    const QPoint centre(Button1->x() + Button1->width() / 2, Button1->y() + Button1->height() / 2);
    m_services.prompts.MovePointer(Panel3->mapToGlobal(centre));
    return false;
}

void TOVMainFormA::NBRemoveClick()
{
    if (!MovieCheck())
        return;
    const BuilderChoices choices = Choices();
    QString error;
    const QString folder = WallpaperFolder(m_services.builderFolder, &error);
    // The page is named after the movie's base name with .htm added, inside the wallpaper folder.
    const QString page = folder + PathParts::BaseName(choices.movie) + QStringLiteral(".htm");
    // An empty folder is treated as failure, and || then skips MakeWallpaperPage; a return of 0
    // from MakeWallpaperPage is the other failure, and in either case error goes into the message.
    if (folder.isEmpty() || MakeWallpaperPage(choices.movie, page, choices.color, choices.position, true, &error,
                                              m_services.packagerPaths.codebaseHost) == 0) {
        m_services.prompts.Tell(this, Caption, QStringLiteral("The Orvanel Wallpaper could not be created.\n\n") + error,
                                IUserPrompts::Icon::Error);
        return;
    }
    // Declining leaves the page written but not applied.
    if (!m_services.prompts.Ask(this, Caption,
                                QStringLiteral("The Orvanel Wallpaper has been created at the folder '") + folder +
                                    QStringLiteral("', Do you want to activate it now?"),
                                IUserPrompts::Icon::Question))
        return;
    // The wallpaper installer applies a page given as its argument; it gets the path as
    // one argument, never through a shell.
    const QString stub = m_services.builderFolder + QLatin1String(WallpaperInstallerStub);
    // The stub must exist as a file and must start; otherwise the message names both the stub and
    // the finished page.
    if (!QFileInfo(stub).isFile() || !m_services.shell.StartProgram(stub, {page}, m_services.builderFolder))
        m_services.prompts.Tell(this, Caption,
                                QStringLiteral("The wallpaper could not be applied: %1 is missing or cannot be "
                                               "started. The page is ready at %2.")
                                    .arg(stub, page),
                                IUserPrompts::Icon::Error);
}

void TOVMainFormA::OpenCreateDialog(TOVMainFormB::Mode mode)
{
    if (!MovieCheck())
        return;
    // The dialog gets a callback instead of a copy of the choices, so it reads the window's
    // current values whenever it calls it.
    TOVMainFormB dialog(m_services, [this] { return Choices(); }, this);
    dialog.SetMode(mode, LabeledEdit1->text());
    // A hook returning false ends here without the modal loop; the dialog is destroyed on return
    // either way.
    if (BeforeCreateDialog && !BeforeCreateDialog(dialog))
        return;
    dialog.exec();
}

void TOVMainFormA::Help2Click()
{
    // The help is an HTML page beside the builder: Linux desktops open it in the browser.
    m_services.shell.OpenDocument(m_services.builderFolder + QStringLiteral("OVHelp.html"));
}

void TOVMainFormA::Ontheweb1Click()
{
    m_services.shell.OpenDocument(m_services.webAddress);
}

void TOVMainFormA::About1Click()
{
    TOVAboutForm about(m_services.shell, m_services.webAddress, this);
    // The box opens on its single page and lives only until exec returns.
    about.PageControl1->setCurrentIndex(0);
    about.exec();
}
