// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The record sequences of the three produced kinds and the encodings of their small
// records: the whole contract between the builder, which writes them, and the stubs.

// Screensaver options, one bit per check box of the create dialog.
constexpr quint32 SSO_NO_TERMINATE = 1;
constexpr quint32 SSO_NO_CONTROL = 2;
constexpr quint32 SSO_NO_HIDE_CURSOR = 4;
constexpr quint32 SSO_ALL = SSO_NO_TERMINATE | SSO_NO_CONTROL | SSO_NO_HIDE_CURSOR;
// What the create dialog ticks by default.
constexpr quint32 DefaultScreensaverOptions = SSO_NO_CONTROL;

// RGB(128,128,192) as the builder holds colours: 0x00BBGGRR, red in the low byte.
constexpr quint32 DefaultBuilderColor = 0xC08080;

// Position 0 is the whole screen, 1-9 the cells of a 3 x 3 grid row by row.
constexpr int PositionCount = 10;
// "Full Screen", "Top Left", ... "Bottom Right"; nullptr outside 0-9.
const char* PositionName(int position);
// Accepts 0-9 or a name without regard to case, blanks or dashes ("top-left", "Top Left");
// -1 when it is neither.
int ParsePosition(const QString& text);

namespace ScreensaverRecord {
enum : int { Movie, Options, Color, Position, Count };
}
namespace ScreensaverInstallerRecord {
enum : int { Screensaver, Movie, Name, Info, Color, Position, Count };
}
namespace WallpaperInstallerRecord {
enum : int { Picture, Movie, Page, Name, TokenOffset, TokenLength, Info, Color, Position, Count };
}

// The page's movie token, which the wallpaper installer replaces when it installs.
constexpr char MovieToken[] = "{OVFNAME}";
constexpr int MovieTokenLength = 9;

// Converts a builder colour (0x00BBGGRR) into 0x00RRGGBB, the number every player, page
// and record uses; `text`, if given, receives "#rrggbb".
quint32 ColorToHtml(quint32 builderColor, QByteArray* text = nullptr);
// The inverse, for colours given as 0x00RRGGBB (command line, records).
quint32 HtmlToBuilderColor(quint32 rgb);

constexpr int InfoBlockSize = 256;
// The information string as a 256-byte block: at most 255 bytes of UTF-8, cut before a
// character that would not fit whole, then zeros.
QByteArray InfoBlock(const QString& info);
// The text of an information block: its bytes up to the first zero.
QString DecodeInfoBlock(const QByteArray& block);

// The movie's file name without folder and last extension, as UTF-8 without terminator.
QByteArray NameRecord(const QString& moviePath);

// 32-bit little-endian integer records (colour, position, options, token offset/length).
QByteArray Int32Record(qint32 value);
bool DecodeInt32Record(const QByteArray& record, qint32* value);
