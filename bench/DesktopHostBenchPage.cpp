// SPDX-License-Identifier: MIT
// Writes the desktop host benchmark's input into a folder: the reference movie (the spinning
// squares the player benchmark uses) as movie.swf and its whole-screen wallpaper page as
// page.htm, made by the builder's page generator with the movie path filled in.
#include "builder/Unitclass.h"
#include "support/SwfWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    QDir().mkpath(folder);
    const QString source = folder + QStringLiteral("/source.swf");
    QFile movie(source);
    const QByteArray bytes = SwfWriter::Spinning();
    if (!movie.open(QIODevice::WriteOnly) || movie.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(source), qPrintable(movie.errorString()));
        return 1;
    }
    movie.close();
    QString error;
    // Position 0, the builder's default colour.
    if (MakeWallpaperPage(source, folder + QStringLiteral("/page.htm"), 0xC08080, 0, true, &error) == 0) {
        std::fprintf(stderr, "cannot write the page: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
