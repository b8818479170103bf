// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Splits paths the way every produced file name is derived: the folder part runs up to
// and including the last separator, the extension from the file name's last dot.
namespace PathParts {
// "/a/b/clip.swf" -> "/a/b/" (empty without a separator).
QString FolderPart(const QString& path);
// "/a/b/clip.swf" -> "clip.swf".
QString FileName(const QString& path);
// "/a/b/clip.swf" -> ".swf" (empty without a dot in the file name).
QString Extension(const QString& path);
// "/a/b/a.b.swf" -> "a.b".
QString BaseName(const QString& path);
// The path with its extension replaced: ("/m/clip.swf", "_SS.exe") -> "/m/clip_SS.exe".
QString ReplaceExtension(const QString& path, const QString& suffix);
// `folder` with a trailing separator.
QString WithSeparator(const QString& folder);
} // namespace PathParts
