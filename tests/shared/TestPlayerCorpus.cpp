// SPDX-License-Identifier: MIT
#include "shared/FlashPlayer.h"
#include "support/PlayerProbe.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace PlayerProbe;

namespace {

// An unusual colour no corpus movie draws with: what differs from it was drawn by the movie.
const QRgb Background = qRgb(0x01, 0xFE, 0x02);

// Movies that draw nothing by design: they only write trace output.
const QStringList DrawsNothing = {QStringLiteral("ruffle/avm1/date/test.swf")};

} // namespace

class TestPlayerCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyActionScript12MovieRenders();
};

// The manifest's first line names the columns, so the path and avm columns are found by name and
// not by position. When the manifest cannot be opened the test is skipped rather than failed.
void TestPlayerCorpus::everyActionScript12MovieRenders()
{
    const QString corpus = qEnvironmentVariable("ORVANEL_CORPUS_DIR");
    QFile manifest(corpus + QStringLiteral("/MANIFEST.tsv"));
    if (!manifest.open(QIODevice::ReadOnly))
        QSKIP("no movie corpus beside the checkout");
    const QStringList header = QString::fromUtf8(manifest.readLine()).trimmed().split(QLatin1Char('\t'));
    const int pathColumn = header.indexOf(QStringLiteral("path"));
    const int avmColumn = header.indexOf(QStringLiteral("avm"));
    QVERIFY(pathColumn >= 0 && avmColumn >= 0);
    QStringList movies;
    while (!manifest.atEnd()) {
        const QStringList row = QString::fromUtf8(manifest.readLine()).trimmed().split(QLatin1Char('\t'));
        // Rows too short to hold the avm column are ignored. Only the exact text "AVM1" selects a
        // movie.
        if (row.size() > avmColumn && row[avmColumn] == QLatin1String("AVM1"))
            movies << row[pathColumn];
    }
    // With fewer than ten AVM1 rows the test fails, so a nearly empty manifest cannot pass.
    QVERIFY(movies.size() >= 10);

    FlashPlayer player;
    player.resize(480, 360);
    player.show();
    // 0x01FE02 is the same colour as Background. A frame counts as drawn once any pixel differs
    // from it by more than 6 in some channel.
    player.SetBackgroundColor(0x01FE02);
    QStringList rendered;
    QStringList blank;
    for (const QString& movie : movies) {
        // New spies for each movie, so signals from the previous load are not counted for this
        // one.
        QSignalSpy loaded(&player, &FlashPlayer::movieLoaded);
        QSignalSpy failed(&player, &FlashPlayer::movieFailed);
        player.LoadMovie(0, corpus + QLatin1Char('/') + movie);
        // If neither signal arrives within 20 s, the outcome below is "no outcome" and the movie
        // lands in the blank list.
        WaitFor([&] { return !loaded.isEmpty() || !failed.isEmpty(); }, 20000);
        bool drew = false;
        if (!loaded.isEmpty()) {
            // WaitForImage returns its last grab even on timeout, so the same test is applied
            // again to that image to decide whether the movie drew.
            const QImage image = WaitForImage(
                player, [](const QImage& i) { return CountNear(i, Background, 6) < i.width() * i.height(); }, 4000);
            drew = CountNear(image, Background, 6) < image.width() * image.height();
        }
        // A failure wins over everything else; its text is the second argument of the first
        // movieFailed emission.
        const QString outcome = !failed.isEmpty()  ? QStringLiteral("failed: ") + failed.first().at(1).toString()
                                : loaded.isEmpty() ? QStringLiteral("no outcome")
                                : drew             ? QStringLiteral("renders")
                                                   : QStringLiteral("blank");
        qInfo().noquote() << outcome.leftJustified(8) << movie;
        (drew ? rendered : blank) << movie;
    }
    qInfo().noquote() << rendered.size() << "of" << movies.size() << "AVM1 movies render a non-blank frame";
    // Failed and timed-out movies are in the blank list too, so each of them fails the test unless
    // DrawsNothing names it.
    for (const QString& movie : blank)
        QVERIFY2(DrawsNothing.contains(movie), qPrintable(movie + QStringLiteral(" shows nothing")));
}

QTEST_MAIN(TestPlayerCorpus)
#include "TestPlayerCorpus.moc"
