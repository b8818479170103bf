// SPDX-License-Identifier: MIT
#include "builder/controls/MyBarLabel.h"
#include "builder/controls/MyImage.h"
#include "builder/controls/MyImageButton.h"
#include "builder/controls/ControlsTestSupport.h"

#include <QtTest>

namespace {

// Each control with its window-drag request recorded instead of handed to the window manager.
template <typename Control> struct Recording : Control
{
    using Control::Control;
    // Counts each StartParentMove call so a test can assert how many window drags a gesture
    // started; returning true reports the drag as begun.
    int moves = 0;
    bool StartParentMove() override
    {
        ++moves;
        return true;
    }
};

// Appends one line per fired event to fired, so a single QCOMPARE checks both which events fired
// and their order; a press line names the button as left or other, then gives x,y in the control's
// own coordinates.
template <typename Control> void RecordEvents(Control* control, QStringList* fired)
{
    control->OnMouseDown = [fired](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        *fired << QStringLiteral("down %1 %2,%3").arg(button == Qt::LeftButton ? "left" : "other").arg(x).arg(y);
    };
    control->OnMouseUp = [fired](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        *fired << QStringLiteral("up %1,%2").arg(x).arg(y);
    };
    control->OnClick = [fired](QObject*) { *fired << QStringLiteral("click"); };
}

// A fixed pixel size with antialiasing off leaves each text pixel either exactly the ink colour or
// untouched, so BoxOf can find the caption by exact colour match.
QFont CrispFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

class TestFurtherControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupBoxFrame_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<int>("penStyle");
        // Each row gives the caption, the pen width and the pen style, stored as int for the data
        // column.
        QTest::newRow("no caption: frame along the edge") << QString() << 1 << int(Qt::SolidLine);
        QTest::newRow("caption: frame half a line lower") << QStringLiteral("Options") << 1 << int(Qt::SolidLine);
        QTest::newRow("caption with a wide dashed pen") << QStringLiteral("Options") << 3 << int(Qt::DashLine);
    }

    void groupBoxFrame()
    {
        QFETCH(QString, caption);
        QFETCH(int, penWidth);
        QFETCH(int, penStyle);
        const QColor panel = ColorToQColor(0x00C0FFC0);
        const QColor pen = ColorToQColor(clRed);

        TMyGroupBox box;
        box.resize(120, 80);
        box.setFont(CrispFont());
        box.SetColor(0x00C0FFC0);
        box.SetCaption(caption);
        box.SetRectPen(TPen{clRed, penWidth, Qt::PenStyle(penStyle)});
        // A default TPen is black, one pixel wide and solid.
        QCOMPARE(TPen().Color, clBlack);
        QCOMPARE(TPen().Width, 1);
        QCOMPARE(TPen().Style, Qt::SolidLine);
        const QImage image = Render(&box);

        const QFontMetrics metrics(box.font());
        // With a caption, the top frame line drops to half the font height: for a metrics height
        // of 17, integer division puts it at y = 8.
        const int top = caption.isEmpty() ? 0 : metrics.height() / 2;
        // The bevel and caption of the plain panel are painted over.
        QCOMPARE(PixelAt(image, 60, 60), panel);
        // Some red pixel must land in the bottom four rows whatever the dash pattern; a dashed pen
        // can leave any single pixel blank, so exact edge pixels are checked only for the solid
        // style.
        QVERIFY(!BoxOf(image, pen, QRect(0, 76, 120, 4)).isEmpty());
        if (penStyle == Qt::SolidLine) {
            QCOMPARE(PixelAt(image, 60, 79), pen);
            QCOMPARE(PixelAt(image, 119, 60), pen);
            QCOMPARE(PixelAt(image, 0, top), pen);
            QCOMPARE(PixelAt(image, 119, 79), pen);
            QCOMPARE(PixelAt(image, 0, 60), pen);
            // x = 100 lies well past the caption's text box, so the top line must be drawn there
            // even with a caption set.
            QCOMPARE(PixelAt(image, 100, top), pen);
        }
        if (caption.isEmpty())
            return;
        // With a caption, row y = 0 is above the frame line, so both its corner and its middle
        // show the panel colour.
        QCOMPARE(PixelAt(image, 0, 0), panel);
        QCOMPARE(PixelAt(image, 60, 0), panel);
        // The caption sits at x = 7 on the panel's colour: the pen never shows behind it.
        const QRect textBox(7, 0, metrics.horizontalAdvance(caption), metrics.height());
        QVERIFY(BoxOf(image, pen, textBox).isEmpty());
        // Any black pixel is caption ink; it must stay inside the caption box widened by one pixel
        // on each side and start no further right than x = 9.
        const QRect ink = BoxOf(image, Qt::black);
        QVERIFY(!ink.isEmpty());
        QVERIFY(textBox.adjusted(-1, 0, 1, 0).contains(ink));
        QVERIFY(ink.left() <= 9);
    }

    void barLabelPressDragsAndNeverClicks()
    {
        RecordingParent parent;
        auto* label = new Recording<MyBarLabel>(&parent);
        label->setGeometry(0, 0, 100, 20);
        QStringList fired;
        RecordEvents(label, &fired);

        // A press and release without movement fires only OnMouseDown on this label: no up and no
        // click.
        SendClick(label, QPoint(7, 3));
        QCOMPARE(fired, QStringList{"down left 7,3"});
        SendDrag(label, QPoint(4, 5));
        QCOMPARE(fired, (QStringList{"down left 7,3", "down left 4,5"}));
        // Always a drag, with no switch to turn it off; a press without movement starts none.
        QCOMPARE(label->moves, 1);
        QVERIFY(parent.passedOn.isEmpty());
    }

    void imagePressFiresTheWholeClick_data()
    {
        QTest::addColumn<bool>("enableDrop");
        QTest::addColumn<int>("moves");
        // Each row gives the SetEnableDrop value and the number of window drags the later held
        // move must start.
        QTest::newRow("window drag off") << false << 0;
        QTest::newRow("window drag on") << true << 1;
    }

    void imagePressFiresTheWholeClick()
    {
        QFETCH(bool, enableDrop);
        QFETCH(int, moves);
        RecordingParent parent;
        auto* image = new Recording<TMyImage>(&parent);
        image->setGeometry(0, 0, 40, 40);
        image->SetEnableDrop(enableDrop);
        QStringList fired;
        RecordEvents(image, &fired);

        // The press alone already fires down, up and click at the same point; the size check below
        // confirms that the later move and release add nothing.
        SendMouse(image, QEvent::MouseButtonPress, QPoint(6, 9));
        QCOMPARE(fired, (QStringList{"down left 6,9", "up 6,9", "click"}));
        // The move is sent with the left button held; only when enableDrop is set does it count as
        // a drag and call StartParentMove once.
        SendMouse(image, QEvent::MouseMove, QPoint(20, 20), Qt::NoButton, Qt::LeftButton);
        SendMouse(image, QEvent::MouseButtonRelease, QPoint(20, 20));
        QCOMPARE(fired.size(), 3);
        QCOMPARE(image->moves, moves);
        QVERIFY(parent.passedOn.isEmpty());
    }

    void setPicRules_data()
    {
        QTest::addColumn<QList<bool>>("calls");
        QTest::addColumn<QColor>("shown");
        QTest::addColumn<int>("copies");
        const QColor own(Qt::blue);
        // Each row gives the SetPic arguments in order, the colour expected at pixel 0,0
        // afterwards, and how many of those calls changed the picture's cacheKey.
        QTest::newRow("new image keeps its own picture on false") << QList<bool>{false} << own << 0;
        QTest::newRow("true shows the active picture") << QList<bool>{true} << QColor(Qt::yellow) << 1;
        QTest::newRow("true twice copies once") << QList<bool>{true, true} << QColor(Qt::yellow) << 1;
        QTest::newRow("true then false shows the inactive picture")
            << QList<bool>{true, false} << QColor(Qt::gray) << 2;
        QTest::newRow("false twice after true copies once more")
            << QList<bool>{true, false, false} << QColor(Qt::gray) << 2;
    }

    void setPicRules()
    {
        QFETCH(QList<bool>, calls);
        QFETCH(QColor, shown);
        QFETCH(int, copies);
        TMyImage image;
        image.SetPicture(Solid(Qt::blue, 4, 4));
        image.SetActPicture(Solid(Qt::yellow, 4, 4));
        image.SetInActPicture(Solid(Qt::gray, 4, 4));
        QCOMPARE(image.Picture().toImage().pixelColor(0, 0), QColor(Qt::blue));
        int copied = 0;
        // The cacheKey changes only when Picture holds different pixmap data, so copied counts the
        // calls that replaced the picture; for {true, false, false}, yellow makes 1, grey makes 2
        // and the repeated false adds none.
        for (bool active : calls) {
            const qint64 before = image.Picture().cacheKey();
            image.SetPic(active);
            if (image.Picture().cacheKey() != before)
                ++copied;
        }
        QCOMPARE(image.Picture().toImage().pixelColor(0, 0), shown);
        QCOMPARE(copied, copies);
        // PicActive follows the last argument even when that call copied nothing.
        QCOMPARE(image.PicActive(), calls.last());
    }

    void windowIconSwapsAndDrags()
    {
        RecordingParent parent;
        auto* icon = new Recording<TMyWindowIcon>(&parent);
        icon->setGeometry(0, 0, 16, 16);
        icon->SetPicture(Solid(Qt::blue, 4, 4));
        QStringList fired;
        RecordEvents(icon, &fired);

        // Empty enter and leave pictures turn the swap off.
        SendEnter(icon);
        SendLeave(icon);
        QCOMPARE(icon->Picture().toImage().pixelColor(0, 0), QColor(Qt::blue));
        // A new enter picture is shown at once, although the pointer is outside.
        icon->SetIconEnter(Solid(Qt::red, 4, 4));
        QCOMPARE(icon->Picture().toImage().pixelColor(0, 0), QColor(Qt::red));
        icon->SetIconLeave(Solid(Qt::green, 4, 4));
        SendEnter(icon);
        QCOMPARE(icon->Picture().toImage().pixelColor(0, 0), QColor(Qt::red));
        SendLeave(icon);
        QCOMPARE(icon->Picture().toImage().pixelColor(0, 0), QColor(Qt::green));

        // Without SetCanMove the drag arrives as a plain down at 2,2 and an up at 26,8, with no
        // click and no window move.
        SendDrag(icon);
        QCOMPARE(fired, (QStringList{"down left 2,2", "up 26,8"}));
        QCOMPARE(icon->moves, 0);
        fired.clear();
        // With SetCanMove(true) the same drag fires no mouse events at all and starts exactly one
        // window move.
        icon->SetCanMove(true);
        SendDrag(icon);
        QVERIFY(fired.isEmpty());
        QCOMPARE(icon->moves, 1);
        QVERIFY(parent.passedOn.isEmpty());
    }
};

// QTEST_MAIN supplies main() with an application object; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFurtherControls)
#include "TestFurtherControls.moc"
