// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QString>

class QWidget;

// Everything the builder asks or tells the user goes through this seam: message boxes,
// file and colour choosers, and the one pointer move of the movie check. Tests answer
// through a fake instead of racing real modal dialogs.
class IUserPrompts
{
public:
    enum class Icon { Error, Warning, Question, Information };

    virtual ~IUserPrompts() = default;
    // A message with an OK button.
    virtual void Tell(QWidget* owner, const QString& caption, const QString& text, Icon icon) = 0;
    // A question with Yes and No buttons; true for Yes.
    virtual bool Ask(QWidget* owner, const QString& caption, const QString& text, Icon icon) = 0;
    // The chosen file, or an empty text when the user cancelled. `filter` is a Qt name
    // filter ("Flash Media (*.swf)").
    virtual QString OpenFileName(QWidget* owner, const QString& filter) = 0;
    // As OpenFileName; the save chooser asks before replacing a file and adds
    // `defaultSuffix` (without dot) to a name that has none.
    virtual QString SaveFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix) = 0;
    // A builder colour (0x00BBGGRR); false when the user cancelled.
    virtual bool ChooseColor(QWidget* owner, quint32* color) = 0;
    virtual void MovePointer(const QPoint& globalPosition) = 0;
};

// The real dialogs.
class DialogPrompts : public IUserPrompts
{
public:
    void Tell(QWidget* owner, const QString& caption, const QString& text, Icon icon) override;
    bool Ask(QWidget* owner, const QString& caption, const QString& text, Icon icon) override;
    QString OpenFileName(QWidget* owner, const QString& filter) override;
    QString SaveFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix) override;
    bool ChooseColor(QWidget* owner, quint32* color) override;
    void MovePointer(const QPoint& globalPosition) override;
};
