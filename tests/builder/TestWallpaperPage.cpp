// SPDX-License-Identifier: MIT
#include "builder/Unitclass.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace TestFiles;

namespace {
// The page as a browser receives it, written out here independently of the generator.
const QByteArray Head = "<html><head><title>Orvanel</title><meta http-equiv=\"Content-Type\" content=\"text/html; "
                        "charset=iso-8859-1\"></head><body leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" "
                        "marginheight=\"0\" BGCOLOR=\"";
// Checks MakeWallpaperPage byte for byte against pages assembled here from fixed pieces, and
// checks the file-copy and token helpers it works with. A page is the head with the background
// colour, then either one object filling the body or a three-by-three table with the object in one
// cell, then the tail. The movie is copied beside the page under the page's base name with .swf,
// and the preview image is named by the same base with .jpg. MakeWallpaperPage returns the number
// of movie bytes copied, and 0 on every failure shown.
const QByteArray HeadEnd = "\" link=\"#FFFF00\">";
const QByteArray Tail = "</body></html>";

// The object element: the host goes into the codebase URL, the movie path into the movie
// parameter, and the preview becomes the fallback image; the default host is what the page shows
// when no valid host is given.
QByteArray Object(const QByteArray& movie, const QByteArray& preview,
                  const QByteArray& host = "download.macromedia.com")
{
    return "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"http://" + host +
           "/pub/shockwave/cabs/flash/swflash.cab#version=6,0,29,0\" width=\"100%\" height=\"100%\" "
           "align=\"right\"><param name=\"Wmode\" value=\"Transparent\"><param name=\"menu\" value=\"false\">"
           "<param name=\"movie\" value=\"" +
           movie + "\"><img src=\"" + preview +
           "\" WIDTH=\"100%\" HEIGHT=\"100%\" BORDER=\"0\" ALIGN=\"CENTER\"></object>";
}

QByteArray WholePage(const QByteArray& color, const QByteArray& object)
{
    return Head + color + HeadEnd + object + Tail;
}

// Cells are numbered 1 to 9 row by row, so position 5 is row 1, column 1 (1*3+1+1); the middle
// column is 34% and the outer ones 33% so they add to 100%. A position matching no cell, such as
// -1, leaves every cell empty.
QByteArray GridPage(const QByteArray& color, int position, const QByteArray& object)
{
    QByteArray page = Head + color + HeadEnd +
                      "<table width=\"100%\" height=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\">";
    for (int row = 0; row < 3; ++row) {
        page += "<tr>";
        for (int column = 0; column < 3; ++column) {
            const QByteArray size = column == 1 ? "34%" : "33%";
            page += "<td width=\"" + size + "\" height=\"" + size + "\">";
            if (row * 3 + column + 1 == position)
                page += object;
            page += "</td>";
        }
        page += "</tr>";
    }
    return page + "</table>" + Tail;
}

// Byte i is (i*31 + i/65535) & 0xff, so each 65535-byte chunk is shifted by one from the previous
// one and a chunk copied to the wrong place would not match. For example, byte 0 is 0 and byte
// 65535 is (255*31 + 1) mod 256 = 226.
QByteArray Pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 65535) & 0xff);
    return bytes;
}
} // namespace

class TestWallpaperPage : public QObject
{
    Q_OBJECT

private:
    // Shared by every slot; pageBytes removes its page and copy after each row.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void pageBytes_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<int>("position");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<bool>("substitute");
        QTest::addColumn<QByteArray>("expected");

