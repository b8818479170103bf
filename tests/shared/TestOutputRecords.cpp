// SPDX-License-Identifier: MIT
#include "shared/OutputRecords.h"
#include "shared/PathParts.h"

#include <QtTest>

class TestOutputRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Builder colours are laid out 0x00BBGGRR. ColorToHtml returns 0xRRGGBB and writes lowercase
    // "#rrggbb" text, e.g. 0x563412 gives 0x123456 and "#123456".
    void colorToHtml_data()
    {
        QTest::addColumn<quint32>("builderColor");
        QTest::addColumn<quint32>("rgb");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("black") << 0u << 0u << QByteArray("#000000");
        QTest::newRow("white") << 0xFFFFFFu << 0xFFFFFFu << QByteArray("#ffffff");
        QTest::newRow("pure red") << 0x0000FFu << 0xFF0000u << QByteArray("#ff0000");
        QTest::newRow("pure blue") << 0xFF0000u << 0x0000FFu << QByteArray("#0000ff");
        QTest::newRow("default RGB(128,128,192)") << 0xC08080u << 0x8080C0u << QByteArray("#8080c0");
        QTest::newRow("r12 g34 b56") << 0x563412u << 0x123456u << QByteArray("#123456");
        // Bits above the low 24 are ignored.
        QTest::newRow("high byte dropped") << 0xFF563412u << 0x123456u << QByteArray("#123456");
    }

    void colorToHtml()
    {
        QFETCH(quint32, builderColor);
        QFETCH(quint32, rgb);
        QFETCH(QByteArray, text);
        QByteArray got;
        QCOMPARE(ColorToHtml(builderColor, &got), rgb);
        QCOMPARE(got, text);
        // Converting back yields the low 24 bits of the builder colour.
        QCOMPARE(HtmlToBuilderColor(rgb), builderColor & 0xFFFFFF);
    }

    void colorRecordIsBlueFirst()
    {
        // 0x563412 becomes 0x123456, which Int32Record writes low byte first as 56 34 12 00, so
        // blue comes first.
        QCOMPARE(Int32Record(qint32(ColorToHtml(0x563412))), QByteArray("\x56\x34\x12\x00", 4));
        qint32 value = 0;
        // The value is decoded as signed, so four 0xFF bytes read as -1.
        QVERIFY(DecodeInt32Record(QByteArray("\xff\xff\xff\xff", 4), &value));
        QCOMPARE(value, -1);
        // A three-byte record is rejected.
        QVERIFY(!DecodeInt32Record(QByteArray("abc"), &value));
    }

    void infoBlock_data()
    {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("default with CR LF") << QStringLiteral("Click.\r\n\r\nCreated.")
                                            << QByteArray("Click.\r\n\r\nCreated.");
        // The block is always 256 bytes and the text at most 255 of them, so at least one zero
        // byte always follows the text.
        QTest::newRow("exactly 255") << QString(255, u'a') << QByteArray(255, 'a');
        QTest::newRow("300 cut at 255") << QString(300, u'b') << QByteArray(255, 'b');
        // 254 ASCII bytes, then a two-byte character that would end one byte past 255.
        QTest::newRow("no split character") << QString(254, u'c') + QStringLiteral("\u00e9xyz") << QByteArray(254, 'c');
        // 253 + 2 = 255 fits, so é is kept and only "xyz" is cut.
        QTest::newRow("character ending at 255") << QString(253, u'd') + QStringLiteral("\u00e9xyz")
                                                 << QByteArray(253, 'd') + "\xc3\xa9";
    }

    void infoBlock()
    {
        QFETCH(QString, info);
        QFETCH(QByteArray, text);
        const QByteArray block = InfoBlock(info);
        QCOMPARE(block.size(), 256);
        QCOMPARE(block.left(text.size()), text);
        QCOMPARE(block.mid(text.size()), QByteArray(256 - text.size(), '\0'));
        QCOMPARE(DecodeInfoBlock(block), QString::fromUtf8(text));
    }

    void pathParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("baseName");
        // The folder keeps its trailing slash, and the extension includes its dot and comes only
        // from the last dot of the file name. Dots in the folder are ignored, and a trailing dot
        // gives the extension ".".
        QTest::newRow("plain") << "/clips/Intro.swf" << "/clips/" << "Intro.swf" << ".swf" << "Intro";
        QTest::newRow("two dots") << "/clips/a.b.swf" << "/clips/" << "a.b.swf" << ".swf" << "a.b";
        QTest::newRow("no extension") << "/clips/clip" << "/clips/" << "clip" << "" << "clip";
        QTest::newRow("dotted folder") << "/my.clips/clip" << "/my.clips/" << "clip" << "" << "clip";
        QTest::newRow("no folder") << "clip.swf" << "" << "clip.swf" << ".swf" << "clip";
        QTest::newRow("trailing dot") << "/c/clip." << "/c/" << "clip." << "." << "clip";
    }

    void pathParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        QFETCH(QString, baseName);
        QCOMPARE(PathParts::FolderPart(path), folder);
        QCOMPARE(PathParts::FileName(path), fileName);
        QCOMPARE(PathParts::Extension(path), extension);
        QCOMPARE(PathParts::BaseName(path), baseName);
        // Replacing the extension must equal rebuilding the path from folder, base name and the
        // new suffix.
        QCOMPARE(PathParts::ReplaceExtension(path, QStringLiteral("_SS.exe")), folder + baseName + "_SS.exe");
        // The name record is the base name encoded as UTF-8.
        QCOMPARE(NameRecord(path), baseName.toUtf8());
    }

    void positions()
    {
        // PositionName covers 0 to 9 and returns null for anything outside that range.
        QCOMPARE(QByteArray(PositionName(0)), QByteArray("Full Screen"));
        QCOMPARE(QByteArray(PositionName(5)), QByteArray("Center"));
        QCOMPARE(QByteArray(PositionName(9)), QByteArray("Bottom Right"));
        QVERIFY(!PositionName(10));
        QVERIFY(!PositionName(-1));
        // ParsePosition accepts a number or any of the shown name spellings. An out-of-range
        // number, an unknown word or an empty string gives -1.
        QCOMPARE(ParsePosition(QStringLiteral("7")), 7);
        QCOMPARE(ParsePosition(QStringLiteral("top-left")), 1);
        QCOMPARE(ParsePosition(QStringLiteral("Bottom Center")), 8);
        QCOMPARE(ParsePosition(QStringLiteral("fullscreen")), 0);
        QCOMPARE(ParsePosition(QStringLiteral("10")), -1);
        QCOMPARE(ParsePosition(QStringLiteral("middle")), -1);
        QCOMPARE(ParsePosition(QString()), -1);
    }
};

QTEST_GUILESS_MAIN(TestOutputRecords)
#include "TestOutputRecords.moc"
