#include "support/CatalogueDefaults.h"
#include "support/ChildProcess.h"
#include "support/SettingsFixture.h"

#include "core/AppPaths.h"
#include "session/AppState.h"
#include "session/settings/LocalSettingsBackend.h"
#include "session/settings/NativeSettingsBackend.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsConversion.h"
#include "session/settings/SettingsDefaults.h"
#include "session/settings/SettingsReaders.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tarvix;
using namespace tarvix::settings;

namespace {

using Backend = test::SettingsBackendKind;
constexpr quint32 CatalogueRoot = SettingsCatalogue::Root;

// An empty store of one kind over a temporary data folder.
struct CatalogueFixture : test::SettingsFixture {
    explicit CatalogueFixture(Backend kind) : test::SettingsFixture(kind) { store(); }
    void set(const QString& key, const char* name, const QVariant& value, int type = SettingsValueType::Text)
    {
        store().SettingsSetValue(CatalogueRoot, key, QLatin1String(name), value, type);
    }
};

} // namespace

class TestSettingsCatalogue : public QObject {
    Q_OBJECT

private slots:
    void firstStartWritesDefaults_data() { test::addSettingsBackendRows(); }
    void firstStartWritesDefaults()
    {
        QFETCH(Backend, backend);
        CatalogueFixture f(backend);
        const SettingsStore& store = f.store();

        SettingsDefaults::WriteDefaultSettings(store);
        AppState state;
        SettingsDefaults::LoadVendorContact(state, store);
        SettingsReaders::ReadAll(state, store);

        for (const QString& key : SettingsCatalogue::defaultGroupKeys() + QStringList{SettingsCatalogue::productKey(),
                                                                                    SettingsCatalogue::vendorKey()})
            QVERIFY2(store.SettingsKeyExists(CatalogueRoot, key), qPrintable(key));
        QVERIFY(!store.SettingsKeyExists(CatalogueRoot, SettingsCatalogue::serverKey()));

        for (const SettingDefinition& d : SettingsCatalogue::definitions()) {
            const QVariant stored = store.SettingsGetValue(CatalogueRoot, d.keyPath, d.valueName);
            if (d.hasDefault())
                QCOMPARE(SettingsConversion::toText(stored), SettingsConversion::toText(d.defaultValue));
            else
                QCOMPARE(SettingsConversion::toText(stored), QString());
        }

        test::verifyCatalogueDefaults(state);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(state.ReportDefinitionFolder,
                 QDir::toNativeSeparators(f.path() + QStringLiteral("/System/ReportDefinition/")));
        QCOMPARE(store.SettingsGetValue(CatalogueRoot, SettingsCatalogue::productKey(), QStringLiteral("AppPath")).toString(),
                 QDir::toNativeSeparators(f.path()));
        QCOMPARE(state.VendorFirmName, QStringLiteral("Korlan Software SRL"));
        QVERIFY(!state.VendorPhone.isEmpty());
        QVERIFY(!state.VendorEmail.isEmpty());
    }

    // A group whose key exists is not completed in the store; a value missing from it reads
    // as its catalogue default. AppPath is rewritten.
    void existingGroupIsLeftAlone_data() { test::addSettingsBackendRows(); }
    void existingGroupIsLeftAlone()
    {
        QFETCH(Backend, backend);
        CatalogueFixture f(backend);
        const QString decimals = SettingsCatalogue::decimalKey();
        QCOMPARE(f.store().SettingsCreateKey(CatalogueRoot, SettingsCatalogue::productKey()), 0);
        f.set(SettingsCatalogue::productKey(), "AppPath", QStringLiteral("/vechi"));
        QCOMPARE(f.store().SettingsCreateKey(CatalogueRoot, decimals), 0);
        f.set(decimals, "ZecRotLEI", QStringLiteral("3"));

        SettingsDefaults::WriteDefaultSettings(f.store());
        AppState state;
        state.TaxDecimals = 7;
        SettingsReaders::ReadDecimalSettings(state, f.store());

        QCOMPARE(SettingsConversion::toText(f.store().SettingsGetValue(CatalogueRoot, decimals, QStringLiteral("NrZecTaxare"))),
                 QString());
        QCOMPARE(state.LeiRoundingDecimals, quint8(3));
        QCOMPARE(int(state.TaxDecimals), 0);
        QCOMPARE(f.store().SettingsGetValue(CatalogueRoot, SettingsCatalogue::productKey(), QStringLiteral("AppPath")).toString(),
                 QDir::toNativeSeparators(f.path()));
        // The other groups were missing and got their defaults.
        QCOMPARE(f.store().SettingsGetValue(CatalogueRoot, SettingsCatalogue::asyKey(), QStringLiteral("JudetCod")).toString(),
                 QStringLiteral("35"));
    }

