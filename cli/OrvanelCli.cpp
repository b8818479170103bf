// SPDX-License-Identifier: MIT
#include "cli/OrvanelCli.h"

#include "builder/Unitclass.h"
#include "cli/ContainerReport.h"
#include "platform/ISettingsStore.h"
#include "shared/PathParts.h"
#include "shared/SelfEXE.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Stores the reason if the caller asked for one and returns false.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// Which commands an option belongs to, one bit per command.
enum CommandBits : unsigned
{
    // One bit per command; after parsing, each option's commands mask is tested against the chosen
    // command's bit.
    ScreensaverBit = 1,
    ScreensaverInstallerBit = 2,
    WallpaperInstallerBit = 4,
    InspectBit = 8,
    ExtractBit = 16,
    HelpBit = 32,
    MakingBits = ScreensaverBit | ScreensaverInstallerBit | WallpaperInstallerBit,
    ScreensaverOptionBits = ScreensaverBit | ScreensaverInstallerBit,
    InstallerBits = ScreensaverInstallerBit | WallpaperInstallerBit,
    // The six single bits together: 1 + 2 + 4 + 8 + 16 + 32 = 63.
    AllBits = 63,
};

enum class Option
{
    Help,
    Output,
    Position,
    Color,
    Stubs,
    Work,
    Info,
    NoTerminate,
    NoControl,
    Control,
    NoHideCursor,
};

// One row per option: its name after "--", an optional one-letter name (0 for none), whether a
// value follows, and the commands that accept it.
struct OptionEntry
{
    Option option;
    const char* longName;
    char shortName;
    bool takesValue;
    unsigned commands;
};

// Only help and output have short forms, -h and -o.
const OptionEntry OptionTable[] = {
    {Option::Help, "help", 'h', false, AllBits},
    {Option::Output, "output", 'o', true, MakingBits},
    {Option::Position, "position", 0, true, MakingBits},
    {Option::Color, "color", 0, true, MakingBits},
    {Option::Stubs, "stubs", 0, true, MakingBits},
    {Option::Work, "work", 0, true, MakingBits},
    {Option::Info, "info", 0, true, InstallerBits},
    {Option::NoTerminate, "no-terminate", 0, false, ScreensaverOptionBits},
    {Option::NoControl, "no-control", 0, false, ScreensaverOptionBits},
    {Option::Control, "control", 0, false, ScreensaverOptionBits},
    {Option::NoHideCursor, "no-hide-cursor", 0, false, ScreensaverOptionBits},
};

struct CommandEntry
{
    CliCommand command;
    const char* name;
    unsigned bit;
};

// The first positional argument must match one of these names exactly.
const CommandEntry CommandTable[] = {
    {CliCommand::Screensaver, "screensaver", ScreensaverBit},
    {CliCommand::ScreensaverInstaller, "screensaver-installer", ScreensaverInstallerBit},
    {CliCommand::WallpaperInstaller, "wallpaper-installer", WallpaperInstallerBit},
    {CliCommand::Inspect, "inspect", InspectBit},
    {CliCommand::Extract, "extract", ExtractBit},
    {CliCommand::Help, "help", HelpBit},
};

// Linear, case-sensitive search by long name; null when no entry matches.
const OptionEntry* FindLongOption(const QString& name)
{
    for (const OptionEntry& entry : OptionTable)
        if (name == QLatin1String(entry.longName))
            return &entry;
    return nullptr;
}

// Entries with shortName 0 are skipped, so no typed character can match them.
const OptionEntry* FindShortOption(QChar name)
{
    for (const OptionEntry& entry : OptionTable)
        if (entry.shortName && name == QLatin1Char(entry.shortName))
            return &entry;
    return nullptr;
}

