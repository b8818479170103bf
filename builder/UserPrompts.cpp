// SPDX-License-Identifier: MIT
#include "builder/UserPrompts.h"

#include "shared/OutputRecords.h"

#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QMessageBox>

namespace {
// Implements the prompt seam with Qt's modal dialogs. Each method builds or calls a dialog
// parented to the given owner and blocks until it closes. ToQt maps the seam's icon to a
// message-box icon for Tell and Ask. The file choosers return an empty string on cancel, and
// ChooseColor converts between the builder's colour layout and Qt's. No state is kept between
// calls, so the methods may be called in any order.
QMessageBox::Icon ToQt(IUserPrompts::Icon icon)
{
    switch (icon) {
    case IUserPrompts::Icon::Error: return QMessageBox::Critical;
    case IUserPrompts::Icon::Warning: return QMessageBox::Warning;
    case IUserPrompts::Icon::Question: return QMessageBox::Question;
    // Information falls through to the shared return below, which also covers any value outside
    // the enum.
    case IUserPrompts::Icon::Information: break;
    }
    return QMessageBox::Information;
}
} // namespace

void DialogPrompts::Tell(QWidget* owner, const QString& caption, const QString& text, Icon icon)
{
    QMessageBox box(ToQt(icon), caption, text, QMessageBox::Ok, owner);
    box.exec();
}

bool DialogPrompts::Ask(QWidget* owner, const QString& caption, const QString& text, Icon icon)
{
    QMessageBox box(ToQt(icon), caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    // Any result other than Yes, including closing the box, reads as false.
    return box.exec() == QMessageBox::Yes;
}

QString DialogPrompts::OpenFileName(QWidget* owner, const QString& filter)
{
    return QFileDialog::getOpenFileName(owner, QString(), QString(), filter);
}

QString DialogPrompts::SaveFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix)
{
    // A dialog object is used instead of the static getter because only the object can take a
    // default suffix.
    QFileDialog dialog(owner, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A rejected dialog and an empty selection both give an empty string, as the seam promises for
    // a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool DialogPrompts::ChooseColor(QWidget* owner, quint32* color)
{
    const quint32 rgb = ColorToHtml(*color);
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(QRgb(rgb)), owner);
    // An invalid colour means the user cancelled, and *color is left as it was.
    if (!chosen.isValid())
        return false;
    *color = HtmlToBuilderColor(chosen.rgb() & 0xFFFFFF);
    return true;
}

void DialogPrompts::MovePointer(const QPoint& globalPosition)
{
    QCursor::setPos(globalPosition);
}
