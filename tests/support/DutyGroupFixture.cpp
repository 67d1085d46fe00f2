/*
 * Builds a two-entry declaration group on top of the base fixture's saved entry and reads the
 * calculated results back as text. The constructor writes the operation kind and the additional
 * code to the common database, then the second entry, the shared header fields and the rates to
 * the firm database, and last types the remaining line fields through the entry's record set.
 * group() and secondEntry() give the keys that both the constructor and the tests use. workedRun()
 * is the input of a duty calculation over that group, and taxRows() and groupColumn() list what is
 * stored afterwards in a fixed order, ready to compare.
 */
#include "DutyGroupFixture.h"

#include "OperationKindFixture.h"

#include "database/DbValue.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryLineRules.h"
#include "entries/logic/EntryRecords.h"
#include "entries/logic/DutyChains.h"

#include <stdexcept>

namespace tarvix::test {

namespace {

// Numbers are built from their decimal text with no double in between, so 4.9735 or 333.33 is
// bound exactly. The text must parse, as the result is dereferenced unconditionally.
QVariant groupNumber(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}

} // namespace

// The base constructor has already stored IMP-1 with its lines when this body runs, so the
// statements below that name no entry key reach both entries.
DutyGroupFixture::DutyGroupFixture(db::Engine engine) : EntryFixture(engine)
{
    // Kind IM4 as its editor stores it: duty and commission in mode A, the commission half, VAT in G.
    addOperationKind(common, QStringLiteral("IM4"), QStringLiteral("Import definitiv"), QStringLiteral("IM4"),
                     QStringLiteral("4000"), false, {{"01", "A", ""}, {"09", "A", "50"}, {"03", "G", ""}});
    // Only IMP-2/2 carries 074, so a single line of the group departs from the duty rule of kind
    // IM4.
    common.exec(QStringLiteral("INSERT INTO ASY_Aditional_MP (Aditional_COD, Aditional_Taxa, Aditional_MP_DEF, "
                               "Aditional_MP, Aditional_Procent_Aplicare) VALUES (?, ?, ?, ?, ?)"),
                {"074", "01", "E", "M", groupNumber("50")});

    const db::DvGroupKey g = group();
    const db::EntryKey second = secondEntry();
    firm.exec(
        QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                       "Provenienta, Cod_Furnizor, Moneda, Curs_Schimb, Validat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {second.Document_Numar, second.Document_Data, second.Cod_Magazie, second.Cod_Intrare, "IM", "F1", "EUR",
         groupNumber("4.9735")});
    // There is no WHERE, so both headers get the same group fields. It must follow the insert of
    // the second header, or IMP-2 would stay outside the group.
    firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Cod_Vama = ?, Fel_Import = ?, DV_Data = ?, Doc_Transport = ?, "
                             "Termen = ?"),
              {g.Cod_Vama, g.Fel_Import, g.DV_Data, g.Doc_Transport, QDate(2024, 4, 19)});
    // Each list follows the columns of the insert below after the four key columns: position,
    // origin, article, customs code, name, unit, quantity, unit price and additional code. Scutire
    // is the literal 0 at the end.
    const QList<QVariantList> secondLines = {
        {1, "IT", "MAT-2", "73181500000", "Surub M8", "BUC", groupNumber("6"), groupNumber("25"), "000"},
        {2, "DE", "MAT-1", "72085120000", "Otel laminat", "T", groupNumber("1"), groupNumber("333.33"), "074"},
    };
    for (const QVariantList& line : secondLines) {
        QVariantList values = {second.Document_Numar, second.Document_Data, second.Cod_Magazie, second.Cod_Intrare};
        values += line;
        firm.exec(
            QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, "
                           "Cod_Intrare, Document_Pozitia, Tara_Origine, Cod_MA_PF, Cod_Vamal, Denumire, UM_Supl, "
                           "Cantitate_Supl, PretUnitar_Valuta, ASY_Aditional, Scutire) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            values);
    }
    // Rates by article: duty, commission, VAT, other taxes.
    const QList<QVariantList> rates = {
        {"MAT-1", groupNumber("2.7"), groupNumber("0.5"), groupNumber("19"), QVariant()},
        {"MAT-2", groupNumber("3.7"), groupNumber("0.5"), groupNumber("19"), QVariant()},
        {"MAT-3", groupNumber("3.3"), groupNumber("0.5"), groupNumber("19"), groupNumber("1")},
    };
    // The rates go by article and so reach lines of both entries: MAT-1 sets IMP-1/1 and IMP-2/2,
    // MAT-2 sets IMP-1/2 and IMP-2/1. Where the two entries differ in Proc_Altele, the later steps
    // overwrite what is set here.
    for (const QVariantList& r : rates)
        firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Proc_Taxe = ?, Proc_Comision = ?, Proc_TVA = ?, "
                                 "Proc_Altele = ? WHERE Cod_MA_PF = ?"),
                  {r.at(1), r.at(2), r.at(3), r.at(4), r.at(0)});
    // What the entry editor's line grid types and stores for IMP-2's lines: ratio, packages, gross
    // and net mass, unit, and the base and remaining quantity of the line rule; for IMP-2/1 also
    // the other-taxes rate and the excise amount typed besides its rate.
    //   IMP-2/1  6 BUC, ratio 1: 6 BUC, 2 packages, 13.2 / 12 KG
    //   IMP-2/2  1 T, ratio 1000: 1000 KG, 1 package, 1010.5 / 1000 KG
    {
        using L = entries::EntryLine::Column;
        // The records are opened only after the lines and their rates are in the table, and the
        // enclosing block ends their life before the direct UPDATE that follows it.
        const entries::EntryRecords records = entries::EntryRecords::open(firm, second, EditorMode::Modify);
        db::RecordSet& lines = *records.lines;
        struct Typed {
            int position;
            const char* ratio;
            int packages;
            const char* gross;
            const char* net;
            const char* unit;
        };
        for (const Typed& t : {Typed{1, "1", 2, "13.2", "12", "BUC"}, Typed{2, "1000", 1, "1010.5", "1000", "KG"}}) {
            bool found = false;
            // The && calls moveTo only for the matching position, so the loop stops with the
            // cursor on that line, and the setValue calls below write to the current row. A failed
            // move counts as not found.
            for (int row = 0; row < lines.rowCount() && !found; ++row)
                found = lines.value(row, L::DocumentPozitia).toInt() == t.position && lines.moveTo(row);
            if (!found)
                throw std::runtime_error("the second entry's line was not found");
            const Decimal ratio = *Decimal::fromString(QString::fromLatin1(t.ratio));
            // The quantities come from the line rule instead of being typed as constants, so they
            // follow it if it changes. Dereferencing Cantitate_Supl relies on the insert above,
            // which gave it 6 and 1.
            const auto stock = entries::EntryLineRules::stockOnSave(
                ratio, *Decimal::fromVariant(lines.value(L::CantitateSupl)), std::nullopt, std::nullopt);
            // The chain stops at the first refused value and the exception abandons the setup, so
            // no test runs on a half-filled line. The values are stored by the update() further
            // down.
            if (!lines.setValue(L::Raport, ratio.toVariant()) || !lines.setValue(L::Colete, t.packages)
                || !lines.setValue(L::Brut, groupNumber(t.gross)) || !lines.setValue(L::Net, groupNumber(t.net))
                || !lines.setValue(L::Cantitate, stock.quantity.toVariant())
                || !lines.setValue(L::CantitateRamasa, stock.remaining.toVariant())
                || !lines.setValue(L::Um, QString::fromLatin1(t.unit)))
                throw std::runtime_error("the second entry's line was not typed");
            // This replaces the Null that the MAT-2 rates left in Proc_Altele. IMP-1/2 has the
            // same article but keeps its Null, so the group covers both cases.
            if (t.position == 1
                && (!lines.setValue(L::ProcAltele, groupNumber("1")) || !lines.setValue(L::ValoareAccize, groupNumber("32.80"))))
                throw std::runtime_error("IMP-2/1's excise was not typed");
            if (!lines.update())
                throw std::runtime_error("the second entry's line was not stored");
        }
    }
    // The rate loop set this line to Null with the other MAT-1 line, so this has to come after it.
    // Zero and Null stay distinguishable in the results: shortNumber gives "0" for one and "-" for
    // the other.
    const db::SqlCondition where = db::EntryLineKey{second, 2}.condition();
    firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Proc_Altele = 0") + where.where(), where.params);
}

