// SPDX-License-Identifier: MIT
#include "shared/SelfEXE.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
// Four bytes, least significant first: the byte order used for every length and offset in the
// container.
QByteArray Le32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// 13 bytes in all, which is why the tests subtract 13: the offset of the first record, then the
// 9-byte marker.
QByteArray Trailer(quint32 first)
{
    return Le32(first) + QByteArray("SELFEXEID");
}

// A length prefix followed by the data. Empty data gives four zero bytes.
QByteArray Record(const QByteArray& data)
{
    return Le32(quint32(data.size())) + data;
}

// 27 bytes, the length given explicitly. Every chain in these tests starts at offset 27 unless
// stated otherwise.
const QByteArray Stub = QByteArray("\x7f" "ELF stand-in program bytes", 27);
} // namespace

class TestSelfExe : public QObject
{
    Q_OBJECT

private:
    // Removed with all test files when the test object is destroyed.
    QTemporaryDir m_dir;
    // Numbers the files, so each WriteFile call gets a new name.
    int m_counter = 0;

    // A failed write stops the whole run with qFatal rather than testing against a partial file.
    QString WriteFile(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("file%1").arg(++m_counter));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write test file");
        return path;
    }

    // Returns an empty array when the file cannot be opened, so comparisons fail instead of
    // crashing.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // A plain file has no container, so both the first offset and the append offset sit at its old
    // end, 27. AddData returns the bytes of the record, 4 + 5 = 9, not counting the trailer.
    void firstAppendStartsChainAtOldEnd()
    {
        const QString path = WriteFile(Stub);
        {
            CSelfEXE container(path, true);
            QVERIFY(container.IsOpen());
            QVERIFY(!container.HasContainer());
            QCOMPARE(container.GetFirstOffset(), Stub.size());
            QCOMPARE(container.GetAppendOffset(), Stub.size());
            QCOMPARE(container.AddData(QByteArray("movie")), 4 + 5);
        }
        // The trailer stores 27, where the first record begins.
        QCOMPARE(Read(path), Stub + Record("movie") + Trailer(Stub.size()));
    }

    // Worked sizes: after "one" the file is 27 + 7 + 13 = 47. Adding "second" overwrites the old
    // trailer at 34 and grows the file by the net 10 bytes to 57. The next append would start at
    // 57 − 13 = 44.
    void laterAppendsReplaceTrailerOnly()
    {
        const QString path = WriteFile(Stub);
        CSelfEXE container(path, true);
        container.AddData(QByteArray("one"));
        const QByteArray before = Read(path);
        QCOMPARE(container.AddData(QByteArray("second")), 4 + 6);
        const QByteArray after = Read(path);
        QCOMPARE(after.size(), before.size() + 6 + 4);
        QCOMPARE(after.left(before.size() - 13), before.left(before.size() - 13));
        QCOMPARE(after, Stub + Record("one") + Record("second") + Trailer(Stub.size()));
        QCOMPARE(container.GetFirstOffset(), Stub.size());
        QCOMPARE(container.GetAppendOffset(), after.size() - 13);
    }

    // Offsets follow the lengths: "alpha" at 27, the empty record at 27 + 9 = 36, "gamma!" at 36 +
    // 4 = 40. FindRecord answers 0 for a negative index and for any index at or past the record
    // count.
    void readsRecordsBack()
    {
        const QString path = WriteFile(Stub + Record("alpha") + Record("") + Record("gamma!") + Trailer(Stub.size()));
        CSelfEXE container(path);
        QCOMPARE(container.FindRecord(0), Stub.size());
        QCOMPARE(container.FindRecord(1), Stub.size() + 9);
        QCOMPARE(container.FindRecord(2), Stub.size() + 13);
        QCOMPARE(container.FindRecord(3), 0);
        QCOMPARE(container.FindRecord(42), 0);
        QCOMPARE(container.FindRecord(-1), 0);

        QByteArray data;
        QVERIFY(container.ReadRecord(2, &data));
        QCOMPARE(data, QByteArray("gamma!"));
        QVERIFY(container.ReadRecord(1, &data));
        QCOMPARE(data, QByteArray());
        QVERIFY(!container.ReadRecord(3, &data));

        // A small buffer takes exactly its capacity and nothing beyond it is touched.
        char buffer[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
        // Copies min(capacity, length) bytes and returns that count: 3 of "gamma!", then all 5 of
        // "alpha" into 8 bytes. An empty record and a missing one both return 0.
        QCOMPARE(container.ReadRecord(2, 3, buffer), 3);
        QCOMPARE(QByteArray(buffer, 8), QByteArray("gamxxxxx"));
        QCOMPARE(container.ReadRecord(0, sizeof buffer, buffer), 5);
        QCOMPARE(container.ReadRecord(1, sizeof buffer, buffer), 0);
        QCOMPARE(container.ReadRecord(3, sizeof buffer, buffer), 0);
    }

    // AddData(0, nullptr) writes a zero-length record.
    void emptyRecordIsFourZeroBytes()
    {
        const QString path = WriteFile(Stub);
        CSelfEXE container(path, true);
        QCOMPARE(container.AddData(0, nullptr), 4);
        QCOMPARE(Read(path), Stub + QByteArray(4, '\0') + Trailer(Stub.size()));

        const QString saved = m_dir.filePath(QStringLiteral("empty.out"));
        // SaveRecord returns 0 here, yet it creates an empty file; for a missing record no file is
        // made, so only the file's existence tells the two cases apart.
        QCOMPARE(container.SaveRecord(0, saved), 0);
        QVERIFY(QFile::exists(saved));
        QCOMPARE(QFileInfo(saved).size(), 0);
    }

    // A 300000-byte record is far larger than the stub or other records. The old file is longer
    // than nothing but shorter than the record; the comparison with big proves nothing of it is
    // left.
    void saveRecordWritesWholeRecord()
    {
        QByteArray big(300000, Qt::Uninitialized);
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i * 7);
        const QString path = WriteFile(Stub + Record("head") + Record(big) + Trailer(Stub.size()));
        CSelfEXE container(path);
        const QString saved = m_dir.filePath(QStringLiteral("big.out"));
        QFile::remove(saved);
        QFile old(saved);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older, longer file that must be replaced whole");
        old.close();
        QCOMPARE(container.SaveRecord(1, saved), big.size());
        QCOMPARE(Read(saved), big);

        QString error;
        // Index 2 does not exist: 0 is returned, no file is created, and the error text names the
        // index.
        QCOMPARE(container.SaveRecord(2, m_dir.filePath(QStringLiteral("none.out")), &error), 0);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("none.out"))));
        QVERIFY2(error.contains(QLatin1String("no record 2")), qPrintable(error));
    }

    // A record that happens to be exactly as long as the stub is an ordinary record.
    void recordAsLongAsStubIsFound()
    {
        // This record's length field holds 27, the same number the trailer stores as the first
        // offset.
        const QByteArray sameLength(Stub.size(), 'm');
        const QString path = WriteFile(Stub + Record(sameLength) + Record("tail") + Trailer(Stub.size()));
        CSelfEXE container(path);
        QByteArray data;
        QVERIFY(container.ReadRecord(0, &data));
        QCOMPARE(data, sameLength);
        QVERIFY(container.ReadRecord(1, &data));
        QCOMPARE(data, QByteArray("tail"));
    }

    // findable is how many leading records can still be read. Rows cover a marker that must match
    // byte for byte and case for case, a file shorter than 13 bytes, a first offset of 0 or past
    // the trailer, and lengths that run beyond the trailer.
    void damagedContainers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("findable");

        const QByteArray records = Record("abc") + Record("defgh");
        QTest::newRow("intact") << Stub + records + Trailer(Stub.size()) << 2;
        QTest::newRow("marker first byte differs")
            << Stub + records + Le32(Stub.size()) + QByteArray("XELFEXEID") << 0;
        QTest::newRow("marker last byte differs") << Stub + records + Le32(Stub.size()) + QByteArray("SELFEXEIX")
                                                  << 0;
        QTest::newRow("marker in lower case") << Stub + records + Le32(Stub.size()) + QByteArray("selfexeid") << 0;
        QTest::newRow("shorter than a trailer") << QByteArray("SELFEXEID") << 0;
        // Without a stub the chain would start at offset 0, and such a container is not accepted,
        // so no record is found.
        QTest::newRow("no stub: chain at offset 0") << records + Trailer(0) << 0;
        QTest::newRow("first offset beyond the trailer") << Stub + records + Trailer(0x7ffffff0) << 0;
        // The second length runs past the trailer: the first record is still whole.
        QTest::newRow("length past the trailer")
            << Stub + Record("abc") + Le32(5000) + QByteArray("defgh") + Trailer(Stub.size()) << 1;
        // 0xfffffff0 must not wrap around into an offset that looks valid.
        QTest::newRow("huge length") << Stub + Le32(0xfffffff0) + QByteArray("abc") + Trailer(Stub.size()) << 0;
        // The chain stops two bytes short of the trailer: no length field fits there.
        QTest::newRow("chain misses the trailer")
            << Stub + Record("abc") + QByteArray("zz") + Trailer(Stub.size()) << 1;
        // Offset 29 falls two bytes into "abc"'s length field. The four bytes read there are 00 00
        // 'a' 'b', a length far past the trailer, so nothing is found.
        QTest::newRow("first offset inside a record")
            << Stub + records + Trailer(Stub.size() + 2) << 0;
    }

    // For each index 0–3, ReadRecord and FindRecord must agree with findable. For each missing
    // index, SaveRecord returns 0 and leaves no file, and RecordLength gives −1, where an empty
    // record gives 0.
    void damagedContainers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, findable);
        const QString path = WriteFile(bytes);
        CSelfEXE container(path);
        QVERIFY(container.IsOpen());
        for (int i = 0; i < 4; ++i) {
            QByteArray data;
            const bool found = container.ReadRecord(i, &data);
            QCOMPARE(found, i < findable);
            QCOMPARE(container.FindRecord(i) != 0, i < findable);
            const QString saved = m_dir.filePath(QStringLiteral("damaged%1.out").arg(i));
            QFile::remove(saved);
            if (i >= findable) {
                QCOMPARE(container.SaveRecord(i, saved), 0);
                QVERIFY2(!QFile::exists(saved), "a record that is not there must not be saved");
                QCOMPARE(container.RecordLength(i), -1);
            }
        }
    }

    // Only the last marker byte differs, so the file holds no container. The first offset is the
    // whole length, 27 + 4 + 9 = 40, and the new chain starts there, leaving the near miss
    // untouched.
    void nearMissMarkerStartsNewChain()
    {
        const QByteArray almost = Stub + Le32(3) + QByteArray("SELFEXEIE");
        const QString path = WriteFile(almost);
        CSelfEXE container(path, true);
        QCOMPARE(container.GetFirstOffset(), almost.size());
        container.AddData(QByteArray("new"));
        QCOMPARE(Read(path), almost + Record("new") + Trailer(almost.size()));
    }

    // After a failed open every query returns 0 and every write adds nothing. The error string
    // names the missing path.
    void missingFileReadsNothing()
    {
        CSelfEXE container(m_dir.filePath(QStringLiteral("does-not-exist")));
        QVERIFY(!container.IsOpen());
        QVERIFY(container.ErrorString().contains(QLatin1String("does-not-exist")));
        char buffer[4];
        QCOMPARE(container.GetFirstOffset(), 0);
        QCOMPARE(container.GetAppendOffset(), 0);
        QCOMPARE(container.FindRecord(0), 0);
        QCOMPARE(container.ReadRecord(0, sizeof buffer, buffer), 0);
        QCOMPARE(container.AddData(QByteArray("x")), 0);
        QCOMPARE(container.AddFile(m_dir.filePath(QStringLiteral("x"))), 0);
        QCOMPARE(container.SaveRecord(0, m_dir.filePath(QStringLiteral("y"))), 0);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("y"))));
        // OpenFile on a default-constructed object reports failure with false.
        QVERIFY(!CSelfEXE().OpenFile(m_dir.filePath(QStringLiteral("does-not-exist")), true));
    }

    // Opened without write access: AddData returns 0, sets an error, and the file's bytes stay the
    // same.
    void readOnlyOpenAddsNothing()
    {
        const QByteArray bytes = Stub + Record("abc") + Trailer(Stub.size());
        const QString path = WriteFile(bytes);
        CSelfEXE container(path, false);
        QCOMPARE(container.AddData(QByteArray("more")), 0);
        QVERIFY(!container.ErrorString().isEmpty());
        QCOMPARE(Read(path), bytes);
    }

    // AddFile returns 4 plus the source's size, 4 + 17 = 21.
    void addFileKeepsNumbering()
    {
        const QString source = WriteFile(QByteArray("whole source file"));
        const QString path = WriteFile(Stub);
        CSelfEXE container(path, true);
        QCOMPARE(container.AddFile(source), 4 + 17);
        // An unreadable source leaves an empty record, so later records keep their index.
        QCOMPARE(container.AddFile(m_dir.filePath(QStringLiteral("missing.swf"))), 4);
        QVERIFY(container.ErrorString().contains(QLatin1String("missing.swf")));
        QCOMPARE(container.AddData(QByteArray("last")), 8);
        QByteArray data;
        QVERIFY(container.ReadRecord(0, &data));
        QCOMPARE(data, QByteArray("whole source file"));
        QCOMPARE(container.RecordLength(1), 0);
        QVERIFY(container.ReadRecord(2, &data));
        QCOMPARE(data, QByteArray("last"));
    }

    // A whole container stored as a record does not disturb the one around it.
    void nestedContainer()
    {
        // The inner bytes end in their own valid trailer. The outer chain starts at 27 + 5 = 32
        // because "outer" is part of the file before it is opened.
        const QByteArray inner = Stub + Record("movie") + Record(Le32(2)) + Trailer(Stub.size());
        const QString innerPath = WriteFile(inner);
        const QString path = WriteFile(Stub + "outer");
        CSelfEXE outer(path, true);
        outer.AddFile(innerPath);
        outer.AddData(QByteArray("name"));
        QByteArray data;
        QVERIFY(outer.ReadRecord(0, &data));
        QCOMPARE(data, inner);
        QVERIFY(outer.ReadRecord(1, &data));
        QCOMPARE(data, QByteArray("name"));
        QCOMPARE(outer.FindRecord(2), 0);
        // The file ends in the outer trailer, which points at 32, not at the inner container's
        // records.
        QCOMPARE(Read(path).right(13), Trailer(Stub.size() + 5));
    }

    // A default-constructed object is closed and reports offset 0. After CloseFile, AddData adds
    // nothing, and reopening read-only still finds only "r0".
    void closeAndReopen()
    {
        const QString path = WriteFile(Stub);
        CSelfEXE container;
        QVERIFY(!container.IsOpen());
        QCOMPARE(container.GetFirstOffset(), 0);
        QVERIFY(container.OpenFile(path, true));
        container.AddData(QByteArray("r0"));
        QVERIFY(container.CloseFile());
        QVERIFY(!container.IsOpen());
        QCOMPARE(container.AddData(QByteArray("lost")), 0);
        QVERIFY(container.OpenFile(path, false));
        QByteArray data;
        QVERIFY(container.ReadRecord(0, &data));
        QCOMPARE(data, QByteArray("r0"));
        QCOMPARE(container.FindRecord(1), 0);
    }
};

QTEST_GUILESS_MAIN(TestSelfExe)
#include "TestSelfExe.moc"
