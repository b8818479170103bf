// SPDX-License-Identifier: MIT
#pragma once

#include "installers/SetupPayload.h"

#include <QDialog>

#include <functional>

class CShockwaveFlash;
class QLabel;
class QLineEdit;
class QPushButton;

// What the installers ask of the user through the desktop: the error box and the folder
// chooser. Tests answer through a fake.
class ISetupPrompts
{
public:
    virtual ~ISetupPrompts() = default;
    virtual void ShowError(QWidget* owner, const QString& text) = 0;
    // The chosen folder, or empty when the user cancelled.
    virtual QString ChooseFolder(QWidget* owner, const QString& title) = 0;
};

// The real message box and folder chooser.
class DialogSetupPrompts : public ISetupPrompts
{
public:
    void ShowError(QWidget* owner, const QString& text) override;
    QString ChooseFolder(QWidget* owner, const QString& title) override;
};

// The installer dialog both installer stubs share: the movie playing in a preview, the
// information text, the proposed folder with Browse, Install and Cancel.
class CSetupDlg : public QDialog
{
    Q_OBJECT

public:
    // Runs the stub's installation into the folder the user confirmed.
    using InstallStep = std::function<void(CSetupDlg& dialog, const QString& folder)>;

    CSetupDlg(SetupPayload& payload, const QString& defaultFolder, ISetupPrompts& prompts, InstallStep install,
              QWidget* parent = nullptr);

    SetupPayload& Payload() { return m_payload; }
    ISetupPrompts& Prompts() { return m_prompts; }
    CShockwaveFlash* Player() const { return m_player; }
    // Where the preview's movie was written (empty when it could not be).
    QString PreviewPath() const { return m_previewPath; }

    QLineEdit* FolderEdit = nullptr;   // control 1001
    QLabel* InfoText = nullptr;        // control 1002
    QPushButton* BrowseButton = nullptr;  // control 1003
    QPushButton* InstallButton = nullptr; // IDOK
    QPushButton* CancelButton = nullptr;  // IDCANCEL

private:
    void OnBrowse();
    void OnInstall();

    SetupPayload& m_payload;
    ISetupPrompts& m_prompts;
    InstallStep m_install;
    CShockwaveFlash* m_player = nullptr;
    QString m_previewPath;
};

// The start-up both installer stubs share: reads the records of `modulePath`, shows the
// error box when they cannot be read, else runs the dialog. Returns the program's exit code.
int RunSetupApp(SetupKind kind, const QString& modulePath, const QString& defaultFolder, ISetupPrompts& prompts,
                const CSetupDlg::InstallStep& install,
                const std::function<void(CSetupDlg&)>& beforeRun = nullptr);
