// SPDX-License-Identifier: MIT
// Waits in its event loop (or in a loop nested inside it, as a modal window does) until a
// termination signal ends it; reports each stage on stdout for TestSignalExit.
#include "platform/linux/SignalExit.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool nested = app.arguments().contains(QStringLiteral("nested"));
    SignalExit signalExit;
    QString error;
    if (!signalExit.Install({SIGTERM}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    QObject::connect(&signalExit, &SignalExit::received, &app, [](int number) {
        std::printf("received %d\n", number);
        std::fflush(stdout);
    });
    QTimer::singleShot(0, &app, [nested] {
        if (!nested) {
            std::printf("ready\n");
            std::fflush(stdout);
            return;
        }
        QEventLoop modal;
        QTimer::singleShot(0, &modal, [] {
            std::printf("ready\n");
            std::fflush(stdout);
        });
        modal.exec();
        std::printf("modal loop ended\n");
        std::fflush(stdout);
    });
    const int code = app.exec();
    std::printf("event loop ended\n");
    std::fflush(stdout);
    return code;
}
