// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QPalette>
#include <QTabWidget>
#include <QWidget>

// The look the builder's dialogs share: a fixed client area on light grey (16250871),
// Verdana 8 point, and a page control filling it. Returns the page control.
inline QTabWidget* SetUpDialogForm(QWidget* form, const QSize& client)
{
    form->setFixedSize(client);
    QPalette background = form->palette();
    background.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));
    form->setPalette(background);
    form->setAutoFillBackground(true);
    form->setFont(QFont(QStringLiteral("Verdana"), 8));
    auto* pages = new QTabWidget(form);
    pages->setGeometry(QRect(QPoint(0, 0), client));
    return pages;
}
