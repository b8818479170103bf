// SPDX-License-Identifier: MIT
#pragma once

#include "installers/MuralInstall.h"

#include <QStringList>

// Records what the wallpaper installer would have told the user; the folder chooser cancels.
class FakeMuralPrompts : public IMuralPrompts
{
public:
    QStringList errors;
    QStringList successes;
    void ShowError(QWidget*, const QString& text) override { errors.append(text); }
    QString ChooseFolder(QWidget*, const QString&) override { return QString(); }
    void ShowSuccess(QWidget*, const QString& text) override { successes.append(text); }
};
