#pragma once

// The value declaration's worked groups, made through the program's own paths.

#include "support/DutyGroupFixture.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/RecordSet.h"
#include "declarations/logic/DvvProcedures.h"
#include "declarations/logic/ValueDeclarationFile.h"
#include "declarations/logic/ValueDeclarationFill.h"
#include "entries/logic/DutyChains.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryLineRules.h"
#include "entries/logic/EntryRecords.h"

#include <QTemporaryDir>

#include <stdexcept>

namespace tarvix::test::dvv {

// The duties' worked group (docs/rules.md; articles 1 = IMP-1/1, 2 = IMP-1/2 + IMP-2/1, 3 =
// IMP-1/3, 4 = IMP-2/2) reshaped to `articles` articles in the entry editor's line grid, then
// "Calcul taxe" with the articles renumbered:
//   1: IMP-1/2, IMP-1/3, IMP-2/1 and IMP-2/2 deleted;  3: IMP-2/2 deleted;  4: as it is;
//   6, 7: two or three lines added to IMP-2, 2 M of MAT-3 at 10 EUR each, of origins CN, US
//   (and JP): the articles 5, 6 (and 7).
struct DvvGroupFirm : DutyGroupFixture {
    DvvGroupFirm(db::Engine engine, int articles) : DutyGroupFixture(engine)
    {
        if (articles <= 3) {
            deleteLine(entryKey(), 2, articles == 1);
            deleteLine(secondEntry(), 2, true);
            if (articles == 1) {
                deleteLine(entryKey(), 3, true);
                deleteLine(secondEntry(), 1, true);
            }
        }
        const char* origins[] = {"CN", "US", "JP"};
        for (int i = 0; i + 4 < articles; ++i)
            addLine(3 + i, QLatin1String(origins[i]));
        entries::calculateGroupDuties(firm, workedRun());
    }

    // A line of IMP-2 typed after the duties ran: it has no article number yet.
    void addUnnumberedLine() const { addLine(9, QStringLiteral("BR")); }

    static db::DvGroupKey group() { return DutyGroupFixture::group(); }

private:
    void deleteLine(const db::EntryKey& key, int position, bool really) const
    {
        if (!really)
            return;
        const entries::EntryRecords records = entries::EntryRecords::open(firm, key, EditorMode::Modify);
        db::RecordSet& lines = *records.lines;
        for (int row = 0; row < lines.rowCount(); ++row)
            if (lines.value(row, entries::EntryLine::DocumentPozitia).toInt() == position && lines.moveTo(row)) {
                if (!lines.deleteCurrent())
                    throw std::runtime_error("the line was not deleted");
                return;
            }
        throw std::runtime_error("the line to delete was not found");
    }

    void addLine(int position, const QString& origin) const
    {
        using L = entries::EntryLine::Column;
        const entries::EntryRecords records = entries::EntryRecords::open(firm, secondEntry(), EditorMode::Modify);
        db::RecordSet& lines = *records.lines;
        const auto number = [](const char* text) { return Decimal::fromString(QString::fromLatin1(text))->toVariant(); };
        const auto stock =
            entries::EntryLineRules::stockOnSave(Decimal(1), Decimal(2), std::nullopt, std::nullopt);
        if (!lines.addNew() || !lines.setValue(L::DocumentPozitia, position) || !lines.setValue(L::TaraOrigine, origin)
            || !lines.setValue(L::CodMaPf, QStringLiteral("MAT-3"))
            || !lines.setValue(L::CodVamal, QStringLiteral("85444920000"))
            || !lines.setValue(L::Denumire, QStringLiteral("Cablu")) || !lines.setValue(L::UmSupl, QStringLiteral("M"))
            || !lines.setValue(L::Raport, number("1")) || !lines.setValue(L::CantitateSupl, number("2"))
            || !lines.setValue(L::PretUnitarValuta, number("10")) || !lines.setValue(L::ValoareValuta, number("20"))
            || !lines.setValue(L::Cantitate, stock.quantity.toVariant())
            || !lines.setValue(L::CantitateRamasa, stock.remaining.toVariant())
            || !lines.setValue(L::Um, QStringLiteral("M")) || !lines.setValue(L::Colete, 1)
            || !lines.setValue(L::Brut, number("3")) || !lines.setValue(L::Net, number("2"))
            || !lines.setValue(L::ProcTaxe, number("3.3")) || !lines.setValue(L::ProcComision, number("0.5"))
            || !lines.setValue(L::ProcTva, number("19")) || !lines.setValue(L::Scutire, 0)
            || !lines.setValue(L::AsyAditional, QStringLiteral("000")) || !lines.update())
            throw std::runtime_error("the added line was not stored");
    }
};

// The fill as the entry list's "DVV" runs it, with the session's firm: "Firma Test SRL" of
// Brasov, the lei decimals given and no login name.
inline declarations::ValueDeclarationFillContext fillContext(int leiDecimals)
{
    declarations::ValueDeclarationFillContext c;
    c.leiDecimals = leiDecimals;
    c.firmName = QStringLiteral("Firma Test SRL");
    c.firmAddress = QStringLiteral("Str. Lunga 1");
    c.firmTown = QStringLiteral("Brasov");
    c.firmPostalCode = QStringLiteral("500001");
    c.firmFiscalCode = QStringLiteral("RO100");
    c.firmRegisterNumber = QStringLiteral("J08/1/2000");
    return c;
}

// The work file's rows as texts: each row's columns joined by "|", numbers in their shortest
// notation, Null as "-".
inline QStringList workRows(const db::Database& file, const QString& sql)
{
    const db::ResultSet rows = file.query(sql);
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < rows.fieldCount(); ++c)
            cells << shortNumber(rows.value(i, c));
        out << cells.join(u'|');
    }
    return out;
}

} // namespace tarvix::test::dvv
