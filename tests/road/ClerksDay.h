#pragma once

#include "RoadDesk.h"
#include "RoadFigures.h"

#include "support/BoxTyping.h"
#include "support/CellTyping.h"
#include "support/Click.h"
#include "support/DeliveryListProbe.h"
#include "support/EntryFixture.h"
#include "support/EntryListRows.h"
#include "support/FirmDatabases.h"
#include "support/PackageFixture.h"
#include "support/PdfText.h"
#include "support/PrintDialogScript.h"
#include "support/ShippedData.h"
#include "support/ShownTexts.h"

#include "administration/logic/AccessCode.h"
#include "administration/logic/FirmRecordStore.h"
#include "app/WindowCatalog.h"
#include "core/AppPaths.h"
#include "core/Decimal.h"
#include "database/DbValue.h"
#include "database/LocalFile.h"
#include "database/procedures/ProcedureRegistry.h"
#include "declarations/logic/ValueDeclarationFile.h"
#include "declarations/logic/ValueDeclarationPrint.h"
#include "deliveries/Frm_Inchide_Livrare.h"
#include "discharge/Frm_DVOT_Termene.h"
#include "discharge/Frm_Lista_DVE.h"
#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/DeliveryProcedures.h"
#include "entries/Frm_Intrari_Selectie.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/GrossMassRecords.h"
#include "entries/logic/EntryProcedures.h"
#include "invoices/InvoiceRequests.h"
#include "core/AppPaths.h"
#include "database/RecordSet.h"
#include "reports/Frm_Report.h"
#include "stock/logic/AnomalyChecks.h"
#include "takeover/Frm_Preluare_Tampon.h"
#include "takeover/PackageTakeOverWindow.h"
#include "takeover/logic/ImportModelRecords.h"
#include "updater/Frm_Update.h"
#include "updater/logic/ProgramReplacement.h"
#include "updater/logic/UpdateRun.h"
#include "widgets/ExcelExport.h"
#include "reports/logic/ReportRegistration.h"
#include "reports/logic/ReportRender.h"
#include "session/AppState.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsReaders.h"
#include "session/settings/SettingsStore.h"
#include "widgets/DesktopService.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace tarvix::test::road {

using ui::DataGrid;
using ui::MessageBox;
using ModelColumns = takeover::ImportModelRecords;

// The clerk's day of docs/rules.md ("The clerk's road: a worked day"), stage by stage, through
// the program's own windows on an empty firm of one engine. Each stage goes on from what the
// stages before it made through the windows; a stage's checks read the database back.
class ClerksDay {
public:
    explicit ClerksDay(db::Engine engine) : m_firm(engine, QString::fromLatin1(kFiscalCode))
    {
        app::registerAllWindows(ui::WindowRegistry::instance());
        entries::registerEntryProcedures(db::ProcedureRegistry::instance());
        deliveries::registerDeliveryProcedures(db::ProcedureRegistry::instance());
        reports::registerAllReports();
        // The clerk's settings, as the settings window keeps them, read as a login reads them:
        // lei values to 2 decimals, the declaration's taxes in whole lei, the customs office.
        const settings::SettingsStore& store = settings::SettingsStore::instance();
        const auto set = [&store](const QString& key, const char* name, const char* value) {
            store.SettingsCreateKey(settings::SettingsCatalogue::Root, key);
            store.SettingsSetValue(settings::SettingsCatalogue::Root, key, QLatin1String(name), QLatin1String(value),
                                   1);
        };
        set(settings::SettingsCatalogue::decimalKey(), "ZecRotLEI", kLeiDecimals);
        set(settings::SettingsCatalogue::decimalKey(), "ZecRotValuta", kCurrencyDecimals);
        set(settings::SettingsCatalogue::decimalKey(), "NrZecTaxare", kTaxDecimals);
        set(settings::SettingsCatalogue::miscKey(), "VamaIntrare", kCustomsOffice);
        admin::AccessCode::store(QLatin1String(kAccessCode), store);
        settings::SettingsReaders::ReadAll(AppState::instance(), store);
        useShippedDefinitions();
        MessageBox::installScript();
        mainWindow();
    }
    ~ClerksDay()
    {
        ui::WindowRegistry::instance().closeAll();
        settle();
    }

    const db::Database& firm() const { return m_firm.firm; }

    // Between stages every window but the main one goes, as a stage that stopped halfway may
    // have left it; each stage opens what it needs from the menu.
    void putAway()
    {
        ui::WindowRegistry::instance().closeOtherForms(QStringLiteral("Frm_Meniu_Principal"), QString());
        settle();
        MessageBox::installScript();
        MessageBox::clearLog();
    }

