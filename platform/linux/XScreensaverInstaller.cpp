// SPDX-License-Identifier: MIT
#include "platform/linux/XScreensaverInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace {
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// xscreensaver's answer to "is the daemon running?" comes at once; anything longer means
// the display does not answer, and the daemon is then treated as not running.
constexpr int RunTimeoutMs = 10000;

class ProcessRunner : public IProgramRunner
{
public:
    QString FindProgram(const QString& name) override { return QStandardPaths::findExecutable(name); }

    int Run(const QString& program, const QStringList& arguments) override
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        if (!process.waitForStarted(RunTimeoutMs))
            return -1;
        if (!process.waitForFinished(RunTimeoutMs)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

// ---- The settings file ---------------------------------------------------------------
//
// xscreensaver reads ~/.xscreensaver line by line: a line ending in a backslash continues
// on the next one, "\n" inside a value is a newline (in `programs:` it separates the
// entries), any other backslash pair stands for its second character, and lines starting
// with '#', '!' or ';' are comments. The last line of a key wins.

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArray Strip(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The text xscreensaver sees for raw file bytes: continuations joined, escapes resolved.
QByteArray Unescape(const QByteArray& raw)
{
    QByteArray out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (i + 1 >= raw.size())
            break;
        const char next = raw[++i];
        if (next == '\n')
            continue;
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return out;
}

struct LogicalLine
{
    qsizetype begin = 0; // raw range in the file, the ending newline included
    qsizetype end = 0;
    QByteArray key;           // empty for comments, blank and unparsable lines
    qsizetype valueBegin = 0; // raw position just after the ':'
};

std::vector<LogicalLine> SplitLines(const QByteArray& text)
{
    std::vector<LogicalLine> lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        LogicalLine line;
        line.begin = pos;
        while (pos < text.size()) {
            const char c = text[pos++];
            if (c == '\\' && pos < text.size())
                ++pos; // an escape pair, or a continuation
            else if (c == '\n')
                break;
        }
        line.end = pos;
        const QByteArray raw = text.mid(line.begin, line.end - line.begin);
        const QByteArray decoded = Strip(Unescape(raw));
        const qsizetype colon = decoded.indexOf(':');
        if (!decoded.isEmpty() && !QByteArray("#!;").contains(decoded[0]) && colon > 0) {
            line.key = decoded.left(colon).toLower();
            line.valueBegin = line.begin + raw.indexOf(':') + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

const LogicalLine* LastLine(const std::vector<LogicalLine>& lines, const char* key)
{
    const LogicalLine* found = nullptr;
    for (const LogicalLine& line : lines)
        if (line.key == key)
            found = &line;
    return found;
}

// One entry of `programs:` as raw file bytes: the layout before it (blanks and
// continuations), its own text, and the layout after it.
struct RawEntry
{
    QByteArray lead;
    QByteArray body;
    QByteArray trail;
    QByteArray Text() const { return Strip(Unescape(body)); }
};

// Splits the raw value of `programs:` at its "\n" separators. `ending` receives the
// newline that ends the logical line, which belongs to no entry.
std::vector<RawEntry> SplitEntries(QByteArray raw, QByteArray* ending)
{
    ending->clear();
    if (raw.endsWith('\n') && !raw.endsWith("\\\n")) {
        raw.chop(1);
        *ending = "\n";
    }
    std::vector<QByteArray> chunks{QByteArray()};
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            if (raw[i + 1] == 'n') {
                chunks.emplace_back();
                ++i;
                continue;
            }
            chunks.back() += raw[i];
            chunks.back() += raw[++i];
            continue;
        }
        chunks.back() += raw[i];
    }
    std::vector<RawEntry> entries;
    for (const QByteArray& chunk : chunks) {
        // The lead is every blank and continuation up to the last continuation before the
        // text; the blanks after it indent the entry and stay with it.
        qsizetype leadEnd = 0;
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            if (chunk[i] == '\\' && i + 1 < chunk.size() && chunk[i + 1] == '\n')
                leadEnd = ++i + 1;
            else if (chunk[i] != ' ' && chunk[i] != '\t')
                break;
        }
        qsizetype trailBegin = chunk.size();
        while (trailBegin > leadEnd) {
            const char c = chunk[trailBegin - 1];
            if (c == ' ' || c == '\t')
                --trailBegin;
            else if (c == '\n' && trailBegin - 2 >= leadEnd && chunk[trailBegin - 2] == '\\')
                trailBegin -= 2;
            else
                break;
        }
        entries.push_back({chunk.left(leadEnd), chunk.mid(leadEnd, trailBegin - leadEnd), chunk.mid(trailBegin)});
    }
    return entries;
}

QByteArray JoinEntries(const std::vector<RawEntry>& entries, const QByteArray& ending)
{
    QByteArray raw;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            raw += "\\n";
        raw += entries[i].lead + entries[i].body + entries[i].trail;
    }
    return raw + ending;
}

// The program an entry runs: the first word of its command, read the way /bin/sh reads it.
QByteArray EntryProgram(const QByteArray& entry)
{
    qsizetype i = 0;
    const qsizetype n = entry.size();
    auto skipBlanks = [&] {
        while (i < n && IsBlank(entry[i]))
            ++i;
    };
    skipBlanks();
    if (i < n && entry[i] == '-') {
        ++i;
        skipBlanks();
    }
    // A visual ("GL:") stands before the label or command.
    qsizetype word = i;
    while (word < n && entry[word] != ':' && entry[word] != '"' && !IsBlank(entry[word]))
        ++word;
    if (word < n && entry[word] == ':') {
        i = word + 1;
        skipBlanks();
    }
    if (i < n && entry[i] == '"') {
        const qsizetype close = entry.indexOf('"', i + 1);
        i = close < 0 ? n : close + 1;
        skipBlanks();
    }
    QByteArray program;
    while (i < n && !IsBlank(entry[i])) {
        const char c = entry[i];
        if (c == '\'') {
            const qsizetype close = entry.indexOf('\'', i + 1);
            if (close < 0)
                return QByteArray();
            program += entry.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '"') {
            for (++i; i < n && entry[i] != '"'; ++i) {
                if (entry[i] == '\\' && i + 1 < n && QByteArray("\"\\$`").contains(entry[i + 1]))
                    ++i;
                program += entry[i];
            }
            ++i;
        } else if (c == '\\' && i + 1 < n) {
            program += entry[i + 1];
            i += 2;
        } else {
            program += c;
            ++i;
        }
    }
    return program;
}

// Inside single quotes /bin/sh takes every character literally except the quote itself,
// which closes the quotes, is given in double quotes, and opens them again. No backslash
// is needed, so the settings file's own escapes never touch the path.
QByteArray ShellQuote(const QByteArray& text)
{
    QByteArray quoted = text;
    quoted.replace('\'', "'\"'\"'");
    return '\'' + quoted + '\'';
}

bool HasControl(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool CheckEntry(const QString& path, const QString& label, QString* error)
{
    if (path.isEmpty())
        return Fail(error, QStringLiteral("no screensaver file was given"));
    if (path.startsWith(u'-'))
        return Fail(error,
                    QStringLiteral("the screensaver path %1 starts with '-' and would be read as an option").arg(path));
    if (path.contains(u'\\') || HasControl(path))
        return Fail(error, QStringLiteral("the screensaver path %1 contains a backslash or a control character, "
                                          "which xscreensaver's settings cannot hold safely")
                               .arg(path));
    if (!QDir::isAbsolutePath(path))
        return Fail(error, QStringLiteral("the screensaver path %1 is not absolute").arg(path));
    if (label.contains(u'"') || label.contains(u'\\') || HasControl(label))
        return Fail(error, QStringLiteral("the screensaver name %1 contains a quotation mark, a backslash or a "
                                          "control character, which xscreensaver's settings cannot hold")
                               .arg(label));
    return true;
}

QString HowToGetXScreensaver()
{
    return QStringLiteral("A screensaver host is needed: Orvanel's screensavers run under xscreensaver, which is not "
                          "installed. Install it with your package manager (on Debian and Ubuntu: "
                          "sudo apt install xscreensaver), then run this installer again.");
}
} // namespace

std::unique_ptr<IProgramRunner> CreateProgramRunner()
{
    return std::make_unique<ProcessRunner>();
}

bool EditXScreensaverSettings(const QByteArray& settings, const QString& path, const QString& label,
                              XScreensaverSettingsEdit* edit, QString* error)
{
    const QString name = label.isEmpty() ? QFileInfo(path).completeBaseName() : label;
    if (!CheckEntry(path, name, error))
        return false;
    const QByteArray program = path.toUtf8();
    const QByteArray entry = "  \"" + name.toUtf8() + "\"  " + ShellQuote(program) + " --root";

    const std::vector<LogicalLine> lines = SplitLines(settings);
    struct Splice
    {
        qsizetype begin;
        qsizetype end;
        QByteArray text;
    };
    std::vector<Splice> splices;

    int selected = 0;
    bool reused = false;
    const LogicalLine* programs = LastLine(lines, "programs");
    if (programs) {
        QByteArray ending;
        std::vector<RawEntry> entries =
            SplitEntries(settings.mid(programs->valueBegin, programs->end - programs->valueBegin), &ending);
        int index = 0;
        for (RawEntry& existing : entries) {
            const QByteArray text = existing.Text();
            if (text.isEmpty())
                continue;
            if (EntryProgram(text) == program ||
                QDir::cleanPath(QString::fromUtf8(EntryProgram(text))) == QDir::cleanPath(path)) {
                existing.body = entry;
                selected = index;
                reused = true;
                break;
            }
            ++index;
        }
        if (!reused) {
            RawEntry& first = entries.front();
            RawEntry added{first.lead.isEmpty() ? QByteArray("\t\\\n") : first.lead, entry, QByteArray(" ")};
            first.lead = "\\\n";
            if (first.Text().isEmpty() && entries.size() == 1) {
                // An empty list: ours becomes its only entry.
                first.lead.clear();
                first.body.clear();
            }
            entries.insert(entries.begin(), added);
        }
        splices.push_back({programs->valueBegin, programs->end, JoinEntries(entries, ending)});
    }

    const QByteArray selectedLine = "selected:\t" + QByteArray::number(selected) + '\n';
    QByteArray missing; // keys to add, placed before the programs line or at the end
    for (const auto& [key, text] : {std::pair<const char*, QByteArray>{"mode", "mode:\t\tone\n"},
                                    std::pair<const char*, QByteArray>{"selected", selectedLine}}) {
        if (const LogicalLine* line = LastLine(lines, key)) {
            const bool endsInNewline = settings.at(line->end - 1) == '\n';
            splices.push_back({line->begin, line->end, endsInNewline ? text : text.chopped(1)});
        } else {
            missing += text;
        }
    }
    if (!programs)
        missing += "programs:\t\\\n" + entry + " \\n\\\n\n";
    if (!missing.isEmpty()) {
        if (programs) {
            splices.push_back({programs->begin, programs->begin, missing});
        } else {
            const bool needsNewline = !settings.isEmpty() && !settings.endsWith('\n');
            splices.push_back({settings.size(), settings.size(), (needsNewline ? "\n" : "") + missing});
        }
    }

    // Applied from the end, so the positions of the earlier ones stay valid.
    std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) { return a.begin > b.begin; });
    QByteArray text = settings;
    for (const Splice& splice : splices)
        text.replace(splice.begin, splice.end - splice.begin, splice.text);

    edit->text = text;
    edit->selected = selected;
    edit->reused = reused;
    return true;
}

