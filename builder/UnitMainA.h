// SPDX-License-Identifier: MIT
#pragma once

#include "builder/BuilderServices.h"
#include "builder/UnitMainB.h"

#include <QMainWindow>
#include <QRect>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class PanelBase;
class TMyButtonPanel;
class TMyImageButton;
class TMyWindowBar;
class TShockwaveFlash;

// Where the preview shows the movie at `position` (0-9) inside a preview of `panel` size:
// position 0 fills it, 1-9 take a cell of a 3 x 3 grid whose outer cells keep two pixels
// from the edge.
QRect PreviewCellGeometry(const QSize& panel, int position);

// The builder's main window: the preview that looks like a small desktop, the position
// list, the colour swatch, the movie field and the commands of the side panel and menu.
class TOVMainFormA : public QMainWindow
{
    Q_OBJECT

public:
    explicit TOVMainFormA(BuilderServices& services, QWidget* parent = nullptr);

    // What the commands read when they run.
    BuilderChoices Choices() const;
    quint32 SwatchColor() const { return m_swatchColor; }

    // Brings the preview player in line with the movie field, the position and the colour.
    void UpdatePreview();

    TMyWindowBar* MyWindowBar1 = nullptr;
    PanelBase* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    PanelBase* Panel3 = nullptr;
    QLineEdit* LabeledEdit1 = nullptr;
    QPushButton* Button1 = nullptr;
    TShockwaveFlash* ShockwaveFlash1 = nullptr;
    PanelBase* Panel2 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioGroup1Items = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* StaticText1 = nullptr;
    TMyButtonPanel* MyButtonPanel1 = nullptr;
    TMyImageButton* MyImageButton2 = nullptr;
    TMyImageButton* MyImageButton3 = nullptr;
    TMyImageButton* NBRemove = nullptr;
    TMyImageButton* MyImageButton5 = nullptr;
    TMyImageButton* MyImageButton6 = nullptr;
    TMyImageButton* MyImageButton7 = nullptr;

    QAction* OpenSWFFile1 = nullptr;
    QAction* ActivateToDesktop1 = nullptr;
    QAction* CreateInstaller1 = nullptr;
    QAction* CreateScreensaver1 = nullptr;
    QAction* CreateScreensaverInstaller1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Help2 = nullptr;
    QAction* Ontheweb1 = nullptr;
    QAction* About1 = nullptr;

    // Called with each create dialog before it is shown, so tests can drive it instead of
    // its modal loop. Returning false skips the modal loop.
    std::function<bool(TOVMainFormB&)> BeforeCreateDialog;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void BuildSidePanel();
    void BuildPreviewArea();
    void SetSwatchColor(quint32 color);

    void Button1Click();
    void StaticText1Click();
    bool MovieCheck();
    void NBRemoveClick();
    void OpenCreateDialog(TOVMainFormB::Mode mode);
    void Help2Click();
    void Ontheweb1Click();
    void About1Click();

    BuilderServices& m_services;
    quint32 m_swatchColor = 0;
};
