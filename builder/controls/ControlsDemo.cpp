// SPDX-License-Identifier: MIT
// Shows each of the builder's controls in one window, set up as the builder's forms set them up,
// so their look and behaviour can be tried by hand.
#include "builder/controls/HyperLabel.h"
#include "builder/controls/MyBarLabel.h"
#include "builder/controls/MyImage.h"
#include "builder/controls/MyImageButton.h"
#include "builder/controls/MyTrayIcon.h"
#include "platform/INotificationArea.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

namespace {

// Builds one window split into a white TMyWindowBar on the left, holding the drag, hover and click
// controls, and a PanelBase strip on the right, holding a TMyButtonPanel with two group buttons
// and their command buttons. A single QLabel serves as the log, and most handlers write into it.
// The helpers paint every picture the controls need in code, so no image files are read. The
// notification area, the tray wrapper and its menu live on main's stack, and app.exec() returns
// before any of them is destroyed.
QPixmap Gradient()
{
    // This is a 150x20 vertical gradient, used as the back picture of the group buttons.
    QPixmap picture(150, 20);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, 20);
    gradient.setColorAt(0, QColor(249, 246, 238));
    gradient.setColorAt(1, QColor(232, 222, 184));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

QPixmap Chevron()
{
    QPixmap picture(16, 16);
    // A new QPixmap has undefined contents, so it is filled before the lines are drawn.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 2));
    // Two chevrons side by side. For x=3 the lines run (3,4)-(7,8)-(3,12); for x=8 they run
    // (8,4)-(12,8)-(8,12).
    for (int x : {3, 8}) {
        painter.drawLine(x, 4, x + 4, 8);
        painter.drawLine(x + 4, 8, x, 12);
    }
    return picture;
}

QPixmap Swatch(const QColor& color, int size = 32)
{
    QPixmap picture(size, size);
    picture.fill(color);
    return picture;
}

TMyImageButton* GroupButton(QWidget* panel, const QString& caption, int top)
{
    auto* button = new TMyImageButton(panel);
    // Each group button sits at x=12 with a fixed size of 141x27; only its top varies.
    button->setGeometry(12, top, 141, 27);
    button->SetCaption(caption);
    button->SetEnterColor(clRed);
    button->SetLeaveColor(clBlue);
    button->SetRectColor(clRed);
    button->SetBackColor(clBlue);
    button->SetBackPic(Gradient());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

TMyImageButton* CommandButton(QWidget* panel, const QString& caption, int top, int width, TColor leave, QLabel* log)
{
    auto* button = new TMyImageButton(panel);
    button->setGeometry(8, top, width, 26);
    button->SetCaption(caption);
    button->SetFlat(true);
    button->SetSpacing(0);
    button->SetTextLayout(TMyTextLayout::tlRight);
    button->SetEnterColor(clBlue);
    button->SetRectColor(0x004080FF);
    // clBlack stands for "no leave colour" here, keeping the button's own default; the two
    // screensaver commands pass it.
    if (leave != clBlack)
        button->SetLeaveColor(leave);
    button->SetMyGlyph(Chevron());
    button->setCursor(Qt::PointingHandCursor);
    // The caption is captured by value, so each button logs its own text.
    button->OnClick = [log, caption](QObject*) { log->setText(QStringLiteral("Clicked: ") + caption); };
    return button;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The window icon is a plain dark blue swatch, so no icon file is needed.
    QApplication::setWindowIcon(QIcon(Swatch(QColor(0, 0, 160))));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvanel controls"));
    window.resize(620, 440);

    auto* bar = new TMyWindowBar(&window);
    bar->setGeometry(0, 0, 440, 440);
    bar->SetColor(clWhite);
    // SetCanMove lets a press on the bar drag the window, as the log's first text tells the user.
    bar->SetCanMove(true);
    bar->SetRectColor(clBlack);

    auto* log = new QLabel(QStringLiteral("Drag the white area to move the window; double-click it to maximise."), bar);
    log->setGeometry(10, 10, 420, 20);

    auto* barLabel = new MyBarLabel(bar);
    barLabel->setText(QStringLiteral("MyBarLabel: press and drag to move the window"));
    barLabel->setGeometry(10, 40, 420, 20);
    // This handler only logs the press position in label coordinates; the label starts the window
    // drag itself.
    barLabel->OnMouseDown = [log](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        log->setText(QStringLiteral("MyBarLabel mouse-down at %1,%2").arg(x).arg(y));
    };

    auto* windowIcon = new TMyWindowIcon(bar);
    windowIcon->setGeometry(10, 70, 32, 32);
    windowIcon->SetIconEnter(Swatch(Qt::red));
    windowIcon->SetIconLeave(Swatch(Qt::darkGreen));
    windowIcon->SetCanMove(true);
    auto* iconCaption = new QLabel(QStringLiteral("TMyWindowIcon: changes under the pointer, drags"), bar);
    iconCaption->setGeometry(50, 76, 380, 20);

    auto* image = new TMyImage(bar);
    image->setGeometry(10, 110, 32, 32);
    image->SetActPicture(Swatch(Qt::yellow));
    image->SetInActPicture(Swatch(Qt::gray));
    // SetPic acts only when the state changes. Going to true and then back to false therefore
    // makes sure the inactive picture is loaded and shown, whatever the starting state.
    image->SetPic(true);
    image->SetPic(false);
    image->OnClick = [image, log](QObject*) {
        // Each click flips the state and then logs the new state.
        image->SetPic(!image->PicActive());
        log->setText(image->PicActive() ? QStringLiteral("TMyImage active") : QStringLiteral("TMyImage inactive"));
    };
    auto* imageCaption = new QLabel(QStringLiteral("TMyImage: click switches active/inactive"), bar);
    imageCaption->setGeometry(50, 116, 380, 20);

    auto* link = new THyperLabel(bar);
    link->setText(QStringLiteral("https://www.example.com/orvanel"));
    link->setGeometry(10, 150, 300, 20);
    QFont linkFont = link->font();
    // The underline comes from the font; the label itself only changes colour under the pointer.
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    // The blue leave colour shows at once; the red enter colour applies from the first time the
    // pointer enters.
    link->SetColorLeaveLabel(clBlue);
    link->SetColorEnter(clRed);
    link->OnClick = [log](QObject*) { log->setText(QStringLiteral("THyperLabel clicked")); };

    auto* groupBox = new TMyGroupBox(bar);
    groupBox->setGeometry(10, 190, 420, 110);
    groupBox->SetColor(clWhite);
    groupBox->SetCaption(QStringLiteral("TMyGroupBox with a dashed blue pen"));
    groupBox->SetRectPen(TPen{clBlue, 1, Qt::DashLine});

    // Because area is declared before tray, it is destroyed after tray.
    auto area = CreateNotificationArea();
    TMyTrayIcon tray(*area);
    tray.SetMainForm(&window);
    tray.SetHint(QStringLiteral("Orvanel controls demo: double-click to restore"));
    QMenu trayMenu;
    // Capturing tray by reference holds, since tray outlives the event loop in which this action
    // can fire.
    trayMenu.addAction(QStringLiteral("Restore"), &window, [&tray] { tray.Restore(); });
    trayMenu.addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
    tray.SetMenu(&trayMenu);
    auto* minimize = new QPushButton(QStringLiteral("Hide in the notification area"), groupBox);
    minimize->setGeometry(10, 30, 250, 28);
    QObject::connect(minimize, &QPushButton::clicked, &window, [&tray, log] {
        // A false result leaves the window shown and only logs why.
        if (!tray.Minimize())
            log->setText(QStringLiteral("No notification area here: the window stays."));
    });

    auto* side = new PanelBase(&window);
    side->setGeometry(440, 0, 180, 440);
    side->SetColor(clWhite);
    // The strip has no bevel, so the button panel sits flat on its white background.
    side->SetBevelOuter(TBevelCut::bvNone);
    auto* panel = new TMyButtonPanel(side);
    panel->setGeometry(2, 275, 157, 144);
    panel->SetColor(clWhite);
    panel->SetBevelOuter(TBevelCut::bvNone);
    TMyImageButton* wallpaper = GroupButton(panel, QStringLiteral("Wallpaper"), 8);
    TMyImageButton* screensaver = GroupButton(panel, QStringLiteral("Screensaver"), 108);
    // The wallpaper commands sit at tops 42 and 75, under the Wallpaper group button, which spans
    // tops 8 to 35.
    TMyImageButton* activate = CommandButton(panel, QStringLiteral("Activate Wallpaper"), 42, 129, clRed, log);
    TMyImageButton* wallpaperInstaller = CommandButton(panel, QStringLiteral("Create Installer"), 75, 111, clRed, log);
    TMyImageButton* createSaver = CommandButton(panel, QStringLiteral("Create Screensaver"), 185, 136, clBlack, log);
    TMyImageButton* saverInstaller = CommandButton(panel, QStringLiteral("Create Installer"), 206, 111, clBlack, log);
    // Only the wallpaper group's commands are visible at start, matching
    // SetActiveButton(wallpaper) below.
    createSaver->hide();
    saverInstaller->hide();
    // Each group button lists its command buttons as sub-items, while the panel's items list the
    // group buttons themselves.
    wallpaper->SubItems().Add()->SetButton(activate);
    wallpaper->SubItems().Add()->SetButton(wallpaperInstaller);
    screensaver->SubItems().Add()->SetButton(createSaver);
    screensaver->SubItems().Add()->SetButton(saverInstaller);
    panel->Items().Add()->SetButton(wallpaper);
    panel->Items().Add()->SetButton(screensaver);
    panel->SetActiveButton(wallpaper);

    window.show();
    return app.exec();
}
