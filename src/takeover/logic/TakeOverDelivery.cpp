/*
 * Supplies what is particular to a delivery and leaves the course of the take-over to
 * takeOverDocument. takeOverDelivery describes the document in a DocumentKind: its tables, key,
 * article rules and two callbacks, one writing the header row and one completing a line. The
 * shared code calls them with the dates it has already read from the typed texts. Line cells that
 * the file left open are completed in a fixed order, from the article first and then from the
 * defaults, with quantity and value worked out near the end.
 */
#include "takeover/logic/TakeOverDelivery.h"

#include "takeover/logic/TakeOverDocument.h"
#include "takeover/logic/TakeOverModelCheck.h"
#include "takeover/logic/TakeOverRules.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "deliveries/logic/DeliveryColumns.h"
#include "deliveries/logic/DeliveryLineRules.h"
#include "deliveries/logic/DeliveryProcedures.h"
#include "entries/logic/EntryLineRules.h"

namespace tarvix::takeover {

namespace DL = deliveries::DeliveryLine;
using entries::EntryLineRules;
using namespace shared;

namespace {

// Null, Empty, the empty text or the number 0.
bool emptyOrZero(const QVariant& value)
{
    if (db::DbValue::isNull(value) || value.toString().isEmpty())
        return true;
    // A text that gives no number is neither empty nor zero, so the callers here leave it in its
    // cell.
    const auto n = EntryLineRules::number(value);
    return n && n->isZero();
}

// The header row of the delivery.
void writeDeliveryHeader(const db::Database& firm, const DeliveryTakeOverHeader& header, const HeaderDates& dates)
{
    // The 29 columns take 28 parameters, because Validat, the ninth, is the constant 0: the
    // delivery starts out not validated. Column list, placeholders and parameters are matched by
    // position alone, so a change to one has to be made at the same place in the other two. The
    // dates come from `dates`, already converted, and not from the typed texts in the header.
    firm.exec(
        QStringLiteral("INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, "
                       "Op_Vamala, Cod_Destinatar, Moneda, Curs_Schimb, Validat, Obtinere_PF, Transf_Alt_Regim, "
                       "Obtinere_Deseuri, Operatiune_cu_Incasare, Consum_Marfuri_Interne, Consuma_Op_Suspensiva, "
                       "Cod_Vama, Fel_Import, DV_Numar, DV_Data, Fel_Op, Regim, Termen, Autorizatie_Nr, "
                       "Autorizatie_Data, SG_Numar, SG_Data, CF_Garant, Cod_Magazie_Destinatie, "
                       "Cod_Intrare_Destinatie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?)"),
        {header.DocumentNumar,
         dates.document,
         header.CodMagazie,
         header.CodIntrare,
         flag(header.OpVamala),
         textOrNull(header.CodDestinatar),
         textOrNull(header.Moneda),
         decimalOrNull(header.CursSchimb),
         flag(header.ObtinerePf),
         flag(header.TransfAltRegim),
         flag(header.ObtinereDeseuri),
         flag(header.OperatiuneCuIncasare),
         flag(header.ConsumMarfuriInterne),
         flag(header.ConsumaOpSuspensiva),
         textOrNull(header.CodVama),
         textOrNull(header.FelImport),
         textOrNull(header.DvNumar),
         dates.dv,
         textOrNull(header.FelOp),
         textOrNull(header.Regim),
         dates.term,
         textOrNull(header.AutorizatieNr),
         dates.authorisation,
         textOrNull(header.SgNumar),
         dates.letter,
         textOrNull(header.CfGarant),
         textOrNull(header.CodMagazieDestinatie),
         textOrNull(header.CodIntrareDestinatie)});
}

// Fills a delivery's line: from a known article, then from the defaults, as the delivery
// editor keeps its quantity and value.
void fillDeliveryLine(const db::Database& firm, const DeliveryTakeOverHeader& header,
                      const DeliveryTakeOverDefaults& defaults, LineValues& values, const ArticleRow& article,
                      const QString& code, const HeaderDates& dates)
{
    // A reference, so that what is set here lands in the line the caller inserts.
    QVector<QVariant>& line = values.cells;
    // Writes to a missing cell alone, so among several sources for one cell the one that is filled
    // first wins.
    auto fill = [&](int cell, const QVariant& value) {
        if (EntryLineRules::missing(line[cell]))
            line[cell] = value;
    };
    // A known article overrides the file: tariff code, names and unit are replaced even where the
    // file gave them. The price is the exception and is looked up only when the file's is empty or
    // 0. For an article that is not known, the file's cells stand and the defaults below fill the
    // gaps.
    if (article.known) {
        line[DL::CodVamal] = article.Cod_Vamal;
        line[DL::Denumire] = article.Denumire_RO;
        line[DL::Denumire1] = db::DbValue::isNull(article.Denumire_EN) || article.Denumire_EN.toString().isEmpty()
            ? QVariant(QStringLiteral("XXX"))
            : article.Denumire_EN;
        line[DL::Um] = article.UM;
        if (emptyOrZero(line[DL::PretUnitar])) {
            // The labour price depends on the article, the document's date and the recipient;
            // where there is none, the price becomes 0 and not null.
            const auto labour = deliveries::labourPrice(firm, code, dates.document.toDate(), header.CodDestinatar);
            line[DL::PretUnitar] = labour.value_or(Decimal(0)).toVariant();
        }
    }
    fill(DL::Denumire, QStringLiteral("PRELUAT"));
    fill(DL::TaraOrigine, textOrNull(defaults.TaraOrigine));
    fill(DL::Um, textOrNull(defaults.UM));
    // Copies the unit, so it has to come after the unit's own default has been filled in.
    fill(DL::UmSupl, line[DL::Um]);
    fill(DL::Raport, 1);
    // Takes the file's quantity before it is recomputed below. A file that gives just the quantity
    // 12 thus goes on with the ratio 1 and the supplementary quantity 12.
    fill(DL::CantitateSupl, line[DL::Cantitate]);
    // The quantity and value as the delivery editor keeps them.
    const auto ratio = EntryLineRules::number(line[DL::Raport]);
    const Decimal base = deliveries::deliveryBaseQuantity(ratio, EntryLineRules::number(line[DL::CantitateSupl]));
    // The quantity is replaced even when the file gave one: if the file also has a ratio and a
    // supplementary quantity, those two decide.
    line[DL::Cantitate] = base.toVariant();
    // Uses the recomputed quantity, so it must stay after it. A value from the file other than 0
    // is kept, even if it differs from price times quantity.
    if (emptyOrZero(line[DL::ValoareValuta]))
        line[DL::ValoareValuta] =
            deliveries::deliveryLineValue(EntryLineRules::number(line[DL::PretUnitar]), base).toVariant();
    fill(DL::CodVamal, textOrNull(defaults.CodVamal));
    // Runs last and on each line, so that a code from the file, the article or the defaults is
    // completed in the same way.
    line[DL::CodVamal] = TakeOverRules::paddedLineTariffCode(line[DL::CodVamal]);
}

} // namespace

// Sets up the DocumentKind and runs it. The callbacks hold references to the local header and to
// the arguments, which is sound because takeOverDocument uses them before it returns.
TakeOverOutcome takeOverDelivery(const db::Database& firm, const DeliveryTakeOverHeader& typed,
                                 const DeliveryTakeOverDefaults& defaults, const ImportModel& model,
                                 const db::RecordSet& buffer, const TakeOverProgress& progress)
{
    // The document number as every editor stores it: without the blanks around it, also for
    // the check that the document is new.
    DeliveryTakeOverHeader header = typed;
    header.DocumentNumar = header.DocumentNumar.trimmed();

    // Built from the trimmed header, so the key, the check for an existing document and the header
    // row agree on the number.
    DocumentKind kind = typedDocument(header);
    kind.lineTable = QStringLiteral("Iesiri_Continut");
    kind.lineFields = DL::fields();
    kind.refusedColumns = deliveryLineRefusedColumns();
    kind.cellCount = DL::Count;
    // The four placeholders are bound in the order number, date, warehouse, goods kind, which is
    // the order of the key in takeOverDocument.
    kind.existsQuery =
        QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet WHERE Document_Numar = ? AND Document_Data = ? "
                       "AND Cod_Magazie_Sursa = ? AND Cod_Intrare_Sursa = ?");
    kind.articleRules = {header.ObtinerePf ? QStringLiteral("PF") : QStringLiteral("MA"), defaults.UM,
                         defaults.CodVamal, false};
    kind.englishNameDestination = QStringLiteral("Denumire_1");
    // New articles get no country from the file; a line still takes its own from a mapped column,
    // or else from the defaults.
    kind.countryFromFile = false;
    // Must list the cells in the same order as the key's values, since the two are paired by
    // index.
    kind.keyCells = {DL::DocumentNumar, DL::DocumentData, DL::CodMagazieSursa, DL::CodIntrareSursa};
    kind.positionCell = DL::Pozitia;
    kind.writeHeader = [&](const HeaderDates& dates) { writeDeliveryHeader(firm, header, dates); };
    kind.fillLine = [&](LineValues& values, const ArticleRow& article, const QString& code, int /*position*/,
                        const HeaderDates& dates) {
        fillDeliveryLine(firm, header, defaults, values, article, code, dates);
    };
    return takeOverDocument(firm, kind, model, buffer, progress);
}

} // namespace tarvix::takeover
