// SPDX-License-Identifier: MIT
#include "builder/controls/MyImageButton.h"
#include "builder/controls/ControlsTestSupport.h"

#include <QtTest>

#include <memory>

namespace {

// The main window's side panel as its form sets it up: "Wallpaper" open, the Screensaver
// group's two commands hidden, every button at its designed place.
struct SidePanel
{
    // Members initialise in declaration order, so window must come before panel, and panel before
    // the Group and Command calls that parent the buttons to it; the unique_ptr then frees the
    // whole widget tree through Qt parenting.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    TMyButtonPanel* panel = new TMyButtonPanel(window.get());
    // Group buttons sit at x = 12, 141 x 27, at the given top.
    TMyImageButton* wallpaper = Group(QStringLiteral("Wallpaper"), 8);
    TMyImageButton* screensaver = Group(QStringLiteral("Screensaver"), 108);
    // Command buttons take only top and width; Command fixes x = 8, height 26 and flat drawing.
    TMyImageButton* activate = Command(QStringLiteral("Activate Wallpaper"), 42, 129);
    TMyImageButton* wallpaperInstaller = Command(QStringLiteral("Create Installer"), 75, 111);
    TMyImageButton* createSaver = Command(QStringLiteral("Create Screensaver"), 185, 136);
    TMyImageButton* saverInstaller = Command(QStringLiteral("Create Installer"), 206, 111);
    QStringList clicks;

    // The Screensaver commands start hidden and Wallpaper is active, which matches the first row
    // of the layout table before any layout pass has run.
    SidePanel()
    {
        window->resize(161, 420);
        panel->setGeometry(2, 275, 157, 144);
        createSaver->hide();
        saverInstaller->hide();
        // SubItems attach each command to its group, while panel Items holds only the two group
        // buttons.
        wallpaper->SubItems().Add()->SetButton(activate);
        wallpaper->SubItems().Add()->SetButton(wallpaperInstaller);
        screensaver->SubItems().Add()->SetButton(createSaver);
        screensaver->SubItems().Add()->SetButton(saverInstaller);
        panel->Items().Add()->SetButton(wallpaper);
        panel->Items().Add()->SetButton(screensaver);
        panel->SetActiveButton(wallpaper);
        // Every button records its caption on each click, and the lambda also checks that the
        // sender is that very button.
        for (TMyImageButton* button : Buttons())
            button->OnClick = [this, button](QObject* sender) {
                QCOMPARE(sender, button);
                clicks << button->Caption();
            };
    }

    // This order fixes the order of Tops() and of every tops list in the data tables.
    QList<TMyImageButton*> Buttons() const
    {
        return {wallpaper, activate, wallpaperInstaller, screensaver, createSaver, saverInstaller};
    }

