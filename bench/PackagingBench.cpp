// SPDX-License-Identifier: MIT
// Times packaging a screensaver installer from a large movie beside `cat` writing the
// same bytes, and prints both with their ratio (target: at most 1.3).
//
//   PackagingBench [--size MB] [--runs N] [--folder DIR]

#include "builder/Unitclass.h"
#include "shared/OutputRecords.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Writes exactly size bytes when the prefix is shorter: the prefix first, then random 1 MiB
// chunks, the last one cut to what is left. For size 50,000,000 and a 4-byte prefix that is 47
// full chunks and a final 716,924 bytes. Returns false if the file cannot be opened or a chunk
// write comes up short.
bool WriteRandom(const QString& path, qint64 size, QByteArray prefix = QByteArray())
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    file.write(prefix);
    for (qint64 done = prefix.size(); done < size;) {
        // fillRange takes a count of 32-bit words, so each call fills the 1,048,576-byte chunk as
        // 262,144 of them and every chunk gets new bytes.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        const qint64 n = std::min<qint64>(chunk.size(), size - done);
        if (file.write(chunk.constData(), n) != n)
            return false;
        done += n;
    }
    return true;
}

// `cat` of `sources` into `target`, through no shell.
bool Cat(const QStringList& sources, const QString& target)
{
    QProcess cat;
    cat.setStandardOutputFile(target, QIODevice::Truncate);
    cat.start(QStringLiteral("cat"), sources);
    // waitForFinished(-1) has no timeout, and it also returns false when cat could not be started,
    // so a missing cat counts as failure, as does any non-zero exit.
    return cat.waitForFinished(-1) && cat.exitStatus() == QProcess::NormalExit && cat.exitCode() == 0;
}

// Takes the vector by value so the caller's order is kept. With an even count it returns the upper
// of the two middle values, for example index 3 of 7 or index 2 of 4. Callers never pass an empty
// vector, since runs is at least 1.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Packaging a screensaver installer, beside cat of the same bytes"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("size"), QStringLiteral("Movie size in MB (default 50)."), QStringLiteral("MB"),
                      QStringLiteral("50")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs of each (default 7)."), QStringLiteral("N"),
                      QStringLiteral("7")});
    parser.addOption({QStringLiteral("folder"), QStringLiteral("Where to work (default: a temporary folder)."),
                      QStringLiteral("DIR")});
    parser.process(app);
    // These are decimal megabytes: the default 50 gives 50,000,000 bytes.
    const qint64 movieSize = parser.value(QStringLiteral("size")).toLongLong() * 1000 * 1000;
    // A run count that is zero, negative or not a number becomes 1.
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());

    // An empty template puts the folder in the system temporary location; either way QTemporaryDir
    // fills in the X's and removes the folder and its files when main returns.
    QTemporaryDir temp(parser.isSet(QStringLiteral("folder")) ? parser.value(QStringLiteral("folder")) +
                                                                    QStringLiteral("/bench-XXXXXX")
                                                              : QString());
    if (!temp.isValid()) {
        std::fprintf(stderr, "PackagingBench: cannot create a work folder: %s\n", qPrintable(temp.errorString()));
        return 1;
    }
    const QString builder = temp.filePath(QStringLiteral("builder"));
    const QString movie = temp.filePath(QStringLiteral("movie.swf"));
    const QString output = temp.filePath(QStringLiteral("movie_SS.exe"));
    QDir().mkpath(builder);
    // Stubs about as large as the real programs.
    const qint64 stubSize = 2 * 1000 * 1000;
    if (!WriteRandom(builder + QStringLiteral("/LullPlayer.dat"), stubSize) ||
        !WriteRandom(builder + QStringLiteral("/LullSetup.dat"), stubSize) ||
        !WriteRandom(movie, movieSize, QByteArray("FWS\x0a", 4))) {
        std::fprintf(stderr, "PackagingBench: cannot write the test files in %s\n", qPrintable(temp.path()));
        return 1;
    }
    const PackagerPaths paths{builder, QString(), DefaultCodebaseHost()};

    std::vector<double> packaging, baseline;
    for (int run = 0; run < runs; ++run) {
        // Removing the previous installer makes every run create the output afresh instead of
        // overwriting one already there.
        QFile::remove(output);
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!MakeScreensaverInstaller(paths, movie, output, DefaultBuilderColor, 0, DefaultScreensaverOptions,
                                      QStringLiteral("info"), &error)) {
            std::fprintf(stderr, "PackagingBench: packaging failed: %s\n", qPrintable(error));
            return 1;
        }
        packaging.push_back(timer.nsecsElapsed() / 1e6);

        // The same bytes: the inner screensaver, then the installer around it.
        const QString scr = temp.filePath(QStringLiteral("cat.scr"));
        const QString out = temp.filePath(QStringLiteral("cat_SS.exe"));
        QFile::remove(scr);
        QFile::remove(out);
        timer.restart();
        // With the defaults this writes 52,000,000 bytes to cat.scr and then 104,000,000 bytes to
        // cat_SS.exe.
        if (!Cat({builder + QStringLiteral("/LullPlayer.dat"), movie}, scr) ||
            !Cat({builder + QStringLiteral("/LullSetup.dat"), scr, movie}, out)) {
            std::fprintf(stderr, "PackagingBench: cat failed\n");
            return 1;
        }
        baseline.push_back(timer.nsecsElapsed() / 1e6);
    }

    const double ours = Median(packaging), cat = Median(baseline);
    // QFileInfo reports 0 for a file that does not exist, so the total counts only the files
    // present after the last run.
    std::printf("Packaging a screensaver installer: %.0f MB movie, %.0f MB written, median of %d runs\n",
                movieSize / 1e6, QFileInfo(output).size() / 1e6 + QFileInfo(builder + "/temp/movie.scr").size() / 1e6,
                runs);
    std::printf("  %-28s %10s\n", "", "ms");
    std::printf("  %-28s %10.1f\n", "MakeScreensaverInstaller", ours);
    std::printf("  %-28s %10.1f\n", "cat of the same bytes", cat);
    // A ratio above 1 means packaging took longer than cat writing the same bytes.
    std::printf("  %-28s %10.2f   (target <= 1.30)\n", "ratio", ours / cat);
    return 0;
}