    // ---- Stage 1: the reference data a clerk makes first ----------------------------------
    // The warehouse, the supplier and the buyer, the materials (the phones also bought in boxes
    // of ten) and the product, the two operation kinds (the import under active processing with
    // its taxes, the re-export) and the product's technological sheet.
    void referenceData()
    {
        MessageBox::clearLog();
        DataGrid* grid = referenceTable("Actualizari_Magazii");
        QVERIFY(grid);
        QVERIFY(enterRow(*grid, {{0, QLatin1String(kWarehouse)}, {1, QStringLiteral("Magazia centrala")}}));

        // The partners, in the table view.
        grid = referenceTable("Actualizari_Parteneri_Externi");
        QVERIFY(grid);
        click(m_window, QStringLiteral("CmdDataView"));
        QVERIFY(!grid->isTransposed());
        for (const Partner& p : kPartners)
            QVERIFY(enterRow(*grid,
                             {{0, QLatin1String(p.code)}, {1, QLatin1String(p.name)}, {6, QLatin1String(p.country)}}));

        for (const bool materials : {true, false}) {
            grid = referenceTable(materials ? "Actualizari_Materii_Prime" : "Actualizari_Produse_Finite");
            QVERIFY(grid);
            for (const Article& a : kArticles) {
                if (a.material != materials)
                    continue;
                QList<std::pair<int, QString>> cells = {{0, QLatin1String(a.code)},
                                                        {1, QLatin1String(a.name)},
                                                        {3, QLatin1String(a.unit)},
                                                        {4, QLatin1String(a.customsCode)}};
                if (*a.price)
                    cells.append({6, typedNumber(QLatin1String(a.price))});
                if (*a.netWeight)
                    cells.append({5, typedNumber(QLatin1String(a.netWeight))});
                if (materials)
                    cells.append({8, QLatin1String(a.origin)});
                QVERIFY2(enterRow(*grid, cells), a.code);
            }
        }
        // The phones' units: BUC, their base unit, and the box of ten.
        grid = referenceTable("Actualizari_Materii_Prime");
        QVERIFY(grid);
        clickCell(*grid, rowOf(*grid, QStringLiteral("TELEFON")), 9);
        QWidget* units = shownWindow(QStringLiteral("Frm_UM_Supl"));
        QVERIFY(units);
        DataGrid* unitGrid = child(units, QStringLiteral("GridUM"));
        QVERIFY(unitGrid);
        QVERIFY(enterRow(*unitGrid, {{1, QStringLiteral("BUC")}, {3, QStringLiteral("1")}}, {2}));
        QVERIFY(enterRow(*unitGrid, {{1, QStringLiteral("BAX")}, {3, QStringLiteral("10")}}));
        units->close();
        settle();
        QCOMPARE(
            column(QStringLiteral("SELECT UM, Baza, Raport FROM UM_MA_PF WHERE Cod_MA_PF = 'TELEFON' ORDER BY UM")),
            (QStringList{"BAX 0 10", "BUC 1 1"}));

        // The operation kinds: the import under active processing, 5100, with its taxes, and the
        // re-export after it, 3151.
        QVERIFY(chooseMenuItem(QStringLiteral("Actualizari_Fel_Importuri")));
        QWidget* kindsWindow = shownWindow(QStringLiteral("Frm_Fel_Intrari"));
        DataGrid* kinds = child(kindsWindow, QStringLiteral("GridAntet"));
        DataGrid* taxes = child(kindsWindow, QStringLiteral("GridContinut"));
        QVERIFY(kinds && taxes);
        for (const Kind& k : kKinds) {
            const int row = kinds->recordCount() == 1 && kinds->cellValue(0, 0).isNull() ? 0 : kinds->recordCount();
            QVERIFY(enterIntoCell(*kinds, row, 1, QLatin1String(k.description)));
            QVERIFY2(enterIntoCell(*kinds, row, 2, QLatin1String(k.operation)), k.code);
            QVERIFY2(enterIntoCell(*kinds, row, 3, QLatin1String(k.regime)), k.code);
            toggleCell(*kinds, row, 6); // "Op. Suspensiva sau Consuma din Op. Suspensiva"
            toggleCell(*kinds, row, 7); // "Operatiune Vamala"
            QVERIFY(enterIntoCell(*kinds, row, 0, QLatin1String(k.code)));
            settle();
            for (const KindTax& t : kKindTaxes) {
                if (QByteArray(t.kind) != k.code)
                    continue;
                QVERIFY(enterRow(*taxes,
                                 {{1, QLatin1String(t.tax)},
                                  {3, QLatin1String(t.mode)},
                                  {4, typedNumber(QLatin1String(t.applies))}}));
            }
        }
        QVERIFY(kinds->commitEdits());
        QCOMPARE(column(QStringLiteral("SELECT COD_INTERN, Operatiune, Regim, OP_SUSPENSIVA, OP_VAMALA "
                                       "FROM FEL_INTRARI_ANTET ORDER BY COD_INTERN"),
                        {}, m_firm.common),
                 (QStringList{"PA-IM IM5 5100 1 1", "PA-RE EX3 3151 1 1"}));
        QCOMPARE(column(QStringLiteral("SELECT COD_INTERN, Taxe_Cod, ModPlata_COD, Procent_Aplicare "
                                       "FROM FEL_INTRARI_CONTINUT ORDER BY COD_INTERN, Taxe_Cod"),
                        {}, m_firm.common),
                 (QStringList{"PA-IM 01 M 50", "PA-IM 03 M 100", "PA-IM 09 A 100"}));

        // The product's technological sheet: 20 phones and one pallet make one lot.
        QVERIFY(chooseMenuItem(QStringLiteral("Fisa_PF_Adauga")));
        QWidget* sheet = shownWindow(QStringLiteral("Frm_Fisa_PF"));
        QVERIFY(sheet);
        QVERIFY(chooseInBox(child<ui::LookupCombo>(sheet, QStringLiteral("TXT_Cod_PF")), QStringLiteral("LOT-TEL")));
        DataGrid* sheetLines = child(sheet, QStringLiteral("Grid_Fisa_PF"));
        QVERIFY(sheetLines);
        focusInto(sheetLines);
        for (const SheetLine& l : kSheet)
            QVERIFY2(
                enterRow(*sheetLines, {{1, QLatin1String(l.material)}, {3, typedNumber(QLatin1String(l.quantity))}}),
                l.material);
        sheet->close();
        settle();
        QCOMPARE(column(QStringLiteral("SELECT a.Cod_PF, a.Nr_Unitati_Pe_Fisa, c.Cod_MA, c.Cantitate_Inclusa, c.UM_MA, "
                                       "c.Rata FROM Fisa_PF_Antet a JOIN Fisa_PF_Continut c ON c.Cod_PF = a.Cod_PF "
                                       "ORDER BY c.Cod_MA")),
                 (QStringList{"LOT-TEL 1 PALET 1 BUC 100", "LOT-TEL 1 TELEFON 20 BUC 100"}));

        QCOMPARE(column(QStringLiteral("SELECT Cod_MA_PF, Grupa, UM, Cod_Vamal, Pret_Unitar, Tara_Orig FROM MA_PF "
                                       "ORDER BY Cod_MA_PF")),
                 (QStringList{"LAPTOP MA BUC 84713000000 312.5 CN", "LOT-TEL PF BUC 85171200000 - -",
                              "PALET MA BUC 44152020000 7 DE", "TELEFON MA BUC 85171200000 - CN"}));
        QCOMPARE(column(QStringLiteral("SELECT Cod_Partener, Cod_Tara_Partener FROM Furnizori ORDER BY Cod_Partener")),
                 (QStringList{"BUY-AT AT", "SUP-DE DE"}));
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // ---- Stage 2: the import entry of three lines -----------------------------------------
    void importEntry()
    {
        MessageBox::clearLog();
        QWidget* list = entryList();
        QVERIFY(list);
        click(list, QStringLiteral("CmdAdauga"));
        QWidget* editor = shownWindow(QStringLiteral("Frm_INTRARI"));
        QVERIFY(editor);
        const auto box = [editor](const char* name) { return child<QLineEdit>(editor, QLatin1String(name)); };
        const auto combo = [editor](const char* name) { return child<ui::LookupCombo>(editor, QLatin1String(name)); };
        typeIntoBox(box("GEN_TXT_DocumentNumar"), QLatin1String(kEntryNumber));
        typeIntoBox(box("GEN_TXT_DocumentData"), QLatin1String(kEntryDate));
        typeIntoBox(box("IMP_TXT_DVData"), QLatin1String(kEntryDate));
        QVERIFY(chooseInBox(combo("GEN_Combo_CodMagazie"), QLatin1String(kWarehouse)));
        QVERIFY(chooseInBox(combo("GEN_Combo_CodIntrare"), QStringLiteral("MA")));
        QVERIFY(chooseInBox(combo("GEN_Combo_Provenienta"), QStringLiteral("IM")));
        QVERIFY(chooseInBox(combo("GEN_Combo_Furnizor"), QLatin1String(kPartners[0].code)));
        QVERIFY(chooseInBox(combo("GEN_Combo_Moneda"), QStringLiteral("EUR")));
        typeIntoBox(box("GEN_TXT_Curs"), typedNumber(QLatin1String(kEntryRate)));
        QVERIFY(chooseInBox(combo("IMP_Combo_Fel_Intrare"), QLatin1String(kKinds[0].code)));
        QCOMPARE(box("IMP_TXT_FelOP")->text(), QStringLiteral("IM5"));
        QCOMPARE(box("IMP_TXT_Regim")->text(), QStringLiteral("5100"));
        typeIntoBox(box("IMP_TXT_DVNumar"), QLatin1String(kDeclarationNumber));
        typeIntoBox(box("IMP_TXT_DocTransport"), QLatin1String(kTransportDocument));

        DataGrid* lines = child(editor, QStringLiteral("GridContinut"));
        QVERIFY(lines);
        focusInto(lines); // stores the header
        QCOMPARE(firm().scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet")).toInt(), 1);
        for (const EntryLine& l : kEntryLines) {
            const int row = lines->recordCount();
            QVERIFY(enterIntoCell(*lines, row, L::DocumentPozitia, QString::number(l.position)));
            // The article brings its name, unit, customs code (found in the tariff) and price.
            QVERIFY(enterIntoCell(*lines, row, L::CodMaPf, QLatin1String(l.article)));
            QCOMPARE(lines->cellValue(row, L::CodVamal).toString(), QLatin1String(l.customsCode));
            if (*l.unit)
                QVERIFY(enterIntoCell(*lines, row, L::UmSupl, QLatin1String(l.unit)));
            QVERIFY(enterIntoCell(*lines, row, L::CantitateSupl, QLatin1String(l.quantity)));
            if (*l.value)
                QVERIFY(enterIntoCell(*lines, row, L::ValoareValuta, typedNumber(QLatin1String(l.value))));
            QVERIFY(enterIntoCell(*lines, row, L::ProcTaxe, typedNumber(QLatin1String(l.duty))));
            QVERIFY(enterIntoCell(*lines, row, L::ProcComision, typedNumber(QLatin1String(l.commission))));
            QVERIFY(enterIntoCell(*lines, row, L::ProcTva, typedNumber(QLatin1String(l.vat))));
            QVERIFY(enterIntoCell(*lines, row, L::Colete, QLatin1String(l.packages)));
            QVERIFY(enterIntoCell(*lines, row, L::Brut, typedNumber(QLatin1String(l.gross))));
            QVERIFY(enterIntoCell(*lines, row, L::Net, typedNumber(QLatin1String(l.net))));
            QVERIFY2(lines->commitEdits(), qPrintable(shownTexts().join(u'|')));
        }
        editor->close(); // recalculates the entry's values
        settle();
        QCOMPARE(column(QStringLiteral("SELECT Document_Pozitia, Art_DV, Cod_MA_PF, Cod_Vamal, UM_Supl, Raport, "
                                       "Cantitate_Supl, Cantitate, Cantitate_ramasa, Valoare_Valuta, Valoare_Lei "
                                       "FROM Magazie_Continut ORDER BY Document_Pozitia")),
                 kStoredLines);
        QCOMPARE(column(QStringLiteral("SELECT Fel_Import, Fel_Op, Regim, OP_SUSPENSIVA, Cod_Vama, Cod_Furnizor, "
                                       "DV_Numar, DV_Data, Doc_Transport, Curs_Schimb FROM Magazie_Antet")),
                 QStringList{kStoredHeader});
        QCOMPARE(shownTexts().join(u'|'), QString());

        // Opened again to change: the header shows its kind, and "Retine Modificari" with
        // nothing changed keeps it.
        MessageBox::clearLog();
        list = entryList();
        QVERIFY(list);
        QVERIFY(selectEntryRow(list, QLatin1String(kEntryNumber)));
        click(list, QStringLiteral("CmdModificare"));
        editor = shownWindow(QStringLiteral("Frm_INTRARI"));
        QVERIFY(editor);
        QCOMPARE(child<ui::LookupCombo>(editor, QStringLiteral("IMP_Combo_Fel_Intrare"))->text(),
                 QLatin1String(kKinds[0].code));
        click(editor, QStringLiteral("CmdUpdate"));
        editor->close();
        settle();
        QCOMPARE(column(QStringLiteral("SELECT Fel_Import, Fel_Op, Regim, OP_SUSPENSIVA, Cod_Vama, Cod_Furnizor, "
                                       "DV_Numar, DV_Data, Doc_Transport, Curs_Schimb FROM Magazie_Antet")),
                 QStringList{kStoredHeader});
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // ---- Stage 3: the duties, through "Calculeaza Toate" ---------------------------------
    void duties()
    {
        MessageBox::installScript({{MessageBox::Answer::Ok, QLatin1String(kAccessCode)}});
        QVERIFY(chooseMenuItem(QStringLiteral("CalculeazaToate")));
        QWidget* batch = shownWindow(QStringLiteral("Frm_Calculeaza_Valuta_Toate"));
        QVERIFY2(batch, qPrintable(shownTexts().join(u'|')));
        QCOMPARE(child<QLabel>(batch, QStringLiteral("Label2"))->text(),
                 QStringLiteral("Se va calcula pentru : 1 Importuri"));
        click(batch, QStringLiteral("CmdCalculeaza"));
        QCOMPARE(child<QPlainTextEdit>(batch, QStringLiteral("Txt_Raport"))->toPlainText(),
                 QStringLiteral("Calculate: 1"));
        batch->close();
        settle();
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("PAROLA")});

        QCOMPARE(
            column(QStringLiteral("SELECT Document_Pozitia, Art_DV, Valoare_Valuta, Valoare_Lei FROM Magazie_Continut "
                                  "ORDER BY Document_Pozitia")),
            kDutyValues);
        QCOMPARE(
            column(QStringLiteral("SELECT Document_Pozitia, Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, "
                                  "Modalitate_Plata FROM Magazie_Taxare ORDER BY Document_Pozitia, Cod_Taxa")),
            kTaxRows);
        // Per article (here each line), its VAT rows add up to its VAT base (its value, duty and
        // commission as they stand) at its rate, rounded once to the tax decimals.
        const db::ResultSet lines = firm().query(QStringLiteral(
            "SELECT Document_Pozitia, Valoare_Lei, Proc_TVA FROM Magazie_Continut ORDER BY Document_Pozitia"));
        const db::ResultSet taxes =
            firm().query(QStringLiteral("SELECT Document_Pozitia, Cod_Taxa, Valoare_Taxa FROM Magazie_Taxare"));
        QCOMPARE(lines.rowCount(), 3);
        for (int line = 0; line < lines.rowCount(); ++line) {
            Decimal base = *Decimal::fromVariant(lines.value(line, 1));
            Decimal vat;
            for (int row = 0; row < taxes.rowCount(); ++row) {
                if (taxes.value(row, 0).toInt() != lines.value(line, 0).toInt())
                    continue;
                const Decimal amount = *Decimal::fromVariant(taxes.value(row, 2));
                (taxes.value(row, 1).toString() == QLatin1String("03") ? vat : base) += amount;
            }
            const Decimal rate = *Decimal::fromVariant(lines.value(line, 2));
            const Decimal once = (base * rate / Decimal(100)).round(QByteArray(kTaxDecimals).toInt(), kHalfUp);
            QVERIFY2(vat == once,
                     qPrintable(QStringLiteral("line %1: VAT %2, base %3 at %4 %% gives %5")
                                    .arg(lines.value(line, 0).toString(), vat.toString(), base.toString(),
                                         rate.toString(), once.toString())));
        }
    }

    // ---- Stage 4: validation ---------------------------------------------------------------
    void validation()
    {
        MessageBox::clearLog();
        QWidget* list = entryList();
        QVERIFY(list);
        QVERIFY(selectEntryRow(list, QLatin1String(kEntryNumber)));
        click(list, QStringLiteral("CmdValidare"));
        QCOMPARE(shownTexts(),
                 QStringList{QStringLiteral(
                     "VALIDATI ACEST FEL DE INTRARE?\r\nDaca validati acest document, nu se mai poate modifica")});
        QCOMPARE(firm().scalar(QStringLiteral("SELECT Validat FROM Magazie_Antet")).toInt(), 1);
        DataGrid* grid = child(list, QStringLiteral("ListaIntrari"));
        QVERIFY(selectEntryRow(list, QLatin1String(kEntryNumber)));
        QVERIFY(flagShown(*grid, QStringLiteral("Validat")));
    }

    // ---- Stage 5: the delivery of the product ----------------------------------------------
    void delivery()
    {
        MessageBox::clearLog();
        enterDelivery(kDelivery);
        QCOMPARE(column(QStringLiteral("SELECT Regim, Fel_Import, Op_Vamala, Obtinere_PF, Consuma_Op_Suspensiva, "
                                       "Consum_Marfuri_Interne, DV_Numar, Validat FROM Iesiri_Antet")),
                 QStringList{QStringLiteral("3151 PA-RE 1 1 1 0 EX-51 0")});
        QCOMPARE(column(QStringLiteral("SELECT Pozitia, Cod_MA_PF, Cantitate, UM, Pret_unitar, Valoare_Valuta "
                                       "FROM Iesiri_Continut ORDER BY Pozitia")),
                 (QStringList{"1 LOT-TEL 2 BUC 150 300", "2 LOT-TEL 1 BUC 150 150"}));
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // ---- Stage 6: the need and the filter ----------------------------------------------------
    void needAndFilter()
    {
        MessageBox::clearLog();
        QWidget* list = deliveryList();
        QVERIFY(list);
        QVERIFY(selectDeliveryRow(list, QLatin1String(kDeliveryNumber)));
        click(list, QStringLiteral("CmdNecesar"));
        QWidget* need = shownWindow(QStringLiteral("Frm_Iesiri_Necesar"));
        QVERIFY2(need, qPrintable(shownTexts().join(u'|')));
        QCOMPARE(child(need, QStringLiteral("GridPFObtinute"))->recordCount(), 2);
        QCOMPARE(
            column(QStringLiteral("SELECT PF_Obtinut_Cod_MA_PF, PF_Cantitate_Obtinuta, Necesar_Cod_MA_PF, "
                                  "Necesar_Cantitate, Necesar_Cantitate_Rebuturi FROM Iesiri_Necesar ORDER BY ID")),
            kNeedRows);
        // "Vizualizare Stoc Disponibil": the need of each material against the stock its filter
        // admits.
        click(need, QStringLiteral("CmdVizualizareStoc"));
        QWidget* stock = shownWindow(QStringLiteral("Frm_Iesiri_Necesar_Stoc"));
        QVERIFY(stock);
        const DataGrid* stockGrid = child(stock, QStringLiteral("GridStocDisponibil"));
        QVERIFY(stockGrid);
        QStringList available;
        for (int row = 0; row < stockGrid->recordCount(); ++row)
            available << QStringList{stockGrid->cellValue(row, 4).toString(), shortNumber(stockGrid->cellValue(row, 9)),
                                     shortNumber(stockGrid->cellValue(row, 10))}
                             .join(u' ');
        QCOMPARE(available, kNeedAgainstStock);
        stock->close();
        need->close();
        settle();

        // "Filtru Consum": the implicit filter admits the three stock rows of the entry.
        list = deliveryList();
        QVERIFY(selectDeliveryRow(list, QLatin1String(kDeliveryNumber)));
        click(list, QStringLiteral("CmdFiltruAntet"));
        QWidget* filter = shownWindow(QStringLiteral("Frm_Filtru_Iesiri_Antet"));
        QVERIFY2(filter, qPrintable(shownTexts().join(u'|')));
        QCOMPARE(child<QLineEdit>(filter, QStringLiteral("Txt_NrInregistrari"))->text(), QStringLiteral("3"));
        QVERIFY(!child<QLabel>(filter, QStringLiteral("Lbl_Zero"))->isVisibleTo(filter));
        filter->close();
        settle();
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // ---- Stage 7: the closing, through the console -----------------------------------------
    void closing()
    {
        MessageBox::clearLog();
        auto* console = closeInConsole(QLatin1String(kDeliveryNumber));
        QVERIFY(console);
        QVERIFY(console->logLines().contains(QStringLiteral("OK EXISTA ... FILTRU CONSUM")));
        QVERIFY(console->logLines().contains(QStringLiteral("OK EXISTA ... NECESAR")));
        QCOMPARE(shownTexts().join(u'|'), QString());
        QCOMPARE(column(QStringLiteral("SELECT PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_Document_Numar, "
                                       "Consum_Document_Pozitia, Consum_Cantitate, Consum_Cantitate_Rebuturi, "
                                       "Cantitate_Inainte FROM Iesiri_Consum ORDER BY ID")),
                 kConsumptionRows);
        QCOMPARE(column(QStringLiteral("SELECT Document_Pozitia, Cod_MA_PF, Cantitate, Cantitate_ramasa "
                                       "FROM Magazie_Continut ORDER BY Document_Pozitia")),
                 kRemainingStock);
        QCOMPARE(firm().scalar(QStringLiteral("SELECT Validat FROM Iesiri_Antet")).toInt(), 1);
        console->close();
        settle();
        // Back in the list, the delivery shows closed.
        QWidget* list = deliveryList();
        QVERIFY(list);
        QVERIFY(selectDeliveryRow(list, QLatin1String(kDeliveryNumber)));
        DataGrid* grid = child(list, QStringLiteral("ListaIesiri"));
        QVERIFY(flagShown(*grid, QStringLiteral("Validat")));
    }

    // ---- Stage 8: the stock of entries and its printout ------------------------------------
    void stockOfEntries()
    {
        MessageBox::clearLog();
        QVERIFY(chooseMenuItem(QStringLiteral("Stoc_intrari")));
        auto* view = shownWindow<Frm_Intrari_Selectie>(QStringLiteral("Frm_Intrari_Selectie"));
        QVERIFY(view);
        typeIntoBox(child<QLineEdit>(view, QStringLiteral("Document_Numar")), QLatin1String(kEntryNumber));
        click(view, QStringLiteral("CmdOK"));
        DataGrid* lines = child(view, QStringLiteral("Grid_Intrari"));
        DataGrid* consumption = child(view, QStringLiteral("Grid_Iesiri"));
        QVERIFY(lines && consumption && lines->isVisible());
        QStringList shown;
        for (int row = 0; row < lines->recordCount(); ++row) {
            lines->setCurrentCell(row, 0);
            settle();
            QStringList taken; // the quantities of the line's consumption rows
            for (int c = 0; c < consumption->recordCount(); ++c)
                taken << shortNumber(consumption->cellValue(c, 1));
            taken.sort();
            shown << QStringList{lines->cellValue(row, 0).toString(), shortNumber(lines->cellValue(row, 4)),
                                 shortNumber(lines->cellValue(row, 5)),
                                 taken.isEmpty() ? QStringLiteral("-") : taken.join(u'+')}
                         .join(u' ');
        }
        QCOMPARE(shown, kStockView);

        click(view, QStringLiteral("CmdPrint"));
        auto* report = shownWindow<reports::Frm_Report>(QStringLiteral("Frm_Report"));
        QVERIFY(report);
        QCOMPARE(report->request().code, QStringLiteral("STOC_INTRARI"));
        QVERIFY2(report->failureText().isEmpty(), qPrintable(report->failureText()));
        const QStringList printed = printedTexts(*report);
        QVERIFY2(inOrder(printed, kStockPrintout), qPrintable(printed.join(QStringLiteral(" | "))));
        // Each line's consumption rows, from its block's captions to the next line.
        QList<QStringList> taken;
        qsizetype at = 0;
        // A line nothing was taken from prints no sub-report at all, not even its captions.
        const QList<const char*> articles{"LAPTOP", "TELEFON", "PALET"};
        for (qsizetype a = 0; a < articles.size(); ++a) {
            const qsizetype start = printed.indexOf(QLatin1String(articles.at(a)), at);
            qsizetype end = a + 1 < articles.size() ? printed.indexOf(QLatin1String(articles.at(a + 1)), start + 1)
                                                    : printed.size();
            if (end < 0)
                end = printed.size();
            qsizetype captions = printed.indexOf(QStringLiteral("Rata"), start);
            if (captions > end)
                captions = -1;
            if (captions > start)
                if (const qsizetype next = printed.indexOf(QStringLiteral("FE-1001"), captions); next >= 0 && next < end)
                    end = next;
            QStringList quantities;
            static const QRegularExpression quantity(QStringLiteral("^[0-9,]+\\.[0-9]{4}$"));
            for (qsizetype i = captions + 1; captions > start && i < end; ++i)
                if (quantity.match(printed.at(i)).hasMatch())
                    quantities << printed.at(i);
            quantities.sort();
            taken << quantities;
            at = end;
        }
        QCOMPARE(taken, kStockPrintoutConsumption);
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // ---- Stage 10: the discharge of the declaration ----------------------------------------
    // The delivery's declaration numbered from the delivery list, then the DVOT register of the
    // year: the import declaration's balance after the closing.
    void discharge()
    {
        MessageBox::clearLog();
        QWidget* list = deliveryList();
        QVERIFY(list);
        QVERIFY(selectDeliveryRow(list, QLatin1String(kDeliveryNumber)));
        bool answered = false;
        QTimer::singleShot(0, [&answered] {
            QWidget* dialog = shownWindow(QStringLiteral("Frm_DVNumar"));
            if (!dialog)
                return;
            typeIntoBox(child<QLineEdit>(dialog, QStringLiteral("NrDV")), QLatin1String(kExportDeclaration));
            typeIntoBox(child<QLineEdit>(dialog, QStringLiteral("DataDV")), QLatin1String(kDeliveryDate));
            click(dialog, QStringLiteral("CmdOK_Export"));
            answered = true;
        });
        click(list, QStringLiteral("CmdDVNr"));
        settle();
        QVERIFY2(answered, qPrintable(shownTexts().join(u'|')));
        QCOMPARE(column(QStringLiteral("SELECT DV_Numar, DV_Data FROM Iesiri_Antet")),
                 QStringList{QStringLiteral("EX-51 2024-04-22")});

        QCOMPARE(dischargeRegisterOf2024(), QLatin1String(kDischargeBalance));
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // ---- Last stage: the declaration discharged ---------------------------------------------
    // Two more re-exports take what FE-1001 still holds: LIV-29, two more lots (TELEFON 40,
    // PALET 2), and LIV-30, the laptops and the pallets left as they are (LAPTOP 4, PALET 20),
    // each closed through the console. Declaration 417 is then discharged: nothing remains and
    // no guarantee is held.
    void liquidation()
    {
        MessageBox::clearLog();
        for (const Delivery& d : kLastDeliveries) {
            enterDelivery(d);
            auto* console = closeInConsole(QLatin1String(d.number));
            QVERIFY2(console, d.number);
            QVERIFY2(console->logLines().last().startsWith(QStringLiteral("IESIRE INCHISA IN : ")),
                     qPrintable(console->logLines().join(u'\n')));
            console->close();
            settle();
        }
        QCOMPARE(column(QStringLiteral("SELECT Document_Pozitia, Cod_MA_PF, Cantitate, Cantitate_ramasa "
                                       "FROM Magazie_Continut ORDER BY Document_Pozitia")),
                 kStockAfterLiquidation);
        QCOMPARE(column(QStringLiteral("SELECT Document_Numar, Obtinere_PF, Validat FROM Iesiri_Antet "
                                       "ORDER BY Document_Numar")),
                 (QStringList{"LIV-22 1 1", "LIV-29 1 1", "LIV-30 0 1"}));
        QCOMPARE(dischargeRegisterOf2024(), QLatin1String(kDischargedBalance));
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // ---- After the liquidation: the closing declarations ------------------------------------
    // The DVE register of 2024 lists EX-51 and EX-52, whose deliveries' office box was left
    // empty, and EX-53, typed with ROBV0300. "Info financiar" of each shows what it consumed and
    // released; "Cerere Vama" on EX-51 lists declaration 417 with the guarantee released and
    // records the office's registration of the request; "Setare Nr. BV" on EX-52 is written and
    // shown; "Colet V.Rovev" refuses the office-less EX-51 with the required-field message and
    // puts EX-53 into the parcel.
    void closingDeclarations()
    {
        MessageBox::clearLog();
        Frm_Lista_DVE* dve = closingRegisterOf2024();
        QVERIFY(dve);
        QCOMPARE(child<QLabel>(dve, QStringLiteral("Lbl_Mesaj"))->text(), QStringLiteral("Inregistrari: 3"));
        QCOMPARE(registerRows(*dve, {"DV_Numar", "DV_Data", "Cod_Vama"}), kClosingDeclarations);

        for (const ClosingInfo& c : kClosingInfo) {
            QVERIFY2(selectRegisterRow(*dve, QLatin1String(c.number)), c.number);
            click(dve, QStringLiteral("CmdInfoFinanciar"));
            QWidget* info = nullptr;
            for (QWidget* w : dve->findChildren<QWidget*>(QStringLiteral("Frm_Info")))
                if (w->isVisible())
                    info = w;
            QVERIFY2(info, c.number);
            const QString shown = child<QPlainTextEdit>(info, QStringLiteral("Txt_Info"))->toPlainText();
            info->close();
            settle();
            QCOMPARE(shown.split(QRegularExpression(QStringLiteral("\\r?\\n"))),
                     (QStringList{QStringLiteral("DVE: %1 din: %2").arg(QLatin1String(c.number), QLatin1String(c.date)),
                                  QStringLiteral("Cantitate consumata: ") + typedNumber(QLatin1String(c.quantity)),
                                  QStringLiteral("Deseuri consumate: 0"),
                                  QStringLiteral("Garantie consumata: ") + typedNumber(QLatin1String(c.guarantee)),
                                  QStringLiteral("Plata consumata: ") + typedNumber(QLatin1String(c.paid)),
                                  QStringLiteral("Evidentiere consumata: 0")}));
        }

        // The request for EX-51, its registration typed and printed.
        QVERIFY(selectRegisterRow(*dve, QStringLiteral("EX-51")));
        click(dve, QStringLiteral("Cmd_Cerere_DVE"));
        QWidget* request = shownWindow(QStringLiteral("Frm_Cerere_DVE"));
        QVERIFY2(request, qPrintable(shownTexts().join(u'|')));
        QCOMPARE(child<QPlainTextEdit>(request, QStringLiteral("Txt_Lista_DVE"))->toPlainText().trimmed(),
                 QLatin1String(kDveRequestDvots));
        QCOMPARE(child<QLineEdit>(request, QStringLiteral("Txt_Garantie"))->text(), QLatin1String(kDveRequestGuarantee));
        QVERIFY(child<QCheckBox>(request, QStringLiteral("Chk_Afiseaza_Sume"))->isChecked());
        typeIntoBox(child<QLineEdit>(request, QStringLiteral("Txt_Numar_Inreg")), QStringLiteral("R-51"));
        typeIntoBox(child<QLineEdit>(request, QStringLiteral("Txt_Data_Inreg")), QStringLiteral("30.04.2024"));
        click(request, QStringLiteral("CmdPrintRaport"));
        settle();
        QVERIFY2(shownWindow(QStringLiteral("Frm_Report")), qPrintable(shownTexts().join(u'|')));
        QCOMPARE(column(QStringLiteral("SELECT Document_Numar, Nefolosit_3 FROM Iesiri_Antet WHERE DV_Numar = ?"),
                        {QStringLiteral("EX-51")}),
                 QStringList{QStringLiteral("LIV-22 ") + QLatin1String(kDveRequestRegistration)});
        putAway();

        // The office's registration number of EX-52, through the numbering dialog.
        dve = closingRegisterOf2024();
        QVERIFY(dve);
        QVERIFY(selectRegisterRow(*dve, QStringLiteral("EX-52")));
        bool answered = false;
        QTimer::singleShot(0, [&answered] {
            QWidget* dialog = shownWindow(QStringLiteral("Frm_DVNumar"));
            if (!dialog)
                return;
            typeIntoBox(child<QLineEdit>(dialog, QStringLiteral("NrDV")), QStringLiteral("BV-52"));
            typeIntoBox(child<QLineEdit>(dialog, QStringLiteral("DataDV")), QStringLiteral("30.04.2024"));
            click(dialog, QStringLiteral("Cmd_OK_Nr_Inreg_Vama_EXp"));
            answered = !shownWindow(QStringLiteral("Frm_DVNumar"));
        });
        click(dve, QStringLiteral("CmdNrInregBV"));
        settle();
        QVERIFY2(answered, qPrintable(shownTexts().join(u'|')));
        QCOMPARE(registerRows(*dve, {"DV_Numar", "Numar_Inreg_BV", "Data_Inreg_BV", "Nr_Intern"}),
                 (QStringList{QStringLiteral("EX-51   ") + QLatin1String(kDveRequestRegistration),
                              QStringLiteral("EX-52 ") + QLatin1String(kDveBvRegistration) + QLatin1Char(' '),
                              QStringLiteral("EX-53   ")}));

        // The parcel: EX-51 has no office and is refused; EX-53 goes in.
        QVERIFY(selectRegisterRow(*dve, QStringLiteral("EX-51")));
        MessageBox::clearLog();
        click(dve, QStringLiteral("CmdColetRovev"));
        settle();
        QCOMPARE(shownTexts().join(u'|'), QStringLiteral("Cod Vama  -  Obligatoriu de completat !"));
        QVERIFY(!shownWindow(QStringLiteral("Frm_Colet")));
        QVERIFY(selectRegisterRow(*dve, QStringLiteral("EX-53")));
        MessageBox::clearLog();
        QVERIFY2(addToParcel(dve), qPrintable(shownTexts().join(u'|')));
        QCOMPARE(shownTexts().join(u'|'), QStringLiteral("Pozitii transferate : 2"));
        const db::Database parcel = db::openLocalFile(AppPaths::systemPath(QStringLiteral("ColetRovev/ptvama.sqlite")));
        QCOMPARE(column(QStringLiteral("SELECT \"Nr DVE\", \"Data DVE\", \"Fel operatiune\", \"Regim\" "
                                       "FROM \"Colet Exporturi Antet\""),
                        {}, parcel),
                 kParcelExportHeader);
        QCOMPARE(column(QStringLiteral("SELECT \"Nr DVI\", \"Data DVI\", \"Pozitia\", \"Cantitate sol\" "
                                       "FROM \"Colet Exporturi Continut\" ORDER BY \"Pozitia\""),
                        {}, parcel),
                 kParcelExportLines);
    }

    // ---- After the liquidation: the customs value declaration -----------------------------
    // "DVV" on the entry fills the value declaration of its group and shows the first page;
    // "Tipareste DVV-ul" prints form D.V.1 and then D.V.1 BIS, each through its print dialog
    // with "Print to File (PDF)" chosen there, and the clerk reads both files: the invoice, the
    // sheet's three articles with their EUR and lei values and the entry's rate, and the total
    // of the entry's lei values of the duties stage (docs/rules.md, "," grouping, "." decimals).
    void valueDeclaration()
    {
        MessageBox::clearLog();
        QWidget* list = entryList();
        QVERIFY(list);
        QVERIFY(selectEntryRow(list, QLatin1String(kEntryNumber)));
        click(list, QStringLiteral("Cmd_DVV"));
        QWidget* page = shownWindow(QStringLiteral("Frm_Pagini_Prima"));
        QVERIFY2(page, qPrintable(shownTexts().join(u'|')));
        QCOMPARE(child<QLineEdit>(page, QStringLiteral("Nr_file"))->text(), QStringLiteral("1"));

        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto systemLocale = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        QTemporaryDir dir;
        const QString firstFile = dir.filePath(QStringLiteral("DVV Pagina Primara.pdf"));
        const QString otherFile = dir.filePath(QStringLiteral("DVV Pagini Complementare.pdf"));
        {
            PrintDialogScript printDialogs({firstFile, otherFile});
            click(page, QStringLiteral("CmdTipareste"));
            QCOMPARE(printDialogs.dialogs(), 2);
        }
        settle();
        QCOMPARE(shownTexts().join(u'|'), QString());
        bool missing = false;
        const QStringList first = pdfPages(firstFile, &missing);
        if (missing)
            QSKIP("pdftotext is not installed");
        QCOMPARE(pdfInfo(firstFile, QStringLiteral("Title"), &missing), QStringLiteral("DVV Pagina Primara"));
        QCOMPARE(first.size(), 1);
        checkDvvFirstPage(first.at(0));
        const QStringList other = pdfPages(otherFile, &missing);
        QCOMPARE(pdfInfo(otherFile, QStringLiteral("Title"), &missing), QStringLiteral("DVV Pagini Complementare"));
        QCOMPARE(other.size(), 1);
        checkDvvSheet(other.at(0));
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // D.V.1 as printed: the supplier, the firm as buyer and declarant, the entry as the invoice, one sheet annexed, the
    // declaration's date as the date it was drawn up, and the one "X", of 7(a) "NU", that the
    // fill answers.
    static void checkDvvFirstPage(const QString& text)
    {
        const auto shows = [&text](const QString& figure, int times) {
            const qsizetype found = text.count(figure);
            QVERIFY2(found == times, qPrintable(QStringLiteral("%1 printed %2 times, not %3:\n%4")
                                                    .arg(figure).arg(found).arg(times).arg(text)));
        };
        shows(QStringLiteral("DECLARATIA PENTRU VALOAREA IN VAMA"), 1);
        shows(QLatin1String(kPartners[0].name), 1);
        shows(QStringLiteral("CUI: ") + QLatin1String(kFiscalCode), 2); // the buyer and the declarant
        shows(QLatin1String(kEntryNumber) + QStringLiteral(" / ") + QLatin1String(kEntryDate), 1);
        shows(QLatin1String(kEntryDate), 2); // the invoice's and box "Data : "
        // The number of sheets annexed stands under "D.V.1 BIS anexate:".
        const QStringList lines = text.split(u'\n');
        const qsizetype annexed = lines.indexOf(QRegularExpression(QStringLiteral(".*D\\.V\\.1 BIS anexate:.*")));
        QVERIFY2(annexed >= 0 && annexed + 1 < lines.size(), qPrintable(text));
        QCOMPARE(lines.at(annexed + 1).section(u' ', -1), QStringLiteral("1"));
        static const QRegularExpression mark(QStringLiteral("(?<![\\p{L}\\d.])X(?![\\p{L}\\d])"));
        QCOMPARE(text.count(mark), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("GATT\\? \\*\\)\\s+DA\\s+NU\\s+X\\n")).match(text).hasMatch(),
                 qPrintable(text));
    }

    // D.V.1 BIS as printed: the sheet's articles 1 2 3, their EUR values (11 a) and the bottom
    // table), their lei values as the duties stored them (12, 18 and 24), no transport, the
    // entry's rate, the total and the form's mark.
    static void checkDvvSheet(const QString& text)
    {
        // The EUR values of kDutyValues in the pattern "#,##0.00".
        const QStringList euro{QStringLiteral("1,250\\.00"), QStringLiteral("8,484\\.00"), QStringLiteral("175\\.00")};
        QStringList lei;
        Decimal total;
        for (const QString& line : kDutyValues) {
            lei << QRegularExpression::escape(line.section(u' ', 3, 3));
            total += *Decimal::fromString(line.section(u' ', 3, 3));
        }
        QCOMPARE(total, *Decimal::fromString(u"49282.41"));
        const QString rate = QRegularExpression::escape(QLatin1String(kEntryRate));
        const auto row = [&text](const QString& pattern, int times) {
            const qsizetype found = text.count(QRegularExpression(pattern));
            QVERIFY2(found == times, qPrintable(QStringLiteral("%1 printed %2 times, not %3:\n%4")
                                                    .arg(pattern).arg(found).arg(times).arg(text)));
        };
        row(QStringLiteral("ARTICOL\\s+1\\s+ARTICOL\\s+2\\s+ARTICOL\\s+3"), 1);
        row(QStringLiteral("Articol\\s+1\\s+2\\s+3\\n"), 1);
        row(euro.join(QStringLiteral("\\s+")), 2);
        row(lei.join(QStringLiteral("\\s+")), 3);
        row(QStringLiteral("cursul de schimb :\\s+EUR\\s+=\\s+") + rate + QStringLiteral(" LEI"), 1);
        row(QStringLiteral("EUR\\s+0\\s+0\\s+0\\n"), 1);
        row(QStringLiteral("0\\.00\\s+0\\.00\\s+0\\.00 EUR =\\s+") + rate + QStringLiteral(" lei"), 1);
        row(QStringLiteral("EUR =\\s+(CURS\\s+)?") + rate + QStringLiteral(" lei"), 2);
        row(QStringLiteral("TOTAL DVV IN LEI : 49,282\\.41"), 1);
        row(QStringLiteral("\\bM2\\b"), 1);
    }

    // ---- After the value declaration: the supplier's file taken over into an entry ---------
    // The supplier's invoice of the file-reader stage, with each line's unit, read by a model
    // made in the editor into the buffer of "Preluare Date Externe"; "Preluare Date" opens the
    // entry take-over window, where the clerk types the header of FE-1001 under the number
    // FE-1002 and presses "Preluare". The new entry's lines and values are those of the entry
    // typed by hand (the road's own figures) once the editor has valued them; its rates are the
    // tariff's of the entry's date.
    void entryTakeOver()
    {
        MessageBox::clearLog();
        QTemporaryDir files;
        const db::ResultSet lines = firm().query(
            QStringLiteral("SELECT Cod_MA_PF, UM_Supl, Cantitate_Supl, Valoare_Valuta FROM Magazie_Continut "
                           "WHERE Document_Numar = ? ORDER BY Document_Pozitia"),
            {QLatin1String(kEntryNumber)});
        const QString text = files.filePath(QStringLiteral("Factura.txt"));
        QByteArray written = "Cod_MA_PF;UM_Supl;Cantitate_Supl;Valoare_Valuta\r\n";
        for (int row = 0; row < lines.rowCount(); ++row) {
            QStringList fields{lines.value(row, 0).toString(), lines.value(row, 1).toString()};
            for (int c : {2, 3})
                fields << Decimal::fromVariant(lines.value(row, c))->toString().replace(u'.', u',');
            written += fields.join(u';').toLatin1() + "\r\n";
        }
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(written);
        file.close();
        QVERIFY(makeInvoiceModel(QStringLiteral("Factura cu UM"), QStringLiteral("TEXT"),
                                 {"Cod_MA_PF", "UM_Supl", "Cantitate_Supl", "Valoare_Valuta"}));

        QVERIFY(chooseMenuItem(QStringLiteral("Preluare_IMP")));
        auto* screen = shownWindow<Frm_Preluare_Tampon>(QStringLiteral("Frm_Preluare_Tampon"));
        QVERIFY(screen);
        QVERIFY(chooseInBox(child<ui::LookupCombo>(screen, QStringLiteral("TDBSelectieModPreluare")),
                            QStringLiteral("Factura cu UM")));
        child<QLineEdit>(screen, QStringLiteral("Txt_Fisier"))->setText(text);
        click(screen, QStringLiteral("CmdCiteste"));
        QVERIFY(screen->buffer() && screen->buffer()->rowCount() == 3);
        click(screen, QStringLiteral("CmdPreluare"));
        QWidget* window = shownWindow(QStringLiteral("Frm_INTRARI_Tampon"));
        QVERIFY(window);
        const auto box = [window](const char* name) { return child<QLineEdit>(window, QLatin1String(name)); };
        const auto choose = [window](const char* name, const QString& code) {
            auto* combo = child<ui::LookupCombo>(window, QLatin1String(name));
            if (!chooseInBox(combo, code))
                return false;
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(combo, &out);
            return true;
        };
        typeIntoBox(box("GEN_TXT_DocumentNumar"), QStringLiteral("FE-1002"));
        typeIntoBox(box("GEN_TXT_DocumentData"), QLatin1String(kEntryDate));
        QVERIFY(choose("GEN_Combo_CodMagazie", QLatin1String(kWarehouse)));
        QVERIFY(choose("GEN_Combo_CodIntrare", QStringLiteral("MA")));
        QVERIFY(choose("GEN_Combo_Provenienta", QStringLiteral("IM")));
        QVERIFY(choose("GEN_Combo_Furnizor", QLatin1String(kPartners[0].code)));
        QVERIFY(choose("GEN_Combo_Moneda", QStringLiteral("EUR")));
        typeIntoBox(box("GEN_TXT_Curs"), typedNumber(QLatin1String(kEntryRate)));
        QVERIFY(choose("IMP_Combo_VamaIntrare", QLatin1String(kCustomsOffice)));
        QVERIFY(choose("IMP_Combo_Fel_Intrare", QLatin1String(kKinds[0].code)));
        typeIntoBox(box("IMP_TXT_DVNumar"), QLatin1String(kDeclarationNumber));
        typeIntoBox(box("IMP_TXT_DVData"), QLatin1String(kEntryDate));
        typeIntoBox(box("IMP_TXT_DocTransport"), QLatin1String(kTransportDocument));
        QVERIFY(choose("IMP_Combo_CondLivrare", QStringLiteral("EXW")));
        typeIntoBox(box("IMP_TXT_CondLivrareLoc"), QStringLiteral("Berlin"));
        QVERIFY(choose("DEF_Combo_Preferinte", QStringLiteral("100")));
        QVERIFY(choose("DEF_Combo_TaraOrigine", QStringLiteral("CN")));
        typeIntoBox(box("DEF_CodVamal"), QLatin1String(kArticles[0].customsCode));
        typeIntoBox(box("DEF_UM"), QStringLiteral("BUC"));
        child<QCheckBox>(window, QStringLiteral("DEF_Scutire"))->setChecked(false);
        click(window, QStringLiteral("CmdPreluare"));
        QCOMPARE(child<QLabel>(window, QStringLiteral("Lbl_Msg"))->text(),
                 QStringLiteral("OK :  FE-1002 din : ") + QLatin1String(kEntryDate));
        QCOMPARE(shownTexts().join(u'|'), QString());
        click(window, QStringLiteral("CmdRenunta"));
        screen->close();
        settle();
        // Opened in the editor and closed, as the clerk checks it: the editor values its lines.
        QWidget* list = entryList();
        QVERIFY(list);
        QVERIFY(selectEntryRow(list, QStringLiteral("FE-1002")));
        click(list, QStringLiteral("CmdModificare"));
        QWidget* editor = shownWindow(QStringLiteral("Frm_INTRARI"));
        QVERIFY(editor);
        editor->close();
        settle();

        const QString takenLines = QStringLiteral(
            "SELECT Document_Pozitia, Art_DV, Cod_MA_PF, Cod_Vamal, UM_Supl, Raport, Cantitate_Supl, Cantitate, "
            "Cantitate_ramasa, Valoare_Valuta, Valoare_Lei FROM Magazie_Continut WHERE Document_Numar = ? "
            "ORDER BY Document_Pozitia");
        QCOMPARE(column(takenLines, {QStringLiteral("FE-1002")}), kStoredLines);
        QCOMPARE(column(QStringLiteral("SELECT Fel_Import, Fel_Op, Regim, OP_SUSPENSIVA, Cod_Vama, Cod_Furnizor, "
                                       "DV_Numar, DV_Data, Doc_Transport, Curs_Schimb FROM Magazie_Antet "
                                       "WHERE Document_Numar = ?"),
                        {QStringLiteral("FE-1002")}),
                 QStringList{kStoredHeader});
        QCOMPARE(column(QStringLiteral("SELECT Document_Pozitia, Proc_Taxe, Proc_Comision, Proc_TVA, Proc_Altele "
                                       "FROM Magazie_Continut WHERE Document_Numar = ? ORDER BY Document_Pozitia"),
                        {QStringLiteral("FE-1002")}),
                 kTakenOverRates);

        // The taken-over entry goes again, so that the later stages find the day's stock as the
        // stages before left it.
        list = entryList();
        QVERIFY(list);
        QVERIFY(selectEntryRow(list, QStringLiteral("FE-1002")));
        MessageBox::installScript({{MessageBox::Answer::Yes, QString()}});
        click(list, QStringLiteral("CmdSterge"));
        settle();
        QCOMPARE(firm().scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet WHERE Document_Numar = ?"),
                               {QStringLiteral("FE-1002")}).toInt(), 0);
    }

    // ---- Stage 11: the parcel for the customs office ---------------------------------------
    // "Colet V.Rovev" of the DVOT register puts the numbered declaration into the parcel.
    void parcel()
    {
        QVERIFY(chooseMenuItem(QStringLiteral("DVOT")));
        QWidget* selection = shownWindow(QStringLiteral("Frm_Selectie_Deblocari"));
        QVERIFY(selection);
        auto* year = child<QComboBox>(selection, QStringLiteral("Combo_Anul"));
        year->setCurrentIndex(year->findText(QStringLiteral("2024")));
        click(selection, QStringLiteral("CmdOK"));
        settle();
        auto* dvot = shownWindow<Frm_DVOT_Termene>(QStringLiteral("Frm_DVOT_Termene"));
        QVERIFY(dvot);
        dvot->list()->setCurrentCell(0, 0);
        QVERIFY2(addToParcel(dvot), qPrintable(shownTexts().join(u'|')));
        QCOMPARE(shownTexts().join(u'|'), QLatin1String(kParcelTransfer));
        const db::Database parcel = db::openLocalFile(AppPaths::systemPath(QStringLiteral("ColetRovev/ptvama.sqlite")));
        QCOMPARE(column(QStringLiteral("SELECT \"Nr DVI\", \"Data DVI\", \"Regim\", \"Total garantie\" "
                                       "FROM \"Colet Importuri Antet\""),
                        {}, parcel),
                 kParcelHeader);
        QCOMPARE(column(QStringLiteral("SELECT \"Pozitia\", \"Cod vamal\", \"Valoare\", \"Taxa vam\", \"Comision\", "
                                       "\"TVA\" FROM \"Colet Importuri Continut\" ORDER BY \"Pozitia\""),
                        {}, parcel),
                 kParcelLines);

        // The copy for the customs office, to the folder chosen in the settings.
        QTemporaryDir medium;
        const settings::SettingsStore& store = settings::SettingsStore::instance();
        store.SettingsSetValue(settings::SettingsCatalogue::Root, settings::SettingsCatalogue::miscKey(),
                               QStringLiteral("ColetDestinatie"), medium.path(), 1);
        settings::SettingsReaders::ReadAll(AppState::instance(), store);
        useShippedDefinitions(); // the settings read again point the reports elsewhere
        MessageBox::clearLog();
        QVERIFY(chooseMenuItem(QStringLiteral("CopieColetLUGO")));
        QCOMPARE(shownTexts().join(u'|'), QStringLiteral("Copiere Reusita"));
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM \"Colet Importuri Continut\""), {},
                        db::openLocalFile(medium.filePath(QStringLiteral("ptvama.sqlite")))),
                 QStringList{QStringLiteral("3")});
    }

    // ---- Stage 11: an export invoice takes the closed delivery over, in each mode -----------
    // The invoice's header is typed in its window; the take-over window ticks LIV-22,
    // chooses the mode and the waste flag, replaces the lines on Yes and opens the lines window,
    // which the clerk closes.
    void exportInvoice()
    {
        const db::ExportInvoiceKey invoice{QLatin1String(kRoadInvoice), QDate(2024, 4, 23)};
        // "Facturi Export", "Adauga", a blank invoice ("INTRODUCERE MANUALA"), its header typed
        // and kept ("Retine Modificari").
        MessageBox::clearLog();
        QVERIFY(chooseMenuItem(QStringLiteral("FacturiExport")));
        QWidget* list = shownWindow(QStringLiteral("Frm_Lista_Fact_EXP"));
        QVERIFY(list);
        click(list, QStringLiteral("CmdAdauga"));
        QWidget* models = shownWindow(QStringLiteral("Frm_Modele"));
        QVERIFY(models);
        click(models, QStringLiteral("CmdOK"));
        QWidget* header = shownWindow(QStringLiteral("Frm_Factura_Export"));
        QVERIFY2(header, qPrintable(shownTexts().join(u'|')));
        const auto line = [header](const char* name) { return child<QLineEdit>(header, QLatin1String(name)); };
        const auto code = [header](const char* name) { return child<ui::LookupCombo>(header, QLatin1String(name)); };
        typeIntoBox(line("TXT_DocumentNumar"), invoice.Document_Numar);
        typeIntoBox(line("TXT_DocumentData"), QStringLiteral("23.04.2024"));
        QVERIFY(chooseInBox(code("CMB_FelExp"), QLatin1String(kKinds[1].operation)));
        QVERIFY(chooseInBox(code("CMB_Moneda"), QStringLiteral("EUR")));
        typeIntoBox(line("TXT_Curs"), typedNumber(QLatin1String(kDeliveryRate)));
        QVERIFY(chooseInBox(code("CMB_CondLivrare"), QStringLiteral("EXW")));
        typeIntoBox(line("TXT_CondLivrareLoc"), QStringLiteral("Brasov"));
        child<QPlainTextEdit>(header, QStringLiteral("TXT_Destinatar"))
            ->setPlainText(QLatin1String(kPartners[1].name) + QStringLiteral("\nWien"));
        click(header, QStringLiteral("CmdUpdate1"));
        QCOMPARE(shownTexts().join(u'|'), QString());
        QCOMPARE(column(QStringLiteral("SELECT Document_Numar, Document_Data, Fel_Op, Moneda, Curs_Schimb, Cod_Vanzator, "
                                       "Inchisa FROM Factura_Export_Antet")),
                 QStringList{QStringLiteral("FX-1 2024-04-23 EX3 EUR 4.9712 RO100 0")});
        header->close();
        settle();
        const QString modes = AppPaths::systemPath(QStringLiteral("ComboBox/Frm_Fact_Exp_Preluare.CMB_ModCalcul.txt"));
        QDir().mkpath(QFileInfo(modes).absolutePath());
        QFile::remove(modes);
        QVERIFY(QFile::copy(QFINDTESTDATA("../../data/System/ComboBox/Frm_Fact_Exp_Preluare.CMB_ModCalcul.txt"), modes));

        for (const RoadInvoiceCase& c : kRoadInvoiceCases) {
            MessageBox::installScript({{MessageBox::Answer::Yes, QString()}});
            MessageBox::clearLog();
            QWidget* takeOver = ui::WindowRegistry::instance().open(invoices::ExportInvoiceTakeOverRequest{invoice});
            QVERIFY(takeOver);
            DataGrid* deliveries = child(takeOver, QStringLiteral("Lista_Exp_Iesiri"));
            QVERIFY(deliveries && deliveries->recordCount() == 1);
            toggleCell(*deliveries, 0, 4);
            child<QComboBox>(takeOver, QStringLiteral("CMB_ModCalcul"))->setCurrentIndex(c.modeEntry);
            child<QCheckBox>(takeOver, QStringLiteral("Consum_Brut"))->setChecked(c.withWaste);
            bool linesShown = false;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&linesShown, &closer] {
                if (QWidget* lines = shownWindow(QStringLiteral("Frm_Factura_Export_Continut"))) {
                    linesShown = true;
                    closer.stop();
                    lines->close();
                }
            });
            closer.start(10);
            click(takeOver, QStringLiteral("CmdPreluare"));
            closer.stop();
            settle();
            QVERIFY2(linesShown, qPrintable(shownTexts().join(u'|')));
            QCOMPARE(shownTexts().last(), QStringLiteral("Au fost transferate : 2  pozitii"));
            QCOMPARE(column(QStringLiteral("SELECT Valoare FROM Factura_Export_Continut ORDER BY Pozitia")), c.values);
            QCOMPARE(column(QStringLiteral("SELECT SUM(Valoare) FROM Factura_Export_Continut")),
                     QStringList{QLatin1String(c.total)});
        }
    }

