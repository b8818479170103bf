// SPDX-License-Identifier: MIT
#include "builder/Unitclass.h"

#include "platform/ISettingsStore.h"
#include "shared/HtmlText.h"
#include "shared/OutputRecords.h"
#include "shared/PathParts.h"
#include "shared/SelfEXE.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <vector>

namespace {

// Stores the reason when an error slot is given and returns false; in functions that return
// qint64, that false becomes 0, their failure value.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// ---- Page templates: plain 8-bit text, no line breaks --------------------------------

constexpr char ObjectStart[] = "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"http://";
// The codebase host is placed between ObjectStart and ObjectEnd; {OVFNAME} and {OVPREVIEW} are
// tokens that Expand fills.
constexpr char ObjectEnd[] =
    "/pub/shockwave/cabs/flash/swflash.cab#version=6,0,29,0\" width=\"100%\" height=\"100%\" align=\"right\">"
    "<param name=\"Wmode\" value=\"Transparent\"><param name=\"menu\" value=\"false\">"
    "<param name=\"movie\" value=\"{OVFNAME}\">"
    "<img src=\"{OVPREVIEW}\" WIDTH=\"100%\" HEIGHT=\"100%\" BORDER=\"0\" ALIGN=\"CENTER\"></object>";
// {OVBGCOLOR} takes the page's background colour as text from ColorToHtml.
constexpr char PageHead[] =
    "<html><head><title>Orvanel</title>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
    "<body leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" marginheight=\"0\" BGCOLOR=\"{OVBGCOLOR}\" "
    "link=\"#FFFF00\">";
constexpr char PageTail[] = "</body></html>";
// Position 0 uses this body, so the object fills the whole page.
constexpr char WholeScreenBody[] = "{OVOBJECT}";
// A 3 by 3 table whose cell tokens are numbered 1 to 9 row by row; position 5, for example, puts
// the object in the middle cell.
constexpr char GridBody[] =
    "<table width=\"100%\" height=\"100%\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\">"
    "<tr><td width=\"33%\" height=\"33%\">{OVOBJECT1}</td><td width=\"34%\" height=\"34%\">{OVOBJECT2}</td>"
    "<td width=\"33%\" height=\"33%\">{OVOBJECT3}</td></tr>"
    "<tr><td width=\"33%\" height=\"33%\">{OVOBJECT4}</td><td width=\"34%\" height=\"34%\">{OVOBJECT5}</td>"
    "<td width=\"33%\" height=\"33%\">{OVOBJECT6}</td></tr>"
    "<tr><td width=\"33%\" height=\"33%\">{OVOBJECT7}</td><td width=\"34%\" height=\"34%\">{OVOBJECT8}</td>"
    "<td width=\"33%\" height=\"33%\">{OVOBJECT9}</td></tr></table>";

struct Substitution
{
    QByteArray token;
    QByteArray value;
};

// Fills the tokens of a template in one left-to-right scan. Values are never scanned
// again, so a path that happens to contain a token's text arrives in the page intact.
QByteArray Expand(const QByteArray& text, const std::vector<Substitution>& substitutions)
{
    // Tokens are tried only where a '{' starts, and the first substitution in vector order whose
    // whole token matches wins; a '{' that matches none, such as an unfilled movie token, is
    // copied as it is. "{OVOBJECT}" does not match at "{OVOBJECT3}", because its tenth byte '}'
    // differs from '3'.
    QByteArray out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const Substitution* match = nullptr;
        if (text[at] == '{') {
            for (const Substitution& s : substitutions)
                if (text.mid(at, s.token.size()) == s.token) {
                    match = &s;
                    break;
                }
        }
        if (match) {
            out += match->value;
            at += match->token.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

bool CopyChunks(QFile& source, QFile& target, qint64 size)
{
    // One buffer of 65535 bytes, whatever the size: size / 65535 full chunks, then the rest.
    constexpr qint64 Chunk = 65535;
    // 150000 bytes, for example, go as 65535, 65535 and 18930. A short read or write stops the
    // copy with false, and the caller reports which file failed.
    std::vector<char> buffer(Chunk);
    for (qint64 done = 0; done < size;) {
        const qint64 n = std::min(Chunk, size - done);
        if (source.read(buffer.data(), n) != n || target.write(buffer.data(), n) != n)
            return false;
        done += n;
    }
    return true;
}

bool MakeExecutable(const QString& path, QString* error)
{
    // Owner read, write and execute, and read and execute for group and others, the usual 0755 of
    // a program.
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    if (QFile::setPermissions(path, mode))
        return true;
    return Fail(error, QStringLiteral("cannot make %1 executable").arg(path));
}

// The movie must be there and non-empty before anything is produced from it.
bool CheckMovie(const QString& movie, QString* error)
{
    // Opening the movie shows that it exists and can be read; the size check then rejects an empty
    // one.
    QFile file(movie);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("cannot read the movie %1: %2").arg(movie, file.errorString()));
    if (file.size() == 0)
        return Fail(error, QStringLiteral("the movie %1 is empty").arg(movie));
    return true;
}

bool CheckOutput(const QString& movie, const QString& output, QString* error)
{
    if (output.isEmpty())
        return Fail(error, QStringLiteral("no output file was given"));
    // IsSameFile also catches two different paths to one file, so the stub copy cannot overwrite
    // the movie.
    if (IsSameFile(movie, output))
        return Fail(error, QStringLiteral("the output %1 is the movie itself; choose another name").arg(output));
    return true;
}

// Copies `stubName` from the stub folder to `output` and opens the copy for appending.
bool StartOutput(const PackagerPaths& paths, const char* stubName, const QString& output, CSelfEXE* container,
                 QString* error)
{
    // The stub is copied, made executable and then opened by the container for appending, so all
    // records follow the stub's bytes.
    const QString stub = PathParts::WithSeparator(paths.stubFolder) + QString::fromLatin1(stubName);
    QString why;
    // CopyFileTo returns 0 on any failure, including an empty stub.
    if (CopyFileTo(stub, output, &why) == 0)
        return Fail(error, QStringLiteral("cannot copy the stub %1 to %2: %3").arg(stub, output, why));
    if (!MakeExecutable(output, error))
        return false;
    if (!container->OpenFile(output, true))
        return Fail(error, container->ErrorString());
    return true;
}

// Appends records in order; stops at the first one that cannot be written.
class RecordWriter
{
public:
    // Calls after the first failure do nothing, so a chain of records needs only one Ok() at its
    // end, and `error` keeps the first failure's reason.
    RecordWriter(CSelfEXE& container, QString* error) : m_container(container), m_error(error) {}
    RecordWriter& File(const QString& path)
    {
        // AddFile and AddData report a failure as 0.
        if (m_ok && m_container.AddFile(path) == 0)
            Failed();
        return *this;
    }
    RecordWriter& Data(const QByteArray& data)
    {
        if (m_ok && m_container.AddData(data) == 0)
            Failed();
        return *this;
    }
    RecordWriter& Int32(qint32 value) { return Data(Int32Record(value)); }
    bool Ok() const { return m_ok; }

private:
    void Failed()
    {
        m_ok = false;
        Fail(m_error, m_container.ErrorString());
    }
    CSelfEXE& m_container;
    QString* m_error;
    bool m_ok = true;
};

bool IsPlainHost(const QString& host)
{
    // A host starts with a letter or digit, goes on with at most 252 letters, digits, dots or
    // hyphens, and may end in ':' and 1 to 5 digits; a slash, space or quote makes it fail.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]{0,252})(:[0-9]{1,5})?$"));
    return plain.match(host).hasMatch();
}

} // namespace

// ---- Files and text ----------------------------------------------------------------------

bool IsSameFile(const QString& a, const QString& b)
{
    // stat follows symbolic links, so two paths name one file when both device and inode agree; a
    // path that does not exist gives false.
    struct stat sa, sb;
    const QByteArray na = QFile::encodeName(a), nb = QFile::encodeName(b);
    if (::stat(na.constData(), &sa) != 0 || ::stat(nb.constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

qint64 AppendFileTo(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("cannot read %1: %2").arg(source, in.errorString()));
    QFile out(target);
    // ExistingOnly requires the target to exist already, which CopyFileTo makes sure of by
    // creating it first.
    if (!out.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return Fail(error, QStringLiteral("cannot open %1: %2").arg(target, out.errorString()));
    const qint64 size = in.size();
    // Writing starts at the target's current end, so its earlier bytes stay. The reason names the
    // target's error when it has one, else the source's.
    if (!out.seek(out.size()) || !CopyChunks(in, out, size) || !out.flush())
        return Fail(error, QStringLiteral("cannot copy %1 to %2: %3")
                               .arg(source, target, out.error() != QFile::NoError ? out.errorString()
                                                                                   : in.errorString()));
    // An empty source copies nothing; the reason is still set, and the returned 0 reads as failure
    // to CopyFileTo's callers.
    if (size == 0)
        Fail(error, QStringLiteral("%1 is empty").arg(source));
    return size;
}

qint64 CopyFileTo(const QString& source, const QString& target, QString* error)
{
    // The same-file check comes first, because truncating the target would also empty the source.
    if (IsSameFile(source, target))
        return Fail(error, QStringLiteral("%1 and %2 are the same file").arg(source, target));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(error, QStringLiteral("cannot create %1: %2").arg(target, out.errorString()));
    // The file was opened only to create or truncate it, so AppendFileTo writes from offset 0.
    out.close();
    return AppendFileTo(source, target, error);
}

void ReplaceAll(QByteArray& text, const QByteArray& token, const QByteArray& replacement)
{
    if (token.isEmpty())
        return;
    qsizetype at = 0;
    while ((at = text.indexOf(token, at)) >= 0) {
        text.replace(at, token.size(), replacement);
        // The scan resumes after the inserted text, so a replacement holding the token is not
        // replaced again: replacing "a" with "aa" in "aa" gives "aaaa".
        at += replacement.size();
    }
}

void RemoveAll(QByteArray& text, const QByteArray& token)
{
    if (token.isEmpty())
        return;
    qsizetype at;
    // Each search starts again from the beginning, so a token formed by joining what is left is
    // removed too: removing "ab" from "aabb" leaves "ab", then an empty array.
    while ((at = text.indexOf(token)) >= 0)
        text.remove(at, token.size());
}

// ---- Wallpaper page ------------------------------------------------------------------

QString DefaultCodebaseHost()
{
    return QStringLiteral("download.macromedia.com");
}

QString LoadCodebaseHost(const ISettingsStore& store)
{
    QString host;
    // A stored host that fails IsPlainHost is treated like a missing one.
    if (store.ReadText(QStringLiteral("Page"), QStringLiteral("CodebaseHost"), &host) && IsPlainHost(host))
        return host;
    return DefaultCodebaseHost();
}

qint64 MakeWallpaperPage(const QString& movie, const QString& page, quint32 color, int position,
                         bool substituteMovie, QString* error, const QString& codebaseHost)
{
    QByteArray colorText;
    ColorToHtml(color, &colorText);
    // The movie copy and the preview take the page's base name; the copy is a full path in the
    // page's folder, while the preview is named without a folder, relative to the page.
    const QString copyPath = PathParts::FolderPart(page) + PathParts::BaseName(page) + QStringLiteral(".swf");
    const QString previewName = PathParts::BaseName(page) + QStringLiteral(".jpg");
    // The host is checked here as well, so only a value passing IsPlainHost reaches the page,
    // whatever the caller passes.
    const QString host = IsPlainHost(codebaseHost) ? codebaseHost : DefaultCodebaseHost();

    std::vector<Substitution> objectValues{{"{OVPREVIEW}", HtmlAttributeEscape(previewName)}};
    // Without substituteMovie the movie token has no value, so Expand leaves it in the page for
    // the installer.
    if (substituteMovie)
        objectValues.push_back({MovieToken, HtmlAttributeEscape(copyPath)});
    const QByteArray object =
        Expand(QByteArray(ObjectStart) + host.toLatin1() + QByteArray(ObjectEnd), objectValues);

    std::vector<Substitution> pageValues{{"{OVBGCOLOR}", colorText}, {"{OVOBJECT}", object}};
    // All nine cell tokens get a value, the object only in the cell equal to `position`, so no
    // cell token is left in the page.
    for (int cell = 1; cell <= 9; ++cell)
        pageValues.push_back({"{OVOBJECT" + QByteArray::number(cell) + '}', cell == position ? object : QByteArray()});
    const QByteArray body = position == 0 ? QByteArray(WholeScreenBody) : QByteArray(GridBody);
    // Head, body and tail are expanded in one pass, so the colour and object tokens are filled
    // while the paths already inside `object` are not scanned again.
    const QByteArray text = Expand(PageHead + body + PageTail, pageValues);

    // Checked before writing, because saving the page would replace the movie.
    if (IsSameFile(movie, page))
        return Fail(error, QStringLiteral("the page %1 would overwrite the movie").arg(page));
    // QSaveFile writes to a temporary file and replaces `page` only on commit, so a failed write
    // keeps any earlier page.
    QSaveFile out(page);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
        return Fail(error, QStringLiteral("cannot write the page %1: %2").arg(page, out.errorString()));

    // A movie already lying where its copy belongs is left as it is.
    if (IsSameFile(movie, copyPath)) {
        // CopyFileTo refuses to copy a file onto itself, so the size is read directly; an empty
        // movie returns 0 with its reason.
        const qint64 size = QFileInfo(movie).size();
        if (size == 0)
            Fail(error, QStringLiteral("the movie %1 is empty").arg(movie));
        return size;
    }
    return CopyFileTo(movie, copyPath, error);
}

// ---- Packagers -----------------------------------------------------------------------

QString UserDataFolder()
{
    // A subfolder of the platform's generic data location.
    return PathParts::WithSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("kestrami-orvanel/");
}

QString ResolveWorkFolder(const PackagerPaths& paths, QString* error)
{
    // A folder is usable when it exists or can be created, and is writable.
    auto usable = [](const QString& folder) {
        return QDir().mkpath(folder) && QFileInfo(folder).isWritable();
    };
    // An explicitly set work folder has no fallback; if it fails, the packaging fails.
    if (!paths.workFolder.isEmpty()) {
        const QString folder = PathParts::WithSeparator(paths.workFolder);
        if (usable(folder))
            return folder;
        Fail(error, QStringLiteral("cannot create the work folder %1").arg(folder));
        return QString();
    }
    // Without one, "temp" beside the stubs is tried first, then "temp" in the user data folder.
    const QString beside = PathParts::WithSeparator(paths.stubFolder) + QStringLiteral("temp/");
    if (usable(beside))
        return beside;
    const QString own = UserDataFolder() + QStringLiteral("temp/");
    if (usable(own))
        return own;
    Fail(error, QStringLiteral("cannot create a work folder, neither %1 nor %2").arg(beside, own));
    return QString();
}

bool MakeScreensaver(const PackagerPaths& paths, const QString& movie, const QString& output, quint32 color,
                     int position, quint32 options, QString* error)
{
    if (!CheckMovie(movie, error) || !CheckOutput(movie, output, error))
        return false;
    CSelfEXE container;
    if (!StartOutput(paths, ScreensaverStub, output, &container, error))
        return false;
    // Records follow the stub in this order: the movie's file, the options bits, the colour as
    // ColorToHtml gives it, and the position.
    return RecordWriter(container, error)
        .File(movie)
        .Int32(qint32(options))
        .Int32(qint32(ColorToHtml(color)))
        .Int32(position)
        .Ok();
}

namespace {
// The checks both installer packagers start with, and the path (without extension) of their
// intermediate files in the work folder; empty (with `error`) when packaging cannot start.
QString InstallerWorkBase(const PackagerPaths& paths, const QString& movie, const QString& output, QString* error)
{
    // An empty result means failure, and `error` already holds the reason.
    if (!CheckMovie(movie, error) || !CheckOutput(movie, output, error))
        return QString();
    const QString work = ResolveWorkFolder(paths, error);
    // Intermediate files take the movie's base name inside the work folder.
    return work.isEmpty() ? QString() : work + PathParts::BaseName(movie);
}
} // namespace

bool MakeScreensaverInstaller(const PackagerPaths& paths, const QString& movie, const QString& output,
                              quint32 color, int position, quint32 options, const QString& info, QString* error)
{
    const QString base = InstallerWorkBase(paths, movie, output, error);
    if (base.isEmpty())
        return false;
    const QString screensaver = base + QStringLiteral(".scr");
    // The output must not be the intermediate screensaver, or copying the stub to the output would
    // overwrite it before it is embedded.
    if (IsSameFile(screensaver, output))
        return Fail(error, QStringLiteral("the output %1 is the packager's own work file").arg(output));
    // The screensaver is built first as a file of its own and then embedded whole.
    if (!MakeScreensaver(paths, movie, screensaver, color, position, options, error))
        return false;
    CSelfEXE container;
    if (!StartOutput(paths, ScreensaverInstallerStub, output, &container, error))
        return false;
    // Records: the built screensaver, the movie, the movie's name record, the information block,
    // the colour and the position.
    return RecordWriter(container, error)
        .File(screensaver)
        .File(movie)
        .Data(NameRecord(movie))
        .Data(InfoBlock(info))
        .Int32(qint32(ColorToHtml(color)))
        .Int32(position)
        .Ok();
}

bool MakeWallpaperInstaller(const PackagerPaths& paths, const QString& movie, const QString& output, quint32 color,
                            int position, const QString& info, QString* error)
{
    const QString base = InstallerWorkBase(paths, movie, output, error);
    if (base.isEmpty())
        return false;
    const QString pagePath = base + QStringLiteral(".htm");
    // Neither the page nor the movie copy may be the output, because the stub copy would overwrite
    // them before they are embedded.
    for (const QString& intermediate : {pagePath, base + QStringLiteral(".swf")})
        if (IsSameFile(intermediate, output))
            return Fail(error, QStringLiteral("the output %1 is the packager's own work file").arg(output));
    // The page keeps the movie token, and the movie is copied beside it as base + ".swf".
    if (MakeWallpaperPage(movie, pagePath, color, position, false, error, paths.codebaseHost) == 0)
        return false;
    CSelfEXE container;
    if (!StartOutput(paths, WallpaperInstallerStub, output, &container, error))
        return false;
    RecordWriter records(container, error);
    // The preview, the movie copy and the page are embedded, then the name record; a failure here
    // returns before the page is read back.
    records.File(base + QStringLiteral(".jpg"))
        .File(base + QStringLiteral(".swf"))
        .File(pagePath)
        .Data(NameRecord(movie));
    if (!records.Ok())
        return false;

    QFile pageFile(pagePath);
    if (!pageFile.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("cannot read back the page %1: %2").arg(pagePath, pageFile.errorString()));
    // The page is read back to find where the movie token lies in its bytes; indexOf gives -1 when
    // it is absent. That offset and MovieTokenLength follow, then the information block, colour
    // and position.
    const qsizetype tokenOffset = pageFile.readAll().indexOf(MovieToken);
    return records.Int32(qint32(tokenOffset))
        .Int32(MovieTokenLength)
        .Data(InfoBlock(info))
        .Int32(qint32(ColorToHtml(color)))
        .Int32(position)
        .Ok();
}

// ---- Builder folders and settings ----------------------------------------------------

QString WallpaperFolder(const QString& builderFolder, QString* error)
{
    const QString beside = PathParts::WithSeparator(builderFolder) + QStringLiteral("WallPaper/");
    // "WallPaper" beside the builder comes first; the user data folder is used only when that one
    // cannot be created or written.
    if (QDir().mkpath(beside) && QFileInfo(beside).isWritable())
        return beside;
    const QString own = UserDataFolder() + QStringLiteral("WallPaper/");
    if (QDir().mkpath(own) && QFileInfo(own).isWritable())
        return own;
    Fail(error, QStringLiteral("cannot create a wallpaper folder, neither %1 nor %2").arg(beside, own));
    return QString();
}

QString DefaultWebAddress()
{
    return QStringLiteral("https://www.kestrami.com/orvanel/");
}

QString LoadWebAddress(const ISettingsStore& store)
{
    QString address;
    if (store.ReadText(QStringLiteral("Builder"), QStringLiteral("WebAddress"), &address)) {
        // Only http or https addresses with no whitespace, double quote or angle bracket are
        // taken; any other stored value gives the default.
        static const QRegularExpression web(QStringLiteral("^https?://[^\\s\"<>]+$"));
        if (web.match(address).hasMatch())
            return address;
    }
    return DefaultWebAddress();
}

// ---- Information texts ---------------------------------------------------------------

namespace {
const QString InfoSection = QStringLiteral("Info");
const QString WallpaperName = QStringLiteral("Wallpaper");
const QString ScreensaverName = QStringLiteral("Screensaver");
} // namespace

InfoTexts InfoTexts::Defaults()
{
    return {QStringLiteral("Click \"Install\" button to install this wallpaper to your computer.\r\n\r\n"
                           "Created by Kestrami Orvanel."),
            QStringLiteral("Click \"Install\" button to install this screensaver to your computer.\r\n\r\n"
                           "Created by Kestrami Orvanel.")};
}

void LoadInfoTexts(const ISettingsStore& store, InfoTexts* texts)
{
    // Each text is read on its own, so one can be stored without the other.
    store.ReadText(InfoSection, WallpaperName, &texts->Wallpaper);
    store.ReadText(InfoSection, ScreensaverName, &texts->Screensaver);
}

bool SaveInfoTexts(ISettingsStore& store, const InfoTexts& texts, QString* error)
{
    // Both values are written before a single Flush, whose result alone decides what is returned.
    store.WriteText(InfoSection, WallpaperName, texts.Wallpaper);
    store.WriteText(InfoSection, ScreensaverName, texts.Screensaver);
    return store.Flush(error);
}
