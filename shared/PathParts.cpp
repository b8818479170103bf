// SPDX-License-Identifier: MIT
#include "shared/PathParts.h"

#include <QDir>

#include <algorithm>

namespace PathParts {

namespace {
qsizetype LastSeparator(const QString& path)
{
    // -1 when the path has no separator, so each caller's +1 starts at index 0; with the Windows
    // colon, "C:clip.swf" has folder "C:" and file name "clip.swf".
    qsizetype at = path.lastIndexOf(u'/');
    // Windows paths also end their folder part at a backslash or a drive colon.
    if (QDir::separator() == u'\\')
        at = std::max({at, path.lastIndexOf(u'\\'), path.lastIndexOf(u':')});
    return at;
}

qsizetype ExtensionStart(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot in a folder name lies before the last separator and is ignored: "/a.b/clip" has no
    // extension. A leading dot counts: "/a/.cfg" has extension ".cfg" and an empty base name.
    return dot > LastSeparator(path) ? dot : path.size();
}
} // namespace

QString FolderPart(const QString& path)
{
    return path.left(LastSeparator(path) + 1);
}

QString FileName(const QString& path)
{
    return path.mid(LastSeparator(path) + 1);
}

QString Extension(const QString& path)
{
    return path.mid(ExtensionStart(path));
}

QString BaseName(const QString& path)
{
    const qsizetype start = LastSeparator(path) + 1;
    return path.mid(start, ExtensionStart(path) - start);
}

QString ReplaceExtension(const QString& path, const QString& suffix)
{
    return path.left(ExtensionStart(path)) + suffix;
}

QString WithSeparator(const QString& folder)
{
    // An empty folder stays empty instead of turning into "/".
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder;
    return folder + u'/';
}

} // namespace PathParts
