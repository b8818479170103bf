// SPDX-License-Identifier: MIT
#include "builder/controls/HyperLabel.h"
#include "builder/controls/ControlsTestSupport.h"

#include <QtTest>

class TestHyperLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The about box's link: blue at rest, red under the pointer, hand cursor.
    void aboutBoxLink()
    {
        THyperLabel link;
        link.setText(QStringLiteral("https://www.example.com/orvanel"));
        link.SetFontColor(clRed);
        link.SetColorLeaveLabel(clBlue);
        link.SetColorEnter(clRed);
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        // Loaded with a red font, still blue at rest.
        QCOMPARE(link.FontColor(), clBlue);
        SendEnter(&link);
        QCOMPARE(link.FontColor(), clRed);
        SendLeave(&link);
        QCOMPARE(link.FontColor(), clBlue);

        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        font.setUnderline(true);
        font.setStyleStrategy(QFont::NoAntialias);
        link.setFont(font);
        link.resize(link.sizeHint());
        // The text is drawn in the colour the rules chose.
        QVERIFY(!BoxOf(Render(&link), ColorToQColor(clBlue)).isEmpty());
        SendEnter(&link);
        QVERIFY(BoxOf(Render(&link), ColorToQColor(clBlue)).isEmpty());
        QVERIFY(!BoxOf(Render(&link), ColorToQColor(clRed)).isEmpty());
        SendLeave(&link);

        int clicks = 0;
        link.OnClick = [&](QObject* sender) {
            QCOMPARE(sender, &link);
            ++clicks;
        };
        SendClick(&link);
        QCOMPARE(clicks, 1);
        // A release outside the label is no click.
        SendMouse(&link, QEvent::MouseButtonPress, QPoint(2, 2));
        SendMouse(&link, QEvent::MouseButtonRelease, QPoint(-20, 2));
        QCOMPARE(clicks, 1);
    }

    void colourRules()
    {
        // Created in code without colours: black after the pointer has passed once.
        THyperLabel plain;
        plain.SetFontColor(0x00336699);
        SendEnter(&plain);
        SendLeave(&plain);
        QCOMPARE(plain.FontColor(), clBlack);

        // A new enter colour shows at the next enter, not at once.
        THyperLabel link;
        link.SetColorLeaveLabel(clBlue);
        SendEnter(&link);
        link.SetColorEnter(0x0000FF00);
        QCOMPARE(link.FontColor(), clBlack);
        SendLeave(&link);
        SendEnter(&link);
        QCOMPARE(link.FontColor(), TColor(0x0000FF00));
    }
};

QTEST_MAIN(TestHyperLabel)
#include "TestHyperLabel.moc"
