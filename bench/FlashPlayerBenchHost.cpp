// SPDX-License-Identifier: MIT
// Shows one movie in the player widget, as the programs do, and says on stdout when the
// first frame has been drawn. The player benchmark measures it; it also serves to look at
// a movie by hand: FlashPlayerBenchHost movie.swf [--size WxH] [--scale N] [--align N] [--color RRGGBB]
#include "shared/FlashPlayer.h"
#include "support/SwfWriter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTimer>

#include <cstdio>

// Exits with the event loop's code, or at once with 0 or 1 when only writing the test movie;
// stdout gets one line per load and one per paint, so a reading process can time them.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("movie"), QStringLiteral("the .swf file to play"));
    // Each option that takes a value is read with toInt or toUInt, so a malformed value becomes 0
    // rather than an error; size falls back to 550x400 when it is not given.
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("window size"), QStringLiteral("WxH"),
                                  QStringLiteral("550x400"));
    const QCommandLineOption scale(QStringLiteral("scale"), QStringLiteral("ScaleMode 0-3"), QStringLiteral("n"),
                                   QStringLiteral("0"));
    const QCommandLineOption align(QStringLiteral("align"), QStringLiteral("AlignMode bits"), QStringLiteral("n"),
                                   QStringLiteral("0"));
    const QCommandLineOption color(QStringLiteral("color"), QStringLiteral("BackgroundColor"),
                                   QStringLiteral("RRGGBB"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("quit after this long"),
                                     QStringLiteral("s"));
    const QCommandLineOption writeSpinning(QStringLiteral("write-spinning"),
                                           QStringLiteral("write the spinning test movie to this file and exit"),
                                           QStringLiteral("path"));
    parser.addOptions({size, scale, align, color, seconds, writeSpinning});
    parser.process(app);

    // This is handled before the positional check, so this mode needs no movie argument and never
    // opens a window.
    if (parser.isSet(writeSpinning)) {
        QFile out(parser.value(writeSpinning));
        const QByteArray bytes = SwfWriter::Spinning();
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(out.fileName()), qPrintable(out.errorString()));
            return 1;
        }
        return 0;
    }
    // showHelp prints the usage and exits the process with code 2, so nothing below runs unless
    // there is exactly one movie.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    // "640x480" splits into "640" and "480"; a value with no x leaves the second part empty, which
    // value(1) turns into a height of 0.
    const QStringList wh = parser.value(size).split(QLatin1Char('x'));
    FlashPlayer player;
    player.setWindowTitle(QStringLiteral("Orvanel player"));
    player.resize(wh.value(0).toInt(), wh.value(1).toInt());
    player.SetScaleMode(parser.value(scale).toInt());
    player.SetAlignMode(parser.value(align).toInt());
    if (parser.isSet(color))
        player.SetBackgroundColor(parser.value(color).toUInt(nullptr, 16));
    QObject::connect(&player, &FlashPlayer::movieLoaded, &player, [](const MovieInfo& info) {
        std::printf("loaded %dx%d %.2f fps %d frames SWF %d%s\n", info.width, info.height, info.frameRate,
                    info.frameCount, info.swfVersion, info.actionScript3 ? " AS3" : "");
        // stdout is fully buffered when it is a pipe, so each line is flushed at once and the
        // reader sees it when the event happens.
        std::fflush(stdout);
    });
    QObject::connect(&player, &FlashPlayer::moviePainted, &player, [] {
        std::printf("painted\n");
        std::fflush(stdout);
    });
    QObject::connect(&player, &FlashPlayer::movieFailed, &player, [](const QString&, const QString& reason) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(reason));
    });
    player.show();
    player.LoadMovie(0, parser.positionalArguments().first());
    if (parser.isSet(seconds))
        QTimer::singleShot(int(parser.value(seconds).toDouble() * 1000), &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
