#include "support/SettingsFixture.h"

#include "core/AppPaths.h"
#include "database/DbError.h"
#include "database/LocalFile.h"
#include "session/settings/LocalSettingsBackend.h"
#include "session/settings/NativeSettingsBackend.h"
#include "session/settings/RegistryRoot.h"
#include "session/settings/SettingsError.h"
#include "session/settings/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tarvix;
using namespace tarvix::settings;

namespace {

using Backend = test::SettingsBackendKind;
using Fixture = test::SettingsFixture;

constexpr quint32 HKLM = RegistryRoot::LocalMachine;
const QString product = QStringLiteral("Software\\Korlan\\Tarvix");
const QString asy = QStringLiteral("Software\\Korlan\\Tarvix\\Setari\\ASY");

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void hkeyFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("handle");
        QTest::newRow("local machine") << "HKEY_LOCAL_MACHINE" << 0x80000002u;
        QTest::newRow("classes root") << "HKEY_CLASSES_ROOT" << 0x80000000u;
        QTest::newRow("dyn data") << "HKEY_DYN_DATA" << 0x80000006u;
        QTest::newRow("lower case") << "hkey_local_machine" << 0u;
        QTest::newRow("blank around") << " HKEY_USERS" << 0u;
        QTest::newRow("empty") << "" << 0u;
    }
    void hkeyFromName()
    {
        QFETCH(QString, name);
        QFETCH(quint32, handle);
        QCOMPARE(RegistryRoot::HKeyFromName(name), handle);
        QCOMPARE(RegistryRoot::storedValue(RegistryRoot::LocalMachine), -2147483646);
    }

    void keysAndValuesRoundTrip_data() { test::addSettingsBackendRows(); }
    void keysAndValuesRoundTrip()
    {
        QFETCH(Backend, backend);
        Fixture f(backend);
        SettingsBackend& s = f.backend();

        QVERIFY(!s.SettingsKeyExists(HKLM, asy));
        QCOMPARE(s.SettingsCreateKey(HKLM, asy), 0);
        QVERIFY(s.SettingsKeyExists(HKLM, asy));
        QCOMPARE(s.SettingsCreateKey(HKLM, asy), 0);

        const QString folder = QStringLiteral("C:\\Program Files\\O'Brien's Ţară\\ASY\\");
        s.SettingsSetValue(HKLM, asy, QStringLiteral("AsyPath"), folder, SettingsValueType::Text);
        s.SettingsSetValue(HKLM, asy, QStringLiteral("Culoare"), 16711680, SettingsValueType::Number);
        s.SettingsSetValue(HKLM, asy, QString(), QStringLiteral("implicit"), SettingsValueType::Text);
        s.SettingsSetValue(HKLM, asy, QStringLiteral("Gol"), QString(), SettingsValueType::Text);
        s.SettingsSetValue(HKLM, asy, QStringLiteral("Bifat"), true, SettingsValueType::Text);

        QCOMPARE(s.SettingsGetValue(HKLM, asy, QStringLiteral("AsyPath")).toString(), folder);
        // The native store may give the number or its text; both read as the number.
        QCOMPARE(s.SettingsGetValue(HKLM, asy, QStringLiteral("Culoare")).toLongLong(), 16711680);
        QCOMPARE(s.SettingsGetValue(HKLM, asy, QString()).toString(), QStringLiteral("implicit"));
        const QVariant empty = s.SettingsGetValue(HKLM, asy, QStringLiteral("Gol"));
        QVERIFY(empty.isValid());
        QCOMPARE(empty.toString(), QString());
        QCOMPARE(s.SettingsGetValue(HKLM, asy, QStringLiteral("Bifat")).toString(), QStringLiteral("1"));

        s.SettingsSetValue(HKLM, asy, QStringLiteral("AsyPath"), QStringLiteral("D:\\ASY\\"), SettingsValueType::Text);
        QCOMPARE(s.SettingsGetValue(HKLM, asy, QStringLiteral("AsyPath")).toString(), QStringLiteral("D:\\ASY\\"));

        // Another root is another key.
        QVERIFY(!s.SettingsKeyExists(RegistryRoot::CurrentUser, asy));
    }

    void keysAndNamesIgnoreCase_data() { test::addSettingsBackendRows(); }
    void keysAndNamesIgnoreCase()
    {
        QFETCH(Backend, backend);
        Fixture f(backend);
        SettingsBackend& s = f.backend();

        QCOMPARE(s.SettingsCreateKey(HKLM, product), 0);
        s.SettingsSetValue(HKLM, product, QStringLiteral("Drepturi"), QStringLiteral("1"), SettingsValueType::Text);

        const QString upper = QStringLiteral("SOFTWARE\\Korlan\\Tarvix");
        QVERIFY(s.SettingsKeyExists(HKLM, upper));
        QCOMPARE(s.SettingsGetValue(HKLM, upper, QStringLiteral("DREPTURI")).toString(), QStringLiteral("1"));

        // A write in other letters lands on the same value.
        s.SettingsSetValue(HKLM, QStringLiteral("software\\KORLAN\\tarvix"), QStringLiteral("drepturi"),
                           QStringLiteral("0"), SettingsValueType::Text);
        QCOMPARE(s.SettingsGetValue(HKLM, product, QStringLiteral("Drepturi")).toString(), QStringLiteral("0"));
    }

    // A missing value: nothing from the native store, the empty text from the local file.
    void missingValue_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<bool>("valid");
        QTest::newRow("native") << Backend::Native << false;
        QTest::newRow("local") << Backend::Local << true;
    }
    void missingValue()
    {
        QFETCH(Backend, backend);
        QFETCH(bool, valid);
        Fixture f(backend);
        SettingsBackend& s = f.backend();
        QCOMPARE(s.SettingsCreateKey(HKLM, asy), 0);

        for (const QString& key : {asy, QStringLiteral("Software\\Nimic")}) {
            const QVariant v = s.SettingsGetValue(HKLM, key, QStringLiteral("Lipsa"));
            QCOMPARE(v.isValid(), valid);
            QCOMPARE(v.toString(), QString());
        }
    }

    // A write under a key that does not exist: the native store keeps nothing, the local
    // file keeps the row; neither reports the key as existing.
    void writeUnderMissingKey_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<QString>("expected");
        QTest::newRow("native") << Backend::Native << QString();
        QTest::newRow("local") << Backend::Local << QStringLiteral("x");
    }
    void writeUnderMissingKey()
    {
        QFETCH(Backend, backend);
        QFETCH(QString, expected);
        Fixture f(backend);
        SettingsBackend& s = f.backend();

        s.SettingsSetValue(HKLM, asy, QStringLiteral("JudetCod"), QStringLiteral("x"), SettingsValueType::Text);
        QCOMPARE(s.SettingsGetValue(HKLM, asy, QStringLiteral("JudetCod")).toString(), expected);
        QVERIFY(!s.SettingsKeyExists(HKLM, asy));
    }

    // The checked write tells the caller when nothing was stored.
    void checkedWriteUnderMissingKey_data()
    {
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<bool>("throws");
        QTest::newRow("native") << Backend::Native << true;
        QTest::newRow("local") << Backend::Local << false;
    }
    void checkedWriteUnderMissingKey()
    {
        QFETCH(Backend, backend);
        QFETCH(bool, throws);
        Fixture f(backend);
        auto write = [&] {
            f.backend().SettingsSetValueChecked(HKLM, asy, QStringLiteral("AsyPath"), QStringLiteral("C:\\ASY\\"),
                                               SettingsValueType::Text);
        };
        if (throws)
            QVERIFY_THROWS_EXCEPTION(SettingsError, write());
        else
            write();
        QCOMPARE(f.backend().SettingsGetValue(HKLM, asy, QStringLiteral("AsyPath")).toString(),
                 throws ? QString() : QStringLiteral("C:\\ASY\\"));
    }

    // Overwriting keeps the row's type in the local file; both read the number back.
    void numberIntoTextRow_data() { test::addSettingsBackendRows(); }
    void numberIntoTextRow()
    {
        QFETCH(Backend, backend);
        Fixture f(backend);
        SettingsBackend& s = f.backend();
        QCOMPARE(s.SettingsCreateKey(HKLM, asy), 0);
        s.SettingsSetValue(HKLM, asy, QStringLiteral("JudetCod"), QStringLiteral("35"), SettingsValueType::Text);
        s.SettingsSetValue(HKLM, asy, QStringLiteral("JudetCod"), 40, SettingsValueType::Number);
        s.SettingsSetValue(HKLM, asy, QStringLiteral("Nou"), 7, SettingsValueType::Number);
        QCOMPARE(s.SettingsGetValue(HKLM, asy, QStringLiteral("JudetCod")).toInt(), 40);

        if (backend == Backend::Local) {
            const db::Database file = db::openLocalFile(Fixture::localFile());
            const db::ResultSet rs = file.query(QStringLiteral("SELECT String, Value, ValueType FROM RegTable_Value"
                                                               " ORDER BY String"));
            QCOMPARE(rs.rowCount(), 2);
            QCOMPARE(rs.value(0, "Value").toString(), QStringLiteral("40"));
            QCOMPARE(rs.value(0, "ValueType").toString(), QStringLiteral("T"));
            QCOMPARE(rs.value(1, "ValueType").toString(), QStringLiteral("N"));
            QCOMPARE(s.SettingsGetValue(HKLM, asy, QStringLiteral("Nou")).toString(), QStringLiteral("7"));
        }
    }

    // An empty key stays a key; creating a key creates its parents; the marker that holds
    // the key open is no value.
    void nativeKeepsEmptyKeysAndParents()
    {
        Fixture f(Backend::Native);
        const QString ini = f.nativeFile();
        QCOMPARE(NativeSettingsBackend(ini).SettingsCreateKey(HKLM, asy), 0);

        NativeSettingsBackend reopened(ini);
        QVERIFY(reopened.SettingsKeyExists(HKLM, asy));
        QVERIFY(reopened.SettingsKeyExists(HKLM, product));
        QVERIFY(reopened.SettingsKeyExists(HKLM, QString()));
        QVERIFY(!reopened.SettingsGetValue(HKLM, asy, QStringLiteral("(Key)")).isValid());
        QCOMPARE(reopened.SettingsCreateKey(0x12345u, asy), NativeSettingsBackend::ErrorInvalidHandle);
    }

    void localFileCreatedWithSchema()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("System/Registry/reg.sqlite"));
        LocalSettingsBackend s(path);
        QVERIFY(!QFile::exists(path));
        s.ensureLocalSettingsFile();
        QVERIFY(QFile::exists(path));
        QCOMPARE(s.SettingsCreateKey(HKLM, product), 0);
        s.SettingsSetValue(HKLM, product, QStringLiteral("AppPath"), QStringLiteral("/opt/x"), SettingsValueType::Text);

        // A second call keeps what the file holds.
        s.ensureLocalSettingsFile();
        QVERIFY(s.SettingsKeyExists(HKLM, product));
        QCOMPARE(s.SettingsGetValue(HKLM, product, QStringLiteral("AppPath")).toString(), QStringLiteral("/opt/x"));
    }

    // Without the file, creating a key gives an error number and the other operations throw.
    void localFileMissing()
    {
        QTemporaryDir dir;
        LocalSettingsBackend s(dir.filePath(QStringLiteral("reg.sqlite")));
        QVERIFY(s.SettingsCreateKey(HKLM, product) != 0);
        QVERIFY_THROWS_EXCEPTION(db::DbError, s.SettingsKeyExists(HKLM, product));
        QVERIFY_THROWS_EXCEPTION(db::DbError, s.SettingsGetValue(HKLM, product, QStringLiteral("AppPath")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, s.SettingsSetValue(HKLM, product, QStringLiteral("AppPath"),
                                                                 QStringLiteral("x"), SettingsValueType::Text));
        QVERIFY_THROWS_EXCEPTION(SettingsError, s.SettingsSetValueChecked(HKLM, product, QStringLiteral("AppPath"),
                                                                          QStringLiteral("x"), SettingsValueType::Text));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("reg.sqlite"))));
    }

    // The store hands every operation to the backend the switch names at that moment.
    void storeFollowsTheSwitch()
    {
        QTemporaryDir dir;
        AppPaths::setDataFolder(dir.path());
        LocalSettingsBackend::ensureLocalSettingsFile(Fixture::localFile());
        bool useNative = true;
        SettingsStore store(std::make_unique<NativeSettingsBackend>(dir.filePath(QStringLiteral("Tarvix.conf"))),
                            std::make_unique<LocalSettingsBackend>(), [&] { return useNative; });

        QCOMPARE(store.SettingsCreateKey(HKLM, product), 0);
        store.SettingsSetValue(HKLM, product, QStringLiteral("AppPath"), QStringLiteral("nativ"), SettingsValueType::Text);
        useNative = false;
        QVERIFY(!store.SettingsKeyExists(HKLM, product));
        QCOMPARE(store.SettingsGetValue(HKLM, product, QStringLiteral("AppPath")).toString(), QString());
        store.SettingsSetValueChecked(HKLM, product, QStringLiteral("AppPath"), QStringLiteral("local"),
                                      SettingsValueType::Text);
        QCOMPARE(store.localFile().SettingsGetValue(HKLM, product, QStringLiteral("AppPath")).toString(),
                 QStringLiteral("local"));
        QCOMPARE(store.native().SettingsGetValue(HKLM, product, QStringLiteral("AppPath")).toString(),
                 QStringLiteral("nativ"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
