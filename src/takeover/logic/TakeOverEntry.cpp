/*
 * Builds one new import entry from imported rows: a row in Magazie_Antet and a row in
 * Magazie_Continut for each buffer row. takeOverEntry describes the document in a DocumentKind and
 * passes it to takeOverDocument, which gets back to this code through two callbacks, one for the
 * header and one for each line. One EntryLines object serves the whole run, so the unit ratios and
 * tariff rates found for one row are reused by later rows. Within a line the steps build on each
 * other: units come before the ratio, the customs code before the rates, and the quantities last.
 */
#include "takeover/logic/TakeOverEntry.h"

#include "takeover/logic/TakeOverDocument.h"
#include "takeover/logic/TakeOverModelCheck.h"
#include "takeover/logic/TakeOverRates.h"
#include "takeover/logic/TakeOverRules.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryKindFlags.h"
#include "entries/logic/EntryLineRules.h"
#include "reference/logic/ArticleUnits.h"

#include <QHash>

namespace tarvix::takeover {

namespace EL = entries::EntryLine;
using entries::EntryLineRules;

using namespace shared;

namespace {

// The header row of the entry.
void writeEntryHeader(const db::Database& firm, const EntryTakeOverHeader& header, const HeaderDates& dates)
{
    // Values are bound by position, so the list below must follow the order of the column names.
    // There are 31 columns but 30 values, because Validat is the literal 0 in the statement:
    // Curs_Schimb is the ninth value and Livrare_Gratuita the tenth.
    firm.exec(QStringLiteral(
                  "INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Provenienta, "
                  "Cod_Furnizor, Proprietate, Moneda, Curs_Schimb, Validat, Livrare_Gratuita, CostSuplimentar, "
                  "OP_SUSPENSIVA, RESTITUIRE_TOTALA, Cod_Vama, Fel_Import, DV_Numar, DV_Data, Fel_Op, Regim, Termen, "
                  "Autorizatie_Nr, Autorizatie_Data, SG_Numar, SG_Data, EUR1_Nr, Doc_Transport, Auto_Nr, "
                  "Incoterms_COD, Incoterms_Loc, CF_Garant) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, "
                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {header.DocumentNumar,
               dates.document,
               header.CodMagazie,
               header.CodIntrare,
               textOrNull(header.Provenienta),
               textOrNull(header.CodFurnizor),
               flag(header.Proprietate),
               textOrNull(header.Moneda),
               decimalOrNull(header.CursSchimb),
               flag(header.LivrareGratuita),
               flag(header.CostSuplimentar),
               entries::suspensiveFlagOfKind(firm, textOrNull(header.FelImport)),
               flag(header.RestituireTotala),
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
               textOrNull(header.Eur1Nr),
               textOrNull(header.DocTransport),
               textOrNull(header.AutoNr),
               textOrNull(header.IncotermsCod),
               textOrNull(header.IncotermsLoc),
               textOrNull(header.CfGarant)});
}

// An entry's lines within one run: the header and the defaults they take, the tariff's rates
// and the ratios of the articles' units, each asked once.
struct EntryLines {
    EntryLines(const db::Database& f, const EntryTakeOverHeader& h, const EntryTakeOverDefaults& d)
        : firm(f),
          header(h),
          defaults(d)
    {
    }

    // The database, header and defaults are borrowed, not copied, so they must outlive this
    // object. In takeOverEntry they do, as it is a local there.
    const db::Database& firm;
    const EntryTakeOverHeader& header;
    const EntryTakeOverDefaults& defaults;
    // Built from firm, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    TakeOverRates rates{firm};
    QHash<QString, QVariant> ratios;

    // The ratio of an article's unit to its base unit, once per article and unit within the run.
    QVariant unitRatio(const QString& article, const QString& unit)
    {
        // The line break keeps the two parts apart; without it article "A1" with unit "KG" and
        // article "A" with unit "1KG" would share one key.
        const QString unitKey = article + QChar(u'\n') + unit;
        if (const auto known = ratios.constFind(unitKey); known != ratios.cend())
            return *known;
        // Whatever comes back is kept, a Null too, so an article without a ratio is not asked for
        // again on the next row.
        const QVariant ratio = ArticleUnits::ratio(firm, article, unit);
        ratios.insert(unitKey, ratio);
        return ratio;
    }

    // Completes one line in place. The inner fill sets a cell only while it is missing, so the
    // order of the calls is the order of precedence: moving one changes which source wins.
    void fill(LineValues& values, const ArticleRow& article, const QString& code, int position,
              const HeaderDates& dates)
    {
        EntryLineRules::LineCells& line = values.cells;
        line[EL::ArtDv] = position;
        auto missing = [&](int cell) { return EntryLineRules::missing(line[cell]); };
        auto fill = [&](int cell, const QVariant& value) {
            if (missing(cell))
                line[cell] = value;
        };
        // Read before the end of the method overwrites Cantitate, so the net weight and value
        // below are worked from the file's own quantity.
        const auto quantity = EntryLineRules::number(line[EL::Cantitate]);
        if (article.known) {
            fill(EL::Denumire, article.Denumire_RO);
            fill(EL::CodVamal, article.Cod_Vamal);
            fill(EL::Um, article.UM);
            // A net weight of 0 counts as not given, unlike the other cells, where only a missing
            // value is filled. With Greutate_Neta 2.5 and a quantity of 4 the line gets 10;
            // without a quantity it gets Null, even in place of a 0.
            const auto net = EntryLineRules::number(line[EL::Net]);
            if (!net || net->isZero())
                line[EL::Net] =
                    decimalOrNull(TakeOverRules::articleNet(EntryLineRules::number(article.Greutate_Neta), quantity));
            fill(EL::TaraOrigine, article.Tara_Orig);
            // Price and value are taken from the article as a pair, and only when the file gives
            // neither, so the article's price is not set beside a value from the file. A price of
            // 3 and a quantity of 4 give a value of 12.
            if (missing(EL::PretUnitarValuta) && missing(EL::ValoareValuta)) {
                line[EL::PretUnitarValuta] = article.Pret_Unitar;
                line[EL::ValoareValuta] =
                    decimalOrNull(TakeOverRules::articleValue(EntryLineRules::number(article.Pret_Unitar), quantity));
            }
        }
        // An empty default becomes Null and so leaves the cell open for a later step.
        fill(EL::Preferinte, textOrNull(defaults.Preferinte));
        fill(EL::TaraOrigine, textOrNull(defaults.TaraOrigine));
        fill(EL::Um, textOrNull(defaults.UM));
        // Last resort for the name: an article that is not known does not lend its Denumire_RO to
        // the line, so a line without a name in the file ends up here.
        fill(EL::Denumire, QStringLiteral("PRELUAT"));
        // Needs Um settled above, and must come before the ratio, which is looked up by UmSupl.
        fill(EL::UmSupl, line[EL::Um]);
        // A unit the file names brings its ratio to the base unit, as choosing it in the editor does.
        if (missing(EL::Raport))
            line[EL::Raport] = unitRatio(code, line[EL::UmSupl].toString());
        // Reached with the cell still missing when no ratio was found; one unit then counts as one
        // base unit.
        fill(EL::Raport, 1);
        fill(EL::CantitateSupl, line[EL::Cantitate]);
        fill(EL::Scutire, flag(defaults.Scutire));
        fill(EL::AsyAditional, textOrNull(defaults.Asy));
        fill(EL::CodVamal, textOrNull(defaults.CodVamal));
        // Without a code from the file or the defaults, a new article's line has the article's.
        if (!article.known)
            fill(EL::CodVamal, article.Cod_Vamal);
        // Completed before the rates are asked for, so the lookup uses the very code the line
        // stores, and rows giving "8471" and "84710000000" share one remembered answer.
        line[EL::CodVamal] = TakeOverRules::paddedLineTariffCode(line[EL::CodVamal]);

        // Without a tariff row the four cells stay as they are; the model cannot have set them,
        // since entryLineRefusedColumns lists them.
        if (const auto found = rates.of(line[EL::CodVamal].toString(), db::DbValue::toDate(dates.document),
                                        line[EL::Preferinte].toString())) {
            line[EL::ProcTaxe] = found->duty.toVariant();
            line[EL::ProcComision] = found->commission.toVariant();
            line[EL::ProcTva] = found->vat.toVariant();
            line[EL::ProcAltele] = found->other.toVariant();
        }
        // The line as the entry editor stores one: its defaults and codes, then its
        // base-unit and remaining quantity.
        EntryLineRules::fillLineDefaults(line, header.Provenienta);
        EntryLineRules::settleLineCodes(line, defaults.exemptionCode);
        // Checked after the fallbacks, so a row giving only Cantitate passes with that number,
        // while a row giving neither quantity is refused here.
        const auto typed = EntryLineRules::number(line[EL::CantitateSupl]);
        if (!typed || !EntryLineRules::quantityAccepted(*typed))
            throw db::DbError(QStringLiteral("Cantitatea trebuie sa fie mai mare decat zero"));
        const auto stock =
            EntryLineRules::stockOnSave(EntryLineRules::number(line[EL::Raport]), *typed, std::nullopt, std::nullopt);
        // From here on Cantitate holds the quantity worked out from Raport and CantitateSupl, no
        // longer the file's number. Steps that need the file's number must stay above.
        line[EL::Cantitate] = stock.quantity.toVariant();
        line[EL::CantitateRamasa] = stock.remaining.toVariant();
    }
};

} // namespace

TakeOverOutcome takeOverEntry(const db::Database& firm, const EntryTakeOverHeader& typed,
                              const EntryTakeOverDefaults& defaults, const ImportModel& model,
                              const db::RecordSet& buffer, const TakeOverProgress& progress)
{
    // The document number as every editor stores it: without the blanks around it, also for
    // the check that the document is new.
    EntryTakeOverHeader header = typed;
    header.DocumentNumar = header.DocumentNumar.trimmed();

    // Copies the header's fields, so it has to follow the trimming; otherwise the check for an
    // existing document would look for the number with its blanks.
    DocumentKind kind = typedDocument(header);
    kind.lineTable = QStringLiteral("Magazie_Continut");
    kind.lineFields = EL::fields();
    kind.refusedColumns = entryLineRefusedColumns();
    kind.cellCount = EL::Count;
    kind.existsQuery = QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet WHERE Document_Numar = ? AND Document_Data = "
                                      "? AND Cod_Magazie = ? AND Cod_Intrare = ?");
    kind.articleRules = {QStringLiteral("MA"), defaults.UM, defaults.CodVamal, true};
    kind.englishNameDestination = QStringLiteral("Denumire");
    kind.countryFromFile = true;
    // Same order as the placeholders of existsQuery: number, date, warehouse, goods kind.
    kind.keyCells = {EL::DocumentNumar, EL::DocumentData, EL::CodMagazie, EL::CodIntrare};
    kind.positionCell = EL::DocumentPozitia;
    // Both callbacks capture locals and parameters by reference, so they are valid only until this
    // function returns and kind must not be kept beyond it.
    kind.writeHeader = [&](const HeaderDates& dates) { writeEntryHeader(firm, header, dates); };
    EntryLines lines{firm, header, defaults};
    kind.fillLine = [&](LineValues& values, const ArticleRow& article, const QString& code, int position,
                        const HeaderDates& dates) { lines.fill(values, article, code, position, dates); };
    return takeOverDocument(firm, kind, model, buffer, progress);
}

} // namespace tarvix::takeover
