#include "support/DeliveryFixture.h"
#include "support/DutyGroupFixture.h"

#include "database/RecordSet.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/EntryListQuery.h"
#include "reports/logic/PickerReportData.h"
#include "reports/logic/ReportPicker.h"

#include <QTest>

using namespace tarvix;

namespace {

// "number/position" (or the named column) of each row a procedure gives.
QStringList pickerDataRows(const db::Database& firm, const QString& procedure, const QVariantList& params,
                           const QString& number, const QString& position)
{
    const db::ResultSet rows = db::ProcedureRegistry::instance().call(firm, procedure, params).rows;
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out.append(rows.value(r, number).toString() + QStringLiteral("/") + rows.value(r, position).toString());
    return out;
}

} // namespace

// The data of the entry and delivery pickers' catalogue reports, on the worked fixtures.
class TestPickerReportData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { reports::registerPickerReportProcedures(db::ProcedureRegistry::instance()); }

    // The declaration group's lines by customs code (10002) and document by document (10004),
    // from the group key as the entry picker passes it (DV_Numar blank: the group has none);
    // the entry's own lines (10590).
    void entryReports_data() { test::addEngineRows(); }
    void entryReports()
    {
        TARVIX_ENGINE();
        test::DutyGroupFixture f(engine);
        const db::DvGroupKey g = test::DutyGroupFixture::group();
        const QVariantList group = {g.Cod_Vama, g.Cod_Furnizor,  g.Fel_Import, g.DV_Data,
                                    g.Moneda,   g.Doc_Transport, QString()};
        QCOMPARE(pickerDataRows(f.firm, "REP_Intrari_DV_Coduri", group, "Document_Numar", "Document_Pozitia"),
                 QStringList({"IMP-1/1", "IMP-2/2", "IMP-1/2", "IMP-2/1", "IMP-1/3"}));
        QCOMPARE(pickerDataRows(f.firm, "REP_Intrari_DV_Documente", group, "Document_Numar", "Document_Pozitia"),
                 QStringList({"IMP-1/1", "IMP-1/2", "IMP-1/3", "IMP-2/1", "IMP-2/2"}));
        // Another supplier is another group.
        QVariantList other = group;
        other[1] = QStringLiteral("F9");
        QCOMPARE(pickerDataRows(f.firm, "REP_Intrari_DV_Coduri", other, "Document_Numar", "Document_Pozitia"),
                 QStringList());
        const db::EntryKey second = test::DutyGroupFixture::secondEntry();
        QCOMPARE(pickerDataRows(f.firm, "REP_Intrari_Document",
                                {second.Document_Numar, second.Document_Data.toString(Qt::ISODate), second.Cod_Magazie,
                                 second.Cod_Intrare},
                                "Document_Numar", "Document_Pozitia"),
                 QStringList({"IMP-2/1", "IMP-2/2"}));
    }

    // The entry picker's group reports take the whole declaration group, whichever entry is
    // selected in the entry list, when IMP-2 carries the supplier typed " F1" (docs/rules.md,
    // "What one declaration group is"): the picker passes the selected entry's group key as it
    // stands and the report selects the lines of both entries.
    void groupReportsTakeTheWholeGroup_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("selected");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (const char* selected : {"IMP-1", "IMP-2"})
                QTest::addRow("%s, %s selected", qPrintable(test::TestServer::engineName(engine)), selected)
                    << engine << QString::fromLatin1(selected);
    }
    void groupReportsTakeTheWholeGroup()
    {
        TARVIX_ENGINE();
        QFETCH(QString, selected);
        TARVIX_DB({
            test::DutyGroupFixture f(engine);
            f.retypeHeader(test::DutyGroupFixture::secondEntry(), QStringLiteral("Cod_Furnizor"),
                           QStringLiteral(" F1"));
            const auto list =
                db::RecordSet::open(f.firm, entries::entryListOptions(f.firm.dialect(), {}, entries::entryOrder()));
            QVERIFY(list->findFirst([&](const db::RecordSetRecord& entry) {
                return entry.value(QStringLiteral("Document_Numar")).toString() == selected;
            }));
            const auto row = reports::PickerRow::current(*list);
            QVERIFY(row);
            const reports::PickerRun run = reports::entryReportPicker().run(10004, *row);
            QCOMPARE(run.reportNumber, 10002);
            QCOMPARE(run.parameters.value(1).toString(),
                     selected == QLatin1String("IMP-2") ? QStringLiteral(" F1") : QStringLiteral("F1"));
            QCOMPARE(pickerDataRows(f.firm, "REP_Intrari_DV_Documente", run.parameters, "Document_Numar",
                                    "Document_Pozitia"),
                     QStringList({"IMP-1/1", "IMP-1/2", "IMP-1/3", "IMP-2/1", "IMP-2/2"}));
        });
    }

    // A delivery's lines and consumption by its key (with the picker's empty fifth value), and
    // the deliveries of its export declaration.
    void deliveryReports_data() { test::addEngineRows(); }
    void deliveryReports()
    {
        TARVIX_ENGINE();
        test::DeliveryFixture f(engine);
        f.markConsumed();
        const db::DeliveryKey key = test::DeliveryFixture::deliveryKey();
        const QVariantList byKey = {key.Document_Numar, key.Document_Data, key.Cod_Magazie_Sursa, key.Cod_Intrare_Sursa,
                                    QVariant()};
        QCOMPARE(pickerDataRows(f.firm, "REP_Iesiri_Document", byKey, "Document_Numar", "Pozitia"),
                 QStringList({"LIV-1/1", "LIV-1/2"}));
        QCOMPARE(pickerDataRows(f.firm, "REP_Iesiri_Consum", byKey, "Document_Numar", "Consum_Document_Numar"),
                 QStringList({"LIV-1/IMP-1"}));
        const db::SqlCondition where = key.condition();
        QVariantList params = {"DVE-7", QDate(2024, 3, 21), "ROCJ0500"};
        params += where.params;
        f.firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET DV_Numar = ?, DV_Data = ?, Cod_vama = ?") + where.where(),
                    params);
        QCOMPARE(pickerDataRows(f.firm, "REP_Iesiri_DVE", {"DVE-7", QDate(2024, 3, 21), "ROCJ0500", QVariant()},
                                "Document_Numar", "Pozitia"),
                 QStringList({"LIV-1/1", "LIV-1/2"}));
        QCOMPARE(pickerDataRows(f.firm, "REP_Iesiri_DVE_Consum", {"DVE-7", "2024-03-21", "rocj0500"}, "Document_Numar",
                                "Consum_Document_Numar"),
                 QStringList({"LIV-1/IMP-1"}));
        // A row without an office names the declaration without one, not any office's.
        QCOMPARE(pickerDataRows(f.firm, "REP_Iesiri_DVE_Consum", {"DVE-7", "2024-03-21", QVariant()}, "Document_Numar",
                                "Consum_Document_Numar"),
                 QStringList());
        QCOMPARE(pickerDataRows(f.firm, "REP_Iesiri_DVE", {"DVE-7", QDate(2024, 3, 22), QVariant()}, "Document_Numar",
                                "Pozitia"),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPickerReportData)
#include "tst_pickerreportdata.moc"