    // ---- Stage 9: the packaging register, printed to PDF -----------------------------------
    void packagingRegister()
    {
        MessageBox::clearLog();
        QVERIFY(chooseMenuItem(QStringLiteral("Ambalaje")));
        QWidget* dialog = shownWindow(QStringLiteral("Frm_Selectie_Ambalaje"));
        QVERIFY(dialog);
        typeIntoBox(child<QLineEdit>(dialog, QStringLiteral("TXT_DataInceput")), QLatin1String(kRegisterStart));
        typeIntoBox(child<QLineEdit>(dialog, QStringLiteral("TXT_DataSfarsit")), QLatin1String(kRegisterEnd));
        click(dialog, QStringLiteral("Cmd_OK"));
        auto* report = shownWindow<reports::Frm_Report>(QStringLiteral("Frm_Report"));
        QVERIFY2(report, qPrintable(shownTexts().join(u'|')));
        QVERIFY2(report->failureText().isEmpty(), qPrintable(report->failureText()));

        QStringList opened;
        ui::DesktopService::installHandler([&opened](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        const auto removeHandler = qScopeGuard([] { ui::DesktopService::removeHandler(); });
        QAction* exportPdf = report->findChild<QAction*>(QStringLiteral("ExportaPDF"));
        QVERIFY(exportPdf);
        exportPdf->trigger(); // the question whether to open the file: Yes
        settle();
        QCOMPARE(opened.size(), 1);
        const QString text = pdfText(opened.first());
        QVERIFY2(!text.isEmpty(), "pdftotext (poppler-utils) is missing: scripts/install-deps installs it");
        qsizetype at = 0;
        for (const QString& expected : kPackagingRegister) {
            const qsizetype found = text.indexOf(expected, at);
            QVERIFY2(found >= 0, qPrintable(expected + QStringLiteral(" not printed in order in:\n") + text));
            at = found + expected.size();
        }
    }

    // ---- Stage 10: the two declaration files, through "Generare SAD" ------------------------
    // The import declaration of FE-1001 from the entry list and the export declaration of the
    // closed LIV-22 from the delivery list, the header typed as the clerk types it, each file
    // compared byte by byte with the one worked out by hand (tests/road/golden).
    void sadFiles()
    {
        MessageBox::clearLog();
        QTemporaryDir asy;
        QVERIFY(QDir(asy.path()).mkdir(QStringLiteral("SAD")));
        AppState::instance().AsyFolder = asy.path() + QLatin1Char('/');
        const auto typeHeader = [](QWidget* window, const QList<std::pair<const char*, QString>>& fields) {
            for (const auto& [name, text] : fields) {
                if (auto* c = window->findChild<ui::LookupCombo*>(QLatin1String(name)))
                    c->setValue(text);
                else
                    typeIntoBox(window->findChild<QLineEdit*>(QLatin1String(name)), text);
            }
        };
        const QList<std::pair<const char*, QString>> common = {
            {"Cod_declarant", QStringLiteral("DECL7")},     {"Financiar_0", QStringLiteral("FIRMA ROAD SRL")},
            {"Financiar_1", QStringLiteral("Banca: BRD")}, {"Financiar_2", QStringLiteral("Cont: RO49BRDE")},
            {"Cod_Judet", QStringLiteral("35")},           {"Natura_Tranz", QStringLiteral("1.1")},
            {"ModPlata", QStringLiteral("000")},           {"Moneda", QStringLiteral("EUR")},
            {"Tara_Auto", QStringLiteral("RO")},           {"AUTO_1", QString()},
        };

        QWidget* list = entryList();
        QVERIFY(list);
        QVERIFY(selectEntryRow(list, QLatin1String(kEntryNumber)));
        click(list, QStringLiteral("CmdSAD"));
        QWidget* window = shownWindow(QStringLiteral("Frm_Genereaza_SAD"));
        QVERIFY(window);
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("Doc_Precedent"))->text(),
                 QStringLiteral("Z-952-") + QLatin1String(kTransportDocument));
        typeHeader(window, common);
        typeHeader(window, {{"SadFile", QStringLiteral("FE1001")},
                            {"Nr_Referinta", QStringLiteral("R417")},
                            {"Exportator_1", QStringLiteral("Hauptstrasse 5")},
                            {"Exportator_2", QStringLiteral("80331 - MUENCHEN")},
                            {"Exportator_3", QStringLiteral("GERMANIA")},
                            {"CF_Destinatar", QLatin1String(kFiscalCode)},
                            {"Destinatar_0", QStringLiteral("FIRMA ROAD SRL")},
                            {"Destinatar_1", QStringLiteral("STR. FABRICII 2")},
                            {"AUTO_0", QStringLiteral("TM01ABC")},
                            {"Loc_Livrare", QStringLiteral("MUENCHEN")},
                            {"Tara_Tranzactie", QStringLiteral("DE")},
                            {"Tara_Export", QStringLiteral("DE")},
                            {"Vama_intrare", QStringLiteral("ROBV0300")},
                            {"Cond_Livrare", QStringLiteral("CIP")},
                            {"Fel_OP", QStringLiteral("IM5")},
                            {"Regim", QStringLiteral("5100")}});

        // The pallets' gross mass typed with the entry was an estimate: the clerk empties it in
        // "Greutate bruta" until the carrier's weighing note comes, and the file is refused naming
        // the article, the line and the box. The note gives 512.4 KG, typed there though FE-1001
        // is validated; the file declares it (A16 of article 3).
        click(window, QStringLiteral("Cmd_Greutate_Bruta"));
        QWidget* masses = shownWindow(QStringLiteral("Frm_Greutate_Bruta"));
        QVERIFY(masses);
        DataGrid* massGrid = child(masses, QStringLiteral("GridGreutate"));
        QVERIFY(massGrid);
        using GM = entries::GrossMassRecords;
        const auto shownMasses = [massGrid] {
            QStringList shown; // article, entry/position, net, gross
            for (int row = 0; row < massGrid->recordCount(); ++row)
                shown << QStringLiteral("%1 %2/%3 %4 %5")
                             .arg(massGrid->cellValue(row, GM::ArtDv).toString(),
                                  massGrid->cellValue(row, GM::DocumentNumar).toString(),
                                  massGrid->cellValue(row, GM::DocumentPozitia).toString(),
                                  shortNumber(massGrid->cellValue(row, GM::Net)),
                                  shortNumber(massGrid->cellValue(row, GM::Brut)));
            return shown;
        };
        QCOMPARE(shownMasses(), kSadMasses);
        QVERIFY(enterIntoCell(*massGrid, 2, GM::Brut, QString()));
        QVERIFY2(massGrid->commitEdits(), qPrintable(shownTexts().join(u'|')));
        QCOMPARE(shownMasses().last(), QStringLiteral("3 FE-1001/3 475 -"));
        click(window, QStringLiteral("Cmd_Genereaza_SAD"));
        QCOMPARE(MessageBox::log().last().text, kSadMassRefusal);
        QVERIFY(!QFile::exists(asy.filePath(QStringLiteral("SAD/FE1001.SAD"))));
        QVERIFY(enterIntoCell(*massGrid, 2, GM::Brut, typedNumber(QLatin1String(kWeighedPalletMass))));
        QVERIFY2(massGrid->commitEdits(), qPrintable(shownTexts().join(u'|')));
        QCOMPARE(shownMasses().last(), QStringLiteral("3 FE-1001/3 475 ") + QLatin1String(kWeighedPalletMass));
        click(masses, QStringLiteral("CmdInchide"));
        settle();
        QVERIFY(!shownWindow(QStringLiteral("Frm_Greutate_Bruta")));

        click(window, QStringLiteral("Cmd_Genereaza_SAD"));
        QVERIFY2(MessageBox::log().last().text.startsWith(QStringLiteral("A fost generat fisierul :")),
                 qPrintable(shownTexts().join(u'|')));
        QVERIFY(sameBytes(asy.filePath(QStringLiteral("SAD/FE1001.SAD")), QStringLiteral("golden/road_import.SAD")));
        window->close();

        list = deliveryList();
        QVERIFY(list);
        QVERIFY(selectDeliveryRow(list, QLatin1String(kDeliveryNumber)));
        click(list, QStringLiteral("CmdSAD"));
        window = shownWindow(QStringLiteral("Frm_Genereaza_SAD_Export"));
        QVERIFY(window);
        typeHeader(window, common);
        typeHeader(window, {{"SadFile", QStringLiteral("LIV22")},
                            {"Nr_Referinta", QStringLiteral("R51")},
                            {"CF_Exportator", QLatin1String(kFiscalCode)},
                            {"Exportator_0", QStringLiteral("FIRMA ROAD SRL")},
                            {"Exportator_1", QStringLiteral("STR. FABRICII 2")},
                            {"Destinatar_0", QStringLiteral("Netz Service GmbH")},
                            {"Destinatar_1", QStringLiteral("Ringstrasse 1")},
                            {"Destinatar_2", QStringLiteral("1010 - WIEN")},
                            {"Destinatar_3", QStringLiteral("AUSTRIA")},
                            {"Doc_Precedent", QStringLiteral("Z-952-417")},
                            {"Tara_Tranzactie", QStringLiteral("AT")},
                            {"Tara_Export", QStringLiteral("AT")},
                            {"Vama_intrare", QStringLiteral("ROBV0300")},
                            {"Fel_OP", QStringLiteral("EX3")},
                            {"Regim", QStringLiteral("3151")}});
        click(window, QStringLiteral("Cmd_Genereaza_SAD"));
        QVERIFY2(MessageBox::log().last().text.startsWith(QStringLiteral("A fost generat fisierul :")),
                 qPrintable(shownTexts().join(u'|')));
        QVERIFY(sameBytes(asy.filePath(QStringLiteral("SAD/LIV22.SAD")), QStringLiteral("golden/road_export.SAD")));
        window->close();
        settle();
    }