        // The movie parameter holds the absolute path of the copy, UTF-8 encoded.
        const QByteArray copy = (m_dir.path() + "/clock.swf").toUtf8();
        QTest::newRow("full screen, default colour")
            << "clock.htm" << 0 << 0xC08080u << true << WholePage("#8080c0", Object(copy, "clock.jpg"));
        QTest::newRow("centre cell") << "clock.htm" << 5 << 0xC08080u << true
                                     << GridPage("#8080c0", 5, Object(copy, "clock.jpg"));
        QTest::newRow("top left, black") << "clock.htm" << 1 << 0u << true
                                         << GridPage("#000000", 1, Object(copy, "clock.jpg"));
        QTest::newRow("bottom right, white") << "clock.htm" << 9 << 0xFFFFFFu << true
                                             << GridPage("#ffffff", 9, Object(copy, "clock.jpg"));
        QTest::newRow("red") << "clock.htm" << 3 << 0x0000FFu << true
                             << GridPage("#ff0000", 3, Object(copy, "clock.jpg"));
        // Position 10 is past the ninth cell: the table is still written, but holds no object.
        QTest::newRow("position out of range: all cells empty")
            << "clock.htm" << 10 << 0xC08080u << true << GridPage("#8080c0", -1, QByteArray());
        // With substitute false, the movie value stays as the {OVFNAME} token instead of the
        // copy's path.
        QTest::newRow("token kept for the installer")
            << "clock.htm" << 0 << 0xC08080u << false << WholePage("#8080c0", Object("{OVFNAME}", "clock.jpg"));
        QTest::newRow("grid, token kept") << "clock.htm" << 7 << 0xC08080u << false
                                          << GridPage("#8080c0", 7, Object("{OVFNAME}", "clock.jpg"));
        // A name with no dot gets .swf and .jpg appended to the whole name.
        QTest::newRow("page without extension")
            << "noext" << 0 << 0xC08080u << true
            << WholePage("#8080c0", Object((m_dir.path() + "/noext.swf").toUtf8(), "noext.jpg"));
        // Text that looks like a token arrives in the page as it is and is not filled in again.
        QTest::newRow("token texts in the name")
            << "{OVPREVIEW}{OVBGCOLOR}{OVOBJECT5}.htm" << 5 << 0xC08080u << true
            << GridPage("#8080c0", 5,
                        Object((m_dir.path() + "/{OVPREVIEW}{OVBGCOLOR}{OVOBJECT5}.swf").toUtf8(),
                               "{OVPREVIEW}{OVBGCOLOR}{OVOBJECT5}.jpg"));
        // The characters & " < > become entities in both the movie path and the preview name.
        QTest::newRow("markup characters escaped")
            << "a&b\"<c>.htm" << 0 << 0xC08080u << true
            << WholePage("#8080c0", Object((m_dir.path() + "/a&amp;b&quot;&lt;c&gt;.swf").toUtf8(),
                                           "a&amp;b&quot;&lt;c&gt;.jpg"));
        // Non-ASCII characters become decimal references, é as &#233;.
        QTest::newRow("non-ASCII as references")
            << QStringLiteral("\u00e9t\u00e9.htm") << 0 << 0xC08080u << true
            << WholePage("#8080c0", Object((m_dir.path() + "/&#233;t&#233;.swf").toUtf8(), "&#233;t&#233;.jpg"));
    }

    void pageBytes()
    {
        QFETCH(QString, pageName);
        QFETCH(int, position);
        QFETCH(quint32, color);
        QFETCH(bool, substitute);
        QFETCH(QByteArray, expected);

        const QString movie = m_dir.filePath(QStringLiteral("source.movie"));
        Write(movie, "FWS\x06 movie bytes");
        const QString page = m_dir.filePath(pageName);
        QString error;
        // Returns 16, the size of the movie bytes written above.
        QCOMPARE(MakeWallpaperPage(movie, page, color, position, substitute, &error), 16);
        QCOMPARE(Read(page), expected);
        // The copy is the page path with its last extension, if any, replaced by .swf.
        const QString copy = m_dir.filePath(pageName.left(pageName.lastIndexOf(u'.') < 0 ? pageName.size()
                                                                                           : pageName.lastIndexOf(u'.')) +
                                            ".swf");
        QCOMPARE(Read(copy), QByteArray("FWS\x06 movie bytes"));
        // Removed so the next row starts without them.
        QFile::remove(page);
        QFile::remove(copy);
    }

    void codebaseHostIsASetting()
    {
        const QString movie = m_dir.filePath(QStringLiteral("host.movie"));
        Write(movie, "FWS");
        const QString page = m_dir.filePath(QStringLiteral("host.htm"));
        // A null error pointer is accepted.
        QVERIFY(MakeWallpaperPage(movie, page, 0xC08080, 0, false, nullptr, QStringLiteral("flash.example.org")));
        QCOMPARE(Read(page), WholePage("#8080c0", Object("{OVFNAME}", "host.jpg", "flash.example.org")));
        // Something that is not a host name never reaches the page.
        QVERIFY(MakeWallpaperPage(movie, page, 0xC08080, 0, false, nullptr,
                                  QStringLiteral("evil.org/\"><script>")));
        // An invalid host falls back to the default host in the codebase URL.
        QCOMPARE(Read(page), WholePage("#8080c0", Object("{OVFNAME}", "host.jpg")));
    }

    void copiesAnySize_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("one byte") << 1;
        // Sizes on both sides of 65535 cover partial and whole chunks.
        QTest::newRow("one full chunk") << 65535;
        QTest::newRow("one chunk and one byte") << 65536;
        QTest::newRow("several chunks") << 3 * 65535 + 17;
    }

    void copiesAnySize()
    {
        QFETCH(int, size);
        const QByteArray bytes = Pattern(size);
        const QString movie = m_dir.filePath(QStringLiteral("sized.movie"));
        Write(movie, bytes);
        const QString page = m_dir.filePath(QStringLiteral("sized.htm"));
        // Here only the returned size and the copy matter: it is the full movie size.
        QCOMPARE(MakeWallpaperPage(movie, page, 0, 0, true), qint64(size));
        QCOMPARE(Read(m_dir.filePath(QStringLiteral("sized.swf"))), bytes);

        const QString target = m_dir.filePath(QStringLiteral("copied"));
        // Longer than the one-byte row, so a copy that did not truncate would leave old bytes
        // behind.
        Write(target, "old content that is longer than one byte");
        QCOMPARE(CopyFileTo(movie, target), qint64(size));
        QCOMPARE(Read(target), bytes);
        // AppendFileTo adds to the end of what CopyFileTo left.
        QCOMPARE(AppendFileTo(movie, target), qint64(size));
        QCOMPARE(Read(target), bytes + bytes);
    }

    void failures()
    {
        const QString movie = m_dir.filePath(QStringLiteral("fail.movie"));
        Write(movie, "FWS movie");
        QString error;

        // The page's folder does not exist: nothing is written, the movie is not copied.
        const QString nowhere = m_dir.filePath(QStringLiteral("no-such-folder/fail.htm"));
        // Returns 0 and names the page path in the error.
        QCOMPARE(MakeWallpaperPage(movie, nowhere, 0, 0, true, &error), 0);
        QVERIFY2(error.contains(nowhere), qPrintable(error));
        // The missing folder is not created.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("no-such-folder"))));

        // A missing movie: the page is written, the copy is left empty.
        const QString page = m_dir.filePath(QStringLiteral("missing.htm"));
        const QString missing = m_dir.filePath(QStringLiteral("missing.movie"));
        // The page is still written, but the copy of a missing movie is an empty file and the
        // result is 0.
        QCOMPARE(MakeWallpaperPage(missing, page, 0, 0, true, &error), 0);
        QVERIFY2(error.contains(missing), qPrintable(error));
        QVERIFY(QFile::exists(page));
        QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("missing.swf"))).size(), 0);

        // An empty movie counts as a failure.
        const QString empty = m_dir.filePath(QStringLiteral("empty.movie"));
        Write(empty, QByteArray());
        // Zero bytes copied counts as failure, so an empty movie also gives 0.
        QCOMPARE(MakeWallpaperPage(empty, m_dir.filePath(QStringLiteral("empty.htm")), 0, 0, true), 0);

        // Copying a missing source fails and names the source in the error.
        QCOMPARE(CopyFileTo(missing, m_dir.filePath(QStringLiteral("target")), &error), 0);
        QVERIFY(error.contains(missing));
        QCOMPARE(AppendFileTo(movie, m_dir.filePath(QStringLiteral("no-such-target")), &error), 0);
        // Appending needs an existing target; none is created.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("no-such-target"))));
    }

    // A movie chosen from the very folder the page goes to, under the page's name.
    void movieAlreadyInPlaceSurvives()
    {
        const QString movie = m_dir.filePath(QStringLiteral("inplace.swf"));
        Write(movie, "FWS the one and only copy");
        // The copy target is the movie itself; the returned 25 is its full size, and its bytes
        // stay as they were.
        QCOMPARE(MakeWallpaperPage(movie, m_dir.filePath(QStringLiteral("inplace.htm")), 0, 0, true), 25);
        QCOMPARE(Read(movie), QByteArray("FWS the one and only copy"));

        // Copying a file onto itself returns 0 and leaves it unchanged.
        QCOMPARE(CopyFileTo(movie, movie), 0);
        QCOMPARE(Read(movie), QByteArray("FWS the one and only copy"));

        // A page path naming the movie itself would overwrite it.
        QCOMPARE(MakeWallpaperPage(movie, movie, 0, 0, true), 0);
        // The page was refused, so the movie keeps its bytes.
        QCOMPARE(Read(movie), QByteArray("FWS the one and only copy"));
    }

    void replaceAndRemove_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QByteArray>("replaced");
        QTest::addColumn<QByteArray>("removed");
        QTest::newRow("every occurrence") << QByteArray("a{T}b{T}c") << QByteArray("{T}") << QByteArray("xy")
                                          << QByteArray("axybxyc") << QByteArray("abc");
        // Replacement is a single pass: a token inside the replacement is not replaced again.
        QTest::newRow("replacement holds the token") << QByteArray("{T}-{T}") << QByteArray("{T}")
                                                     << QByteArray("<{T}>") << QByteArray("<{T}>-<{T}>")
                                                     << QByteArray("-");
        // Removing can join two halves into a new token, which goes too.
        QTest::newRow("removal forms a new token") << QByteArray("{{T}T}") << QByteArray("{T}") << QByteArray("")
                                                   << QByteArray("{T}") << QByteArray("");
        // Text without the token comes back unchanged from both helpers.
        QTest::newRow("absent") << QByteArray("plain") << QByteArray("{T}") << QByteArray("x")
                                << QByteArray("plain") << QByteArray("plain");
    }

    void replaceAndRemove()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, replacement);
        QFETCH(QByteArray, replaced);
        QFETCH(QByteArray, removed);
        // Each helper works in place on its own copy of the text.
        QByteArray a = text;
        ReplaceAll(a, token, replacement);
        QCOMPARE(a, replaced);
        QByteArray b = text;
        // Unlike ReplaceAll, RemoveAll keeps removing until no token is left: {{T}T} becomes {T}
        // and then nothing.
        RemoveAll(b, token);
        QCOMPARE(b, removed);
    }
};

QTEST_GUILESS_MAIN(TestWallpaperPage)
#include "TestWallpaperPage.moc"
