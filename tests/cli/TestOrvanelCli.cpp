// SPDX-License-Identifier: MIT
#include "builder/Unitclass.h"
#include "shared/OutputRecords.h"
#include "shared/SelfEXE.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

using RecordMap = QMap<QString, QByteArray>; // "2", or "0.1" for record 1 inside record 0
using TextMap = QMap<QString, QString>;

// code stays -1 when the process does not finish within the time limit or does not exit normally,
// so any comparison with 0, 1 or 2 fails then.
struct RunResult
{
    int code = -1;
    QString out;
    QString err;
};

// The top-level and nested rows of an `orvanel inspect` listing, by index.
struct Listing
{
    // Taken from the "# kind" header line. All other lines starting with '#' are skipped.
    QString kind;
    // Keys are the first column, such as "2" or "0.3" for a nested row. Values keep the remaining
    // columns in order.
    QMap<QString, QStringList> rows; // index -> offset, length, record, value
};

// An unreadable file and an empty file both give an empty array. For that reason
// extractWritesRecordsOut checks separately that the file exists.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Aborts the whole run through qFatal. Every check after a fixture is written depends on its exact
// bytes.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

// A stand-in stub: a few hundred bytes that name the program they stand for.
QByteArray StubBytes(const char* name)
{
    // The name, then letters picked by the current size modulo 26, until there are 300 bytes.
    // left(300) caps a name long enough to pass that length. Each stub name gives different bytes,
    // so a file built on the wrong stub fails the startsWith check. Every fixture stub is
    // therefore 300 bytes long.
    QByteArray bytes = QByteArray("\x7f"
                                  "ELF stand-in for ") +
                       name + ' ';
    while (bytes.size() < 300)
        bytes += char('a' + bytes.size() % 26);
    return bytes.left(300);
}

// Four bytes, low byte first: Le32(2) gives 02 00 00 00. The hand-made containers use it for
// record lengths and the trailer offset.
QByteArray Le32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Every file below `folder` (hidden ones too, where a leftover temporary file would hide),
// by relative path, with its content.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden and System are included so dotfiles and other special entries count. Keys are
    // relative paths, so two snapshots of the same folder compare directly.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadAll(path));
    }
    return files;
}

// The records of a container file; "0.1" names record 1 of the container inside record 0.
QMap<QString, QByteArray> Records(const QString& path, const QString& prefix = QString())
{
    // Stops at the first index whose FindRecord returns 0. A record that is found but cannot be
    // read aborts the run. prefix turns index 1 into "0.1" for an inner container.
    QMap<QString, QByteArray> records;
    CSelfEXE container(path);
    for (int i = 0; container.FindRecord(i) != 0; ++i) {
        QByteArray data;
        if (!container.ReadRecord(i, &data))
            qFatal("cannot read record %d of %s", i, qPrintable(path));
        records.insert(prefix + QString::number(i), data);
    }
    return records;
}

} // namespace

class TestOrvanelCli : public QObject
{
    Q_OBJECT

private:
    // Replaced in init before each test function, which gives every test fresh fixtures in a new
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_movieBytes;

    QString Path(const QString& relative) const { return m_dir->filePath(relative); }
    QString Movie() const { return Path(QStringLiteral("movies/clip.swf")); }