    // Groups whose keys exist without their values (a start stopped while writing them, an
    // older installation): every value reads as the catalogue gives it, not as 0 or black.
    void missingValuesReadCatalogueDefaults_data() { test::addSettingsBackendRows(); }
    void missingValuesReadCatalogueDefaults()
    {
        QFETCH(Backend, backend);
        CatalogueFixture f(backend);
        for (const QString& key : SettingsCatalogue::defaultGroupKeys())
            QCOMPARE(f.store().SettingsCreateKey(CatalogueRoot, key), 0);
        AppState state;
        SettingsReaders::ReadAll(state, f.store());
        test::verifyCatalogueDefaults(state);
        if (QTest::currentTestFailed())
            return;
        // A value that is there, even empty, is the user's.
        f.set(SettingsCatalogue::miscKey(), "VamaIntrare", QString(QLatin1String("")));
        SettingsReaders::ReadMiscSettings(state, f.store());
        QCOMPARE(state.DefaultCustomsOffice, QString());
    }

    // A start stopped dead while writing a group of defaults leaves that group out of either
    // store, never half written; the next start writes it whole.
    void defaultsGroupSurvivesAKill_data() { test::addSettingsBackendRows(); }
    void defaultsGroupSurvivesAKill()
    {
        QFETCH(Backend, backend);
        CatalogueFixture f(backend);
        const QString decimals = SettingsCatalogue::decimalKey();
        const auto outcome = test::runInChild([&] { SettingsDefaults::WriteDefaultSettings(f.store()); },
                                              QStringLiteral("settings-group-value:Zecimale"));
        QVERIFY2(outcome.killed, qPrintable(outcome.describe()));
        QVERIFY(f.store().SettingsKeyExists(CatalogueRoot, SettingsCatalogue::colourKey())); // written before it
        QVERIFY(!f.store().SettingsKeyExists(CatalogueRoot, decimals));
        QVERIFY(!f.store().SettingsFindValue(CatalogueRoot, decimals, QStringLiteral("ZecRotCalcule")));

        SettingsDefaults::WriteDefaultSettings(f.store());
        for (const SettingDefinition& d : SettingsCatalogue::definitionsOf(decimals))
            QCOMPARE(SettingsConversion::toText(f.store().SettingsGetValue(CatalogueRoot, decimals, d.valueName)),
                     SettingsConversion::toText(d.defaultValue));
    }

    // The vendor block is written only when its key is created; an existing one is read as it is.
    void vendorBlockWrittenOnce_data() { test::addSettingsBackendRows(); }
    void vendorBlockWrittenOnce()
    {
        QFETCH(Backend, backend);
        CatalogueFixture f(backend);
        const QString vendor = SettingsCatalogue::vendorKey();
        QCOMPARE(f.store().SettingsCreateKey(CatalogueRoot, vendor), 0);
        f.set(vendor, "NumeFirma", QStringLiteral("Alta Firma"));

        AppState state;
        SettingsDefaults::LoadVendorContact(state, f.store());
        QCOMPARE(state.VendorFirmName, QStringLiteral("Alta Firma"));
        QCOMPARE(state.VendorPhone, QString());
        QCOMPARE(SettingsConversion::toText(f.store().SettingsGetValue(CatalogueRoot, vendor, QStringLiteral("Telefon"))),
                 QString());
    }