XScreensaverInstaller::XScreensaverInstaller(const QString& homeFolder, std::unique_ptr<IProgramRunner> runner)
    : m_homeFolder(homeFolder), m_runner(std::move(runner))
{
}

std::unique_ptr<IScreenSaverInstaller> CreateScreenSaverInstaller()
{
    return std::make_unique<XScreensaverInstaller>(QDir::homePath(), CreateProgramRunner());
}

QString XScreensaverInstaller::SettingsPath() const
{
    return QDir(m_homeFolder).filePath(QStringLiteral(".xscreensaver"));
}

bool XScreensaverInstaller::IsAvailable(QString* howToGet)
{
    if (!m_runner->FindProgram(QStringLiteral("xscreensaver")).isEmpty())
        return true;
    return Fail(howToGet, HowToGetXScreensaver());
}

bool XScreensaverInstaller::WriteSettings(const QString& path, const QString& label, QString* error)
{
    const QString settingsPath = SettingsPath();
    QByteArray old;
    QFile file(settingsPath);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return Fail(error, QStringLiteral("cannot read %1: %2").arg(settingsPath, file.errorString()));
        old = file.readAll();
        file.close();
    } else {
        old = "# XScreenSaver Preferences File\n"
              "# Started by the Orvanel screensaver installer; xscreensaver-settings fills in the rest.\n\n";
    }
    XScreensaverSettingsEdit edit;
    if (!EditXScreensaverSettings(old, path, label, &edit, error))
        return false;

    // A new file renamed over the old one: the daemon re-reads the file whenever it changes
    // and must never see half of it.
    QSaveFile target(settingsPath);
    if (!target.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(settingsPath, target.errorString()));
    if (target.write(edit.text) != edit.text.size() || !target.commit())
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(settingsPath, target.errorString()));
    return true;
}

