// SPDX-License-Identifier: MIT
#include "installers/SetupDialog.h"

#include "shared/ShockwaveFlash.h"

#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {
// Dialog units of an 8-point Verdana dialog in pixels: a quarter of the average character
// width across, an eighth of the character height down.
QRect Units(int x, int y, int w, int h)
{
    // Rounds to the nearest pixel by adding half the divisor before dividing: across is 7/4 pixel
    // per unit and down is 13/8, so 46 units across give (322 + 2) / 4 = 81 pixels and 14 units
    // down give (182 + 4) / 8 = 23.
    auto across = [](int units) { return (units * 7 + 2) / 4; };
    auto down = [](int units) { return (units * 13 + 4) / 8; };
    return QRect(across(x), down(y), across(w), down(h));
}

// Each rectangle is in the dialog's own coordinates; of the dialog rectangle only its size is
// used, for the fixed window size.
struct Layout
{
    QRect dialog, group, player, installTo, folder, browse, info, install, cancel;
};

// The two kinds differ only in offsets: the screensaver dialog is one unit wider, its group,
// preview and folder row sit four units higher, its information text 14 units higher and its
// Install button two units higher.
Layout LayoutFor(SetupKind kind)
{
    if (kind == SetupKind::Screensaver)
        return {Units(0, 0, 239, 222),  Units(5, 0, 227, 146),   Units(6, 5, 225, 140),
                Units(5, 150, 32, 8),   Units(5, 160, 181, 12),  Units(187, 159, 45, 14),
                Units(5, 177, 178, 24), Units(186, 183, 46, 14), Units(186, 201, 46, 14)};
    return {Units(0, 0, 238, 222),  Units(5, 4, 227, 146),   Units(6, 9, 225, 140),
            Units(5, 154, 32, 8),   Units(5, 164, 181, 12),  Units(187, 163, 45, 14),
            Units(5, 191, 178, 24), Units(186, 185, 46, 14), Units(186, 201, 46, 14)};
}

// Pointer, key and context-menu events answer true; every other event type, such as paint or
// resize, answers false.
bool IsMouseOrKey(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
} // namespace

// A modal box with a single OK button and SetupCaption as its title; exec blocks until it is
// dismissed.
void DialogSetupPrompts::ShowError(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(SetupCaption), text, QMessageBox::Ok, owner);
    box.exec();
}

// Returns an empty string when the user cancels, which OnBrowse relies on to keep the current
// folder.
QString DialogSetupPrompts::ChooseFolder(QWidget* owner, const QString& title)
{
    return QFileDialog::getExistingDirectory(owner, title, QString(), QFileDialog::ShowDirsOnly);
}

// The payload and prompts are held by reference, so both must outlive the dialog; the controls are
// placed at fixed positions first and only then filled from the payload.
CSetupDlg::CSetupDlg(SetupPayload& payload, const QString& defaultFolder, ISetupPrompts& prompts, InstallStep install,
                     QWidget* parent)
    : QDialog(parent), m_payload(payload), m_prompts(prompts), m_install(std::move(install))
{
    const Layout layout = LayoutFor(payload.Kind());
    setWindowTitle(payload.Kind() == SetupKind::Screensaver ? QStringLiteral("Flash Screensaver Installation")
                                                             : QStringLiteral("Orvanel Installation"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setFixedSize(layout.dialog.size());

    auto* group = new QGroupBox(this);
    group->setGeometry(layout.group);

    // The preview only shows: mouse and keys never reach the movie.
    m_player = new CShockwaveFlash(this);
    m_player->setGeometry(layout.player);
    m_player->SetInputFilter([](QEvent* event) { return IsMouseOrKey(event->type()); });

    auto* installTo = new QLabel(QStringLiteral("Install to:"), this);
    installTo->setGeometry(layout.installTo);
    FolderEdit = new QLineEdit(this);
    FolderEdit->setGeometry(layout.folder);
    installTo->setBuddy(FolderEdit);
    BrowseButton = new QPushButton(QStringLiteral("Browse..."), this);
    BrowseButton->setGeometry(layout.browse);
    InfoText = new QLabel(this);
    InfoText->setGeometry(layout.info);
    InfoText->setWordWrap(true);
    InfoText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    InfoText->setTextFormat(Qt::PlainText);
    InstallButton = new QPushButton(QStringLiteral("&Install"), this);
    InstallButton->setGeometry(layout.install);
    // As the default button, Install is pressed by Enter from the folder field.
    InstallButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelButton->setGeometry(layout.cancel);

    connect(BrowseButton, &QPushButton::clicked, this, &CSetupDlg::OnBrowse);
    connect(InstallButton, &QPushButton::clicked, this, &CSetupDlg::OnInstall);
    // Cancel rejects without ever calling the install step.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    InfoText->setText(payload.Info());
    FolderEdit->setText(defaultFolder);
    QString error;
    // When the preview cannot be written the path stays empty, the reason goes only to stderr, and
    // the dialog still opens with the empty path handed to the player.
    m_previewPath = payload.WritePreviewMovie(&error);
    if (m_previewPath.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    m_player->SetBackgroundColor(payload.Color());
    m_player->LoadMovie(0, m_previewPath);
    // The stored position is the alignment as it stands: 1 left, 9 left and bottom, ...
    m_player->SetAlignMode(payload.Position());
    // Focus starts on Install so the keyboard can confirm the proposed folder straight away.
    InstallButton->setFocus();
}

void CSetupDlg::OnBrowse()
{
    // Only a non-empty answer replaces the text, so cancelling the chooser keeps whatever was
    // typed.
    const QString folder = m_prompts.ChooseFolder(this, QStringLiteral("Select Folder"));
    if (!folder.isEmpty())
        FolderEdit->setText(folder);
}

// The install step runs while the dialog is still open, so it can use the dialog as owner for its
// own prompts; an empty folder or a missing step skips it, yet the dialog is accepted and closes
// either way.
void CSetupDlg::OnInstall()
{
    const QString folder = FolderEdit->text();
    if (!folder.isEmpty() && m_install)
        m_install(*this, folder);
    accept();
}

// Returns 1 only when the records cannot be read; after the dialog it returns 0 whether the user
// installed or cancelled.
int RunSetupApp(SetupKind kind, const QString& modulePath, const QString& defaultFolder, ISetupPrompts& prompts,
                const CSetupDlg::InstallStep& install, const std::function<void(CSetupDlg&)>& beforeRun)
{
    SetupPayload payload(kind);
    QString error;
    if (!payload.LoadSetupRecords(modulePath, &error)) {
        // The user sees the installer's own words; the reason is for whoever looks closer.
        std::fprintf(stderr, "%s\n", qPrintable(error));
        prompts.ShowError(nullptr, QString::fromLatin1(SetupErrorText));
        return 1;
    }
    CSetupDlg dialog(payload, defaultFolder, prompts, install);
    // A caller's beforeRun takes the place of exec, so it decides whether and how the dialog runs.
    if (beforeRun)
        beforeRun(dialog);
    else
        dialog.exec();
    return 0;
}
