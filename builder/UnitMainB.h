// SPDX-License-Identifier: MIT
#pragma once

#include "builder/BuilderServices.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The create dialog: names the file to produce, takes the installer's information text
// and the screensaver options, runs the packager and offers a test run.
class TOVMainFormB : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { WallpaperInstaller, Screensaver, ScreensaverInstaller };

    // `choices` is asked for the movie, position and colour when Create is pressed.
    TOVMainFormB(BuilderServices& services, std::function<BuilderChoices()> choices, QWidget* parent = nullptr);

    // Shows only the tab of `mode` and proposes the output beside the movie.
    void SetMode(Mode mode, const QString& moviePath);
    Mode CurrentMode() const { return m_mode; }

    // The options of the screensaver tab or of the installer tab's group box.
    quint32 ScreensaverOptions(Mode mode) const;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;
    QLineEdit* LabeledEdit2 = nullptr;
    QLineEdit* LabeledEdit3 = nullptr;
    QLineEdit* LabeledEdit4 = nullptr;
    QLineEdit* LabeledEdit5 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;

    void done(int result) override;

private:
    void FormCreate();
    void FormClose();
    void BrowseInto(QLineEdit* field, const QString& filter, const QString& defaultSuffix);
    void Button1Click();
    void Button4Click();
    void Button5Click();
    void Create(Mode mode);

    BuilderServices& m_services;
    std::function<BuilderChoices()> m_choices;
    Mode m_mode = Mode::WallpaperInstaller;
    bool m_closed = false;
};
