// SPDX-License-Identifier: MIT
#include "shared/HtmlText.h"

#include <QList>

QByteArray HtmlAttributeEscape(const QString& value)
{
    QByteArray out;
    // Code points, not UTF-16 units, so a character beyond the Basic Multilingual Plane becomes
    // one reference: U+1F600 is appended as "&#128512;", not as two surrogate halves.
    const QList<uint> codePoints = value.toUcs4();
    for (uint c : codePoints) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            // The page declares ISO-8859-1; a character reference survives any charset.
            if (c < 0x80)
                out += char(c);
            else
                out += "&#" + QByteArray::number(c) + ';';
        }
    }
    return out;
}
