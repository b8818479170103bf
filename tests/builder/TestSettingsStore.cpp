// SPDX-License-Identifier: MIT
#include "builder/Unitclass.h"
#include "platform/linux/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Runs with XDG_CONFIG_HOME pointing into the build tree, so the user's real settings are
// never read or changed.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    // Checks the settings store behind the info texts and the codebase host: defaults on first
    // run, saving and reloading arbitrary text, reading hand-edited files and reporting a store
    // that cannot be written. initTestCase wipes and recreates the folder named by
    // XDG_CONFIG_HOME, so the first slot starts with no store file, and later slots then see the
    // file that slot leaves. Stores from CreateSettingsStore use the file at m_iniPath, while
    // other slots build an IniSettingsStore on a path of their own.
    QString m_configHome;
    QString m_iniPath;

    // Returns an empty array when the file cannot be opened, so a missing store fails the content
    // checks instead of crashing.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY2(!m_configHome.isEmpty(), "the test must run with its own XDG_CONFIG_HOME");
        // Removing the folder first means the first-run test sees no store, whatever an earlier
        // run left.
        QDir(m_configHome).removeRecursively();
        QDir().mkpath(m_configHome);
        m_iniPath = m_configHome + QStringLiteral("/Kestrami Orvanel.ini");
    }

    void firstRunKeepsDefaultsAndCreatesTheStore()
    {
        InfoTexts texts = InfoTexts::Defaults();
        QVERIFY(texts.Wallpaper.startsWith(QLatin1String("Click \"Install\" button to install this wallpaper")));
        QCOMPARE(texts.Screensaver, QStringLiteral("Click \"Install\" button to install this screensaver to your "
                                                   "computer.\r\n\r\nCreated by Kestrami Orvanel."));
        {
            // The store lives only inside this block, so it is gone before the file is read.
            const auto store = CreateSettingsStore();
            LoadInfoTexts(*store, &texts);
            QCOMPARE(texts.Wallpaper, InfoTexts::Defaults().Wallpaper);
            QCOMPARE(texts.Screensaver, InfoTexts::Defaults().Screensaver);
            QString error;
            QVERIFY2(SaveInfoTexts(*store, texts, &error), qPrintable(error));
        }
        const QByteArray ini = Read(m_iniPath);
        // On failure the file's contents are printed.
        QVERIFY2(ini.startsWith("[Info]"), ini.constData());
        QVERIFY(ini.contains("\nWallpaper="));
        QVERIFY(ini.contains("\nScreensaver="));

        // Starts from other texts to prove that loading replaces them with the values saved above,
        // which were the defaults.
        InfoTexts again{QStringLiteral("x"), QStringLiteral("y")};
        LoadInfoTexts(*CreateSettingsStore(), &again);
        QCOMPARE(again.Wallpaper, InfoTexts::Defaults().Wallpaper);
        QCOMPARE(again.Screensaver, InfoTexts::Defaults().Screensaver);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        // A saved empty value must load as empty, not fall back to the default.
        QTest::newRow("empty, not the default") << QString();
        QTest::newRow("CR LF lines") << QStringLiteral("one\r\n\r\ntwo\r\n");
        QTest::newRow("non-ASCII") << QStringLiteral("Gr\u00fc\u00dfe \u2014 \u65e5\u672c \U0001F600");
        QTest::newRow("ini syntax") << QStringLiteral("; not a comment # = [Info] \"quoted\" a, b");
        QTest::newRow("leading @") << QStringLiteral("@Variant(looks special)");
        // Longer than 65535 characters.
        QTest::newRow("long") << QString(70000, u'w');
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        {
            const auto store = CreateSettingsStore();
            // The screensaver text differs from the wallpaper text, so swapped keys would show.
            QVERIFY(SaveInfoTexts(*store, {text, QStringLiteral("screensaver ") + text}));
        }
        InfoTexts loaded = InfoTexts::Defaults();
        LoadInfoTexts(*CreateSettingsStore(), &loaded);
        QCOMPARE(loaded.Wallpaper, text);
        QCOMPARE(loaded.Screensaver, QStringLiteral("screensaver ") + text);
    }

    // Only an absent value keeps the current text; values edited by hand still read as text.
    void absentAndHandEditedValues()
    {
        const QString path = m_configHome + QStringLiteral("/edited.ini");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An unquoted comma inside a value; the whole value must come back as one text.
        file.write("[Info]\nScreensaver=first, second\n[Page]\nCodebaseHost=flash.example.org\n");
        file.close();
        IniSettingsStore store(path);
        InfoTexts texts{QStringLiteral("kept"), QStringLiteral("replaced")};
        LoadInfoTexts(store, &texts);
        // Wallpaper is absent from the file, so the caller's text stays.
        QCOMPARE(texts.Wallpaper, QStringLiteral("kept"));
        QCOMPARE(texts.Screensaver, QStringLiteral("first, second"));
        QCOMPARE(LoadCodebaseHost(store), QStringLiteral("flash.example.org"));

        // Reopening write-only truncates the file, leaving only the Page section.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Page]\nCodebaseHost=\"bad host/<x>\"\n");
        file.close();
        // A host with quotes, a slash or angle brackets is rejected in favour of the default.
        QCOMPARE(LoadCodebaseHost(IniSettingsStore(path)), DefaultCodebaseHost());
    }

    void unwritableStoreIsReported()
    {
        // A plain file where the store's folder should be cannot be written through, not
        // even by root.
        const QString blocker = m_configHome + QStringLiteral("/blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The store's folder would be the plain file, so no write can succeed.
        IniSettingsStore store(blocker + QStringLiteral("/Kestrami Orvanel.ini"));
        const InfoTexts texts{QStringLiteral("wall"), QStringLiteral("saver")};
        QString error;
        QVERIFY(!SaveInfoTexts(store, texts, &error));
        // The error names the blocking path.
        QVERIFY2(error.contains(blocker), qPrintable(error));
        QCOMPARE(texts.Wallpaper, QStringLiteral("wall"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "TestSettingsStore.moc"