bool XScreensaverInstaller::InstallScreenSaver(const QString& path, const QString& label, QString* error)
{
    const QString name = label.isEmpty() ? QFileInfo(path).completeBaseName() : label;
    if (!CheckEntry(path, name, error))
        return false;
    const QFileInfo file(path);
    if (!file.isFile())
        return Fail(error, QStringLiteral("cannot install %1 as the screensaver: the file does not exist").arg(path));
    if (!file.isExecutable())
        return Fail(error,
                    QStringLiteral("cannot install %1 as the screensaver: the file is not executable").arg(path));
    QString how;
    if (!IsAvailable(&how))
        return Fail(error, how);

    if (!WriteSettings(path, name, error))
        return false;

    // The daemon re-reads its settings by itself; it only has to run.
    const QString command = m_runner->FindProgram(QStringLiteral("xscreensaver-command"));
    const bool running = !command.isEmpty() && m_runner->Run(command, {QStringLiteral("-time")}) == 0;
    if (!running) {
        const QString daemon = m_runner->FindProgram(QStringLiteral("xscreensaver"));
        if (daemon.isEmpty() || !m_runner->StartDetached(daemon, {QStringLiteral("--no-splash")}))
            return Fail(error, QStringLiteral("%1 is now the screensaver in %2, but the xscreensaver daemon could not "
                                              "be started")
                                   .arg(path, SettingsPath()));
    }

    // Where Windows opened the display settings.
    const QString settings = m_runner->FindProgram(QStringLiteral("xscreensaver-settings"));
    if (settings.isEmpty() || !m_runner->StartDetached(settings, {}))
        return Fail(error, QStringLiteral("%1 is now the screensaver, but the screensaver settings "
                                          "(xscreensaver-settings) could not be opened")
                               .arg(path));
    return true;
}
