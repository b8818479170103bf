// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

// `value` made safe inside a double-quoted HTML attribute of a page declared ISO-8859-1:
// & " < > and every non-ASCII character become character references. Plain ASCII paths
// come out unchanged.
QByteArray HtmlAttributeEscape(const QString& value);