// Accepts exactly six hex digits with an optional leading '#'; e.g. "#8080c0" and "8080c0" both
// give 0x8080c0, while "#fff" is rejected and leaves *rgb untouched.
bool ParseColor(const QString& text, quint32* rgb)
{
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression pattern(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    *rgb = match.captured(1).toUInt(nullptr, 16);
    return true;
}

// An option as it appeared on the line, kept until the command is known so its fit can be checked.
struct GivenOption
{
    const OptionEntry* entry;
    QString spelling; // as typed, for messages
    QString value;
};

// A file the run reads whole: it must be a readable, non-empty file.
bool CheckInputFile(const QString& path, QString* error)
{
    // A folder gets its own message before any open is tried.
    if (QFileInfo(path).isDir())
        return Fail(error, QStringLiteral("it is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, file.errorString());
    // An empty movie or stub is refused here, before any packager runs.
    if (file.size() == 0)
        return Fail(error, QStringLiteral("the file is empty"));
    return true;
}

// What a making command produces: the noun for messages, the suffix for the default output name,
// and the stub files that must be present.
struct Packaging
{
    const char* noun;
    const char* suffix;
    std::vector<const char*> stubs;
};

// Any command that is not one of the two installers gets the screensaver entry.
Packaging PackagingOf(CliCommand command)
{
    switch (command) {
    case CliCommand::ScreensaverInstaller:
        // The installer carries a screensaver made from LullPlayer.dat first.
        return {"screensaver installer", "_SS.exe", {ScreensaverStub, ScreensaverInstallerStub}};
    case CliCommand::WallpaperInstaller:
        return {"wallpaper installer", ".exe", {WallpaperInstallerStub}};
    default:
        return {"screensaver", ".scr", {ScreensaverStub}};
    }
}

// The C library's text for an errno value, in the local encoding.
QString ErrnoText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

} // namespace

// Two passes: first every word is sorted into options and positionals, with an option's value
// taken from the same word or the next one; then, once the command is known, each option is
// checked against it and applied in the order given, so a later option overrides an earlier one.
bool ParseCliArguments(const QStringList& arguments, CliRequest* request, QString* error)
{
    *request = CliRequest{};
    QStringList positionals;
    std::vector<GivenOption> given;
    bool help = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone '-' and every word after "--" count as positionals, like any word that does not
        // start with '-'.
        if (optionsEnded || argument == u'-' || !argument.startsWith(u'-')) {
            positionals << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const OptionEntry* entry = nullptr;
        QString spelling = argument;
        QString value;
        bool attached = false;
        if (argument.startsWith(QLatin1String("--"))) {
            // Only the long form splits at '='; e.g. "--color=#ff0000" gives spelling "--color"
            // and value "#ff0000".
            const qsizetype equals = argument.indexOf(u'=');
            if (equals >= 0) {
                spelling = argument.left(equals);
                value = argument.mid(equals + 1);
                attached = true;
            }
            entry = FindLongOption(spelling.mid(2));
        } else {
            // A short option is one letter and the rest of the word is its value, e.g. "-oout.scr"
            // gives -o with "out.scr"; "-hx" is rejected below, since -h takes no value.
            spelling = argument.left(2);
            entry = FindShortOption(argument[1]);
            if (entry && argument.size() > 2) {
                value = argument.mid(2);
                attached = true;
            }
        }
        if (!entry)
            return Fail(error, QStringLiteral("unknown option '%1'").arg(spelling));
        if (!entry->takesValue && attached)
            return Fail(error, QStringLiteral("option '%1' takes no value").arg(spelling));
        // A value in the next word is taken even if it starts with '-', and that word is then
        // skipped by the loop.
        if (entry->takesValue && !attached) {
            if (i + 1 >= arguments.size())
                return Fail(error, QStringLiteral("option '%1' needs a value").arg(spelling));
            value = arguments[++i];
        }
        if (entry->option == Option::Help)
            help = true;
        given.push_back({entry, spelling, value});
    }
    // --help answers whatever else the line holds.
    if (help)
        return true;

    // Messages for a missing or unknown command are only reached when --help was not given.
    if (positionals.isEmpty())
        return Fail(error, QStringLiteral("no command given"));
    const QString commandName = positionals.takeFirst();
    const CommandEntry* command = nullptr;
    // Command names in the table are distinct, so at most one entry matches.
    for (const CommandEntry& entry : CommandTable)
        if (commandName == QLatin1String(entry.name))
            command = &entry;
    if (!command)
        return Fail(error, QStringLiteral("unknown command '%1'").arg(commandName));
    request->command = command->command;

    for (const GivenOption& option : given) {
        // An option valid for some other command fails here, e.g. --info with screensaver.
        if (!(option.entry->commands & command->bit))
            return Fail(error, QStringLiteral("option '%1' does not apply to '%2'").arg(option.spelling, commandName));
        // An empty value is refused for every option that takes one except --info, where an empty
        // text is a choice; e.g. "--output=" fails, while "--info=" sets an empty information
        // text.
        if (option.entry->takesValue && option.value.isEmpty() && option.entry->option != Option::Info)
            return Fail(error, QStringLiteral("option '%1' needs a value").arg(option.spelling));
        switch (option.entry->option) {
        case Option::Help:
            break;
        case Option::Output:
            request->output = option.value;
            break;
        case Option::Stubs:
            request->stubFolder = option.value;
            break;
        case Option::Work:
            request->workFolder = option.value;
            break;
        case Option::Position:
            // ParsePosition yields a negative number for text it does not accept.
            request->position = ParsePosition(option.value);
            if (request->position < 0)
                return Fail(
                    error,
                    QStringLiteral("invalid position '%1': give 0-9 or a name such as top-left").arg(option.value));
            break;
        case Option::Color:
            if (!ParseColor(option.value, &request->rgb))
                return Fail(error, QStringLiteral("invalid color '%1': give #rrggbb").arg(option.value));
            break;
        case Option::Info:
            request->infoGiven = true;
            request->info = option.value;
            break;
        case Option::NoTerminate:
            request->options |= SSO_NO_TERMINATE;
            break;
        case Option::NoControl:
            request->options |= SSO_NO_CONTROL;
            break;
        case Option::Control:
            // Clears the bit that --no-control sets, so whichever of the two comes later wins.
            request->options &= ~SSO_NO_CONTROL;
            break;
        case Option::NoHideCursor:
            request->options |= SSO_NO_HIDE_CURSOR;
            break;
        }
    }

    // The positional names each command needs, used both for the count check and for naming what
    // is missing; e.g. extract given only FILE reports "'extract' needs INDEX OUT".
    QStringList names;
    switch (request->command) {
    case CliCommand::Help:
        // The help command returns before the count check, so any further positionals are ignored.
        return true;
    case CliCommand::Screensaver:
    case CliCommand::ScreensaverInstaller:
    case CliCommand::WallpaperInstaller:
        names << QStringLiteral("MOVIE");
        break;
    case CliCommand::Inspect:
        names << QStringLiteral("FILE");
        break;
    case CliCommand::Extract:
        names << QStringLiteral("FILE") << QStringLiteral("INDEX") << QStringLiteral("OUT");
        break;
    }
    if (positionals.size() < names.size())
        return Fail(error, QStringLiteral("'%1' needs %2").arg(commandName, names.mid(positionals.size()).join(u' ')));
    // Only the first surplus argument is named.
    if (positionals.size() > names.size())
        return Fail(error, QStringLiteral("unexpected argument '%1'").arg(positionals[names.size()]));
    for (const QString& positional : positionals)
        if (positional.isEmpty())
            return Fail(error, QStringLiteral("'%1' got an empty argument").arg(commandName));

    switch (request->command) {
    case CliCommand::Inspect:
        request->file = positionals[0];
        break;
    case CliCommand::Extract: {
        request->file = positionals[0];
        bool ok = false;
        // toInt fails on text that is not a number; a number below 0 is refused as well.
        request->recordIndex = positionals[1].toInt(&ok);
        if (!ok || request->recordIndex < 0)
            return Fail(error, QStringLiteral("invalid record index '%1': give a number from 0").arg(positionals[1]));
        request->extractTarget = positionals[2];
        break;
    }
    default:
        request->movie = positionals[0];
        break;
    }
    return true;
}

QString CliHelpText()
{
    return QStringLiteral("Usage: orvanel COMMAND [OPTION]... ARGUMENT...\n"
                          "Makes screensavers and installers from a Flash movie (.swf) with the builder's\n"
                          "packagers, and lists or extracts the records inside files made that way.\n"
                          "\n"
                          "Commands:\n"
                          "  screensaver MOVIE            make a screensaver, by default MOVIE with .scr\n"
                          "                               in place of its extension\n"
                          "  screensaver-installer MOVIE  make a screensaver installer (default: _SS.exe)\n"
                          "  wallpaper-installer MOVIE    make a wallpaper installer (default: .exe)\n"
                          "  inspect FILE                 list the records of a produced file\n"
                          "  extract FILE INDEX OUT       write record INDEX (from 0) of FILE to OUT\n"
                          "  help                         show this text\n"
                          "\n"
                          "Options of the three making commands:\n"
                          "  -o, --output PATH   the file to write, or a folder to write it into under its\n"
                          "                      default name (default: beside the movie). An existing\n"
                          "                      file is replaced, but never the movie itself; when\n"
                          "                      making fails, it stays as it was.\n"
                          "  --position P        where the movie plays: 0-9 or a name: full-screen (0),\n"
                          "                      top-left, top-center, top-right, center-left, center,\n"
                          "                      center-right, bottom-left, bottom-center,\n"
                          "                      bottom-right (9). Default: 0.\n"
                          "  --color COLOR       background colour as #rrggbb or rrggbb. Default: #8080c0.\n"
                          "  --stubs DIR         the folder holding LullPlayer.dat, LullSetup.dat and\n"
                          "                      MuralSetup.exe (default: this program's folder).\n"
                          "  --work DIR          the folder for intermediate files (default: temp/ in the\n"
                          "                      stub folder, else in the user's data folder).\n"
                          "Screensaver options (screensaver, screensaver-installer):\n"
                          "  --no-terminate      don't end on mouse moves or clicks\n"
                          "  --no-control        no Flash menu, the movie can't be controlled (default)\n"
                          "  --control           allow the Flash menu and control of the movie\n"
                          "  --no-hide-cursor    don't hide the cursor\n"
                          "Installer options (screensaver-installer, wallpaper-installer):\n"
                          "  --info TEXT         the text shown under the installer's preview, at most\n"
                          "                      255 bytes (default: the text the builder remembers, else\n"
                          "                      its standard text)\n"
                          "  -h, --help          show this text\n"
                          "\n"
                          "A making command prints the path of the file it wrote.\n"
                          "\n"
                          "inspect prints lines starting with '#' about the file (path, kind, record\n"
                          "count), then one tab-separated line per record: index, offset of the record's\n"
                          "length field in the file, data length, record name and decoded value. The\n"
                          "kind follows from the record count: 4 screensaver, 6 screensaver installer,\n"
                          "9 wallpaper installer. The screensaver inside a screensaver installer is\n"
                          "listed too, as records 0.0 to 0.3.\n"
                          "\n"
                          "Exit status:\n"
                          "  0  success\n"
                          "  1  the work failed: a missing or unreadable movie or stub, an output that\n"
                          "     cannot be written, a file without payload container or with a damaged\n"
                          "     one, no such record\n"
                          "  2  usage error: unknown command or option, missing or invalid argument\n"
                          "Errors are reported on stderr as \"orvanel: <what failed>, <file>: <why>\".\n");
}

OrvanelCli::OrvanelCli(const ISettingsStore& settings, const QString& programFolder, QTextStream& out, QTextStream& err)
    : m_settings(settings), m_programFolder(programFolder), m_out(out), m_err(err)
{
}

int OrvanelCli::Run(const QStringList& arguments)
{
    CliRequest request;
    QString error;
    // A parse failure prints the reason and a hint, then returns the usage status without running
    // anything.
    if (!ParseCliArguments(arguments, &request, &error)) {
        m_err << "orvanel: " << error << "\nTry 'orvanel --help' for more information.\n";
        m_err.flush();
        return CliExit::Usage;
    }
    return Run(request);
}

// Every command's result passes through here, and both streams are flushed before the status is
// returned.
int OrvanelCli::Run(const CliRequest& request)
{
    int code = CliExit::Success;
    switch (request.command) {
    case CliCommand::Help:
        m_out << CliHelpText();
        break;
    case CliCommand::Screensaver:
    case CliCommand::ScreensaverInstaller:
    case CliCommand::WallpaperInstaller:
        code = Make(request);
        break;
    case CliCommand::Inspect:
        code = Inspect(request);
        break;
    case CliCommand::Extract:
        code = Extract(request);
        break;
    }
    m_out.flush();
    m_err.flush();
    return code;
}

// Writes one line in the form "orvanel: what, file: why" and always returns Failure, so callers
// can return its result directly.
int OrvanelCli::Failed(const QString& what, const QString& file, const QString& why)
{
    m_err << "orvanel: " << what << ", " << file << ": " << why << '\n';
    return CliExit::Failure;
}

// Steps in order: work out the output path, check the movie and every stub, choose the information
// text, make the file under a temporary name in the output's folder, then rename it over the
// output.
int OrvanelCli::Make(const CliRequest& request)
{
    const Packaging packaging = PackagingOf(request.command);
    const QString movie = request.movie;
    // The default output name, made from the movie's path with the kind's suffix.
    const QString besideMovie = PathParts::ReplaceExtension(movie, QLatin1String(packaging.suffix));
    QString output = request.output.isEmpty() ? besideMovie : request.output;
    // When -o names an existing folder, the file goes inside it under the default name.
    if (!request.output.isEmpty() && QFileInfo(request.output).isDir())
        output = PathParts::WithSeparator(request.output) + PathParts::FileName(besideMovie);

    QString why;
    if (!CheckInputFile(movie, &why))
        return Failed(QStringLiteral("cannot read the movie"), movie, why);
    // The packagers refuse this too, but they only ever see the temporary file.
    if (IsSameFile(movie, output))
        return Failed(QStringLiteral("cannot write the output"), output,
                      QStringLiteral("it is the movie itself; name another output with -o"));

    const QString stubFolder =
        PathParts::WithSeparator(request.stubFolder.isEmpty() ? m_programFolder : request.stubFolder);
    // Every stub is checked before anything is written, and none may be the output either.
    for (const char* name : packaging.stubs) {
        const QString stub = stubFolder + QLatin1String(name);
        if (!CheckInputFile(stub, &why))
            return Failed(QStringLiteral("cannot read the stub"), stub, why);
        if (IsSameFile(stub, output))
            return Failed(QStringLiteral("cannot write the output"), output,
                          QStringLiteral("it is the stub itself; name another output with -o"));
    }

    QString info = request.info;
    // Without --info, the text comes from the settings store on top of the built-in defaults, with
    // wallpaper and screensaver texts kept apart.
    if (!request.infoGiven) {
        InfoTexts texts = InfoTexts::Defaults();
        LoadInfoTexts(m_settings, &texts);
        info = request.command == CliCommand::WallpaperInstaller ? texts.Wallpaper : texts.Screensaver;
    }
    // At most InfoBlockSize - 1 bytes of UTF-8 are shown, so a longer text only draws a warning;
    // the screensaver command carries no information text.
    if (request.command != CliCommand::Screensaver && info.toUtf8().size() >= InfoBlockSize)
        m_err << "orvanel: warning: the information text is longer than " << InfoBlockSize - 1
              << " bytes; the installer shows only its start\n";

    // The packagers write a new file in the output's folder; only a complete one replaces
    // the output, so a failed run leaves an earlier file as it was and nothing behind.
    const QFileInfo target(output);
    // A hidden name in the output's own folder keeps the later rename on one file system; e.g.
    // out/clip.scr is first made as out/.clip.scr followed by six random characters.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return Failed(QStringLiteral("cannot write the output"), output, temp.errorString());
    // Closed so the packagers can write the path themselves; the object still deletes the file on
    // return unless auto-removal is turned off.
    temp.close();

    PackagerPaths paths;
    paths.stubFolder = stubFolder;
    paths.workFolder = request.workFolder;
    paths.codebaseHost = LoadCodebaseHost(m_settings);
    // The parsed #rrggbb value is converted to the form the packagers take.
    const quint32 color = HtmlToBuilderColor(request.rgb);
    bool made = false;
    switch (request.command) {
    case CliCommand::ScreensaverInstaller:
        made = MakeScreensaverInstaller(paths, movie, temp.fileName(), color, request.position, request.options, info,
                                        &why);
        break;
    case CliCommand::WallpaperInstaller:
        made = MakeWallpaperInstaller(paths, movie, temp.fileName(), color, request.position, info, &why);
        break;
    default:
        made = MakeScreensaver(paths, movie, temp.fileName(), color, request.position, request.options, &why);
    }
    if (!made) {
        // The user never saw the temporary name; the messages speak of the output.
        why.replace(temp.fileName(), output);
        return Failed(QStringLiteral("cannot make the %1").arg(QLatin1String(packaging.noun)), output, why);
    }
    // rename() replaces the target in one step and keeps the mode the packagers gave.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(output).constData()) != 0)
        return Failed(QStringLiteral("cannot write the output"), output, ErrnoText(errno));
    // Auto-removal is only turned off after the rename succeeds; every earlier return deletes the
    // temporary file.
    temp.setAutoRemove(false);
    // The printed path is absolute even when a relative output was given.
    m_out << target.absoluteFilePath() << '\n';
    return CliExit::Success;
}

// Even for a damaged container the full listing is printed first, and only then is the damage
// reported as a failure.
int OrvanelCli::Inspect(const CliRequest& request)
{
    ContainerReport report;
    QString why;
    if (!report.Read(request.file, &why))
        return Failed(QStringLiteral("cannot inspect"), request.file, why);
    for (const QString& line : report.Lines(request.file))
        m_out << line << '\n';
    // A damaged container still makes the run fail, after its listing has been printed.
    if (report.Damaged())
        return Failed(QStringLiteral("damaged payload container"), request.file,
                      QStringLiteral("the records stop at offset %1, not at the trailer at %2")
                          .arg(report.chainEnd)
                          .arg(report.trailerOffset));
    return CliExit::Success;
}

// Opens the container directly rather than through ContainerReport, so only the requested record
// is read.
int OrvanelCli::Extract(const CliRequest& request)
{
    const QString& file = request.file;
    const QString& out = request.extractTarget;
    if (QFileInfo(file).isDir())
        return Failed(QStringLiteral("cannot extract"), file, QStringLiteral("it is a folder"));
    // The same checks, messages and order as ContainerReport::Read, so both commands reject a file
    // alike.
    CSelfEXE container;
    if (!container.OpenFile(file)) {
        QFile probe(file);
        probe.open(QIODevice::ReadOnly);
        return Failed(QStringLiteral("cannot extract"), file, probe.errorString());
    }
    if (!container.HasContainer())
        return Failed(QStringLiteral("cannot extract"), file,
                      QStringLiteral("no payload container (the file does not end in the SELFEXEID trailer)"));
    const qint64 length = container.RecordLength(request.recordIndex);
    // A negative length means the index holds no record; the records before it are then counted to
    // say which indexes exist, e.g. index 9 in a four-record file reports records 0 to 3.
    if (length < 0) {
        int count = 0;
        while (count < request.recordIndex && container.FindRecord(count) != 0)
            ++count;
        return Failed(
            QStringLiteral("no such record"), file,
            count == 0
                ? QStringLiteral("record %1; the file holds no readable record").arg(request.recordIndex)
                : QStringLiteral("record %1; the file holds records 0 to %2").arg(request.recordIndex).arg(count - 1));
    }
    // Checked after the record is found, so a missing record is reported before a clash of paths.
    if (IsSameFile(file, out))
        return Failed(QStringLiteral("cannot write the record"), out,
                      QStringLiteral("it is the file the record comes from"));
    QString why;
    // An empty record saves as an empty file and counts 0 bytes; only a reason means failure.
    if (container.SaveRecord(request.recordIndex, out, &why) == 0 && (length > 0 || !why.isEmpty()))
        return Failed(QStringLiteral("cannot write the record"), out, why);
    return CliExit::Success;
}