// The constructor takes customs office, kind, declaration date and transport document from here,
// but writes supplier and currency as literals in the header inserts. Changing either of those two
// means changing the inserts as well, or the key no longer matches the stored headers.
db::DvGroupKey DutyGroupFixture::group()
{
    db::DvGroupKey g;
    g.Cod_Vama = QStringLiteral("ROBV0300");
    g.Cod_Furnizor = QStringLiteral("F1");
    g.Fel_Import = QStringLiteral("IM4");
    g.DV_Data = QDate(2024, 3, 20);
    g.Moneda = QStringLiteral("EUR");
    g.Doc_Transport = QStringLiteral("CMR-7");
    return g;
}

// It differs from IMP-1 only in number and date, so results ordered by the line key list IMP-1's
// lines first.
db::EntryKey DutyGroupFixture::secondEntry()
{
    return {QStringLiteral("IMP-2"), QDate(2024, 3, 16), QStringLiteral("M1"), QStringLiteral("MA")};
}

// The rate repeats the Curs_Schimb stored in both headers. The added 100 USD at 4.5 amount to 450
// lei. Both term and group repeat what the constructor stored.
entries::GroupDutyRun DutyGroupFixture::workedRun()
{
    entries::GroupDutyRun run;
    run.group = group();
    run.term = QDate(2024, 4, 19);
    run.rate = *Decimal::fromString(u"4.9735");
    run.addedAmount = 100;
    run.addedCurrency = QStringLiteral("USD");
    run.addedRate = *Decimal::fromString(u"4.5");
    run.renumber = true;
    run.leiDecimals = 2;
    run.currencyDecimals = 2;
    run.taxDecimals = 0;
    return run;
}