    // ---- Stage 12: the stock card of a material, and the anomaly list ---------------------
    // The card of TELEFON after the closing: in 100, out 40 + 20 without waste, the stock of the
    // selection and the total stock 40, the printout of what it shows. Then a deliberate
    // difference (the line's remaining quantity set by hand to 41, as no window writes it): the
    // anomaly list offers both quantity views and shows the line; the repair puts it right.
    void stockCardAndAnomalies()
    {
        MessageBox::clearLog();
        QVERIFY(chooseMenuItem(QStringLiteral("Fisa_Magazie")));
        QWidget* card = shownWindow(QStringLiteral("Frm_Fisa_Magazie"));
        QVERIFY(card);
        QVERIFY(chooseInBox(card->findChild<ui::LookupCombo*>(QStringLiteral("Cod_MA_PF")),
                            QLatin1String(kStockCardArticle)));
        click(card, QStringLiteral("CmdOK"));
        QCOMPARE(shownTexts().join(u'|'), QString());
        DataGrid* outputs = child(card, QStringLiteral("Grid_Iesiri"));
        QVERIFY(outputs && outputs->isVisible());
        QStringList taken; // quantity and waste of each consumption row
        for (int row = 0; row < outputs->recordCount(); ++row)
            taken << shortNumber(outputs->cellValue(row, 0)) + u'+' + shortNumber(outputs->cellValue(row, 1));
        taken.sort();
        QCOMPARE(taken, kStockCardOutputs);
        QStringList figures;
        for (const char* box : {"Txt_Total_Intrat", "Txt_Total_Iesit", "Txt_Stoc_Selectie", "Txt_Stoc_Total"})
            figures << card->findChild<QLineEdit*>(QLatin1String(box))->text();
        QCOMPARE(figures, kStockCardFigures);
        const QString condition = QStringLiteral("Cod MA / PF = ") + QLatin1String(kStockCardArticle);
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("Txt_Conditie"))->text(), condition);
        click(card, QStringLiteral("CmdPrint"));
        auto* report = shownWindow<reports::Frm_Report>(QStringLiteral("Frm_Report"));
        QVERIFY(report);
        QCOMPARE(report->request().code, QStringLiteral("FISA_MAGAZIE"));
        QVERIFY2(report->failureText().isEmpty(), qPrintable(report->failureText()));
        QVERIFY(inOrder(printedTexts(*report), {QStringLiteral("FISA DE MAGAZIE"), kStockCardFigures.at(3),
                                                kStockCardFigures.at(2), QLatin1String(kEntryNumber)}));
        QVERIFY(printedTexts(*report).contains(QStringLiteral("Filtru: ") + condition));

        putAway();
        QCOMPARE(firm().execAffected(QStringLiteral("UPDATE Magazie_Continut SET Cantitate_ramasa = 41 "
                                            "WHERE Document_Numar = ? AND Cod_MA_PF = ?"),
                             {QLatin1String(kEntryNumber), QLatin1String(kStockCardArticle)}),
                 1);
        QVERIFY(chooseMenuItem(QStringLiteral("DiferenteConsum")));
        QWidget* anomalies = shownWindow(QStringLiteral("Frm_Anomalii"));
        QVERIFY2(anomalies, qPrintable(shownTexts().join(u'|')));
        auto* kinds = anomalies->findChild<QComboBox*>(QStringLiteral("CmbSelectie"));
        QCOMPARE(kinds->count(), 2);
        QCOMPARE(kinds->itemText(0), QStringLiteral("Diferente Consum"));
        QCOMPARE(kinds->itemText(1), QStringLiteral("Diferente UM Supl"));
        DataGrid* list = child(anomalies, QStringLiteral("ListAnomalii"));
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->recordCount(), 1);
        QCOMPARE(list->cellValue(0, 0).toString(), QLatin1String(kEntryNumber));
        stock::repairConsumptionDifferences(firm());
        QCOMPARE(stock::countAnomalies(firm(), QStringLiteral("DiferenteConsum"), 1), 0);
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // ---- Stage 11: the exemption check of an import entry --------------------------------
    // The exemption invoice FS-R1 of the entry's day grants 3 laptops worth 2000 EUR (its code
    // typed in 8 characters). The road's entry is validated and keeps its lines, so the clerk
    // types a second entry of the day, FE-1002, of 4 laptops (1250 EUR) imported under FS-R1;
    // "Verifica Scutire" on it lists the line exceeded by 1 in quantity, within its value. The
    // entry and the invoice are deleted again, so that the firm is as the stages before left it.
    void exemptionCheck()
    {
        MessageBox::clearLog();
        QVERIFY(chooseMenuItem(QStringLiteral("FacturiScutire")));
        QWidget* invoices = shownWindow(QStringLiteral("Frm_Lista_Scutire"));
        QVERIFY(invoices);
        click(invoices, QStringLiteral("CmdAdauga"));
        QWidget* invoice = shownWindow(QStringLiteral("Frm_Scutire"));
        QVERIFY(invoice);
        typeIntoBox(child<QLineEdit>(invoice, QStringLiteral("TXT_FacturaNumar")), QStringLiteral("FS-R1"));
        typeIntoBox(child<QLineEdit>(invoice, QStringLiteral("TXT_FacturaData")), QLatin1String(kEntryDate));
        QVERIFY(chooseInBox(child<ui::LookupCombo>(invoice, QStringLiteral("Combo_Moneda")), QStringLiteral("EUR")));
        DataGrid* granted = child(invoice, QStringLiteral("GridScutire"));
        QVERIFY(granted);
        focusInto(granted); // stores the header
        QVERIFY(enterIntoCell(*granted, 0, 2, QStringLiteral("1")));
        QVERIFY(enterIntoCell(*granted, 0, 3, QStringLiteral("84713000")));
        QVERIFY(enterIntoCell(*granted, 0, 5, QStringLiteral("3")));
        QVERIFY(enterIntoCell(*granted, 0, 7, QStringLiteral("2000")));
        QVERIFY2(granted->commitEdits(), qPrintable(shownTexts().join(u'|')));
        invoice->close();
        settle();
        QCOMPARE(column(QStringLiteral("SELECT Numar_Factura, Data_Factura, Moneda FROM Scutire_antet")),
                 QStringList{QStringLiteral("FS-R1 2024-04-08 EUR")});
        QCOMPARE(column(QStringLiteral("SELECT Pozitia, Cod_Vamal, Cantitate, Valoare_Valuta FROM Scutire_continut")),
                 QStringList{QStringLiteral("1 84713000000 3 2000")});

        QWidget* list = entryList();
        QVERIFY(list);
        click(list, QStringLiteral("CmdAdauga"));
        QWidget* editor = shownWindow(QStringLiteral("Frm_INTRARI"));
        QVERIFY(editor);
        const auto box = [editor](const char* name) { return child<QLineEdit>(editor, QLatin1String(name)); };
        const auto combo = [editor](const char* name) { return child<ui::LookupCombo>(editor, QLatin1String(name)); };
        typeIntoBox(box("GEN_TXT_DocumentNumar"), QStringLiteral("FE-1002"));
        typeIntoBox(box("GEN_TXT_DocumentData"), QLatin1String(kEntryDate));
        typeIntoBox(box("IMP_TXT_DVData"), QLatin1String(kEntryDate));
        QVERIFY(chooseInBox(combo("GEN_Combo_CodMagazie"), QLatin1String(kWarehouse)));
        QVERIFY(chooseInBox(combo("GEN_Combo_CodIntrare"), QStringLiteral("MA")));
        QVERIFY(chooseInBox(combo("GEN_Combo_Provenienta"), QStringLiteral("IM")));
        QVERIFY(chooseInBox(combo("GEN_Combo_Furnizor"), QLatin1String(kPartners[0].code)));
        QVERIFY(chooseInBox(combo("GEN_Combo_Moneda"), QStringLiteral("EUR")));
        typeIntoBox(box("GEN_TXT_Curs"), typedNumber(QLatin1String(kEntryRate)));
        QVERIFY(chooseInBox(combo("IMP_Combo_Fel_Intrare"), QLatin1String(kKinds[0].code)));
        typeIntoBox(box("IMP_TXT_DocTransport"), QStringLiteral("CMR 4418"));
        DataGrid* lines = child(editor, QStringLiteral("GridContinut"));
        QVERIFY(lines);
        focusInto(lines); // stores the header
        const EntryLine& laptop = kEntryLines[0];
        QVERIFY(enterIntoCell(*lines, 0, L::DocumentPozitia, QStringLiteral("1")));
        QVERIFY(enterIntoCell(*lines, 0, L::CodMaPf, QLatin1String(laptop.article)));
        QVERIFY(enterIntoCell(*lines, 0, L::CantitateSupl, QLatin1String(laptop.quantity)));
        QVERIFY(enterIntoCell(*lines, 0, L::ProcTaxe, typedNumber(QLatin1String(laptop.duty))));
        QVERIFY(enterIntoCell(*lines, 0, L::ProcComision, typedNumber(QLatin1String(laptop.commission))));
        QVERIFY(enterIntoCell(*lines, 0, L::ProcTva, typedNumber(QLatin1String(laptop.vat))));
        QVERIFY(enterIntoCell(*lines, 0, L::Colete, QLatin1String(laptop.packages)));
        QVERIFY(enterIntoCell(*lines, 0, L::Brut, typedNumber(QLatin1String(laptop.gross))));
        QVERIFY(enterIntoCell(*lines, 0, L::Net, typedNumber(QLatin1String(laptop.net))));
        // The exemption columns, shown as the clerk shows them through the grid's layout: the
        // line is exempted and names its invoice, which brings the invoice's date.
        for (const int c : {int(L::Scutire), int(L::ScutireNumar), int(L::ScutireData)}) {
            ui::GridColumn shown = lines->column(c);
            shown.hidden = false;
            lines->setColumn(c, shown);
        }
        toggleCell(*lines, 0, L::Scutire);
        QVERIFY2(lines->commitEdits(), qPrintable(shownTexts().join(u'|')));
        lines->setCurrentCell(lines->recordCount(), L::Scutire);
        lines->setCurrentCell(0, L::Scutire);
        QVERIFY(enterIntoCell(*lines, 0, L::ScutireNumar, QStringLiteral("fs-r1")));
        QVERIFY2(lines->commitEdits(), qPrintable(shownTexts().join(u'|')));
        editor->close();
        settle();
        QCOMPARE(column(QStringLiteral("SELECT Cod_Vamal, Cantitate, Valoare_Valuta, Scutire, Scutire_Numar, "
                                       "Scutire_Data FROM Magazie_Continut WHERE Document_Numar = ?"),
                        {QStringLiteral("FE-1002")}),
                 QStringList{QStringLiteral("84713000000 4 1250 1 FS-R1 2024-04-08")});

        list = entryList();
        QVERIFY(list);
        QVERIFY(selectEntryRow(list, QStringLiteral("FE-1002")));
        click(list, QStringLiteral("CmdScutire"));
        QWidget* check = shownWindow(QStringLiteral("Frm_Verificare_Scutire"));
        QVERIFY2(check, qPrintable(shownTexts().join(u'|')));
        DataGrid* exceeded = child(check, QStringLiteral("GridScutire"));
        QVERIFY(exceeded && exceeded->isVisible());
        QCOMPARE(exceeded->recordCount(), 1);
        QStringList row;
        for (int c = 0; c < 12; ++c)
            row << (c == 1 ? db::DbValue::toDate(exceeded->cellValue(0, c)).toString(Qt::ISODate)
                           : shortNumber(exceeded->cellValue(0, c)));
        QCOMPARE(row.join(u' '), QStringLiteral("FS-R1 2024-04-08 1 - - 84713000000 3 2000 4 1250 1 0"));
        click(check, QStringLiteral("CmdOK"));
        settle();

        // FE-1002 and FS-R1 go again; the invoice only once no entry line carries it.
        list = entryList();
        QVERIFY(list);
        QVERIFY(selectEntryRow(list, QStringLiteral("FE-1002")));
        MessageBox::installScript({{MessageBox::Answer::Yes, QString()}});
        click(list, QStringLiteral("CmdSterge"));
        settle();
        QCOMPARE(firm().scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet")).toInt(), 1);
        QVERIFY(chooseMenuItem(QStringLiteral("FacturiScutire")));
        invoices = shownWindow(QStringLiteral("Frm_Lista_Scutire"));
        QVERIFY(invoices);
        MessageBox::installScript({{MessageBox::Answer::Yes, QString()}});
        click(invoices, QStringLiteral("CmdSterge"));
        settle();
        QCOMPARE(firm().scalar(QStringLiteral("SELECT COUNT(*) FROM Scutire_antet")).toInt(), 0);
        QCOMPARE(firm().scalar(QStringLiteral("SELECT COUNT(*) FROM Scutire_continut")).toInt(), 0);
    }

    // ---- Stage 11: the supplier's invoice read from files, through import models -----------
    // Two import models made in the editor from "Setare Noua" (a delimited text and a
    // workbook, each with the invoice's article, quantity and value) read the entry's three
    // lines, as a supplier's system would send them in a text file and as the program's own
    // export writes them to an .xlsx, into the buffer of "Preluare Date Externe": the same rows
    // from both.
    void importModels()
    {
        MessageBox::clearLog();
        QTemporaryDir files;
        const db::ResultSet lines = firm().query(
            QStringLiteral("SELECT Cod_MA_PF, Cantitate_Supl, Valoare_Valuta FROM Magazie_Continut "
                           "ORDER BY Document_Pozitia"));
        const QString workbook = files.filePath(QStringLiteral("Factura.xlsx"));
        QCOMPARE(ui::writeWorkbook(lines, workbook), QString());
        const QString text = files.filePath(QStringLiteral("Factura.txt"));
        QByteArray written = "Cod_MA_PF;Cantitate_Supl;Valoare_Valuta\r\n";
        for (int row = 0; row < lines.rowCount(); ++row) {
            QStringList fields{lines.value(row, 0).toString()};
            for (int c : {1, 2})
                fields << Decimal::fromVariant(lines.value(row, c))->toString().replace(u'.', u',');
            written += fields.join(u';').toLatin1() + "\r\n";
        }
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(written);
        file.close();

        QVERIFY(makeInvoiceModel(QStringLiteral("Factura text"), QStringLiteral("TEXT")));
        QVERIFY(makeInvoiceModel(QStringLiteral("Factura Excel"), QStringLiteral("EXCEL")));
        QCOMPARE(column(QStringLiteral("SELECT Nume_Structura, Numar_Coloana, Dest_ColumnName, Format FROM "
                                       "StructuraPreluare ORDER BY Nume_Structura, Numar_Coloana")),
                 (QStringList{"Factura Excel 1 Cod_MA_PF TEXT", "Factura Excel 2 Cantitate_Supl NUMBER",
                              "Factura Excel 3 Valoare_Valuta NUMBER", "Factura text 1 Cod_MA_PF TEXT",
                              "Factura text 2 Cantitate_Supl NUMBER", "Factura text 3 Valoare_Valuta NUMBER"}));

        const auto read = [&](const QString& model, const QString& path) {
            QStringList rows;
            if (!chooseMenuItem(QStringLiteral("Preluare_IMP")))
                return rows;
            auto* screen = shownWindow<Frm_Preluare_Tampon>(QStringLiteral("Frm_Preluare_Tampon"));
            if (!screen || !chooseInBox(child<ui::LookupCombo>(screen, QStringLiteral("TDBSelectieModPreluare")), model))
                return rows;
            child<QLineEdit>(screen, QStringLiteral("Txt_Fisier"))->setText(path);
            click(screen, QStringLiteral("CmdCiteste"));
            DataGrid* grid = child(screen, QStringLiteral("GridSursa"));
            if (!screen->buffer() || !grid || !grid->isVisible())
                return rows;
            for (int row = 0; row < grid->recordCount(); ++row) {
                QStringList cells;
                for (int c = 0; c < grid->fieldCount(); ++c)
                    cells << shortNumber(grid->cellValue(row, c));
                rows << cells.join(u' ');
            }
            screen->close();
            settle();
            return rows;
        };
        const QStringList fromText = read(QStringLiteral("Factura text"), text);
        QCOMPARE(fromText, (QStringList{"LAPTOP 4 1250", "TELEFON 10 8484", "PALET 25 175"}));
        QCOMPARE(read(QStringLiteral("Factura Excel"), workbook), fromText);
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // ---- End of the road: a package of deliveries, taken over and closed automatically ----
    // New stock comes as an import package (FE-2001: 100 TELEFON and 10 PALET under PA-IM,
    // declaration 418); then a delivery package of two re-exports of lots (LIV-40 of 2, LIV-41
    // of 1) is taken over with "Operare automata a livrariilor": each is closed on that stock by
    // its sheet (20 TELEFON and 1 PALET a lot). Every entry line then has consumed plus remaining
    // equal to its quantity; the same package taken over again adds and consumes nothing.
    // Both packages come from one workbook that an office suite saved as .xls, one sheet each,
    // their values (and a quantity of each) formula cells: the models read the sheets, grouping
    // a document's line by its text fields and adding up its quantity and value.
    void packageTakeOver()
    {
        MessageBox::clearLog();
        const QString workbook = QFINDTESTDATA("../takeover/fixtures/office/pachete.xls");
        QVERIFY(!workbook.isEmpty());
        const auto storeModel = [this](const QString& name, const QString& destination, const QString& sheet,
                                       const QList<std::tuple<int, QString, QString, int>>& columns) {
            ModelColumns records = ModelColumns::open(firm(), takeover::ModelSelection::named(name));
            records.addNewModel();
            db::RecordSet& header = *records.header;
            header.setValue(ModelColumns::NumeStructura, name);
            header.setValue(ModelColumns::Destinatia, destination);
            header.setValue(ModelColumns::TipFisier, QStringLiteral("EXCEL"));
            header.setValue(ModelColumns::WorkSheetName, sheet);
            header.setValue(ModelColumns::ExtensieFisier, QStringLiteral("xls"));
            QVERIFY(header.update());
            records = ModelColumns::open(firm(), takeover::ModelSelection::named(name));
            const QString table = destination == QLatin1String("IMPORT") ? QStringLiteral("Magazie_") : QStringLiteral("Iesiri_");
            for (const auto& [number, field, format, inHeader] : columns) {
                db::RecordSet& c = *records.columns;
                c.addNew();
                c.setValue(ModelColumns::NumarColoana, number);
                c.setValue(ModelColumns::Antet, inHeader);
                c.setValue(ModelColumns::TabelDestinatie, table + (inHeader ? "Antet" : "Continut"));
                c.setValue(ModelColumns::DestColumnName, field);
                c.setValue(ModelColumns::Format, format);
                // A line groups by its texts and position; quantity and value are added up.
                const bool added = !inHeader && (field == QLatin1String("Cantitate") || field == QLatin1String("Valoare_Valuta"));
                c.setValue(ModelColumns::Grup, added ? 0 : 1);
                if (added)
                    c.setValue(ModelColumns::Formula, QStringLiteral("SUM"));
                QVERIFY(c.update());
            }
        };
        const QString text = QStringLiteral("TEXT"), number = QStringLiteral("NUMBER");
        storeModel(QStringLiteral("Pachet intrari"), QStringLiteral("IMPORT"), QStringLiteral("Intrari"),
                   {{1, "Document_Numar", text, 1}, {2, "Document_Data", text, 1}, {3, "Cod_Furnizor", text, 1},
                    {4, "DV_Numar", text, 1}, {1, "Document_Numar", text, 0}, {2, "Document_Data", text, 0},
                    {5, "Cod_MA_PF", text, 0}, {6, "Cantitate", number, 0}, {7, "Valoare_Valuta", number, 0}});
        storeModel(QStringLiteral("Pachet livrari"), QStringLiteral("LIVRARE"), QStringLiteral("Livrari"),
                   {{1, "Document_Numar", text, 1}, {2, "Document_Data", text, 1}, {3, "Cod_Destinatar", text, 1},
                    {1, "Document_Numar", text, 0}, {2, "Document_Data", text, 0}, {4, "Pozitia", number, 0},
                    {5, "Cod_MA_PF", text, 0}, {6, "Cantitate", number, 0}, {7, "Valoare_Valuta", number, 0}});
        // Intrari: FE-2001;10.05.2024;SUP-DE;418;TELEFON;100;=100*80 and ...;PALET;=5*2;=10*7.
        // Livrari: LIV-40;20.05.2024;BUY-AT;1;LOT-TEL;2;=2*150 and LIV-41;...;1;LOT-TEL;=3-2;=1*150.
        const QString entries = workbook;
        const QString deliveries = workbook;

        // Opens a package window from the menu, fills the frame, reads the file and takes it over.
        const auto takeOverPackage = [&](const char* item, const char* windowName, const QString& model,
                                         const QString& path, const QString& sheet, const char* kind, bool deliveryBoxes,
                                         const QString& declarationDate = QString()) {
            if (!chooseMenuItem(QLatin1String(item)))
                return false;
            auto* window = shownWindow<PackageTakeOverWindow>(QLatin1String(windowName));
            if (!window)
                return false;
            const auto combo = [window](const char* name) { return child<ui::LookupCombo>(window, QLatin1String(name)); };
            if (!chooseInBox(combo("TDBSelectieModPreluare"), model) || !chooseInBox(combo("GEN_Combo_CodMagazie"), QLatin1String(kWarehouse))
                || !chooseInBox(combo("GEN_Combo_CodIntrare"), QStringLiteral("MA"))
                || !chooseInBox(combo("OP_Combo_Fel_Intrare"), QLatin1String(kind)))
                return false;
            // The declaration's date typed over the day the window proposes.
            if (!declarationDate.isEmpty())
                typeIntoBox(child<QLineEdit>(window, QStringLiteral("OP_TXT_DVData")), declarationDate);
            if (deliveryBoxes) {
                child<QCheckBox>(window, QStringLiteral("GEN_Check_PF"))->setChecked(true);
                child<QCheckBox>(window, QStringLiteral("Check_Operare"))->setChecked(true);
            }
            child<QLineEdit>(window, QStringLiteral("Txt_Fisier"))->setText(path);
            // The workbook's sheet of the package, typed over the one the box proposes.
            typeIntoBox(child<QLineEdit>(window, QStringLiteral("Txt_Sheet")), sheet);
            click(window, QStringLiteral("CmdCitesteTOT"));
            if (window->state() != PackageTakeOverWindow::State::Read)
                return false;
            click(window, QStringLiteral("CmdPreluareTOT"));
            const bool done = window->state() == PackageTakeOverWindow::State::TakenOver;
            click(window, QStringLiteral("CmdExit"));
            settle();
            return done;
        };
        QVERIFY(takeOverPackage("Preluare_IMP_TOT", "Frm_Intrari_Preluare_Tampon_TOT", QStringLiteral("Pachet intrari"),
                                entries, QStringLiteral("Intrari"), kKinds[0].code, false, QStringLiteral("10.05.2024")));
        QCOMPARE(shownTexts(), QStringList{QStringLiteral("PRELUARE TERMINATA\nDocumente preluate: 1, respinse: 0\n"
                                                          "Pozitii preluate: 2, respinse: 0")});
        MessageBox::clearLog();
        QVERIFY(takeOverPackage("Preluare_EXP_TOT", "Frm_Livrari_Preluare_Tampon_TOT", QStringLiteral("Pachet livrari"),
                                deliveries, QStringLiteral("Livrari"), kKinds[1].code, true));
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("PRELUARE TERMINATA\nDocumente preluate: 2, respinse: 0\n"
                                                           "Pozitii preluate: 2, respinse: 0"),
                                            QStringLiteral("OPERARE AUTOMATA FINALIZATA\r\nLivrari inchise: 2\r\n"
                                                           "Livrari ramase deschise (Nimic de consumat): 0\r\n"
                                                           "Livrari cu erori: 0")}));
        QCOMPARE(column(QStringLiteral("SELECT Document_Numar, Validat FROM Iesiri_Antet WHERE Document_Numar IN "
                                       "('LIV-40', 'LIV-41') ORDER BY Document_Numar")),
                 (QStringList{"LIV-40 1", "LIV-41 1"}));
        QCOMPARE(column(QStringLiteral("SELECT Cod_MA_PF, Cantitate, Cantitate_ramasa FROM Magazie_Continut "
                                       "WHERE Document_Numar = 'FE-2001' ORDER BY Cod_MA_PF")),
                 (QStringList{"PALET 10 7", "TELEFON 100 40"}));
        // Consumed plus remaining, against the quantity, for every entry line.
        const QString balance = QStringLiteral(
            "SELECT c.Document_Numar, c.Document_Pozitia, c.Cantitate, c.Cantitate_ramasa, "
            "(SELECT SUM(s.Consum_Cantitate + s.Consum_Cantitate_Rebuturi) FROM Iesiri_Consum s "
            "WHERE s.Consum_Document_Numar = c.Document_Numar AND s.Consum_Document_Data = c.Document_Data "
            "AND s.Consum_Cod_Magazie = c.Cod_Magazie AND s.Consum_Cod_Intrare = c.Cod_Intrare "
            "AND s.Consum_Document_Pozitia = c.Document_Pozitia) FROM Magazie_Continut c "
            "ORDER BY c.Document_Numar, c.Document_Pozitia");
        const db::ResultSet lines = firm().query(balance);
        QCOMPARE(lines.rowCount(), 5);
        for (int i = 0; i < lines.rowCount(); ++i) {
            const Decimal consumed = Decimal::fromVariant(lines.value(i, 4)).value_or(Decimal());
            QCOMPARE((consumed + *Decimal::fromVariant(lines.value(i, 3))).toShortString(),
                     Decimal::fromVariant(lines.value(i, 2))->toShortString());
        }

        // The same package again: its deliveries exist, nothing is written or consumed.
        const QStringList before = column(balance) + column(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Consum"));
        MessageBox::clearLog();
        QVERIFY(takeOverPackage("Preluare_EXP_TOT", "Frm_Livrari_Preluare_Tampon_TOT", QStringLiteral("Pachet livrari"),
                                deliveries, QStringLiteral("Livrari"), kKinds[1].code, true));
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("PRELUARE TERMINATA\nDocumente preluate: 0, respinse: 2\n"
                                                           "Pozitii preluate: 0, respinse: 2"),
                                            QStringLiteral("Nimic de operat automat")}));
        QCOMPARE(column(balance) + column(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Consum")), before);

        // The DVOT register of 2024: declaration 418 of the package is suspensive as its kind
        // PA-IM is, and is listed beside the discharged 417 with what the deliveries left open.
        MessageBox::clearLog();
        QCOMPARE(column(QStringLiteral("SELECT Fel_Import, OP_SUSPENSIVA FROM Magazie_Antet WHERE Document_Numar = ?"),
                        {QStringLiteral("FE-2001")}),
                 QStringList{QStringLiteral("PA-IM 1")});
        QCOMPARE(packageDischargeRegister(), packageDischargeFigures());
        QCOMPARE(shownTexts().join(u'|'), QString());
    }

    // The DVOT register after the package. 417 as the liquidation left it; 418 without an office
    // (the package gives none): TELEFON 100 + PALET 10 = 110 in, 110 - (40 + 20) - (2 + 1) = 47
    // open; the package brings no taxes, so no guarantee or payment.
    static QStringList packageDischargeFigures()
    {
        return {QStringLiteral("Inregistrari: 2"),
                QStringLiteral("417 2024-04-08 ROBV0300 IM5 5100 129 0 LICHIDAT 10441 246 0"),
                QStringLiteral("418 2024-05-10  IM5 5100 110 47  0 0 0")};
    }

    // The DVOT register of 2024 opened from the menu after the package: its count and, per
    // declaration, the figures the clerk reads (number, date, office, operation, regime,
    // quantities, mark and guarantees), in point notation.
    static QStringList packageDischargeRegister()
    {
        if (!chooseMenuItem(QStringLiteral("DVOT")))
            return {QStringLiteral("no menu item")};
        QWidget* selection = shownWindow(QStringLiteral("Frm_Selectie_Deblocari"));
        if (!selection)
            return {QStringLiteral("no selection window")};
        auto* year = child<QComboBox>(selection, QStringLiteral("Combo_Anul"));
        year->setCurrentIndex(year->findText(QStringLiteral("2024")));
        click(selection, QStringLiteral("CmdOK"));
        settle();
        auto* dvot = shownWindow<Frm_DVOT_Termene>(QStringLiteral("Frm_DVOT_Termene"));
        if (!dvot)
            return {QStringLiteral("no register: ") + shownTexts().join(u'|')};
        QStringList shown{child<QLabel>(dvot, QStringLiteral("Lbl_Mesaj"))->text()};
        const db::ResultSet& rows = dvot->view().shown();
        for (int row = 0; row < rows.rowCount(); ++row) {
            QStringList values;
            for (const char* field : {"DV_Numar", "DV_Data", "Cod_Vama", "Op", "Regim", "CantitateInitiala",
                                      "CantitateRamasa", "LICHIDAT", "Garantie", "Plata", "GarantieRamasa"}) {
                const QVariant v = rows.value(row, QLatin1String(field));
                values << (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
                               ? db::DbValue::toDate(v).toString(Qt::ISODate)
                               : shortNumber(v));
            }
            shown << values.join(u' ');
        }
        dvot->close();
        settle();
        return shown;
    }

    // ---- After the day: the installation updated by a package ------------------------------
    // The firm is in the list of firms, as the firm creation writes its row. The administrator
    // runs the updater on the day's server with a signed package of one common script and one
    // firm script (an index and a view over the entry's stock): the scripts run and are
    // recorded on both databases, and every figure the day left reads back as it was.
    void updateByPackage()
    {
        MessageBox::clearLog();
        const db::Server& server = m_firm.server.server();
        admin::FirmValues values;
        values.insert(QStringLiteral("Cod_Fiscal"), QLatin1String(kFiscalCode));
        values.insert(QStringLiteral("Nume_Firma"), QStringLiteral("Firma drumului"));
        const QString firmName = QStringLiteral("Firma_Test");
        TARVIX_DB(admin::FirmRecordStore::insert(m_firm.common, values, firmName, server.storedLocation(firmName, {})));

        // The day's entry (the package's entry FE-2001 has figures of its own), its deliveries and
        // the consumption.
        const QVariantList dayEntry{QLatin1String(kEntryNumber)};
        const QList<std::pair<QString, QVariantList>> figures = {
            {QStringLiteral("SELECT Fel_Import, Fel_Op, Regim, OP_SUSPENSIVA, Cod_Vama, Cod_Furnizor, DV_Numar, DV_Data, "
                            "Doc_Transport, Curs_Schimb FROM Magazie_Antet WHERE Document_Numar = ?"),
             dayEntry},
            {QStringLiteral("SELECT Document_Pozitia, Cod_MA_PF, Cantitate, Cantitate_ramasa FROM Magazie_Continut "
                            "WHERE Document_Numar = ? ORDER BY Document_Pozitia"),
             dayEntry},
            {QStringLiteral("SELECT Document_Pozitia, Art_DV, Valoare_Valuta, Valoare_Lei FROM Magazie_Continut "
                            "WHERE Document_Numar = ? ORDER BY Document_Pozitia"),
             dayEntry},
            {QStringLiteral("SELECT Document_Pozitia, Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, "
                            "Modalitate_Plata FROM Magazie_Taxare WHERE Document_Numar = ? "
                            "ORDER BY Document_Pozitia, Cod_Taxa"),
             dayEntry},
            {QStringLiteral("SELECT Document_Numar, Obtinere_PF, Validat, DV_Numar FROM Iesiri_Antet ORDER BY Document_Numar"),
             {}},
            {QStringLiteral("SELECT Document_Numar, Pozitia, Cod_MA_PF, Cantitate, Pret_unitar, Valoare_Valuta "
                            "FROM Iesiri_Continut ORDER BY Document_Numar, Pozitia"),
             {}},
            {QStringLiteral("SELECT PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_Document_Numar, Consum_Document_Pozitia, "
                            "Consum_Cantitate, Consum_Cantitate_Rebuturi, Cantitate_Inainte FROM Iesiri_Consum ORDER BY ID"),
             {}},
        };
        QList<QStringList> before;
        for (const auto& [sql, params] : figures)
            before << column(sql, params);

        QTemporaryDir package;
        QTemporaryDir install;
        const QString commonScript = QStringLiteral("Script/Comun/01_note.sql");
        const QString firmScript = QStringLiteral("Script/DB/01_stoc_ramas.sql");
        const QString definition = QStringLiteral("ReportDefinition/Nota_Actualizare.xml");
        const QMap<QString, QByteArray> files = {
            {definition, QByteArrayLiteral("<raport nume=\"Nota_Actualizare\" versiune=\"3.1.0\"/>\n")},
            {commonScript, QByteArrayLiteral("CREATE TABLE Note_Actualizare (Nr INTEGER NOT NULL PRIMARY KEY, Nota CI_TEXT);\n"
                                             "INSERT INTO Note_Actualizare (Nr, Nota) VALUES (1, 'versiunea 3.1.0');\n")},
            {firmScript, QByteArrayLiteral("CREATE INDEX IX_Magazie_Continut_Articol ON Magazie_Continut (Cod_MA_PF);\n"
                                           "CREATE VIEW Stoc_Ramas AS SELECT Cod_MA_PF, SUM(Cantitate_ramasa) AS Ramas "
                                           "FROM Magazie_Continut GROUP BY Cod_MA_PF;\n")},
        };
        const updater::SigningKeyPair release = updater::generateSigningKeyPair();
        writeSignedPackage(package.path(), files, QStringLiteral("3.1.0"), release.privateKey);

        runUpdater(package.path(), install.path(), release.publicKey);
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("CONEXIUNE REALIZATA"), QStringLiteral("SERVER - Actualizare Terminata"),
                                            QStringLiteral("LOCAL - Actualizare Terminata")}));
        // The report definition is in the installation's folder, and the version everywhere the
        // installation remembers it.
        QCOMPARE(fileBytes(AppPaths::systemPath(QStringLiteral("ReportDefinition/Nota_Actualizare.xml"))), files.value(definition));
        QCOMPARE(updater::readInstalledFilesVersion(AppPaths::dataFolder()), QStringLiteral("3.1.0"));
        TARVIX_DB(QCOMPARE(updater::serverPackageVersion(m_firm.common), QStringLiteral("3.1.0")));
        QVERIFY(!QFileInfo::exists(updater::localUpdateJournal(AppPaths::dataFolder())));

        const auto sha = [&files](const QString& path) {
            return QString::fromLatin1(QCryptographicHash::hash(files.value(path), QCryptographicHash::Sha256).toHex());
        };
        QCOMPARE(column(QStringLiteral("SELECT Nume_Script, SHA256, Versiune_Pachet FROM Actualizari_Scripturi_Comun"), {},
                        m_firm.common),
                 QStringList{QStringLiteral("01_note.sql %1 3.1.0").arg(sha(commonScript))});
        QCOMPARE(column(QStringLiteral("SELECT Nume_Script, SHA256, Versiune_Pachet FROM Actualizari_Scripturi")),
                 QStringList{QStringLiteral("01_stoc_ramas.sql %1 3.1.0").arg(sha(firmScript))});
        QCOMPARE(column(QStringLiteral("SELECT Nr, Nota FROM Note_Actualizare"), {}, m_firm.common),
                 QStringList{QStringLiteral("1 versiunea 3.1.0")});
        // The day's entry is liquidated; what is left is the package entry FE-2001 after the two
        // lot deliveries (10 - 3 pallets, 100 - 60 phones).
        QCOMPARE(column(QStringLiteral("SELECT Cod_MA_PF, Ramas FROM Stoc_Ramas ORDER BY Cod_MA_PF")),
                 (QStringList{"LAPTOP 0", "PALET 7", "TELEFON 40"}));

        for (qsizetype i = 0; i < figures.size(); ++i)
            QCOMPARE(column(figures.at(i).first, figures.at(i).second), before.at(i));
        QCOMPARE(before.at(0), QStringList{kStoredHeader});
        QCOMPARE(before.at(1), kStockAfterLiquidation);
        QCOMPARE(before.at(2), kDutyValues);
        QCOMPARE(before.at(3), kTaxRows);
        QCOMPARE(packageDischargeRegister(), packageDischargeFigures());
        QCOMPARE(shownTexts().join(u'|'), QStringLiteral("CONEXIUNE REALIZATA|SERVER - Actualizare Terminata|"
                                                         "LOCAL - Actualizare Terminata"));

        // An older package, signed all the same, is refused before anything runs.
        MessageBox::clearLog();
        QTemporaryDir older;
        writeSignedPackage(older.path(),
                           {{definition, QByteArrayLiteral("<raport nume=\"Nota_Actualizare\" versiune=\"3.0.9\"/>\n")},
                            {QStringLiteral("Script/DB/02_sterge.sql"), QByteArrayLiteral("DROP VIEW Stoc_Ramas;\n")}},
                           QStringLiteral("3.0.9"), release.privateKey);
        runUpdater(older.path(), install.path(), release.publicKey);
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("CONEXIUNE REALIZATA"),
                                            QStringLiteral("Pachetul are versiunea 3.0.9, mai veche decat versiunea instalata "
                                                           "3.1.0: nu a fost aplicat si nu s-a schimbat nimic.")}));
        QCOMPARE(fileBytes(AppPaths::systemPath(QStringLiteral("ReportDefinition/Nota_Actualizare.xml"))), files.value(definition));
        QCOMPARE(column(QStringLiteral("SELECT Cod_MA_PF, Ramas FROM Stoc_Ramas ORDER BY Cod_MA_PF")),
                 (QStringList{"LAPTOP 0", "PALET 7", "TELEFON 40"}));
    }

