// SPDX-License-Identifier: MIT
#include "installers/MuralInstall.h"

#include "platform/IActiveDesktop.h"
#include "shared/HtmlText.h"
#include "shared/PathParts.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSaveFile>

#include <cstdio>

namespace {
// Installs the wallpaper carried in a setup payload and makes it the live desktop background.
// InstallWallpaper saves the picture, movie and page, then calls InsertMoviePath to replace the
// page's token bytes with the installed movie's escaped path. ApplyDesktopWallpaper then sets the
// page through IActiveDesktop, switches it on and commits the change. RunMuralSetup chooses
// between applying a page named on the command line and running the installer dialog. A local
// helper stores a failure reason only when an error pointer is given and returns false.
bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}
} // namespace

QString MuralArgumentText(const QStringList& arguments)
{
    // For arguments "/home/u/My" and "Page.htm" this gives "/home/u/My Page.htm". Runs of several
    // blanks in the original path come back as one blank.
    return arguments.join(u' ');
}

bool InsertMoviePath(const QString& folder, const QString& name, qint32 tokenOffset, qint32 tokenLength, QString* error)
{
    const QString base = PathParts::WithSeparator(folder) + name;
    const QString pagePath = base + QStringLiteral(".htm");
    QFile page(pagePath);
    if (!page.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("cannot read the page %1: %2").arg(pagePath, page.errorString()));
    // readAll's result cannot show a read failure, so the device error is checked separately.
    const QByteArray content = page.readAll();
    if (page.error() != QFileDevice::NoError)
        return Fail(error, QStringLiteral("cannot read the page %1: %2").arg(pagePath, page.errorString()));
    page.close();
    // The builder stores -1 when its page had no movie token; a damaged installer may
    // store anything. Only bytes inside the page are ever replaced.
    if (tokenOffset < 0 || tokenLength < 0 || qint64(tokenOffset) + tokenLength > content.size())
        return Fail(error, QStringLiteral("the installer's movie position (offset %1, length %2) does not lie inside "
                                          "the page %3 (%4 bytes), so the page could not be pointed at the movie")
                               .arg(tokenOffset)
                               .arg(tokenLength)
                               .arg(pagePath)
                               .arg(content.size()));
    // Windows paths could not hold & " < >; ours can, and the page declares ISO-8859-1.
    const QByteArray moviePath = HtmlAttributeEscape(base + QStringLiteral(".swf"));
    // The bounds check above widens the sum to qint64, so offset plus length cannot overflow. For
    // a 100-byte page with offset 40 and length 8, the result is bytes 0–39, then the path, then
    // bytes 48–99. A zero length inserts the path without removing anything.
    const QByteArray rewritten =
        content.left(tokenOffset) + moviePath + content.mid(qsizetype(tokenOffset) + tokenLength);
    // QSaveFile writes to a temporary file and replaces the page only on commit, so a failed write
    // leaves the old page intact.
    QSaveFile target(pagePath);
    if (!target.open(QIODevice::WriteOnly) || target.write(rewritten) != rewritten.size() || !target.commit())
        return Fail(error, QStringLiteral("cannot write the page %1: %2").arg(pagePath, target.errorString()));
    return true;
}

bool ApplyDesktopWallpaper(const QString& pagePath, IActiveDesktop& desktop, QString* error)
{
    // The && chain stops at the first failing step, so `error` holds that step's reason and no
    // later step runs.
    return desktop.SetWallpaper(pagePath, error) && desktop.SetDesktopItemOptions(DesktopItemOptions{}, error) &&
           desktop.ApplyChanges(AD_APPLY_ALL, error);
}

bool InstallWallpaper(SetupPayload& payload, const QString& folder, IActiveDesktop& desktop, QString* pagePath,
                      QString* error)
{
    if (folder.isEmpty())
        return Fail(error, QStringLiteral("no folder was given to install the wallpaper into"));
    // Windows' wallpaper folder always existed; ours may be missing down to ~/.local/share.
    if (!QDir().mkpath(folder))
        return Fail(error, QStringLiteral("The folder %1 could not be created.").arg(folder));
    QString page;
    // The files are saved in the order jpg, swf, htm, so `page` ends up holding the .htm path,
    // which is the one applied below. The first failure stops the loop and leaves any earlier
    // files in place.
    for (const char* extension : {"jpg", "swf", "htm"}) {
        QString path, why;
        if (!payload.SaveByExtension(QLatin1String(extension), folder, &path, &why))
            return Fail(error, QStringLiteral("The wallpaper file %1 could not be written: %2").arg(path, why));
        page = path;
    }
    if (pagePath)
        *pagePath = page;
    QString why;
    // The page is rewritten only after all three files exist, since the inserted path points at
    // the saved movie.
    if (!InsertMoviePath(folder, payload.FileName(), payload.TokenOffset(), payload.TokenLength(), &why))
        return Fail(error, QStringLiteral("The wallpaper files were written to %1, but the wallpaper was not applied: "
                                          "%2.")
                               .arg(PathParts::WithSeparator(folder), why));
    if (!ApplyDesktopWallpaper(page, desktop, &why))
        return Fail(error,
                    QStringLiteral("The wallpaper was installed at %1, but could not be applied: %2.").arg(page, why));
    return true;
}

void DialogMuralPrompts::ShowSuccess(QWidget* owner, const QString& text)
{
    // This is modal, so the installer dialog stays blocked until the message is confirmed.
    QMessageBox box(QMessageBox::Information, QString::fromLatin1(SetupCaption), text, QMessageBox::Ok, owner);
    box.exec();
}

int RunMuralSetup(const QStringList& arguments, const QString& modulePath, const QString& defaultFolder,
                  IActiveDesktop& desktop, IMuralPrompts& prompts, const std::function<void(CSetupDlg&)>& beforeRun)
{
    // The builder's activation: the whole argument text is the page, as it stands.
    const QString page = MuralArgumentText(arguments);
    // With argument text present, the page is applied directly and no payload or dialog is
    // involved.
    if (!page.isEmpty()) {
        QString why;
        if (!ApplyDesktopWallpaper(page, desktop, &why)) {
            std::fprintf(stderr, "MuralSetup: cannot apply the wallpaper page %s: %s\n", qPrintable(page),
                         qPrintable(why));
            return 1;
        }
        return 0;
    }
    // The lambda holds `desktop` and `prompts` by reference; both belong to the caller and outlive
    // the RunSetupApp call.
    return RunSetupApp(
        SetupKind::Wallpaper, modulePath, defaultFolder, prompts,
        [&desktop, &prompts](CSetupDlg& dialog, const QString& folder) {
            QString why;
            if (InstallWallpaper(dialog.Payload(), folder, desktop, nullptr, &why))
                prompts.ShowSuccess(&dialog, QString::fromLatin1(MuralSuccessText));
            else
                prompts.ShowError(&dialog, why);
        },
        beforeRun);
}