// The query has no filter, so rows of any other taxed entry a test adds would appear too. The full
// ORDER BY is what makes the list comparable, since SQL promises no row order without it.
QStringList DutyGroupFixture::taxRows() const
{
    const db::ResultSet rows = firm.query(QStringLiteral(
        "SELECT Document_Numar, Document_Pozitia, Cod_Taxa, Baza_Impozitare, Procent_Taxa, Valoare_Taxa, "
        "Modalitate_Plata FROM Magazie_Taxare ORDER BY Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
        "Document_Pozitia, Cod_Taxa"));
    QStringList texts;
    // The texts go into one arg() call, which fills all places at once, so a percent sign inside a
    // value is not taken for another placeholder.
    for (int i = 0; i < rows.rowCount(); ++i)
        texts << QStringLiteral("%1/%2 %3 %4 %5 %6 %7")
                     .arg(rows.value(i, 0).toString(), rows.value(i, 1).toString(), rows.value(i, 2).toString(),
                          shortNumber(rows.value(i, 3)), shortNumber(rows.value(i, 4)), shortNumber(rows.value(i, 5)),
                          db::DbValue::isNull(rows.value(i, 6)) ? QStringLiteral("-") : rows.value(i, 6).toString());
    return texts;
}

// A column name cannot be bound as a parameter, so the field is placed into the SQL text and must
// be a valid column or expression of Magazie_Continut. As set up, the result has five values:
// three of IMP-1, then two of IMP-2.
QStringList DutyGroupFixture::groupColumn(const QString& field) const
{
    const db::ResultSet rows = firm.query(QStringLiteral("SELECT %1 FROM Magazie_Continut ORDER BY Document_Numar, "
                                                         "Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia")
                                              .arg(field));
    QStringList values;
    for (int i = 0; i < rows.rowCount(); ++i)
        values << shortNumber(rows.value(i, 0));
    return values;
}

} // namespace tarvix::test
