// SPDX-License-Identifier: MIT
#pragma once

#include "shared/HtmlText.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class ISettingsStore;

// The builder's logic without windows: the wallpaper page generator, the packagers that
// turn the stubs into the three produced kinds, and the remembered information texts.

// ---- Files and text ------------------------------------------------------------------

// Creates (or truncates) `target` and copies all of `source` into it; returns the bytes
// copied, 0 on failure (a missing, unreadable or empty source; then `target` stays empty).
// A `source` and `target` naming one file is refused without touching it.
qint64 CopyFileTo(const QString& source, const QString& target, QString* error = nullptr);
// Appends all of `source` to the existing file `target`; returns the source's size, or 0
// when either cannot be opened or the copy fails.
qint64 AppendFileTo(const QString& source, const QString& target, QString* error = nullptr);
// Replaces every `token` in one left-to-right scan that never rescans an inserted text.
void ReplaceAll(QByteArray& text, const QByteArray& token, const QByteArray& replacement);
// Removes `token` until none is left.
void RemoveAll(QByteArray& text, const QByteArray& token);
// True when both paths name one existing file (also through links).
bool IsSameFile(const QString& a, const QString& b);

// ---- Wallpaper page ------------------------------------------------------------------

// The Flash player's download server named in the page's <object codebase=…>.
QString DefaultCodebaseHost();
// The configured download server (section "Page", name "CodebaseHost"); a value that is
// not a plain host name falls back to the default.
QString LoadCodebaseHost(const ISettingsStore& store);

// Writes the wallpaper page for `movie` at `page` (showing it at `position`, 0-9, on
// `color`, a builder colour) and copies the movie beside it as the page's base name +
// ".swf". With `substituteMovie` the page names that copy; without, it keeps the token
// "{OVFNAME}" for the installer. Returns the bytes of the movie copy, 0 on failure.
qint64 MakeWallpaperPage(const QString& movie, const QString& page, quint32 color, int position,
                         bool substituteMovie, QString* error = nullptr,
                         const QString& codebaseHost = DefaultCodebaseHost());

// ---- Packagers -----------------------------------------------------------------------

// Where the packagers find the stubs and keep their intermediate files.
struct PackagerPaths
{
    // The folder holding "LullPlayer.dat", "LullSetup.dat" and "MuralSetup.exe".
    QString stubFolder;
    // The work folder; empty means "temp" in the stub folder, or in the user's data
    // folder when the stub folder cannot be written (a system-wide install).
    QString workFolder;
    QString codebaseHost = DefaultCodebaseHost();
};

// The work folder `paths` stands for, created if missing; empty (with `error`) when none
// can be created.
QString ResolveWorkFolder(const PackagerPaths& paths, QString* error = nullptr);
// The per-user folder used when the program's own folder cannot be written.
QString UserDataFolder();

constexpr char ScreensaverStub[] = "LullPlayer.dat";
constexpr char ScreensaverInstallerStub[] = "LullSetup.dat";
constexpr char WallpaperInstallerStub[] = "MuralSetup.exe";

// Each returns true when packaging ran to its end; false (with the reason) when it
// stopped early. Colours are builder colours, positions 0-9, options SSO_* bits.
bool MakeScreensaver(const PackagerPaths& paths, const QString& movie, const QString& output, quint32 color,
                     int position, quint32 options, QString* error = nullptr);
bool MakeScreensaverInstaller(const PackagerPaths& paths, const QString& movie, const QString& output,
                              quint32 color, int position, quint32 options, const QString& info,
                              QString* error = nullptr);
bool MakeWallpaperInstaller(const PackagerPaths& paths, const QString& movie, const QString& output, quint32 color,
                            int position, const QString& info, QString* error = nullptr);

// ---- Builder folders and settings ----------------------------------------------------

// The folder activation writes its pages and movie copies to: "WallPaper" beside the
// builder, or in the user's data folder when the builder's folder cannot be written.
// Created if missing; empty (with `error`) when neither can be.
QString WallpaperFolder(const QString& builderFolder, QString* error = nullptr);
// The product's web page (section "Builder", name "WebAddress"); only http and https
// addresses are taken from the store.
QString DefaultWebAddress();
QString LoadWebAddress(const ISettingsStore& store);

// ---- Information texts ---------------------------------------------------------------

// The two texts the produced installers show under their preview, remembered between runs.
struct InfoTexts
{
    QString Wallpaper;
    QString Screensaver;
    static InfoTexts Defaults();
};

// Reads both texts; a value that is absent leaves its text as it was.
void LoadInfoTexts(const ISettingsStore& store, InfoTexts* texts);
// Writes both texts (wallpaper first); false, with the reason, when the store cannot be
// written. The texts in memory stay valid either way.
bool SaveInfoTexts(ISettingsStore& store, const InfoTexts& texts, QString* error = nullptr);
