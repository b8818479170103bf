// SPDX-License-Identifier: MIT
#pragma once

#include "installers/SetupDialog.h"

#include <QString>
#include <QStringList>

#include <functional>

class IActiveDesktop;

constexpr char MuralSuccessText[] = "The Orvanel Installed successfully.";

// The argument text MuralSetup was started with: its arguments joined with single blanks,
// so a page path with blanks that arrived in pieces is whole again.
QString MuralArgumentText(const QStringList& arguments);

// Puts the installed movie's path (`folder` + `name` + ".swf", escaped for an HTML
// attribute) into the installed page `folder` + `name` + ".htm" in place of the
// `tokenLength` bytes at `tokenOffset`, leaving every other byte as it was. False, with
// the reason, when the page cannot be read or written or the token does not lie inside it
// (the builder stores -1 for a page without one); the page is then not changed.
bool InsertMoviePath(const QString& folder, const QString& name, qint32 tokenOffset, qint32 tokenLength,
                     QString* error = nullptr);

// Makes `pagePath` the desktop's live background, switched on, also after the next login.
bool ApplyDesktopWallpaper(const QString& pagePath, IActiveDesktop& desktop, QString* error = nullptr);

// MuralSetup's Install: writes picture, movie and page into `folder` (made with any
// missing parents), points the page at the installed movie and applies it. `pagePath`
// receives the installed page's path. False, with a message that says what failed and
// what was left done, at the first step that fails.
bool InstallWallpaper(SetupPayload& payload, const QString& folder, IActiveDesktop& desktop,
                      QString* pagePath = nullptr, QString* error = nullptr);

// The installer's prompts plus the message that confirms an installation.
class IMuralPrompts : public ISetupPrompts
{
public:
    virtual void ShowSuccess(QWidget* owner, const QString& text) = 0;
};

// The real message boxes and folder chooser.
class DialogMuralPrompts : public IMuralPrompts
{
public:
    void ShowError(QWidget* owner, const QString& text) override { m_setup.ShowError(owner, text); }
    QString ChooseFolder(QWidget* owner, const QString& title) override { return m_setup.ChooseFolder(owner, title); }
    void ShowSuccess(QWidget* owner, const QString& text) override;

private:
    DialogSetupPrompts m_setup;
};

// MuralSetup's start. With a non-empty argument text it applies that text as a page path
// and ends, reading no records and showing nothing (the builder's activation); otherwise
// it runs the installer dialog on the records of `modulePath`. Returns the exit code: 0
// done, 1 failed (the reason on stderr in the first mode).
int RunMuralSetup(const QStringList& arguments, const QString& modulePath, const QString& defaultFolder,
                  IActiveDesktop& desktop, IMuralPrompts& prompts,
                  const std::function<void(CSetupDlg&)>& beforeRun = nullptr);
