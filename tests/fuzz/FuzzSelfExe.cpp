// SPDX-License-Identifier: MIT
// libFuzzer target for the container's reading side: arbitrary bytes as a produced file,
// every lookup, read and save run over them. Run it with scripts/fuzz.
#include "shared/SelfEXE.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString folder = QDir::tempPath() + QStringLiteral("/orvanel-fuzz-%1").arg(::getpid());
    static const bool made = QDir().mkpath(folder);
    static const QString input = folder + QStringLiteral("/input");
    static const QString saved = folder + QStringLiteral("/saved");
    if (!made)
        return 0;
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CSelfEXE container(input);
    container.GetFirstOffset();
    container.GetAppendOffset();
    for (int index = 0; index < 12; ++index) {
        const qint32 pos = container.FindRecord(index);
        const qint64 length = container.RecordLength(index);
        // A record that is found lies wholly inside the file.
        if ((pos != 0) != (length >= 0) || (pos != 0 && pos + 4 + length > qint64(size)))
            __builtin_trap();
        char buffer[64];
        container.ReadRecord(index, sizeof buffer, buffer);
        QByteArray whole;
        if (container.ReadRecord(index, &whole) && whole.size() != length)
            __builtin_trap();
        if (container.SaveRecord(index, saved) != (length > 0 ? length : 0))
            __builtin_trap();
    }
    return 0;
}
