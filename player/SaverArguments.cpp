// SPDX-License-Identifier: MIT
#include "player/SaverArguments.h"

#include <algorithm>

namespace {
bool IsCSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The first of the two spellings that occurs, the lower-case one preferred as on Windows.
qsizetype FindSwitch(const QString& text, char16_t letter)
{
    const QChar lower[] = {u'/', QChar(letter)};
    const QChar upper[] = {u'/', QChar(letter).toUpper()};
    const qsizetype at = text.indexOf(QStringView(lower, 2));
    return at >= 0 ? at : text.indexOf(QStringView(upper, 2));
}

std::optional<quint32> WindowIdAfterP(const QString& text, QString* problem)
{
    const qsizetype at = FindSwitch(text, u'p');
    const qsizetype blank = text.indexOf(u' ', at);
    if (blank < 0) {
        *problem = QStringLiteral("\"/p\" is not followed by a blank and a window number");
        return std::nullopt;
    }
    const std::optional<quint32> id = ParseDecimalWindowId(text.mid(blank + 1));
    if (!id)
        *problem = QStringLiteral("\"/p\" is not followed by a usable window number: \"%1\"").arg(text.mid(blank + 1));
    return id;
}

// The id after xscreensaver's "--window-id"; `given` tells whether the option was there at all.
std::optional<quint32> WindowIdOption(const QStringList& arguments, bool* given, QString* problem)
{
    *given = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString value;
        if (argument == u"--window-id" || argument == u"-window-id") {
            value = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        } else if (argument.startsWith(u"--window-id=")) {
            value = argument.mid(12);
        } else {
            continue;
        }
        *given = true;
        const std::optional<quint32> id = ParseXWindowId(value);
        if (!id)
            *problem = QStringLiteral("\"%1\" is not followed by a usable window id: \"%2\"").arg(argument, value);
        return id;
    }
    return std::nullopt;
}
} // namespace

QString SaverArgumentText(const QStringList& arguments)
{
    return arguments.join(u' ');
}

std::optional<quint32> ParseDecimalWindowId(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && IsCSpace(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    quint64 value = 0;
    const qsizetype firstDigit = i;
    for (; i < text.size() && IsAsciiDigit(text.at(i)); ++i) {
        value = value * 10 + quint64(text.at(i).unicode() - u'0');
        if (value > 0xffffffffu)
            return std::nullopt;
    }
    if (i == firstDigit || negative || value == 0)
        return std::nullopt;
    return quint32(value);
}

std::optional<quint32> ParseXWindowId(const QString& text)
{
    bool ok = false;
    quint64 value = 0;
    if (text.startsWith(u"0x") || text.startsWith(u"0X")) {
        const QString digits = text.mid(2);
        const bool allHex = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        });
        if (allHex)
            value = digits.toULongLong(&ok, 16);
    } else if (!text.isEmpty() && std::all_of(text.begin(), text.end(), IsAsciiDigit)) {
        value = text.toULongLong(&ok, 10);
    }
    if (!ok || value == 0 || value > 0xffffffffu)
        return std::nullopt;
    return quint32(value);
}

SaverArguments ParseSaverArguments(const QStringList& arguments, const QString& xscreensaverWindow)
{
    SaverArguments result;
    const QString text = SaverArgumentText(arguments);

    // Tested one after the other, not as alternatives, as the Windows screensaver did: a
    // text holding "/s" and "/p" runs full screen first and then the preview.
    if (FindSwitch(text, u's') >= 0)
        result.steps.append({SaverMode::FullScreen, 0});
    if (FindSwitch(text, u'c') >= 0 || text.isEmpty())
        result.steps.append({SaverMode::Configuration, 0});
    if (FindSwitch(text, u'p') >= 0) {
        // Windows handed over a window handle that always existed; here a missing or
        // malformed number leaves nothing to draw into, so the program ends.
        if (const std::optional<quint32> id = WindowIdAfterP(text, &result.problem))
            result.steps.append({SaverMode::Preview, *id});
        return result;
    }

    // xscreensaver's conventions: its settings' preview pane passes "--window-id 0x…", its
    // daemon passes "--root" and names the window to draw into in $XSCREENSAVER_WINDOW.
    bool previewGiven = false;
    const std::optional<quint32> previewId = WindowIdOption(arguments, &previewGiven, &result.problem);
    if (previewGiven) {
        if (previewId)
            result.steps.append({SaverMode::Preview, *previewId});
        return result;
    }
    if (arguments.contains(QStringLiteral("--root")) || arguments.contains(QStringLiteral("-root"))) {
        if (const std::optional<quint32> id = ParseXWindowId(xscreensaverWindow))
            result.steps.append({SaverMode::XScreensaverRoot, *id});
        else
            result.problem =
                xscreensaverWindow.isEmpty()
                    ? QStringLiteral("\"--root\" without $XSCREENSAVER_WINDOW")
                    : QStringLiteral("$XSCREENSAVER_WINDOW is not a window id: \"%1\"").arg(xscreensaverWindow);
    }
    return result;
}