private:
    // The administrator runs the updater on the day's server with the package of `package`,
    // the program folder `install`. The updater is a program of its own: the settings store it
    // reads is chosen anew.
    void runUpdater(const QString& package, const QString& install, const QByteArray& publicKey)
    {
        const bool inRegistry = AppState::instance().SettingsInRegistry;
        const auto restore = qScopeGuard([inRegistry] { AppState::instance().SettingsInRegistry = inRegistry; });
        Frm_Update updater;
        updater.setPublicKey(publicKey);
        updater.show();
        const auto box = [&updater](const char* name) { return child<QLineEdit>(&updater, QLatin1String(name)); };
        typeIntoBox(box("TxtServerName"), m_firm.server.server().location().toServerName());
        if (box("TxtUserName")->isEnabled()) {
            typeIntoBox(box("TxtUserName"), m_firm.server.credentials().user);
            typeIntoBox(box("TxtPassword"), m_firm.server.credentials().password);
        }
        typeIntoBox(box("TxtEXEPath"), install);
        typeIntoBox(box("TxtPachetPath"), package);
        click(&updater, QStringLiteral("CmdUpdate"));
        settle();
    }

    // Makes an import model of the entries in the editor that "Setare Noua" opens: a delimited
    // text (";", RO numbers, a header line) or a workbook's "Sheet1", its columns the invoice's
    // article, quantity and value.
    static bool makeInvoiceModel(const QString& name, const QString& kind,
                                 const QStringList& fields = {"Cod_MA_PF", "Cantitate_Supl", "Valoare_Valuta"})
    {
        if (!chooseMenuItem(QStringLiteral("Setare_Noua")))
            return false;
        QWidget* editor = shownWindow(QStringLiteral("Frm_Structura_Fisiere"));
        if (!editor)
            return false;
        const auto leave = [editor](const char* boxName, const QString& value) {
            QWidget* box = editor->findChild<QWidget*>(QLatin1String(boxName));
            auto* line = qobject_cast<QLineEdit*>(box);
            if (!line)
                line = static_cast<QComboBox*>(box)->lineEdit();
            typeIntoBox(line, value);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
        };
        leave("NumeSalvare", name);
        leave("ModPreluare", QStringLiteral("IMPORT"));
        leave("TipFisier", kind);
        if (kind == QLatin1String("TEXT")) {
            // A text's structure is asked for as soon as the kind is left.
            if (shownTexts() != QStringList{QStringLiteral("Structura  -  Obligatoriu de completat !")})
                return false;
            MessageBox::clearLog();
            leave("Structura", QStringLiteral("DELIMITATA"));
            leave("Delimitator", QStringLiteral(";"));
            leave("FormatNr", QStringLiteral("RO"));
            child<QCheckBox>(editor, QStringLiteral("ExistaCapTabel"))->setChecked(true);
        } else {
            leave("WorkSheetName", QStringLiteral("Sheet1"));
        }
        DataGrid* grid = child(editor, QStringLiteral("ListaTabel"));
        if (!grid)
            return false;
        focusInto(grid); // stores the header
        for (int row = 0; row < fields.size(); ++row)
            if (!enterRow(*grid, {{ModelColumns::NumarColoana, QString::number(row + 1)},
                                  {ModelColumns::TabelDestinatie, QStringLiteral("Magazie_Continut")},
                                  {ModelColumns::DestColumnName, fields.at(row)}}))
                return false;
        editor->close();
        settle();
        return true;
    }

    // A written file against the one beside the road test; the first difference is printed.
    static bool sameBytes(const QString& written, const QString& golden)
    {
        QFile a(written);
        QFile b(QFINDTESTDATA(golden));
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) {
            qWarning("missing %s or %s", qPrintable(written), qPrintable(golden));
            return false;
        }
        const QByteArray x = a.readAll();
        const QByteArray y = b.readAll();
        for (qsizetype i = 0; i < qMin(x.size(), y.size()); ++i)
            if (x.at(i) != y.at(i)) {
                qWarning("%s differs at byte %lld, after \"%s\"", qPrintable(golden), qlonglong(i),
                         qPrintable(QString::fromLatin1(x.mid(qMax<qsizetype>(0, i - 60), 60)).replace(QChar(0), u'|')));
                return false;
            }
        if (x.size() != y.size())
            qWarning("%s: %lld bytes, expected %lld", qPrintable(golden), qlonglong(x.size()), qlonglong(y.size()));
        return x.size() == y.size();
    }

    using L = entries::EntryLine::Column;
    using DL = deliveries::DeliveryLine::Column;
    static constexpr auto kHalfUp = Decimal::Rounding::HalfAwayFromZero;

    // Opens a table of the general reference editor from its menu item; its grid.
    DataGrid* referenceTable(const char* item)
    {
        if (!chooseMenuItem(QLatin1String(item)))
            return nullptr;
        m_window = shownWindow(QStringLiteral("Frm_Actualizari_Generale"));
        return child(m_window, QStringLiteral("Grid_Actualizare"));
    }

    // Types a new row at the end of a grid, cell by cell, ticks its check boxes with the mouse
    // and stores it; false when a cell or the row is refused (the messages say why).
    static bool enterRow(DataGrid& grid, const QList<std::pair<int, QString>>& cells, const QList<int>& ticked = {})
    {
        const int row = grid.recordCount();
        for (const auto& [column, text] : cells)
            if (!enterIntoCell(grid, row, column, text)) {
                qWarning("cell %d of row %d refused: %s", column, row, qPrintable(shownTexts().join(u'|')));
                return false;
            }
        for (int column : ticked)
            clickCell(grid, row, column);
        if (!grid.commitEdits()) {
            qWarning("row %d refused: %s", row, qPrintable(shownTexts().join(u'|')));
            return false;
        }
        settle();
        return true;
    }

    // Clicks a cell with the mouse (a check box toggles, a cell button is pressed).
    // Types a delivery into a new "Frm_Iesiri" from the delivery list, header then lines, as
    // the clerk does, and closes the editor.
    static void enterDelivery(const Delivery& d)
    {
        QWidget* list = deliveryList();
        QVERIFY(list);
        click(list, QStringLiteral("CmdAdauga"));
        QWidget* editor = shownWindow(QStringLiteral("Frm_Iesiri"));
        QVERIFY(editor);
        const auto box = [editor](const char* name) { return child<QLineEdit>(editor, QLatin1String(name)); };
        const auto combo = [editor](const char* name) { return child<ui::LookupCombo>(editor, QLatin1String(name)); };
        typeIntoBox(box("GEN_TXT_DocumentNumar"), QLatin1String(d.number));
        typeIntoBox(box("GEN_TXT_DocumentData"), QLatin1String(d.date));
        QVERIFY(chooseInBox(combo("GEN_Combo_CodMagazie"), QLatin1String(kWarehouse)));
        QVERIFY(chooseInBox(combo("GEN_Combo_CodIntrare"), QStringLiteral("MA")));
        QVERIFY(chooseInBox(combo("GEN_Combo_Destinatar"), QLatin1String(kPartners[1].code)));
        QVERIFY(chooseInBox(combo("GEN_Combo_Moneda"), QStringLiteral("EUR")));
        typeIntoBox(box("GEN_TXT_Curs"), typedNumber(QLatin1String(d.rate)));
        QVERIFY(chooseInBox(combo("OP_Combo_Fel_Intrare"), QLatin1String(kKinds[1].code)));
        QCOMPARE(box("OP_TXT_Regim")->text(), QStringLiteral("3151"));
        auto* products = child<QCheckBox>(editor, QStringLiteral("GEN_Check_PF"));
        QVERIFY(products);
        if (products->isChecked() != d.products)
            products->click();
        typeIntoBox(box("OP_TXT_DVNumar"), QLatin1String(d.declaration));
        typeIntoBox(box("OP_TXT_DVData"), QLatin1String(d.date));
        if (d.office)
            QVERIFY(chooseInBox(combo("IMP_Combo_VamaIntrare"), QLatin1String(d.office)));
        DataGrid* lines = child(editor, QStringLiteral("GridContinut"));
        QVERIFY(lines);
        focusInto(lines); // stores the header
        for (const DeliveryLine& l : d.lines) {
            const int row = lines->recordCount();
            QVERIFY(enterIntoCell(*lines, row, DL::Pozitia, QString::number(l.position)));
            QVERIFY(enterIntoCell(*lines, row, DL::CodMaPf, QLatin1String(l.product)));
            QVERIFY(enterIntoCell(*lines, row, DL::CantitateSupl, QLatin1String(l.quantity)));
            QVERIFY(enterIntoCell(*lines, row, DL::PretUnitar, typedNumber(QLatin1String(l.price))));
            QVERIFY2(lines->commitEdits(), qPrintable(shownTexts().join(u'|')));
        }
        editor->close();
        settle();
    }

    // Opens the closing console of a delivery from the list and runs "Verifica si Inchide" then
    // "Inchide Iesire"; the console stays open for its log.
    static Frm_Inchide_Livrare* closeInConsole(const QString& number)
    {
        QWidget* list = deliveryList();
        if (!list || !selectDeliveryRow(list, number))
            return nullptr;
        click(list, QStringLiteral("CmdInchide"));
        auto* console = shownWindow<Frm_Inchide_Livrare>(QStringLiteral("Frm_Inchide_Livrare"));
        if (!console)
            return nullptr;
        click(console, QStringLiteral("CmdOK")); // "Verifica si Inchide"
        click(console, QStringLiteral("CmdInchide")); // "Inchide Iesire"
        return console;
    }

    // The DVOT register of 2024 opened from the menu: its one declaration's number, quantities,
    // mark and guarantees, in point notation.
    static QString dischargeRegisterOf2024()
    {
        if (!chooseMenuItem(QStringLiteral("DVOT")))
            return QStringLiteral("no menu item");
        QWidget* selection = shownWindow(QStringLiteral("Frm_Selectie_Deblocari"));
        if (!selection)
            return QStringLiteral("no selection window");
        auto* year = child<QComboBox>(selection, QStringLiteral("Combo_Anul"));
        year->setCurrentIndex(year->findText(QStringLiteral("2024")));
        click(selection, QStringLiteral("CmdOK"));
        settle();
        auto* dvot = shownWindow<Frm_DVOT_Termene>(QStringLiteral("Frm_DVOT_Termene"));
        if (!dvot)
            return QStringLiteral("no register: ") + shownTexts().join(u'|');
        const QString count = child<QLabel>(dvot, QStringLiteral("Lbl_Mesaj"))->text();
        if (count != QStringLiteral("Inregistrari: 1"))
            return count;
        const db::ResultSet& rows = dvot->view().shown();
        QStringList shown;
        for (const char* field : {"DV_Numar", "CantitateInitiala", "CantitateRamasa", "LICHIDAT", "Garantie", "Plata",
                                  "GarantieRamasa"})
            shown << shortNumber(rows.value(0, QLatin1String(field)));
        return shown.join(u' ');
    }

    // "Colet V.Rovev" of a register: the parcel window opens, adds the register's declaration
    // and is closed; false when it did not open.
    static bool addToParcel(QWidget* registerWindow)
    {
        bool worked = false;
        QTimer::singleShot(0, [&worked] {
            QWidget* window = shownWindow(QStringLiteral("Frm_Colet"));
            if (!window)
                return;
            click(window, QStringLiteral("CmdAdd"));
            click(window, QStringLiteral("CmdRenunta"));
            worked = true;
        });
        click(registerWindow, QStringLiteral("CmdColetRovev"));
        settle();
        return worked;
    }

    // The DVE register of 2024 opened from the menu "Op Inchidere (Exporturi)".
    static Frm_Lista_DVE* closingRegisterOf2024()
    {
        if (!chooseMenuItem(QStringLiteral("OpInchidere")))
            return nullptr;
        QWidget* selection = shownWindow(QStringLiteral("Frm_Selectie_Deblocari"));
        if (!selection)
            return nullptr;
        auto* year = child<QComboBox>(selection, QStringLiteral("Combo_Anul"));
        year->setCurrentIndex(year->findText(QStringLiteral("2024")));
        click(selection, QStringLiteral("CmdOK"));
        settle();
        return shownWindow<Frm_Lista_DVE>(QStringLiteral("Frm_Lista_DVE"));
    }

    // A discharge register's rows as the list shows them: the named columns joined by blanks,
    // numbers in their shortest notation, dates as dd.MM.yyyy, Null as nothing.
    static QStringList registerRows(const DischargeRegisterWindow& window, std::initializer_list<const char*> fields)
    {
        const db::ResultSet& rows = window.view().shown();
        QStringList texts;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QStringList cells;
            for (const char* field : fields) {
                const QVariant v = rows.value(r, QLatin1String(field));
                cells << (db::DbValue::isNull(v)                  ? QString()
                          : v.typeId() == QMetaType::QDate          ? v.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                          : v.typeId() == QMetaType::QString        ? v.toString()
                                                                    : shortNumber(v));
            }
            texts << cells.join(u' ');
        }
        return texts;
    }

    // Makes the register's row of a declaration number the current one.
    static bool selectRegisterRow(DischargeRegisterWindow& window, const QString& number)
    {
        const db::ResultSet& rows = window.view().shown();
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, QStringLiteral("DV_Numar")).toString() == number) {
                window.list()->setCurrentCell(r, 0);
                settle();
                return window.currentValue(QStringLiteral("DV_Numar")).toString() == number;
            }
        return false;
    }

    static void clickCell(DataGrid& grid, int row, int column)
    {
        grid.setCurrentCell(row, column);
        grid.scrollTo(grid.viewIndex(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.viewIndex(row, column)).center());
        settle();
    }

    // Whether the current row of a list shows the flag of this field ticked.
    static bool flagShown(const DataGrid& grid, const QString& field)
    {
        for (int column = 0; column < grid.fieldCount(); ++column)
            if (grid.fieldName(column).compare(field, Qt::CaseInsensitive) == 0) {
                const auto flag = Decimal::fromVariant(grid.cellValue(grid.currentRecord(), column));
                return flag && !flag->isZero();
            }
        return false;
    }

    static int rowOf(const DataGrid& grid, const QString& code)
    {
        for (int row = 0; row < grid.recordCount(); ++row)
            if (grid.cellValue(row, 0).toString() == code)
                return row;
        return -1;
    }

    // Rows read back for a check: each row's values joined by blanks, numbers in their shortest
    // notation, dates in ISO form, Null as "-".
    QStringList column(const QString& sql, const QVariantList& params = {}) const
    {
        return column(sql, params, firm());
    }
    static QStringList column(const QString& sql, const QVariantList& params, const db::Database& db)
    {
        const db::ResultSet rows = db.query(sql, params);
        QStringList out;
        for (int row = 0; row < rows.rowCount(); ++row) {
            QStringList values;
            for (int c = 0; c < rows.fieldCount(); ++c) {
                const QVariant v = rows.value(row, c);
                values << (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
                               ? db::DbValue::toDate(v).toString(Qt::ISODate)
                               : shortNumber(v));
            }
            out << values.join(u' ');
        }
        return out;
    }

    // The entry list, as "Facturi de import" opens it (its selection with nothing chosen); one
    // already open is brought back to the front, which reads its rows again.
    static QWidget* entryList()
    {
        if (QWidget* list = shownWindow(QStringLiteral("Frm_Lista_Intrari")))
            return backTo(list);
        if (!chooseMenuItem(QStringLiteral("Facturi_Import")))
            return nullptr;
        QWidget* selection = shownWindow(QStringLiteral("Frm_Selectie_Intrari"));
        if (!selection)
            return nullptr;
        click(selection, QStringLiteral("CmdOK"));
        settle();
        return shownWindow(QStringLiteral("Frm_Lista_Intrari"));
    }

    // The delivery list, as "Livrari - Iesiri" opens it.
    static QWidget* deliveryList()
    {
        if (QWidget* list = shownWindow(QStringLiteral("Frm_Lista_Iesiri")))
            return backTo(list);
        if (!chooseMenuItem(QStringLiteral("EXP_LivrariIesiri")))
            return nullptr;
        QWidget* selection = shownWindow(QStringLiteral("Frm_Selectie_Iesiri"));
        if (!selection)
            return nullptr;
        click(selection, QStringLiteral("CmdOK"));
        settle();
        return shownWindow(QStringLiteral("Frm_Lista_Iesiri"));
    }

    // Every text a report window's layout prints, page after page.
    static QStringList printedTexts(const reports::Frm_Report& report)
    {
        QStringList texts;
        if (report.layout())
            for (const reports::LayoutPage& page : report.layout()->pages())
                for (const reports::LayoutItem& item : page.items)
                    if (!item.text.isEmpty())
                        texts << item.text.trimmed();
        return texts;
    }

    // Whether `texts` hold each of `expected` (a whole text), in that order.
    static bool inOrder(const QStringList& texts, const QStringList& expected)
    {
        qsizetype at = 0;
        for (const QString& text : expected) {
            const qsizetype found = texts.indexOf(text, at);
            if (found < 0) {
                qWarning("not printed in order: %s", qPrintable(text));
                return false;
            }
            at = found + 1;
        }
        return true;
    }

    // The text of a PDF's pages as pdftotext lays them out, each line's blanks made single.
    static QString pdfText(const QString& path)
    {
        bool missing = false;
        QStringList lines;
        for (const QString& page : pdfPages(path, &missing))
            for (const QString& line : page.split(u'\n'))
                if (!line.trimmed().isEmpty())
                    lines << line.simplified();
        return lines.join(u'\n');
    }

    FirmDatabases m_firm;
    QPointer<QWidget> m_window;
};

} // namespace tarvix::test::road
