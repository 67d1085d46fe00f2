#include "DischargeProcedures.h"

#include "ClosingDeclarations.h"
#include "DeclarationBalances.h"
#include "DischargeWrites.h"
#include "ExpiryLists.h"
#include "GuaranteeCoverage.h"
#include "database/DbError.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"
#include "session/AppState.h"

namespace tarvix::discharge {

using db::Database;
using db::ProcedureParameters;
using db::ResultSet;

namespace {

// Year, month and regime, each optional: a value not given (or 0, or a blank regime) is none.
DischargeSelection selectionParameters(const ProcedureParameters& p)
{
    DischargeSelection s;
    s.year = p.isMissing(0) ? 0 : p.value(0).toInt();
    s.month = p.isMissing(1) ? 0 : p.value(1).toInt();
    s.regime = p.text(2);
    return s;
}

db::DeclarationKey declarationParameters(const ProcedureParameters& p, int first = 0)
{
    return {p.requiredText(first, u"numarul declaratiei"), p.date(first + 1, u"data declaratiei"), p.text(first + 2)};
}

LetterKey letterParameters(const ProcedureParameters& p, int first)
{
    return {p.text(first), p.requiredText(first + 1, u"numarul scrisorii"), p.date(first + 2, u"data scrisorii")};
}

Database commonDatabase(const QString& procedure)
{
    const Database common = AppState::instance().CommonConnection;
    if (!common.isOpen())
        throw db::DbError(QStringLiteral("%1: baza de date comuna nu este deschisa.").arg(procedure));
    return common;
}

ResultSet withCount(ProcedureParameters& p, int output, const GuaranteeRows& rows)
{
    p.set(output, rows.outputCount());
    return rows.rows;
}

ResultSet oneRow(const QStringList& fields, const QVector<QVariant>& values)
{
    ResultSet rows(fields);
    rows.appendRow(values);
    return rows;
}

} // namespace

void registerDischargeProcedures(db::ProcedureRegistry& registry)
{
    registry.add(QStringLiteral("DVOT_TOATE"), 3, [](const Database& firm, ProcedureParameters& p) {
        return dvotRegister(firm, selectionParameters(p), QDate::currentDate());
    });
    registry.add(QStringLiteral("DVE_TOATE"), 3, [](const Database& firm, ProcedureParameters& p) {
        return dveRegister(firm, selectionParameters(p));
    });
    registry.add(QStringLiteral("DVE_Return_Cantitate"), 3, [](const Database& firm, ProcedureParameters& p) {
        const ConsumedQuantities q = dveConsumedQuantities(firm, declarationParameters(p));
        return oneRow({QStringLiteral("Cantitate"), QStringLiteral("Deseuri")},
                      {q.quantity.toVariant(), q.waste.toVariant()});
    });
    registry.add(QStringLiteral("DVE_Return_Taxare"), 3, [](const Database& firm, ProcedureParameters& p) {
        const ReleasedDuties d = dveReleasedDuties(firm, declarationParameters(p));
        return oneRow({QStringLiteral("Garantie"), QStringLiteral("Plata"), QStringLiteral("Evidentiere")},
                      {d.guaranteed.toVariant(), d.paid.toVariant(), d.recorded.toVariant()});
    });
    registry.add(QStringLiteral("Iesiri_Setare_DVNumar"), 6, [](const Database& firm, ProcedureParameters& p) {
        const db::DeliveryKey key{p.text(0), p.date(1, u"data documentului"), p.text(2), p.text(3)};
        setDeliveryDeclarationNumber(firm, key, p.text(4), p.date(5, u"data declaratiei"));
        return ResultSet();
    });
    registry.add(QStringLiteral("DVOT_Setare_Nr_Inreg_BV"), 5, [](const Database& firm, ProcedureParameters& p) {
        setDvotRegistration(firm, declarationParameters(p), p.text(3), p.date(4, u"data inregistrarii"));
        return ResultSet();
    });
    registry.add(QStringLiteral("DVE_Setare_Nr_Inreg_BV"), 5, [](const Database& firm, ProcedureParameters& p) {
        setDveRegistration(firm, declarationParameters(p), p.text(3), p.date(4, u"data inregistrarii"));
        return ResultSet();
    });
    registry.add(QStringLiteral("DVOT_Return_Lista_DVE"), 3, [](const Database& firm, ProcedureParameters& p) {
        return dvotClosings(firm, declarationParameters(p));
    });
    registry.add(QStringLiteral("DVE_Return_Lista_DVOT"), 3, [](const Database& firm, ProcedureParameters& p) {
        return dveDischargedDeclarations(firm, declarationParameters(p));
    });
    registry.add(QStringLiteral("DVOT_Garantate_Firma"), 2, [](const Database& firm, ProcedureParameters& p) {
        return withCount(p, 1, firmGuaranteedDeclarations(firm, QDate::currentDate()));
    });
    registry.add(QStringLiteral("DVOT_Garantate_Firma_SG"), 4, [](const Database& firm, ProcedureParameters& p) {
        return withCount(p, 3, letterGuaranteedDeclarations(firm, letterParameters(p, 0), false, QDate::currentDate()));
    });
    registry.add(QStringLiteral("DVOT_Garantate_Comisionar_SG"), 4, [](const Database& firm, ProcedureParameters& p) {
        return withCount(p, 3, letterGuaranteedDeclarations(firm, letterParameters(p, 0), true, QDate::currentDate()));
    });
    registry.add(QStringLiteral("SG_Return_Toate_Valabile_Firma"), 2, [](const Database& firm, ProcedureParameters& p) {
        const Database common = commonDatabase(QStringLiteral("SG_Return_Toate_Valabile_Firma"));
        return withCount(p, 1, firmValidLetters(common, firm, p.text(0), QDate::currentDate()));
    });
    registry.add(QStringLiteral("SG_Return_Valabila_Firma_Selectie"), 4, [](const Database&, ProcedureParameters& p) {
        const Database common = commonDatabase(QStringLiteral("SG_Return_Valabila_Firma_Selectie"));
        return withCount(p, 3, selectedLetter(common, letterParameters(p, 0)));
    });
    registry.add(QStringLiteral("SG_Return_Toate_firma_Comisionar"), 1, [](const Database&, ProcedureParameters& p) {
        return allFirmAndBrokerLetters(commonDatabase(QStringLiteral("SG_Return_Toate_firma_Comisionar")), p.text(0));
    });
    registry.add(QStringLiteral("SG_Inlocuire"), 7, [](const Database& firm, ProcedureParameters& p) {
        // The new letter first (1-3), then the old one (4-6).
        p.set(6, replaceLetter(firm, letterParameters(p, 3), letterParameters(p, 0)));
        return ResultSet();
    });
    registry.add(QStringLiteral("Expirate_DVOT"), 0, [](const Database& firm, ProcedureParameters&) {
        return expiringDeclarations(firm, QDate::currentDate());
    });
    registry.add(QStringLiteral("Expirate_SG"), 1, [](const Database&, ProcedureParameters& p) {
        return expiringLetters(commonDatabase(QStringLiteral("Expirate_SG")), p.text(0), QDate::currentDate());
    });
    registry.add(QStringLiteral("Expirate_Autorizatii"), 0, [](const Database&, ProcedureParameters&) {
        return expiringAuthorisations(commonDatabase(QStringLiteral("Expirate_Autorizatii")), QDate::currentDate());
    });
}

} // namespace tarvix::discharge