    // The decimal reader: halves to the even number; out of range, empty or other text
    // leave the field as it was (9).
    void decimalReader_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("two and a half") << "2.5" << 2;
        QTest::newRow("three and a half") << "3.5" << 4;
        QTest::newRow("fraction") << "2.51" << 3;
        QTest::newRow("whole") << "5" << 5;
        QTest::newRow("blanks") << " 6 " << 6;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("300") << "300" << 9;
        QTest::newRow("-1") << "-1" << 9;
        QTest::newRow("empty") << "" << 9;
        QTest::newRow("text") << "doi" << 9;
    }
    void decimalReader()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        CatalogueFixture f(Backend::Local);
        f.set(SettingsCatalogue::decimalKey(), "ZecRotValuta", stored);
        AppState state;
        state.CurrencyRoundingDecimals = 9;
        SettingsReaders::ReadDecimalSettings(state, f.store());
        QCOMPARE(int(state.CurrencyRoundingDecimals), expected);
    }

    void flagReader_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("expected");
        QTest::newRow("True") << "True" << false << true;
        QTest::newRow("tRUE") << "tRUE" << false << true;
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("-1") << "-1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("False") << "False" << true << false;
        QTest::newRow("empty keeps on") << "" << true << true;
        QTest::newRow("empty keeps off") << "" << false << false;
        QTest::newRow("text keeps") << "da" << false << false;
    }
    void flagReader()
    {
        QFETCH(QString, stored);
        QFETCH(bool, before);
        QFETCH(bool, expected);
        CatalogueFixture f(Backend::Local);
        f.set(SettingsCatalogue::miscKey(), "TermeneLaPornire", stored);
        AppState state;
        state.ShowDeadlinesAtLogin = before;
        SettingsReaders::ReadMiscSettings(state, f.store());
        QCOMPARE(state.ShowDeadlinesAtLogin, expected);
    }

    // Values that are not texts, and a fraction written in the user's locale.
    void conversions()
    {
        QCOMPARE(SettingsConversion::toWholeNumber(QVariant(), 0, 255), std::optional<qint64>(0));
        QCOMPARE(SettingsConversion::toWholeNumber(QVariant(300), 0, 255), std::nullopt);
        QCOMPARE(SettingsConversion::toWholeNumber(QVariant(16711680), INT_MIN, INT_MAX), std::optional<qint64>(16711680));
        QCOMPARE(SettingsConversion::toFlag(QVariant()), std::optional<bool>(false));
        QCOMPARE(SettingsConversion::toFlag(QVariant(2)), std::optional<bool>(true));
        QCOMPARE(SettingsConversion::toFlag(QVariant(0)), std::optional<bool>(false));
        QCOMPARE(SettingsConversion::toText(QVariant(74)), QStringLiteral("74"));
        QCOMPARE(SettingsConversion::valueAsText(QVariant(true)), QStringLiteral("1"));

        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
        const auto twoAndHalf = SettingsConversion::toWholeNumber(QStringLiteral("2,5"), 0, 255);
        const auto threeAndHalf = SettingsConversion::toWholeNumber(QStringLiteral("3,5"), 0, 255);
        QLocale::setDefault(saved);
        QCOMPARE(twoAndHalf, std::optional<qint64>(2));
        QCOMPARE(threeAndHalf, std::optional<qint64>(4));
    }

    // A store that cannot be read leaves every field as it was.
    void readersSkipWhatCannotBeRead()
    {
        CatalogueFixture f(Backend::Local);
        QVERIFY(QFile::remove(AppPaths::systemPath(QStringLiteral("Registry/reg.sqlite"))));
        AppState state;
        state.AsyFolder = QStringLiteral("keep");
        state.CurrencyRoundingDecimals = 3;
        state.ShowDeadlinesAtLogin = true;
        state.MenuBackColor = 5;
        SettingsReaders::ReadAll(state, f.store());
        QCOMPARE(state.AsyFolder, QStringLiteral("keep"));
        QCOMPARE(state.CurrencyRoundingDecimals, quint8(3));
        QVERIFY(state.ShowDeadlinesAtLogin);
        QCOMPARE(state.MenuBackColor, 5u);
    }
};

QTEST_GUILESS_MAIN(TestSettingsCatalogue)
#include "tst_settingscatalogue.moc"