    // XDG_CONFIG_HOME and XDG_DATA_HOME point into the temporary folder, so the program reads only
    // the config/ and data/ set up here. Each run waits at most 60 seconds.
    RunResult Run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
        process.setProcessEnvironment(environment);
        process.start(qEnvironmentVariable("ORVANEL_BIN_DIR") + QStringLiteral("/orvanel"), arguments);
        RunResult result;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.code = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    Listing Inspect(const QString& file) const
    {
        const RunResult run = Run({QStringLiteral("inspect"), file});
        if (run.code != 0)
            qWarning("inspect failed: %s", qPrintable(run.err));
        Listing listing;
        // "# kind\t" is 7 characters, so mid(7) keeps only the kind text. A failed inspect only
        // warns, and the caller's comparisons then report what is missing.
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("# kind\t")))
                listing.kind = line.mid(7);
            if (line.startsWith(u'#'))
                continue;
            QStringList columns = line.split(u'\t');
            listing.rows.insert(columns.takeFirst(), columns);
        }
        return listing;
    }

    // The records of `path`, with those of a screensaver inside record 0 as "0.0" to "0.3".
    QMap<QString, QByteArray> AllRecords(const QString& path) const
    {
        // A top-level count equal to ScreensaverInstallerRecord::Count marks an installer. Its
        // record 0 is written to inner.scr and read as a container of its own, and those records
        // are added as "0.0", "0.1" and so on.
        QMap<QString, QByteArray> records = Records(path);
        if (records.size() == ScreensaverInstallerRecord::Count) {
            const QString inner = Path(QStringLiteral("inner.scr"));
            WriteAll(inner, records.value(QStringLiteral("0")));
            records.insert(Records(inner, QStringLiteral("0.")));
        }
        return records;
    }

    // Every top-level row of the listing names the offset and length the container has.
    static void CompareLayout(const QString& path, const Listing& listing)
    {
        // Nested rows are skipped. The final check that FindRecord(count) is 0 means the container
        // holds no top-level record that the listing left out. A QCOMPARE failure here returns
        // only from this helper.
        CSelfEXE container(path);
        int count = 0;
        for (auto it = listing.rows.cbegin(); it != listing.rows.cend(); ++it) {
            if (it.key().contains(u'.'))
                continue;
            const int index = it.key().toInt();
            QCOMPARE(it.value().value(0).toLongLong(), qint64(container.FindRecord(index)));
            QCOMPARE(it.value().value(1).toLongLong(), container.RecordLength(index));
            ++count;
        }
        QCOMPARE(container.FindRecord(count), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program is found through ORVANEL_BIN_DIR and the sample movie through
        // ORVANEL_SOURCE_DIR. Without either, every test below would fail for reasons unrelated to
        // its checks.
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("ORVANEL_BIN_DIR") + QStringLiteral("/orvanel")),
                 "the orvanel program is not built");
        m_movieBytes = ReadAll(qEnvironmentVariable("ORVANEL_SOURCE_DIR") +
                               QStringLiteral("/tests/data/corpus/DefineMorphShape-MX.swf"));
        QVERIFY2(m_movieBytes.startsWith("FWS"), "tests/data/corpus/DefineMorphShape-MX.swf is missing");
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        for (const char* folder : {"stubs", "movies", "out", "files", "config", "data"})
            QVERIFY(QDir().mkpath(Path(QLatin1String(folder))));
        // Each stub file is named after its constant, and each has its own bytes from StubBytes.
        for (const char* stub : {ScreensaverStub, ScreensaverInstallerStub, WallpaperInstallerStub})
            WriteAll(Path(QStringLiteral("stubs/") + QLatin1String(stub)), StubBytes(stub));
        WriteAll(Movie(), m_movieBytes);
        WriteAll(Path(QStringLiteral("movies/empty.swf")), QByteArray());
        // A movie whose default screensaver name is its own.
        WriteAll(Path(QStringLiteral("movies/saver.scr")), m_movieBytes);
        // Output that already exists. Failing commands must leave it byte for byte, as
        // failuresAreReportedAndLoseNothing checks.
        WriteAll(Path(QStringLiteral("out/existing.exe")), QByteArray("previous output"));

        // Both hand-made containers are the 300-byte stub, then each record as a 4-byte length
        // followed by its data, then the stub's size as the first-record offset and the marker.
        const QByteArray stub = StubBytes(ScreensaverStub);
        // Two records, "ab" and "cde".
        WriteAll(Path(QStringLiteral("files/small.scr")),
                 stub + Le32(2) + "ab" + Le32(3) + "cde" + Le32(quint32(stub.size())) + "SELFEXEID");
        // The only record's length runs past the trailer.
        WriteAll(Path(QStringLiteral("files/damaged.scr")),
                 stub + Le32(100) + "abcd" + Le32(quint32(stub.size())) + "SELFEXEID");
    }

    // Each row gives the arguments with placeholders, the expected output path and stub, the kind
    // inspect reports, and the top-level record count. It also gives expected record bytes by key
    // and the expected listed text by row key.
    void makesEachKindWithTheGivenChoices_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QByteArray>("stub");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<RecordMap>("records");
        QTest::addColumn<TextMap>("listed"); // index -> "record\tvalue"

        const QByteArray movie = ReadAll(qEnvironmentVariable("ORVANEL_SOURCE_DIR") +
                                         QStringLiteral("/tests/data/corpus/DefineMorphShape-MX.swf"));
        // The text inspect lists for the sample movie's record.
        const QString swf = QStringLiteral("movie\tFWS SWF version 3 (uncompressed)");

        // A screensaver made with all choices. --no-terminate, the default no-control and
        // --no-hide-cursor combine to options 7. top-left is stored and listed as position 1.
        QTest::newRow("screensaver")
            << QStringList{QStringLiteral("screensaver"),
                           QStringLiteral("{movie}"),
                           QStringLiteral("-o"),
                           QStringLiteral("{out}/saver.scr"),
                           QStringLiteral("--position"),
                           QStringLiteral("top-left"),
                           QStringLiteral("--color"),
                           QStringLiteral("#123456"),
                           QStringLiteral("--no-terminate"),
                           QStringLiteral("--no-hide-cursor")}
            << QStringLiteral("out/saver.scr") << StubBytes(ScreensaverStub) << QStringLiteral("screensaver") << 4
            << RecordMap{{QStringLiteral("0"), movie},
                         {QStringLiteral("1"), Int32Record(7)},
                         {QStringLiteral("2"), Int32Record(0x123456)},
                         {QStringLiteral("3"), Int32Record(1)}}
            << TextMap{{QStringLiteral("0"), swf},
                       {QStringLiteral("1"),
                        QStringLiteral("options\t7 = SSO_NO_TERMINATE|SSO_NO_CONTROL|SSO_NO_HIDE_CURSOR")},
                       {QStringLiteral("2"), QStringLiteral("color\t#123456")},
                       {QStringLiteral("3"), QStringLiteral("position\t1 Top Left")}};

        // The info text holds CRLF, quotes and accented letters. The expected listing shows the
        // first two escaped as \r\n and \" and keeps the accented letters.
        const QString info = QStringLiteral("Line one\r\nLine \"two\" \u00e9t\u00e9");
        // Shows that a colour without '#' and in mixed case, and a numeric position, are accepted.
        // --control gives the inner screensaver options 0. The name record "clip" is the movie's
        // file name without its extension.
        QTest::newRow("screensaver installer")
            << QStringList{QStringLiteral("screensaver-installer"),
                           QStringLiteral("{movie}"),
                           QStringLiteral("--output={out}/setup.exe"),
                           QStringLiteral("--position"),
                           QStringLiteral("9"),
                           QStringLiteral("--color"),
                           QStringLiteral("a0B1c2"),
                           QStringLiteral("--control"),
                           QStringLiteral("--info"),
                           info}
            << QStringLiteral("out/setup.exe") << StubBytes(ScreensaverInstallerStub)
            << QStringLiteral("screensaver installer") << 6
            << RecordMap{{QStringLiteral("0.0"), movie},
                         {QStringLiteral("0.1"), Int32Record(0)},
                         {QStringLiteral("0.2"), Int32Record(0xa0b1c2)},
                         {QStringLiteral("0.3"), Int32Record(9)},
                         {QStringLiteral("1"), movie},
                         {QStringLiteral("2"), QByteArray("clip")},
                         {QStringLiteral("3"), InfoBlock(info)},
                         {QStringLiteral("4"), Int32Record(0xa0b1c2)},
                         {QStringLiteral("5"), Int32Record(9)}}
            << TextMap{{QStringLiteral("0"), QStringLiteral("screensaver\tscreensaver, 4 records")},
                       {QStringLiteral("0.0"), swf},
                       {QStringLiteral("0.1"), QStringLiteral("options\t0 = none")},
                       {QStringLiteral("2"), QStringLiteral("name\t\"clip\"")},
                       {QStringLiteral("3"), QStringLiteral("info\t\"Line one\\r\\nLine \\\"two\\\" \u00e9t\u00e9\"")},
                       {QStringLiteral("4"), QStringLiteral("color\t#a0b1c2")},
                       {QStringLiteral("5"), QStringLiteral("position\t9 Bottom Right")}};

        // The movie comes after the options, and "--info=" gives an empty info block. Record 0,
        // the preview picture, is expected empty, and Center is stored as position 5.
        QTest::newRow("wallpaper installer")
            << QStringList{QStringLiteral("wallpaper-installer"),
                           QStringLiteral("-o"),
                           QStringLiteral("{out}/wall.exe"),
                           QStringLiteral("--position=Center"),
                           QStringLiteral("--color"),
                           QStringLiteral("#000000"),
                           QStringLiteral("--info="),
                           QStringLiteral("{movie}")}
            << QStringLiteral("out/wall.exe") << StubBytes(WallpaperInstallerStub)
            << QStringLiteral("wallpaper installer") << 9
            << RecordMap{{QStringLiteral("0"), QByteArray("")},
                         {QStringLiteral("1"), movie},
                         {QStringLiteral("3"), QByteArray("clip")},
                         {QStringLiteral("5"), Int32Record(MovieTokenLength)},
                         {QStringLiteral("6"), InfoBlock(QString())},
                         {QStringLiteral("7"), Int32Record(0)},
                         {QStringLiteral("8"), Int32Record(5)}}
            << TextMap{{QStringLiteral("0"), QStringLiteral("picture\tempty (no preview picture)")},
                       {QStringLiteral("1"), swf},
                       {QStringLiteral("2"), QStringLiteral("page\tHTML page")},
                       {QStringLiteral("5"), QStringLiteral("token-length\t9")},
                       {QStringLiteral("6"), QStringLiteral("info\t\"\"")},
                       {QStringLiteral("7"), QStringLiteral("color\t#000000")},
                       {QStringLiteral("8"), QStringLiteral("position\t5 Center")}};
    }

    void makesEachKindWithTheGivenChoices()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(QByteArray, stub);
        QFETCH(QString, kind);
        QFETCH(int, count);
        QFETCH(RecordMap, records);
        QFETCH(TextMap, listed);

        // Placeholders become paths in this test's folder. --stubs is appended so the fixture
        // stubs are used.
        arguments.replaceInStrings(QStringLiteral("{movie}"), Movie());
        arguments.replaceInStrings(QStringLiteral("{out}"), Path(QStringLiteral("out")));
        arguments << QStringLiteral("--stubs") << Path(QStringLiteral("stubs"));
        const RunResult run = Run(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
        const QString produced = Path(output);
        // On success the standard output is only the made file's path and a newline.
        QCOMPARE(run.out, produced + u'\n');

        QVERIFY(ReadAll(produced).startsWith(stub));
        // The first record must start right after the stub.
        QCOMPARE(CSelfEXE(produced).GetFirstOffset(), qint32(stub.size()));
        // The mask 0x7077 keeps Qt's owner, group and other bits and drops the user bits. The
        // expected value is rwx for the owner and r-x for group and other, with group and other
        // write cleared.
        QCOMPARE(QFileInfo(produced).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                                 QFile::ExeOther);

        const QMap<QString, QByteArray> actual = AllRecords(produced);
        // actual also holds nested records, so the top-level count is taken again here.
        QCOMPARE(Records(produced).size(), count);
        for (auto it = records.cbegin(); it != records.cend(); ++it)
            QVERIFY2(actual.value(it.key(), QByteArray("<absent>")) == it.value(), qPrintable(it.key()));

        const Listing listing = Inspect(produced);
        QCOMPARE(listing.kind, kind);
        CompareLayout(produced, listing);
        // A failed QCOMPARE inside CompareLayout returns only from that helper, so the test stops
        // here instead of piling up row failures.
        if (QTest::currentTestFailed())
            return;
        for (auto it = listed.cbegin(); it != listed.cend(); ++it)
            QCOMPARE(listing.rows.value(it.key()).mid(2).join(u'\t'), it.value());
        // The nested rows point at the inner records' real bytes.
        if (listing.rows.contains(QStringLiteral("0.3"))) {
            const QStringList row = listing.rows.value(QStringLiteral("0.3"));
            QCOMPARE(ReadAll(produced).mid(row[0].toLongLong() + 4, row[1].toLongLong()),
                     actual.value(QStringLiteral("0.3")));
        }
    }

    void defaultsFollowTheBuilder_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("info"); // empty: a screensaver carries none

        const InfoTexts defaults = InfoTexts::Defaults();
        // Texts the builder remembered, stored in its settings file. The tool must use them in
        // place of the defaults.
        const QByteArray remembered =
            "[Info]\nWallpaper=Remembered wallpaper text\nScreensaver=Remembered saver text\n";
        // Default outputs sit next to the movie: clip.scr for a screensaver, clip_SS.exe for a
        // screensaver installer and clip.exe for a wallpaper installer. When -o names a folder,
        // the default name goes into that folder.
        QTest::newRow("screensaver") << QStringList{QStringLiteral("screensaver")} << QStringLiteral("movies/clip.scr")
                                     << QByteArray() << QString();
        QTest::newRow("screensaver installer")
            << QStringList{QStringLiteral("screensaver-installer")} << QStringLiteral("movies/clip_SS.exe")
            << QByteArray() << defaults.Screensaver;
        QTest::newRow("wallpaper installer") << QStringList{QStringLiteral("wallpaper-installer")}
                                             << QStringLiteral("movies/clip.exe") << QByteArray() << defaults.Wallpaper;
        QTest::newRow("remembered screensaver text")
            << QStringList{QStringLiteral("screensaver-installer")} << QStringLiteral("movies/clip_SS.exe")
            << remembered << QStringLiteral("Remembered saver text");
        QTest::newRow("remembered wallpaper text")
            << QStringList{QStringLiteral("wallpaper-installer")} << QStringLiteral("movies/clip.exe") << remembered
            << QStringLiteral("Remembered wallpaper text");
        QTest::newRow("output folder") << QStringList{QStringLiteral("screensaver"), QStringLiteral("-o"),
                                                      QStringLiteral("{out}")}
                                       << QStringLiteral("out/clip.scr") << QByteArray() << QString();
    }

    void defaultsFollowTheBuilder()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, output);
        QFETCH(QByteArray, settings);
        QFETCH(QString, info);

        // The settings file goes under the config home that Run hands to the program.
        if (!settings.isEmpty())
            WriteAll(Path(QStringLiteral("config/Kestrami Orvanel.ini")), settings);
        const QMap<QString, QByteArray> settingsBefore = Snapshot(Path(QStringLiteral("config")));
        arguments.replaceInStrings(QStringLiteral("{out}"), Path(QStringLiteral("out")));
        arguments << Movie() << QStringLiteral("--stubs") << Path(QStringLiteral("stubs"));
        const RunResult run = Run(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, Path(output) + u'\n');
        // The tool reads the builder's settings and never writes them.
        QCOMPARE(Snapshot(Path(QStringLiteral("config"))), settingsBefore);

        const QMap<QString, QByteArray> records = AllRecords(Path(output));
        // Without options the expected colour is 0x8080c0, the position 0 and the screensaver
        // options SSO_NO_CONTROL.
        const QByteArray color = Int32Record(0x8080c0);
        const QByteArray position = Int32Record(0);
        // An empty info marks the screensaver rows. A screensaver installer is recognised by its
        // top-level records plus the four nested ones AllRecords adds. Any other count is taken as
        // a wallpaper installer.
        if (info.isEmpty()) {
            QCOMPARE(records.size(), int(ScreensaverRecord::Count));
            QCOMPARE(records.value(QStringLiteral("1")), Int32Record(SSO_NO_CONTROL));
            QCOMPARE(records.value(QStringLiteral("2")), color);
            QCOMPARE(records.value(QStringLiteral("3")), position);
        } else if (records.size() == ScreensaverInstallerRecord::Count + ScreensaverRecord::Count) {
            QCOMPARE(records.value(QStringLiteral("0.1")), Int32Record(SSO_NO_CONTROL));
            QCOMPARE(records.value(QStringLiteral("0.2")), color);
            QCOMPARE(records.value(QStringLiteral("2")), QByteArray("clip"));
            QCOMPARE(records.value(QStringLiteral("3")), InfoBlock(info));
            QCOMPARE(records.value(QStringLiteral("4")), color);
            QCOMPARE(records.value(QStringLiteral("5")), position);
        } else {
            QCOMPARE(records.size(), int(WallpaperInstallerRecord::Count));
            QCOMPARE(records.value(QStringLiteral("3")), QByteArray("clip"));
            QCOMPARE(records.value(QStringLiteral("6")), InfoBlock(info));
            QCOMPARE(records.value(QStringLiteral("7")), color);
            QCOMPARE(records.value(QStringLiteral("8")), position);
        }
    }

    void failuresAreReportedAndLoseNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("missingStub");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        // An empty missingStub means no stub is removed before the run.
        const QString none;
        auto args = [](std::initializer_list<const char*> list) {
            QStringList out;
            for (const char* a : list)
                out << QString::fromUtf8(a);
            return out;
        };
        // Usage errors.
        QTest::newRow("no command") << QStringList() << none << 2 << QStringLiteral("no command given");
        QTest::newRow("unknown command") << args({"frobnicate", "{movie}"}) << none << 2
                                         << QStringLiteral("unknown command 'frobnicate'");
        QTest::newRow("unknown option") << args({"screensaver", "{movie}", "--colour", "#ffffff"}) << none << 2
                                        << QStringLiteral("unknown option '--colour'");
        QTest::newRow("option of another command") << args({"screensaver", "{movie}", "--info", "text"}) << none << 2
                                                   << QStringLiteral("option '--info' does not apply to 'screensaver'");
        QTest::newRow("option without its value") << args({"screensaver", "{movie}", "--position"}) << none << 2
                                                  << QStringLiteral("option '--position' needs a value");
        QTest::newRow("flag with a value") << args({"screensaver", "{movie}", "--control=yes"}) << none << 2
                                           << QStringLiteral("option '--control' takes no value");
        QTest::newRow("short colour") << args({"screensaver", "{movie}", "--color", "#12345"}) << none << 2
                                      << QStringLiteral("invalid color '#12345'");
        QTest::newRow("position out of range") << args({"screensaver", "{movie}", "--position", "10"}) << none << 2
                                               << QStringLiteral("invalid position '10'");
        QTest::newRow("no movie") << args({"wallpaper-installer", "--stubs", "{stubs}"}) << none << 2
                                  << QStringLiteral("'wallpaper-installer' needs MOVIE");
        QTest::newRow("extra argument") << args({"inspect", "{small}", "more"}) << none << 2
                                        << QStringLiteral("unexpected argument 'more'");
        QTest::newRow("record index not a number") << args({"extract", "{small}", "first", "{out}/record"}) << none << 2
                                                   << QStringLiteral("invalid record index 'first'");

        // Failures of the work.
        QTest::newRow("missing movie") << args({"screensaver", "{movies}/absent.swf", "--stubs", "{stubs}"}) << none
                                       << 1
                                       << QStringLiteral("cannot read the movie, {movies}/absent.swf: No such file");
        QTest::newRow("empty movie") << args({"wallpaper-installer", "{movies}/empty.swf", "--stubs", "{stubs}"})
                                     << none << 1
                                     << QStringLiteral("cannot read the movie, {movies}/empty.swf: the file is empty");
        // The stub is removed while existing.exe is the target. The run must fail without touching
        // that file.
        QTest::newRow("missing stub") << args({"wallpaper-installer", "{movie}", "--stubs", "{stubs}", "-o",
                                               "{out}/existing.exe"})
                                      << QString::fromLatin1(WallpaperInstallerStub) << 1
                                      << QStringLiteral("cannot read the stub, {stubs}/MuralSetup.exe: No such file");
        QTest::newRow("missing stub of the inner screensaver")
            << args({"screensaver-installer", "{movie}", "--stubs", "{stubs}", "-o", "{out}/existing.exe"})
            << QString::fromLatin1(ScreensaverStub) << 1
            << QStringLiteral("cannot read the stub, {stubs}/LullPlayer.dat: No such file");
        QTest::newRow("output folder missing")
            << args({"screensaver", "{movie}", "--stubs", "{stubs}", "-o", "{out}/absent/clip.scr"}) << none << 1
            << QStringLiteral("cannot write the output, {out}/absent/clip.scr: No such file");
        QTest::newRow("output is the movie")
            << args({"screensaver", "{movie}", "--stubs", "{stubs}", "-o", "{movie}"}) << none << 1
            << QStringLiteral("cannot write the output, {movie}: it is the movie itself");
        QTest::newRow("default output is the movie")
            << args({"screensaver", "{movies}/saver.scr", "--stubs", "{stubs}"}) << none << 1
            << QStringLiteral("cannot write the output, {movies}/saver.scr: it is the movie itself");
        // The work folder is asked for under the movie file, where no folder can be made.
        // Packaging then fails after the stubs were read, and the existing output must survive.
        QTest::newRow("packaging fails (screensaver installer)")
            << args({"screensaver-installer", "{movie}", "--stubs", "{stubs}", "--work", "{movie}/work", "-o",
                     "{out}/existing.exe"})
            << none << 1
            << QStringLiteral(
                   "cannot make the screensaver installer, {out}/existing.exe: cannot create the work folder");
        QTest::newRow("packaging fails (wallpaper installer)")
            << args({"wallpaper-installer", "{movie}", "--stubs", "{stubs}", "--work", "{movie}/work", "-o",
                     "{out}/existing.exe"})
            << none << 1
            << QStringLiteral("cannot make the wallpaper installer, {out}/existing.exe: cannot create the work folder");
        QTest::newRow("inspect a file without container")
            << args({"inspect", "{movie}"}) << none << 1
            << QStringLiteral("cannot inspect, {movie}: no payload container");
        // The trailer sits at 308, that is 300 stub bytes plus the 4-byte length and the 4 data
        // bytes.
        QTest::newRow("inspect a damaged container")
            << args({"inspect", "{files}/damaged.scr"}) << none << 1
            << QStringLiteral("damaged payload container, {files}/damaged.scr: the records stop at offset 300, not at "
                              "the trailer at 308");
        QTest::newRow("extract from a file without container")
            << args({"extract", "{movie}", "0", "{out}/record"}) << none << 1
            << QStringLiteral("cannot extract, {movie}: no payload container");
        // small.scr holds only records 0 and 1.
        QTest::newRow("extract a record past the last")
            << args({"extract", "{small}", "2", "{out}/record"}) << none << 1
            << QStringLiteral("no such record, {small}: record 2; the file holds records 0 to 1");
        QTest::newRow("extract over its own file")
            << args({"extract", "{small}", "0", "{small}"}) << none << 1
            << QStringLiteral("cannot write the record, {small}: it is the file the record comes from");
    }

    void failuresAreReportedAndLoseNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, missingStub);
        QFETCH(int, code);
        QFETCH(QString, message);

        // Each placeholder is replaced in both the arguments and the expected message, so the
        // message names the real paths.
        const QList<QPair<QString, QString>> places = {
            {QStringLiteral("{movie}"), Movie()},
            {QStringLiteral("{small}"), Path(QStringLiteral("files/small.scr"))},
            {QStringLiteral("{movies}"), Path(QStringLiteral("movies"))},
            {QStringLiteral("{stubs}"), Path(QStringLiteral("stubs"))},
            {QStringLiteral("{files}"), Path(QStringLiteral("files"))},
            {QStringLiteral("{out}"), Path(QStringLiteral("out"))}};
        for (const auto& place : places) {
            arguments.replaceInStrings(place.first, place.second);
            message.replace(place.first, place.second);
        }
        if (!missingStub.isEmpty())
            QVERIFY(QFile::remove(Path(QStringLiteral("stubs/")) + missingStub));
        QMap<QString, QMap<QString, QByteArray>> before;
        // The snapshots are taken after the stub removal and before the run. Any file the run
        // adds, changes or leaves behind in these folders then fails the comparison.
        for (const char* folder : {"movies", "out", "files"})
            before.insert(QLatin1String(folder), Snapshot(Path(QLatin1String(folder))));

        const RunResult run = Run(arguments);
        QCOMPARE(run.code, code);
        // startsWith, so the report may go on after the expected message, for example with the
        // hint checked below.
        QVERIFY2(run.err.startsWith(QStringLiteral("orvanel: ") + message), qPrintable(run.err));
        if (code == 2)
            QVERIFY2(run.err.contains(QStringLiteral("orvanel --help")), qPrintable(run.err));
        // A listing may precede the report of a damaged file; a path of a made file never.
        if (arguments.value(0) != QLatin1String("inspect"))
            QCOMPARE(run.out, QString());
        // An existing output stays as it was and no half-made or temporary file is left.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(Snapshot(Path(it.key())), it.value());
    }

    // Makes all three kinds with their default names in movies/, then extracts records from them.
    void extractWritesRecordsOut()
    {
        const QString stubs = Path(QStringLiteral("stubs"));
        const QStringList choices = {QStringLiteral("--stubs"), stubs, QStringLiteral("--position"),
                                     QStringLiteral("4"), QStringLiteral("--no-hide-cursor")};
        QCOMPARE(Run(QStringList{QStringLiteral("screensaver"), Movie()} + choices).code, 0);
        QCOMPARE(Run(QStringList{QStringLiteral("screensaver-installer"), Movie()} + choices).code, 0);
        QCOMPARE(Run({QStringLiteral("wallpaper-installer"), Movie(), QStringLiteral("--stubs"), stubs}).code, 0);

        // The screensaver an installer carries is the one the screensaver command makes.
        const QString inner = Path(QStringLiteral("out/inner.scr"));
        const RunResult run =
            Run({QStringLiteral("extract"), Path(QStringLiteral("movies/clip_SS.exe")), QStringLiteral("0"), inner});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
        // The installer's record 0 must be byte-identical to the screensaver the screensaver
        // command makes with the same choices.
        QCOMPARE(ReadAll(inner), ReadAll(Path(QStringLiteral("movies/clip.scr"))));

        const QString movie = Path(QStringLiteral("out/movie.swf"));
        // Record 1 of a wallpaper installer is the movie itself.
        QCOMPARE(
            Run({QStringLiteral("extract"), Path(QStringLiteral("movies/clip.exe")), QStringLiteral("1"), movie}).code,
            0);
        QCOMPARE(ReadAll(movie), m_movieBytes);

        // An empty record (no preview picture) is extracted as an empty file.
        const QString picture = Path(QStringLiteral("out/picture.jpg"));
        // The file is filled beforehand, so an empty result proves that extract overwrote it
        // rather than leaving it alone.
        WriteAll(picture, QByteArray("old picture"));
        QCOMPARE(Run({QStringLiteral("extract"), Path(QStringLiteral("movies/clip.exe")), QStringLiteral("0"), picture})
                     .code,
                 0);
        QVERIFY(QFileInfo::exists(picture));
        QCOMPARE(ReadAll(picture), QByteArray());
    }

    void helpDocumentsCommandsAndExitCodes()
    {
        // Each listed phrase must appear in the help text.
        const RunResult help = Run({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        QCOMPARE(help.err, QString());
        for (const char* word : {"screensaver MOVIE", "screensaver-installer MOVIE", "wallpaper-installer MOVIE",
                                 "inspect FILE", "extract FILE INDEX OUT", "--stubs", "--info", "Exit status"})
            QVERIFY2(help.out.contains(QLatin1String(word)), word);
        // Asking for help inside a command line that is otherwise incomplete still answers.
        const RunResult inside = Run({QStringLiteral("extract"), QStringLiteral("-h")});
        QCOMPARE(inside.code, 0);
        // The help inside a command is the same text as the plain --help.
        QCOMPARE(inside.out, help.out);
    }
};

QTEST_GUILESS_MAIN(TestOrvanelCli)
#include "TestOrvanelCli.moc"