    // Returns false if the window is never exposed, so callers wrap it in QVERIFY.
    bool Show()
    {
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // Each button's top, or -1 while it is hidden, in the order of Buttons().
    QList<int> Tops() const
    {
        QList<int> tops;
        for (TMyImageButton* button : Buttons())
            tops << (button->isHidden() ? -1 : button->y());
        return tops;
    }

    TMyImageButton* Group(const QString& caption, int top)
    {
        auto* button = new TMyImageButton(panel);
        button->setGeometry(12, top, 141, 27);
        button->SetCaption(caption);
        return button;
    }

    TMyImageButton* Command(const QString& caption, int top, int width)
    {
        auto* button = new TMyImageButton(panel);
        button->setGeometry(8, top, width, 26);
        button->SetCaption(caption);
        button->SetFlat(true);
        return button;
    }
};

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    // The counter installs itself as an event filter on the widget; returning false passes every
    // paint on, so counting never changes what is drawn.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A glyph of one colour whose bottom-left pixel holds the colour to leave out.
QPixmap Glyph(int width, int height)
{
    // RGB32 has no alpha channel, so the single white pixel in the bottom-left corner is what the
    // button must leave out; the rest of the glyph is solid green for BoxOf.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::green);
    image.setPixelColor(0, height - 1, Qt::white);
    return QPixmap::fromImage(image);
}

// Antialiasing is off, so caption pixels match the text colour exactly.
QFont CrispFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Each enumerator names the formula the test uses for the caption's expected x: W is the button
// width, tw the caption's advance, gw the glyph width, and glyphX the glyph's x.
enum class TextAnchor
{
    Centre,      // half of (W - tw - 4)
    AfterGlyph,  // glyphX + Spacing + gw
    One,         // 1
    RightEdge,   // W - tw - 5
    BeforeGlyph, // glyphX - Spacing - tw - 5
};

} // namespace

// Registering these types lets them serve as QFETCH data columns.
Q_DECLARE_METATYPE(TMyTextLayout)
Q_DECLARE_METATYPE(TButtonLayout)
Q_DECLARE_METATYPE(TextAnchor)

class TestMyImageButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // clicked holds the captions to click in order, comma-separated; tops lists each button's y in
    // Buttons() order, with -1 for a hidden one.
    void sidePanelLayout_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QList<int>>("tops");
        QTest::addColumn<QString>("active");
        // Order: Wallpaper, Activate Wallpaper, Create Installer, Screensaver, Create Screensaver,
        // Create Installer.
        QTest::newRow("at start, Wallpaper open")
            << QString() << QList<int>{8, 42, 75, 108, -1, -1} << QStringLiteral("Wallpaper");
        // Each shown button sits 7 pixels below the one before: 8 + 27 + 7 = 42 for Screensaver,
        // then 42 + 27 + 7 = 76 and 76 + 26 + 7 = 109 for its commands, while Wallpaper's commands
        // hide.
        QTest::newRow("Screensaver clicked")
            << QStringLiteral("Screensaver") << QList<int>{8, -1, -1, 42, 76, 109} << QStringLiteral("Screensaver");
        QTest::newRow("Screensaver, then Wallpaper clicked")
            << QStringLiteral("Screensaver,Wallpaper") << QList<int>{8, 42, 75, 108, -1, -1}
            << QStringLiteral("Wallpaper");
        // Clicking the group that is already open keeps it open instead of closing it.
        QTest::newRow("the open group clicked again")
            << QStringLiteral("Wallpaper") << QList<int>{8, 42, 75, 108, -1, -1} << QStringLiteral("Wallpaper");
        // A command click leaves the layout as it is and only fires its OnClick.
        QTest::newRow("a command clicked") << QStringLiteral("Activate Wallpaper") << QList<int>{8, 42, 75, 108, -1, -1}
                                           << QStringLiteral("Wallpaper");
    }

    void sidePanelLayout()
    {
        QFETCH(QString, clicked);
        QFETCH(QList<int>, tops);
        QFETCH(QString, active);
        SidePanel side;
        QVERIFY(side.Show());
        // SkipEmptyParts turns an empty clicked string into no clicks at all, as in the first row.
        const QStringList captions = clicked.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& caption : captions) {
            const auto buttons = side.Buttons();
            // The first button with the caption wins; the two "Create Installer" captions are
            // never clicked, so they are never confused.
            const auto it = std::find_if(buttons.begin(), buttons.end(),
                                         [&](TMyImageButton* b) { return b->Caption() == caption; });
            SendClick(*it, QPoint(5, 5));
        }
        // The click lays the panel out at once, without waiting for the event loop.
        QCOMPARE(side.Tops(), tops);
        QCOMPARE(side.panel->ActiveButton()->Caption(), active);
        // Every click, including one on the already open group, fires OnClick exactly once.
        QCOMPARE(side.clicks, captions);
        // Layout moves buttons only vertically; commands keep x = 8 and groups keep x = 12.
        QCOMPARE(side.activate->x(), 8);
        QCOMPARE(side.screensaver->x(), 12);
    }

    // Every paint lays the panel out again; a pass over an unchanged arrangement must not ask for
    // another paint, or the panel would repaint forever.
    void layoutSettlesWithoutRepaintLoop()
    {
        SidePanel side;
        PaintCounter counter(side.panel);
        QVERIFY(side.Show());
        // Waits until at least one paint has run and laid the panel out.
        QTRY_VERIFY(counter.paints > 0);
        // The short wait lets any follow-up paint from that first pass arrive before the baseline
        // is taken.
        QTest::qWait(50);
        int settled = counter.paints;
        QTest::qWait(300);
        // Any further paint during the next 300 ms would mean the pass asked for another one.
        QCOMPARE(counter.paints, settled);

        // The same check after a click that really changes the arrangement.
        SendClick(side.screensaver, QPoint(5, 5));
        QTest::qWait(50);
        settled = counter.paints;
        QTest::qWait(300);
        QCOMPARE(counter.paints, settled);
        QCOMPARE(side.Tops(), (QList<int>{8, -1, -1, 42, 76, 109}));
    }

    void clickBeforeFirstPaintOnlyFiresOnClick()
    {
        SidePanel side;
        // The panel is never shown here; the click fires OnClick but leaves Wallpaper as the
        // active button.
        side.screensaver->Click();
        QCOMPARE(side.panel->ActiveButton(), side.wallpaper);
        QCOMPARE(side.clicks, QStringList{QStringLiteral("Screensaver")});
        // A hidden command is still reachable through its click, as the menu uses it.
        side.createSaver->Click();
        QCOMPARE(side.clicks.last(), QStringLiteral("Create Screensaver"));
    }

    void panelEdgeCases_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QList<int>>("tops");
        // Each row gives a setup keyword and the expected tops; -2 marks the destroyed button.
        QTest::newRow("no items: nothing moves") << QStringLiteral("no items") << QList<int>{8, 42, 75, 108, -1, -1};
        // With an empty item first, the column starts at 0: 0, then 0 + 27 + 7 = 34, 34 + 26 + 7 =
        // 67 and 67 + 26 + 7 = 100.
        QTest::newRow("first item without a button: column starts at 0")
            << QStringLiteral("empty first item") << QList<int>{0, 34, 67, 100, -1, -1};
        // A hidden group that is closed takes no room, so the open Screensaver moves up to 8.
        QTest::newRow("invisible closed group takes no room, its commands hidden")
            << QStringLiteral("Wallpaper hidden, Screensaver open") << QList<int>{-1, -1, -1, 8, 42, 75};
        // A hidden group that is open keeps its 27 + 7 pixels, so its commands stay at 42 and 75.
        QTest::newRow("invisible open group keeps its room and shows its commands")
            << QStringLiteral("Wallpaper hidden and open") << QList<int>{-1, 42, 75, 108, -1, -1};
        // With an active button that belongs to no item, both groups are closed and Screensaver
        // sits right under Wallpaper at 42.
        QTest::newRow("active button not among the items: all closed")
            << QStringLiteral("foreign active") << QList<int>{8, -1, -1, 42, -1, -1};
        // The destroyed command leaves no gap: the second Wallpaper command moves up to 42 and
        // Screensaver to 75.
        QTest::newRow("destroyed command is skipped")
            << QStringLiteral("Activate Wallpaper destroyed") << QList<int>{8, -2, 42, 75, -1, -1};
    }

    void panelEdgeCases()
    {
        QFETCH(QString, setup);
        QFETCH(QList<int>, tops);
        SidePanel side;
        TMyImageButton foreign;
        if (setup == QLatin1String("no items")) {
            // The higher index goes first so that index 0 still refers to the Wallpaper item when
            // it is deleted.
            side.panel->Items().Delete(1);
            side.panel->Items().Delete(0);
        } else if (setup == QLatin1String("empty first item")) {
            // Add makes a third item; the two existing ones shift up one slot and slot 0 is left
            // with no button.
            side.panel->Items().Add();
            side.panel->Items().SetItem(2, side.panel->Items().GetItem(1));
            side.panel->Items().SetItem(1, side.panel->Items().GetItem(0));
            side.panel->Items().SetItem(0, nullptr);
        } else if (setup == QLatin1String("Wallpaper hidden, Screensaver open")) {
            side.wallpaper->hide();
            side.panel->SetActiveButton(side.screensaver);
        } else if (setup == QLatin1String("Wallpaper hidden and open")) {
            side.wallpaper->hide();
        } else if (setup == QLatin1String("foreign active")) {
            side.panel->SetActiveButton(&foreign);
        } else if (setup == QLatin1String("Activate Wallpaper destroyed")) {
            // side.activate now dangles, so the loop below compares the pointer only and never
            // calls through it.
            delete side.activate;
        }
        QVERIFY(side.Show());
        // The short wait lets the first paint, and with it the layout pass, run.
        QTest::qWait(20);
        QList<int> actual;
        for (TMyImageButton* button : side.Buttons()) {
            if (setup == QLatin1String("Activate Wallpaper destroyed") && button == side.activate)
                actual << -2;
            else
                actual << (button->isHidden() ? -1 : button->y());
        }
        QCOMPARE(actual, tops);
    }

    void captionAndGlyphPositions_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<TButtonLayout>("layout");
        QTest::addColumn<TMyTextLayout>("textLayout");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<QSize>("glyphSize");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("glyphAt");
        QTest::addColumn<TextAnchor>("anchor");
        // The side panel's command buttons: 26 high, 16 x 16 glyph on the left, caption on the right.
        QTest::newRow("command: glyph left, caption right")
            << 129 << TButtonLayout::blGlyphLeft << TMyTextLayout::tlRight << 0 << QSize(16, 16)
            << QStringLiteral("Activate") << QPoint(1, 3) << TextAnchor::RightEdge;
        // Centred text ignores the glyph, yet the glyph is still placed at x = 1; its y follows
        // (26 - height - 4) / 2, so a 16-pixel glyph sits at 3.
        QTest::newRow("centred, glyph ignored")
            << 141 << TButtonLayout::blGlyphLeft << TMyTextLayout::tlCenter << 4 << QSize(16, 16)
            << QStringLiteral("Wallpaper") << QPoint(1, 3) << TextAnchor::Centre;
        // A glyph 8 high sits at (26 - 8 - 4) / 2 = 7, and the caption starts at 1 + 6 + 10 = 17.
        QTest::newRow("left after the glyph")
            << 141 << TButtonLayout::blGlyphLeft << TMyTextLayout::tlLeft << 6 << QSize(10, 8) << QStringLiteral("Go")
            << QPoint(1, 7) << TextAnchor::AfterGlyph;
        // With no glyph, gw is 0 and the height counts as 0, so the glyph point is (1, 11) and the
        // caption starts at 1 + 4 = 5.
        QTest::newRow("left with an empty glyph starts at 1 + Spacing")
            << 141 << TButtonLayout::blGlyphLeft << TMyTextLayout::tlLeft << 4 << QSize() << QStringLiteral("Go")
            << QPoint(1, 11) << TextAnchor::AfterGlyph;
        // The right-hand glyph sits at 141 - 16 - 5 = 120.
        QTest::newRow("glyph right, caption left at 1")
            << 141 << TButtonLayout::blGlyphRight << TMyTextLayout::tlLeft << 4 << QSize(16, 16) << QStringLiteral("Go")
            << QPoint(120, 3) << TextAnchor::One;
        // The caption ends before the glyph: x = 120 - 3 - tw - 5.
        QTest::newRow("glyph right, caption ends before it")
            << 141 << TButtonLayout::blGlyphRight << TMyTextLayout::tlRight << 3 << QSize(16, 16)
            << QStringLiteral("Go") << QPoint(120, 3) << TextAnchor::BeforeGlyph;
        QTest::newRow("glyph top placed as on the left")
            << 141 << TButtonLayout::blGlyphTop << TMyTextLayout::tlRight << 0 << QSize(16, 16) << QStringLiteral("Go")
            << QPoint(1, 3) << TextAnchor::RightEdge;
        QTest::newRow("glyph bottom placed as on the left")
            << 141 << TButtonLayout::blGlyphBottom << TMyTextLayout::tlLeft << 2 << QSize(16, 16)
            << QStringLiteral("Go") << QPoint(1, 3) << TextAnchor::AfterGlyph;
        // At width 40 the centre formula gives a negative x; the expected text box is cut to the
        // image, and the check passes as long as the ink stays inside it.
        QTest::newRow("caption wider than the button: negative x, clipped")
            << 40 << TButtonLayout::blGlyphLeft << TMyTextLayout::tlCenter << 4 << QSize()
            << QStringLiteral("Screensaver & more") << QPoint(1, 11) << TextAnchor::Centre;
    }

    void captionAndGlyphPositions()
    {
        QFETCH(int, width);
        QFETCH(TButtonLayout, layout);
        QFETCH(TMyTextLayout, textLayout);
        QFETCH(int, spacing);
        QFETCH(QSize, glyphSize);
        QFETCH(QString, caption);
        QFETCH(QPoint, glyphAt);
        QFETCH(TextAnchor, anchor);

        TMyImageButton button;
        button.setFont(CrispFont());
        button.resize(width, 26);
        button.SetFlat(true);
        button.SetCaption(caption);
        button.SetLayout(layout);
        button.SetTextLayout(textLayout);
        button.SetSpacing(spacing);
        button.SetLeaveColor(clBlue);
        // An invalid QSize stands for no glyph, so SetMyGlyph is not called at all.
        if (glyphSize.isValid())
            button.SetMyGlyph(Glyph(glyphSize.width(), glyphSize.height()));

        const QFontMetrics metrics(button.font());
        const int tw = metrics.horizontalAdvance(caption);
        const int th = metrics.height();
        const int gw = glyphSize.isValid() ? glyphSize.width() : 0;
        int textX = 0;
        switch (anchor) {
        case TextAnchor::Centre:
            textX = (width - tw - 4) / 2;
            break;
        case TextAnchor::AfterGlyph:
            textX = glyphAt.x() + spacing + gw;
            break;
        case TextAnchor::One:
            textX = 1;
            break;
        case TextAnchor::RightEdge:
            textX = width - tw - 5;
            break;
        case TextAnchor::BeforeGlyph:
            textX = glyphAt.x() - spacing - tw - 5;
            break;
        }
        QCOMPARE(button.GlyphPosition(), glyphAt);
        // The caption's y uses the same rule as the glyph: for a text height of 15, (26 - 15 - 4)
        // / 2 = 3.
        QCOMPARE(button.TextPosition(), QPoint(textX, (26 - th - 4) / 2));

        const QImage image = Render(&button);
        if (glyphSize.isValid()) {
            // The green bounding box must equal the glyph rectangle exactly, so the glyph is drawn
            // unscaled at GlyphPosition.
            QCOMPARE(BoxOf(image, Qt::green), QRect(glyphAt, glyphSize));
            // The bottom-left colour is left out: the background shows there.
            QCOMPARE(PixelAt(image, glyphAt.x(), glyphAt.y() + glyphSize.height() - 1), Untouched);
        }
        const QRect ink = BoxOf(image, ColorToQColor(clBlue));
        QVERIFY(!ink.isEmpty());
        // One pixel of slack on each side allows for glyph overhang; intersecting with
        // image.rect() keeps the box inside the button when the caption is wider than the button.
        const QRect textBox = QRect(textX - 1, (26 - th - 4) / 2, tw + 2, th) & image.rect();
        QVERIFY2(textBox.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside the caption's place")
                                                       .arg(ink.x())
                                                       .arg(ink.y())
                                                       .arg(ink.width())
                                                       .arg(ink.height())));
        // For right-aligned text the ink must end within the 3 pixels just left of width - 5.
        if (anchor == TextAnchor::RightEdge)
            QVERIFY(ink.right() >= width - 5 - 3 && ink.right() < width - 5);
    }

    void faceDrawing_data()
    {
        // Each row gives flat, whether a back picture is set, whether the pointer entered, the
        // LeaveColor, and the colours expected on the frame and on the face.
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<bool>("pointerInside");
        QTest::addColumn<TColor>("leaveColor");
        QTest::addColumn<QColor>("frame");
        QTest::addColumn<QColor>("face");
        const QColor red = ColorToQColor(clRed);
        const QColor blue = ColorToQColor(clBlue);
        const QColor yellow(Qt::yellow);
        const QColor green = ColorToQColor(0x00FF00);
        QTest::newRow("at rest: frame in RectColor, picture over the face")
            << false << true << false << clBlue << green << yellow;
        QTest::newRow("under the pointer: frame in EnterColor") << false << true << true << clBlue << red << yellow;
        // When EnterColor equals LeaveColor, the frame takes that colour even with the pointer
        // outside.
        QTest::newRow("EnterColor equal to LeaveColor: always EnterColor")
            << false << true << false << clRed << red << yellow;
        QTest::newRow("no picture: face in BackColor") << false << false << false << clBlue << green << blue;
        QTest::newRow("flat: no frame, no face") << true << true << false << clBlue << Untouched << Untouched;
    }

    void faceDrawing()
    {
        QFETCH(bool, flat);
        QFETCH(bool, withPicture);
        QFETCH(bool, pointerInside);
        QFETCH(TColor, leaveColor);
        QFETCH(QColor, frame);
        QFETCH(QColor, face);

        // The side panel's group button: 141 x 27.
        TMyImageButton button;
        // The size of the side panel's group buttons.
        button.resize(141, 27);
        button.SetFlat(flat);
        button.SetEnterColor(clRed);
        button.SetLeaveColor(leaveColor);
        button.SetRectColor(0x00FF00);
        button.SetBackColor(clBlue);
        if (withPicture)
            button.SetBackPic(Solid(Qt::yellow, 150, 20));
        if (pointerInside)
            SendEnter(&button);
        const QImage image = Render(&button);

        // Frame (0, 0, 136, 22), face and picture (1, 1, 135, 21), right and bottom excluded.
        for (const QPoint& p : {QPoint(0, 0), QPoint(135, 0), QPoint(0, 21), QPoint(135, 21), QPoint(60, 0)})
            QCOMPARE(PixelAt(image, p.x(), p.y()), frame);
        // The 150 x 20 picture is wider than the face, yet x = 135 still shows the frame, so the
        // picture never covers the frame column.
        for (const QPoint& p : {QPoint(1, 1), QPoint(134, 1), QPoint(1, 20), QPoint(134, 20), QPoint(60, 2)})
            QCOMPARE(PixelAt(image, p.x(), p.y()), face);
        if (!flat) {
            // The grey drop shadow along the right and bottom edges, outside the frame.
            QCOMPARE(PixelAt(image, 137, 12), ColorToQColor(clGray));
            QCOMPARE(PixelAt(image, 70, 23), ColorToQColor(clGray));
            QCOMPARE(PixelAt(image, 140, 26), Untouched);
        }
    }

    void captionColourFollowsPointer()
    {
        TMyImageButton command;
        command.SetEnterColor(clBlue);
        // Before any colour is set, CurrentColor is black.
        QCOMPARE(command.CurrentColor(), clBlack);
        SendEnter(&command);
        QCOMPARE(command.CurrentColor(), clBlue);
        SendLeave(&command);
        // LeaveColor never set: black at rest.
        QCOMPARE(command.CurrentColor(), clBlack);

        command.SetLeaveColor(clRed);
        // Setting LeaveColor while the pointer is outside changes the current colour at once.
        QCOMPARE(command.CurrentColor(), clRed);
        SendEnter(&command);
        // The new EnterColor is only checked after a fresh enter, not while the pointer is still
        // inside.
        command.SetEnterColor(0x123456);
        SendLeave(&command);
        SendEnter(&command);
        QCOMPARE(command.CurrentColor(), TColor(0x123456));
    }

    void windowBarPressAndDoubleClick_data()
    {
        QTest::addColumn<bool>("canMove");
        QTest::addColumn<bool>("startMaximised");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("endMaximised");
        // Each row gives SetCanMove, whether the parent starts maximised, the expected event log,
        // the number of window moves, and the final maximised state.
        QTest::newRow("not movable: a plain panel")
            << false << false
            << QStringList{"down", "up", "click", "down", "up", "click", "double-click", "down", "up", "click"} << 0
            << false;
        // Once movable, the bar fires no mouse events at all; the drag starts one move and the
        // double-click toggles the parent's maximised state.
        QTest::newRow("movable, normal parent: drag moves, double-click maximises")
            << true << false << QStringList() << 1 << true;
        QTest::newRow("movable, maximised parent: double-click restores")
            << true << true << QStringList() << 1 << false;
    }

    void windowBarPressAndDoubleClick()
    {
        QFETCH(bool, canMove);
        QFETCH(bool, startMaximised);
        QFETCH(QStringList, events);
        QFETCH(int, moves);
        QFETCH(bool, endMaximised);

        // Records window drags the same way as Recording, but as a local type for this test only.
        struct RecordingBar : TMyWindowBar
        {
            using TMyWindowBar::TMyWindowBar;
            int moves = 0;
            bool StartParentMove() override
            {
                ++moves;
                return true;
            }
        };
        RecordingParent window;
        window.resize(300, 200);
        auto* bar = new RecordingBar(&window);
        bar->setGeometry(0, 0, 300, 200);
        bar->SetCanMove(canMove);
        QStringList fired;
        bar->OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { fired << "down"; };
        bar->OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { fired << "up"; };
        bar->OnClick = [&](QObject*) { fired << "click"; };
        bar->OnDblClick = [&](QObject*) { fired << "double-click"; };
        if (startMaximised)
            window.showMaximized();
        else
            window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // In the plain case, the double-click event fires OnDblClick and then acts as a press, so
        // its release adds down, up and click after it.
        SendDrag(bar);
        SendMouse(bar, QEvent::MouseButtonPress, QPoint(5, 5));
        SendMouse(bar, QEvent::MouseButtonRelease, QPoint(5, 5));
        SendMouse(bar, QEvent::MouseButtonDblClick, QPoint(5, 5));
        SendMouse(bar, QEvent::MouseButtonRelease, QPoint(5, 5));

        QCOMPARE(fired, events);
        QCOMPARE(bar->moves, moves);
        QVERIFY(window.passedOn.isEmpty());
        // QTRY_COMPARE retries because the window system applies a maximise or a restore
        // asynchronously.
        QTRY_COMPARE(window.isMaximized(), endMaximised);
    }

    void windowBarPictures()
    {
        TMyWindowBar bar;
        bar.resize(40, 30);
        bar.SetBevelOuter(TBevelCut::bvNone);
        bar.SetColor(clWhite);
        // With the bevel off, the frame at 0,0 is still black, while the inside shows Color.
        QCOMPARE(PixelAt(Render(&bar), 0, 0), ColorToQColor(clBlack));
        QCOMPARE(PixelAt(Render(&bar), 10, 10), ColorToQColor(clWhite));

        bar.SetPicture(Solid(Qt::yellow, 4, 4));
        SendEnter(&bar);
        // After an enter, Picture fills the inside.
        QCOMPARE(PixelAt(Render(&bar), 10, 10), QColor(Qt::yellow));

        bar.SetIconEnter(Solid(Qt::cyan, 4, 4));
        bar.SetIconLeave(Solid(Qt::darkGreen, 4, 4));
        // Once the enter and leave icons are set they replace Picture: the leave icon shows at
        // 38,28, just inside the black frame pixel at 39,29.
        QCOMPARE(PixelAt(Render(&bar), 39, 29), ColorToQColor(clBlack));
        QCOMPARE(PixelAt(Render(&bar), 38, 28), QColor(Qt::darkGreen));
        SendEnter(&bar);
        QCOMPARE(PixelAt(Render(&bar), 20, 20), QColor(Qt::cyan));
        SendLeave(&bar);
        QCOMPARE(PixelAt(Render(&bar), 20, 20), QColor(Qt::darkGreen));

        // White is the one colour that draws no frame.
        bar.SetRectColor(clWhite);
        // With a white RectColor the leave icon reaches the corner 0,0.
        QCOMPARE(PixelAt(Render(&bar), 0, 0), QColor(Qt::darkGreen));
        bar.SetRectColor(clRed);
        // Any other RectColor draws the frame in that colour down the left edge.
        QCOMPARE(PixelAt(Render(&bar), 0, 15), ColorToQColor(clRed));
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMyImageButton)
#include "TestMyImageButton.moc"
