/*
 * Turns the values of two package windows into the PackageKind that drives the shared runPackage,
 * one set for deliveries and one for import entries. Each take-over first parses the window's date
 * and returns at once with a refusal if it is no date. It then names tables, key columns and
 * refused columns, and supplies callbacks that runPackage calls while it builds headers and lines
 * and after each commit. The callbacks capture local variables by reference, so the PackageKind
 * must not outlive the call that built it. The result is passed to runPackage as its counts, while
 * the committed callback adds the keys to the same object.
 */
#include "takeover/logic/PackageTakeOver.h"

#include "takeover/logic/PackageListFile.h"
#include "takeover/logic/PackageRun.h"
#include "takeover/logic/TakeOverModelCheck.h"
#include "takeover/logic/TakeOverRates.h"
#include "takeover/logic/TakeOverRules.h"
#include "takeover/logic/TakeOverShared.h"

#include "core/BaseQuantity.h"
#include "database/DbValue.h"
#include "entries/logic/EntryKindFlags.h"
#include "entries/logic/EntryLineRules.h"

namespace tarvix::takeover {

using namespace package;
using entries::EntryLineRules;

namespace {

const QString Cantitate = QStringLiteral("Cantitate"), ValoareValuta = QStringLiteral("Valoare_Valuta"),
              UM = QStringLiteral("UM");

// The window's date box as a date: Null when empty; `refusal` set when it is no date.
QVariant boxDate(const QString& field, const QString& text, QString& refusal)
{
    // The first refusal is kept: a text already in `refusal` is not overwritten. Both callers pass
    // the empty refusal of a fresh result and stop when it comes back filled, before any table is
    // touched.
    shared::TypedDates dates;
    const QVariant date = dates.parse(field, text);
    if (refusal.isEmpty())
        refusal = dates.refusal;
    return date;
}

// A box's text as the column takes it "always": an empty box gives the empty text, not Null.
QVariant boxText(const QString& text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

// The line's unit price, its supplementary unit and quantity, its ratio and the defaults of the
// frame that both kinds give a line.
// The header values of the frame both kinds share, each when the file leaves it empty.
void frameHeaderDefaults(RowBuilder& h, const PackageFrameOptions& options, const QVariant& dvDate)
{
    // These calls fill only what the file left empty, so they must run after the file's fields are
    // in the row. In an entry, Fel_Import set here also decides the suspensive flag.
    h.whenEmpty(QStringLiteral("Moneda"), shared::textOrNull(options.Moneda));
    h.whenEmpty(QStringLiteral("DV_Data"), dvDate);
    h.whenEmpty(QStringLiteral("Curs_Schimb"), shared::decimalOrNull(options.CursSchimb));
    h.whenEmpty(QStringLiteral("Fel_Import"), shared::textOrNull(options.FelImport));
    h.whenEmpty(QStringLiteral("Fel_Op"), shared::textOrNull(options.FelOp));
    h.whenEmpty(QStringLiteral("Regim"), shared::textOrNull(options.Regim));
}

// Runs after the article's fill-ins, so a unit or customs code found here may come from the
// article, and the frame's customs code is only the last resort. For example, a line without
// Cod_Vamal whose article has one keeps the article's code, because whenEmpty then finds the
// column filled.
void commonLineDefaults(RowBuilder& line, const QString& priceColumn, const QString& preferences,
                        const QString& country, const QString& tariffCode)
{
    // Read once, before Cantitate is overwritten below. It stays optional so that the price
    // calculation can tell a missing quantity from a zero one, while the quantity columns take 0
    // for a missing one.
    const auto quantity = EntryLineRules::number(line.value(Cantitate));
    line.always(priceColumn,
                shared::decimalOrNull(TakeOverRules::packageUnitPrice(EntryLineRules::number(line.value(ValoareValuta)),
                                                                      quantity)));
    // The package has no separate supplementary unit, so the line's own unit and quantity are
    // copied and the ratio is 1. A line of 12 KG gets UM_Supl KG, Cantitate_Supl 12, Raport 1 and
    // Cantitate 12; without a unit, UM_Supl becomes BUC.
    line.always(QStringLiteral("UM_Supl"), isEmpty(line.value(UM)) ? QVariant(QStringLiteral("BUC")) : line.value(UM));
    line.always(QStringLiteral("Cantitate_Supl"), quantity.value_or(Decimal(0)).toVariant());
    line.always(QStringLiteral("Raport"), 1);
    // A package counts in base units: the base quantity is the quantity itself.
    line.always(Cantitate, baseQuantity(Decimal(1), quantity.value_or(Decimal(0))).toVariant());
    line.whenEmpty(QStringLiteral("Preferinte"), shared::textOrNull(preferences));
    line.whenEmpty(QStringLiteral("Tara_Origine"), shared::textOrNull(country));
    line.whenEmpty(QStringLiteral("Cod_Vamal"), shared::textOrNull(tariffCode));
}

// A new article of a package, of either kind: the English name "PRELUAT_1" and the frame's unit
// where the position gives none, the frame's customs code as it stands, no group.
NewArticleRules packageArticleRules(const QString& unit, const QString& tariffCode)
{
    NewArticleRules rules;
    rules.defaultUnit = unit;
    rules.defaultTariffCode = tariffCode;
    rules.unnamedEnglish = QStringLiteral("PRELUAT_1");
    rules.blankEnglishNameIsDefault = true;
    rules.blankUnitIsDefault = true;
    rules.tariffCodeFromFile = false;
    return rules;
}

} // namespace

QString packageDoneText(const PackageTakeOverCounts& counts)
{
    // Each arg call fills the lowest-numbered marker still open, so the calls must stay in the
    // order of the numbers. With 3 documents written and 1 failed, the second line reads
    // "Documente preluate: 3, respinse: 1".
    return QStringLiteral("PRELUARE TERMINATA\nDocumente preluate: %1, respinse: %2\nPozitii preluate: %3, respinse: %4")
        .arg(counts.documentsWritten)
        .arg(counts.documentsFailed)
        .arg(counts.linesWritten)
        .arg(counts.linesFailed);
}

DeliveryPackageResult takeOverDeliveryPackage(const db::Database& firm, const db::ResultSet& headerRows,
                                              const db::ResultSet& positionRows,
                                              const DeliveryPackageOptions& options, const PackageProgress& progress)
{
    DeliveryPackageResult result;
    // An unusable date ends the run here, before the list file is started or a document is
    // written, so the result carries the refusal and counts of 0.
    const QVariant dvDate = boxDate(QStringLiteral("DVData"), options.DvData, result.refusal);
    if (!result.refusal.isEmpty())
        return result;

    DeliveryListFile list(firm, options.listFile, options.codePage);
    PackageKind kind;
    kind.headerTable = QStringLiteral("Iesiri_Antet");
    kind.lineTable = QStringLiteral("Iesiri_Continut");
    // The order is fixed: the committed callback reads the key by position, 0 for the number, 1
    // for the date, 2 for the warehouse and 3 for the goods kind. The last two are also the
    // columns that defaultWarehouse and defaultGoodsKind stand in for.
    kind.keyColumns = {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                       QStringLiteral("Cod_Magazie_Sursa"), QStringLiteral("Cod_Intrare_Sursa")};
    kind.headerRefused = deliveryPackageHeaderRefusedColumns();
    kind.lineRefused = deliveryPackageLineRefusedColumns();
    // The same two options fill the header's empty warehouse and goods kind in headerDefaults.
    // Both places must use the same values, or the key of a row without them would differ from the
    // header that is stored.
    kind.defaultWarehouse = options.CodMagazie;
    kind.defaultGoodsKind = options.CodIntrare;
    // A new article: both names from the position's Denumire, the frame's unit and customs
    // code as they stand, no group.
    kind.articleRules = packageArticleRules(options.DefUM, options.DefCodVamal);
    kind.articleEnglishNameField = QStringLiteral("Denumire");
    // Fills the line from the article before lineDefaults runs. UM in particular has to be there
    // by then, because commonLineDefaults copies it into UM_Supl.
    kind.articleFillIns = [](RowBuilder& line, const ArticleRow& article) {
        line.whenBlank(QStringLiteral("Denumire"), article.Denumire_RO);
        line.whenBlank(QStringLiteral("Cod_Vamal"), article.Cod_Vamal);
        line.whenBlank(UM, article.UM);
    };
    // Called once the file's fields are in the header. A column set with whenEmpty therefore keeps
    // the file's value, while one set with always takes the value given here whatever the file
    // says.
    kind.headerDefaults = [&](RowBuilder& h) {
        using shared::flag;
        using shared::textOrNull;
        h.whenEmpty(QStringLiteral("Op_Vamala"), 1);
        h.whenEmpty(QStringLiteral("Obtinere_PF"), flag(options.ObtinerePf));
        // Set for every delivery, unlike the flags around it, which the file may give itself.
        h.always(QStringLiteral("Transf_Alt_Regim"), 0);
        h.whenEmpty(QStringLiteral("Obtinere_Deseuri"), flag(options.ObtinereDeseuri));
        h.whenEmpty(QStringLiteral("Operatiune_cu_Incasare"), flag(options.OperatiuneCuIncasare));
        h.whenEmpty(QStringLiteral("Cod_Magazie_Sursa"), textOrNull(options.CodMagazie));
        h.whenEmpty(QStringLiteral("Cod_Intrare_Sursa"), textOrNull(options.CodIntrare));
        h.whenEmpty(QStringLiteral("Cod_Destinatar"), textOrNull(options.Destinatar));
        frameHeaderDefaults(h, options, dvDate);
        h.always(QStringLiteral("Numar_Doc_Transport"), boxText(options.DocTransport));
        h.always(QStringLiteral("AutoNumar"), boxText(options.AutoNr));
        h.always(QStringLiteral("Nume_Delegat"), boxText(options.Delegat));
        h.always(QStringLiteral("Document_Delegat"), boxText(options.Buletin));
    };
    kind.lineDefaults = [&](RowBuilder& line, int) {
        commonLineDefaults(line, QStringLiteral("Pret_unitar"), options.DefPreferinte, options.DefTaraOrigine,
                           options.DefCodVamal);
    };
    // The saved header row is asked for only when there is a list path; the list is its sole use
    // here.
    kind.savedHeaders = !options.listFile.isEmpty();
    // Runs only after a document's commit, so a document that was rolled back appears neither in
    // the deliveries nor in the list.
    kind.committed = [&](const QVariantList& key, const db::ResultSet& saved) {
        result.deliveries.append(
            db::DeliveryKey{key.at(0).toString(), key.at(1).toDate(), key.at(2).toString(), key.at(3).toString()});
        list.append(saved);
    };
    // The list is started before the run because the committed callback appends to it during the
    // run. Its error is read only after the run and is reported apart from the refusal, since the
    // deliveries are already committed by then.
    list.start();
    runPackage(firm, headerRows, positionRows, kind, result, progress);
    result.listFileError = list.error();
    return result;
}

EntryPackageResult takeOverEntryPackage(const db::Database& firm, const db::ResultSet& headerRows,
                                        const db::ResultSet& positionRows, const EntryPackageOptions& options,
                                        const PackageProgress& progress)
{
    EntryPackageResult result;
    // Parsed under the same field name as for deliveries, and likewise used for an empty DV_Data;
    // for entries it holds the reception date.
    const QVariant receptionDate = boxDate(QStringLiteral("DVData"), options.DvData, result.refusal);
    if (!result.refusal.isEmpty())
        return result;

    // One object serves the lines of the whole run; the lineDefaults callback holds a reference to
    // it.
    TakeOverRates rates(firm);
    PackageKind kind;
    kind.headerTable = QStringLiteral("Magazie_Antet");
    kind.lineTable = QStringLiteral("Magazie_Continut");
    // Same order as for deliveries, but the warehouse and goods kind columns have other names in
    // the entry tables. The committed callback relies on these positions.
    kind.keyColumns = {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Cod_Magazie"),
                       QStringLiteral("Cod_Intrare")};
    kind.headerRefused = entryPackageHeaderRefusedColumns();
    kind.lineRefused = entryPackageLineRefusedColumns();
    kind.defaultWarehouse = options.CodMagazie;
    kind.defaultGoodsKind = options.CodIntrare;
    kind.skipBlankFirstField = true;
    kind.emptyLineTextAsBlank = true;
    kind.articleRules = packageArticleRules(options.DefUM, options.DefCodVamal);
    kind.articleEnglishNameField = QStringLiteral("Denumire_EN");
    // Unlike a delivery line, an entry line also takes the article's English name, in a column of
    // its own.
    kind.articleFillIns = [](RowBuilder& line, const ArticleRow& article) {
        line.whenBlank(QStringLiteral("Denumire"), article.Denumire_RO);
        line.whenBlank(QStringLiteral("Denumire_EN"), article.Denumire_EN);
        line.whenBlank(QStringLiteral("Cod_Vamal"), article.Cod_Vamal);
        line.whenBlank(UM, article.UM);
    };
    kind.headerDefaults = [&](RowBuilder& h) {
        using shared::textOrNull;
        h.whenEmpty(QStringLiteral("Cod_Magazie"), textOrNull(options.CodMagazie));
        h.whenEmpty(QStringLiteral("Cod_Intrare"), textOrNull(options.CodIntrare));
        h.whenEmpty(QStringLiteral("Cod_Furnizor"), textOrNull(options.Furnizor));
        // Must come before OP_SUSPENSIVA is set: it fills an empty Fel_Import from the frame, and
        // the flag is looked up from that column. In the other order, a header without a kind
        // would get its flag from an empty one.
        frameHeaderDefaults(h, options, receptionDate);
        h.always(QStringLiteral("Doc_Transport"), boxText(options.DocTransport));
        h.always(QStringLiteral("Provenienta"), QStringLiteral("IM"));
        // The suspensive flag follows the document's kind, as in the entry editor; a flag the
        // file gives does not count.
        h.always(QStringLiteral("OP_SUSPENSIVA"),
                 entries::suspensiveFlagOfKind(firm, h.value(QStringLiteral("Fel_Import"))));
    };
    kind.lineDefaults = [&](RowBuilder& line, int number) {
        // Must come first, because the steps below read what it writes: Cantitate_Supl for the
        // remaining stock, and Cod_Vamal and Preferinte for the rates. A line of 12 pieces gets
        // Cantitate_Supl 12 and from it Cantitate_ramasa 12.
        commonLineDefaults(line, QStringLiteral("PretUnitar_Valuta"), options.DefPreferinte, options.DefTaraOrigine,
                           options.DefCodVamal);
        // The whole quantity is still in stock.
        line.always(QStringLiteral("Cantitate_ramasa"), line.value(QStringLiteral("Cantitate_Supl")));
        // The number runs on through the package and does not restart with each document. It
        // replaces any position the file gives, whereas Art_DV below takes it only when empty.
        line.always(QStringLiteral("Document_Pozitia"), number);
        // The declaration's article number, as the entry editor gives a line without one.
        line.whenEmpty(QStringLiteral("Art_DV"), number);
        // The four rates from the tariff at the document's date, as the single take-over and
        // the entry editor give them.
        if (const auto found = rates.of(line.value(QStringLiteral("Cod_Vamal")).toString(),
                                        db::DbValue::toDate(line.value(QStringLiteral("Document_Data"))),
                                        line.value(QStringLiteral("Preferinte")).toString())) {
            // Rates that are found replace those of the file. When none are found, the four
            // columns are left as they are and the line is not refused.
            line.always(QStringLiteral("Proc_Taxe"), found->duty.toVariant());
            line.always(QStringLiteral("Proc_Comision"), found->commission.toVariant());
            line.always(QStringLiteral("Proc_TVA"), found->vat.toVariant());
            line.always(QStringLiteral("Proc_Altele"), found->other.toVariant());
        }
    };
    // The header row is left unnamed because savedHeaders stays off for entries; the key alone is
    // enough for the result.
    kind.committed = [&](const QVariantList& key, const db::ResultSet&) {
        result.entries.append(
            db::EntryKey{key.at(0).toString(), key.at(1).toDate(), key.at(2).toString(), key.at(3).toString()});
    };
    runPackage(firm, headerRows, positionRows, kind, result, progress);
    return result;
}

} // namespace tarvix::takeover
