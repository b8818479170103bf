// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class IShell;
class QLabel;
class QPushButton;
class QTabWidget;
class THyperLabel;

// The about box: product name, version and a link to the product's web page.
class TOVAboutForm : public QDialog
{
    Q_OBJECT

public:
    TOVAboutForm(IShell& shell, const QString& webAddress, QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label_Version = nullptr;
    THyperLabel* HyperLabel1 = nullptr;
    QPushButton* Button4 = nullptr;

private:
    void HyperLabel1Click();

    IShell& m_shell;
    QString m_webAddress;
};
