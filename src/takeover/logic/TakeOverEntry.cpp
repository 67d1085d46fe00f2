#include "takeover/logic/TakeOverEntry.h"

#include "takeover/logic/ArticleLookup.h"
#include "takeover/logic/TakeOverModelCheck.h"
#include "takeover/logic/TakeOverRates.h"
#include "takeover/logic/TakeOverRules.h"
#include "takeover/logic/TakeOverShared.h"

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

TakeOverOutcome takeOverEntry(const db::Database& firm, const EntryTakeOverHeader& typed,
                              const EntryTakeOverDefaults& defaults, const ImportModel& model,
                              const db::RecordSet& buffer, const TakeOverProgress& progress)
{
    // The document number as every editor stores it: without the blanks around it, also for
    // the check that the document is new.
    EntryTakeOverHeader header = typed;
    header.DocumentNumar = header.DocumentNumar.trimmed();
    TakeOverOutcome out;

    // The typed dates and the model are checked before anything is written.
    const QStringList lineFields = EL::fields();
    const TakeOverStart start =
        checkBeforeWriting(firm,
                           readHeaderDates(header.DocumentData, header.DvData, header.Termen, header.AutorizatieData,
                                           header.SgData),
                           model, buffer.columnCount(), QStringLiteral("Magazie_Continut"), entryLineRefusedColumns(), lineFields);
    if (!start.refusal.isEmpty()) {
        out.message = start.refusal;
        return out;
    }
    const HeaderDates& dates = start.dates;
    const QVector<MappedColumn>& columns = start.columns;
    const int nameColumn = firstColumnNamed(columns, QStringLiteral("Denumire")),
              tariffColumn = firstColumnNamed(columns, QStringLiteral("Cod_Vamal")),
              unitColumn = firstColumnNamed(columns, QStringLiteral("UM")),
              countryColumn = firstColumnNamed(columns, QStringLiteral("Tara_Origine"));

    const QVariantList key = {header.DocumentNumar, dates.document, header.CodMagazie, header.CodIntrare};
    ArticleLookup articles(firm, {QStringLiteral("MA"), defaults.UM, defaults.CodVamal, true});
    TakeOverRates rates(firm);
    LineInserter lines(firm, QStringLiteral("Magazie_Continut"), lineFields);
    DocumentRun run;
    run.number = header.DocumentNumar;
    run.date = header.DocumentData;
    run.existsQuery = QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet WHERE Document_Numar = ? AND Document_Data = "
                                     "? AND Cod_Magazie = ? AND Cod_Intrare = ?");
    run.key = key;
    run.writeHeader = [&] {
        firm.exec(
            QStringLiteral(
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
    };
    // The ratio of an article's unit to its base unit, once per article and unit within the run.
    QHash<QString, QVariant> ratios;
    const auto unitRatio = [&](const QString& article, const QString& unit) {
        const QString unitKey = article + QChar(u'\n') + unit;
        if (const auto known = ratios.constFind(unitKey); known != ratios.cend())
            return *known;
        const QVariant ratio = ArticleUnits::ratio(firm, article, unit);
        ratios.insert(unitKey, ratio);
        return ratio;
    };
    run.writeRow = [&](int row, int position, const QString& code) {
        LineValues values = readLine(buffer, row, columns, EL::Count);
        EntryLineRules::LineCells& line = values.cells;
        auto file = [&](int column) { return fileValue(buffer, row, columns, column); };
        const ArticleRow article = articles.lookUpOrCreate(
            code, {file(nameColumn), file(nameColumn), file(unitColumn), file(tariffColumn), file(countryColumn)});

        line[EL::DocumentNumar] = header.DocumentNumar;
        line[EL::DocumentData] = dates.document;
        line[EL::CodMagazie] = header.CodMagazie;
        line[EL::CodIntrare] = header.CodIntrare;
        line[EL::DocumentPozitia] = position;
        line[EL::ArtDv] = position;
        auto missing = [&](int cell) { return EntryLineRules::missing(line[cell]); };
        auto fill = [&](int cell, const QVariant& value) {
            if (missing(cell))
                line[cell] = value;
        };
        const auto quantity = EntryLineRules::number(line[EL::Cantitate]);
        if (article.known) {
            fill(EL::Denumire, article.Denumire_RO);
            fill(EL::CodVamal, article.Cod_Vamal);
            fill(EL::Um, article.UM);
            const auto net = EntryLineRules::number(line[EL::Net]);
            if (!net || net->isZero())
                line[EL::Net] =
                    decimalOrNull(TakeOverRules::articleNet(EntryLineRules::number(article.Greutate_Neta), quantity));
            fill(EL::TaraOrigine, article.Tara_Orig);
            if (missing(EL::PretUnitarValuta) && missing(EL::ValoareValuta)) {
                line[EL::PretUnitarValuta] = article.Pret_Unitar;
                line[EL::ValoareValuta] =
                    decimalOrNull(TakeOverRules::articleValue(EntryLineRules::number(article.Pret_Unitar), quantity));
            }
        }
        fill(EL::Preferinte, textOrNull(defaults.Preferinte));
        fill(EL::TaraOrigine, textOrNull(defaults.TaraOrigine));
        fill(EL::Um, textOrNull(defaults.UM));
        fill(EL::Denumire, QStringLiteral("PRELUAT"));
        fill(EL::UmSupl, line[EL::Um]);
        // A unit the file names brings its ratio to the base unit, as choosing it in the editor does.
        if (missing(EL::Raport))
            line[EL::Raport] = unitRatio(code, line[EL::UmSupl].toString());
        fill(EL::Raport, 1);
        fill(EL::CantitateSupl, line[EL::Cantitate]);
        fill(EL::Scutire, flag(defaults.Scutire));
        fill(EL::AsyAditional, textOrNull(defaults.Asy));
        fill(EL::CodVamal, textOrNull(defaults.CodVamal));
        // Without a code from the file or the defaults, a new article's line has the article's.
        if (!article.known)
            fill(EL::CodVamal, article.Cod_Vamal);
        line[EL::CodVamal] = TakeOverRules::paddedLineTariffCode(line[EL::CodVamal]);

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
        const auto typed = EntryLineRules::number(line[EL::CantitateSupl]);
        if (!typed || !EntryLineRules::quantityAccepted(*typed))
            throw db::DbError(QStringLiteral("Cantitatea trebuie sa fie mai mare decat zero"));
        const auto stock =
            EntryLineRules::stockOnSave(EntryLineRules::number(line[EL::Raport]), *typed, std::nullopt, std::nullopt);
        line[EL::Cantitate] = stock.quantity.toVariant();
        line[EL::CantitateRamasa] = stock.remaining.toVariant();

        lines.insert(values);
    };
    out = runDocument(firm, buffer, lastColumnNamed(columns, QStringLiteral("Cod_MA_PF")), columns, run, progress);
    out.newArticles = out.written ? articles.created() : 0;
    return out;
}

} // namespace tarvix::takeover
