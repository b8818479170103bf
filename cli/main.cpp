// SPDX-License-Identifier: MIT
#include "cli/OrvanelCli.h"
#include "platform/ISettingsStore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvanel"));
    // The same store the builder keeps its remembered texts in; the tool only reads it.
    const std::unique_ptr<ISettingsStore> settings = CreateSettingsStore();
    QTextStream out(stdout);
    QTextStream err(stderr);
    OrvanelCli cli(*settings, QCoreApplication::applicationDirPath(), out, err);
    return cli.Run(QCoreApplication::arguments().mid(1));
}
