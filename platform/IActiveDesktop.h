// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// What ApplyChanges does; Windows' Active Desktop took the same bits.
constexpr quint32 AD_APPLY_SAVE = 0x1;    // remember the page and the switch, also for the next login
constexpr quint32 AD_APPLY_HTMLGEN = 0x2; // rebuild the desktop from the page
constexpr quint32 AD_APPLY_REFRESH = 0x4; // show the result now
constexpr quint32 AD_APPLY_ALL = AD_APPLY_SAVE | AD_APPLY_HTMLGEN | AD_APPLY_REFRESH;

// The desktop-item switches the wallpaper installer sets (Windows passed them as a
// three-field options block: its size, components on, Active Desktop on).
struct DesktopItemOptions
{
    bool enableComponents = true;
    bool activeDesktop = true;
};

// The desktop's live background: an HTML page (a wallpaper page playing its movie) shown
// below every window, chosen and switched on here and applied together.
class IActiveDesktop
{
public:
    virtual ~IActiveDesktop() = default;
    // The page to show (an absolute path, or one relative to the working folder).
    virtual bool SetWallpaper(const QString& pagePath, QString* error = nullptr) = 0;
    virtual bool SetDesktopItemOptions(const DesktopItemOptions& options, QString* error = nullptr) = 0;
    // Carries out what was set, as the AD_APPLY_* bits ask; false, with the reason, when any
    // part failed.
    virtual bool ApplyChanges(quint32 flags, QString* error = nullptr) = 0;
};

// The stand-in of this platform for the current user's session: the desktop background
// host program and its settings and autostart entry.
std::unique_ptr<IActiveDesktop> CreateActiveDesktop();
