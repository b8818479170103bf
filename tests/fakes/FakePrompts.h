// SPDX-License-Identifier: MIT
#pragma once

#include "builder/UserPrompts.h"

#include <QList>
#include <QStringList>

// Records every prompt and answers from queues the test fills; an empty queue answers
// No / cancel.
class FakePrompts : public IUserPrompts
{
public:
    // One entry per Tell or Ask, kept in call order; question is false for Tell and true for Ask,
    // so a test can check both the text shown and whether an answer was wanted.
    struct Message
    {
        QString caption;
        QString text;
        Icon icon;
        bool question;
    };

    QList<Message> messages;
    // Ask takes answers from the front; once the list is empty, every further Ask answers false
    // (No).
    QList<bool> answers;
    // OpenFileName and SaveFileName share this one queue in the order the code under test asks;
    // when it is empty, both return an empty string, as a cancelled dialog would.
    QStringList fileNames;
    QList<quint32> colors;
    QList<QPoint> pointerMoves;
    QStringList filters;

    void Tell(QWidget*, const QString& caption, const QString& text, Icon icon) override
    {
        messages.append({caption, text, icon, false});
    }
    bool Ask(QWidget*, const QString& caption, const QString& text, Icon icon) override
    {
        messages.append({caption, text, icon, true});
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    QString OpenFileName(QWidget*, const QString& filter) override
    {
        filters.append(filter);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString SaveFileName(QWidget*, const QString& filter, const QString& defaultSuffix) override
    {
        // The suffix is folded into the recorded filter, e.g. filter "Movies (*.swf)" with suffix
        // "exe" is recorded as "Movies (*.swf) .exe".
        filters.append(filter + QStringLiteral(" .") + defaultSuffix);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    bool ChooseColor(QWidget*, quint32* color) override
    {
        // With no colour queued, *color is left untouched and the chooser reports a cancel.
        if (colors.isEmpty())
            return false;
        *color = colors.takeFirst();
        return true;
    }
    void MovePointer(const QPoint& globalPosition) override { pointerMoves.append(globalPosition); }
};
