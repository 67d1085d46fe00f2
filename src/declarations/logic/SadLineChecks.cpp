/*
 * Finds the import lines that lack a value the declaration file needs and turns them into one
 * refusal message. A query first narrows the group to lines with at least one missing value, then
 * each returned row is tested again box by box to name what is absent. The SQL test and the C++
 * test must agree on what counts as blank, or a line could be fetched without a gap or missed
 * altogether. The box labels link the steps: the message picks its advice by comparing them.
 */
#include "SadLineChecks.h"

#include "SadDeclaration.h"

#include "database/DbValue.h"
#include "database/Dialect.h"

namespace tarvix::declarations {

namespace {

// These two labels are also compared by value: kRateBox limits the rate to one gap per entry, and
// kLeiBox selects its own wording in the message.
const QString kRateBox = QStringLiteral("Curs de schimb");
const QString kLeiBox = QStringLiteral("valoarea in lei");

// Zero is a value here: a quantity of 0 reads as "0" and is not missing.
bool lineValueMissing(const QVariant& v)
{
    return db::DbValue::isNull(v) || v.toString().trimmed().isEmpty();
}

// Every character QString::trimmed takes off, as a text: the set SQL's trim is given, so that
// the query finds the lines lineValueMissing would.
const QString& blankCharacters()
{
    // Built once, on first use, by testing each code unit up to 0xFFFF. The counter is wider than
    // 16 bits on purpose: a 16-bit one would wrap to 0 and the loop would not end.
    static const QString blanks = [] {
        QString all;
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (QChar(c).isSpace())
                all += QChar(c);
        return all;
    }();
    return blanks;
}

} // namespace

QList<SadLineGap> importSadLineGaps(const db::Database& firm, const db::DvGroupKey& group)
{
    // The number is cleared on a copy, so the caller's group keeps its own.
    db::DvGroupKey anyNumber = group;
    anyNumber.DV_Numar.reset();
    const db::SqlCondition where = anyNumber.condition(firm.dialect(), QStringLiteral("a"));
    // Only the lines with a box missing come back (a complete declaration reads none); each is
    // then told box by box below.
    QStringList missing;
    // Parameters are positional: those of the group condition come first, then one blank set for
    // each of the seven columns, in the order their placeholders appear in the query.
    QVariantList params = where.params;
    for (const char* column :
         {"c.Cod_Vamal", "c.Cantitate", "c.Valoare_Valuta", "c.Brut", "c.Net", "c.Valoare_Lei", "a.Curs_Schimb"}) {
        // The NULL test stands apart because trim of NULL is NULL, which does not equal ''. The
        // cast lets the same test serve numeric and text columns.
        missing << QStringLiteral("%1 IS NULL OR trim(CAST(%1 AS TEXT), ?) = ''").arg(QLatin1String(column));
        params << blankCharacters();
    }
    // The parentheses around the OR terms matter: AND binds tighter, so without them a line
    // outside the group would match on a missing box alone. The SELECT order matters too, since
    // rows are read below by column position.
    const db::ResultSet lines = firm.query(
        QStringLiteral("SELECT c.Art_DV, c.Document_Numar, c.Document_Data, c.Document_Pozitia, c.Cod_Vamal, "
                       "c.Cantitate, c.Valoare_Valuta, c.Brut, c.Net, c.Valoare_Lei, a.Curs_Schimb "
                       "FROM Magazie_Antet a JOIN Magazie_Continut c ON c.Document_Numar = a.Document_Numar AND "
                       "c.Document_Data = a.Document_Data AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = "
                       "a.Cod_Intrare")
            + where.where() + QStringLiteral(" AND c.Art_DV IS NOT NULL AND (") + missing.join(QStringLiteral(" OR "))
            + QStringLiteral(")")
            + QStringLiteral(" ORDER BY c.Art_DV, c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, "
                             "c.Document_Pozitia"),
        params);
    // The boxes in the order the file reads them, each with the column of the query it checks.
    static const QList<std::pair<int, QString>> kBoxes = {
        {4, QStringLiteral("Cod Vamal")},
        {5, QStringLiteral("Cantitate")},
        {6, QStringLiteral("Valoare Valuta")},
        {7, QStringLiteral("Brut [Kg]")},
        {8, QStringLiteral("Net [Kg]")},
        {9, kLeiBox},
        {10, kRateBox},
    };
    QList<SadLineGap> gaps;
    QStringList withoutRate; // an entry's rate is named once, at its first line
    for (int row = 0; row < lines.rowCount(); ++row) {
        const QDate date = db::DbValue::toDate(lines.value(row, 2));
        const QString entry =
            lines.value(row, 1).toString() + QStringLiteral(" din ") + date.toString(QStringLiteral("dd.MM.yyyy"));
        // column is the zero-based place in the SELECT list, from 4 for the tariff code to 10 for
        // the rate, so the list and the query must change together.
        for (const auto& [column, box] : kBoxes) {
            if (!lineValueMissing(lines.value(row, column)))
                continue;
            // The rate stands on the entry's header row, so the join repeats it for each line. An
            // entry with three numbered lines and no rate returns all three, but yields one rate
            // gap, at the first; their other gaps are still named line by line.
            if (box == kRateBox) {
                if (withoutRate.contains(entry))
                    continue;
                withoutRate << entry;
            }
            gaps << SadLineGap{lines.value(row, 0).toInt(), entry, lines.value(row, 3).toInt(), box};
        }
    }
    return gaps;
}

// Each gap adds a line, while each advice paragraph appears at most once, through the flags. An
// empty list would still give the opening sentence, so the caller tests for gaps first.
QString sadLineGapsText(const QList<SadLineGap>& gaps)
{
    QStringList text{QStringLiteral("Nu s-a generat fisierul SAD: lipsesc valori ale pozitiilor declaratiei.")};
    bool gross = false;
    bool others = false;
    bool lei = false;
    for (const SadLineGap& gap : gaps) {
        // The lei value is calculated, not typed, so it is not quoted like a box label.
        const QString what = gap.box == kLeiBox ? gap.box : QStringLiteral("\"%1\"").arg(gap.box);
        text << QStringLiteral("Articolul %1, pozitia %2 a intrarii %3: %4")
                    .arg(gap.article)
                    .arg(gap.position)
                    .arg(gap.entry, what);
        // The literal must match the label in kBoxes, otherwise a gross mass gap would get the
        // advice for the other values. "Net [Kg]" belongs with those others.
        if (gap.box == QLatin1String("Brut [Kg]"))
            gross = true;
        else if (gap.box == kLeiBox)
            lei = true;
        else
            others = true;
    }
    if (gross)
        text << QStringLiteral("Greutatea bruta se scrie in coloana \"Brut [Kg]\" a ferestrei \"Greutate bruta\" "
                               "(butonul \"Greutate bruta\" al acestei ferestre), si pentru o intrare validata.");
    if (others)
        text << QStringLiteral("Celelalte valori se scriu in fereastra intrarii (\"Modificare\" in lista intrarilor), "
                               "in coloana sau caseta cu acelasi nume.");
    if (lei)
        text << QStringLiteral("Valoarea in lei se calculeaza din \"Valoare Valuta\" si \"Curs de schimb\" la "
                               "inchiderea ferestrei intrarii.");
    return text.join(QStringLiteral("\r\n"));
}

void checkImportSadLines(const db::Database& firm, const db::DvGroupKey& group)
{
    const QList<SadLineGap> gaps = importSadLineGaps(firm, group);
    if (!gaps.isEmpty())
        throw SadRefusal(sadLineGapsText(gaps));
}

} // namespace tarvix::declarations
