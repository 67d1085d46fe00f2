#pragma once

#include "support/ReportCatalogueRows.h"

#include "database/Database.h"

#include <QDate>

namespace tarvix::test {

// A few rows in every table of the general reference table editor: goods kinds (the program's
// MA and PF, the firm's ȘT and AC), a warehouse, two partners, raw materials MP1 (units BUC as
// base, BAX of 12) and MP2, the finished product PF1 with a labour price, the other article AL1,
// an export goods kind; two restriction types and notes with restrictions of 8517 (one of them
// ended), the guarantee letters of RO100, of the broker RO200 and of RO300, an authorisation,
// and two catalogue reports of which one has a second description.
inline void addReferenceRows(const db::Database& common, const db::Database& firm)
{
    const QString kinds = QStringLiteral("INSERT INTO Cod_Intrare (Cod_Intrare, Descriere_Intrare) VALUES (?, ?)");
    firm.exec(kinds, {QStringLiteral("ȘT"), QStringLiteral("Stofe")});
    firm.exec(kinds, {QStringLiteral("AC"), QStringLiteral("Accesorii")});
    firm.exec(QStringLiteral(
        "INSERT INTO Cod_Magazie (Cod_Magazie, Descriere_Magazie, Locatie) VALUES ('M1', 'Magazia 1', 'Sibiu')"));
    firm.exec(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('P1', 'Partener Unu')"));
    firm.exec(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('P2', 'Partener Doi')"));
    const QString article =
        QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Grupa) VALUES (?, ?, ?, ?, ?)");
    firm.exec(article,
              {QStringLiteral("MP1"), QStringLiteral("Tesatura"), QStringLiteral("BUC"), QStringLiteral("85171200000"),
               QStringLiteral("MA")});
    firm.exec(article,
              {QStringLiteral("MP2"), QStringLiteral("Ata"), QStringLiteral("M"), QStringLiteral("52041100000"),
               QStringLiteral("MA")});
    firm.exec(article,
              {QStringLiteral("PF1"), QStringLiteral("Camasa"), QStringLiteral("BUC"), QStringLiteral("62052000000"),
               QStringLiteral("PF")});
    firm.exec(article,
              {QStringLiteral("AL1"), QStringLiteral("Nasturi"), QStringLiteral("BUC"), QStringLiteral("96062100000"),
               QStringLiteral("AC")});
    const QString unit = QStringLiteral("INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (?, ?, ?, ?)");
    firm.exec(unit, {QStringLiteral("MP1"), QStringLiteral("BUC"), 1, 1});
    firm.exec(unit, {QStringLiteral("MP1"), QStringLiteral("BAX"), 0, 12});
    firm.exec(
        QStringLiteral("INSERT INTO PF_Manopera (Cod_MA_PF, Data_Inceput, Data_Sfarsit, Pret_Unitar, Cod_Beneficiar) "
                       "VALUES ('PF1', ?, ?, 1.5, 'P1')"),
        {QDate(2008, 1, 1), QDate(2008, 12, 31)});
    firm.exec(QStringLiteral("INSERT INTO Fel_Marfa_Export (Cod_Fel_Marfa, Descriere) VALUES ('E1', 'Confectii')"));

    common.exec(QStringLiteral("INSERT INTO REST_TIP (TIP_Cod, Tip_Desc) VALUES ('LIC', 'Licenta de import')"));
    common.exec(QStringLiteral("INSERT INTO REST_TIP (TIP_Cod, Tip_Desc) VALUES ('CER', 'Certificat')"));
    common.exec(
        QStringLiteral("INSERT INTO REST_Note (Nota_Cod, Nota_Desc, Nota_Text, Nota_Cadru_Legal, Nota_Exceptii) "
                       "VALUES ('N1', 'Aparate de telecomunicatii', 'Licenta ANCOM', 'Legea 1/2000', 'Uz personal')"));
    common.exec(QStringLiteral(
        "INSERT INTO REST_Note (Nota_Cod, Nota_Desc, Nota_Text) VALUES ('N2', 'Conformitate', 'Certificat CE')"));
    const QString restriction = QStringLiteral("INSERT INTO REST_HS (HS_Code, Tip_Cod, Nota_Cod, Aplica_La, Aditional, "
                                               "Data_Inceput, Data_Sfirsit) VALUES (?, ?, ?, 'IMPORT', 0, ?, ?)");
    common.exec(restriction,
                {QStringLiteral("8517"), QStringLiteral("LIC"), QStringLiteral("N1"), QDate(2001, 1, 1), QVariant()});
    common.exec(restriction,
                {QStringLiteral("85171200000"), QStringLiteral("CER"), QStringLiteral("N2"), QVariant(),
                 QDate::currentDate().addYears(1)});
    common.exec(restriction,
                {QStringLiteral("851712"), QStringLiteral("CER"), QStringLiteral("N1"), QDate(2001, 1, 1),
                 QDate::currentDate().addDays(-1)});
    common.exec(restriction,
                {QStringLiteral("0101"), QStringLiteral("LIC"), QStringLiteral("N1"), QVariant(), QVariant()});

    const QString letter =
        QStringLiteral("INSERT INTO SG (Cod_Fiscal, SG_Numar, SG_Data_Inceput, SG_Data_Sfirsit, SG_Suma, "
                       "SG_Banca, SG_Anulata, SG_Comisionar) VALUES (?, ?, ?, ?, 1000, 'BCR', 0, ?)");
    common.exec(letter, {QStringLiteral("RO200"), QStringLiteral("SG2"), QDate(2008, 1, 1), QDate(2008, 6, 30), 1});
    common.exec(letter, {QStringLiteral("RO100"), QStringLiteral("SG1"), QDate(2008, 1, 1), QDate(2008, 12, 31), 0});
    common.exec(letter, {QStringLiteral("RO300"), QStringLiteral("SG3"), QDate(2008, 1, 1), QDate(2008, 12, 31), 0});
    common.exec(
        QStringLiteral(
            "INSERT INTO Autorizatii (Aut_Numar, Aut_Data, ExpiraLa, Emitent) VALUES ('A1', ?, ?, 'DRV Sibiu')"),
        {QDate(2008, 1, 1), QDate(2009, 1, 1)});
    // The catalogue holds these two alone.
    clearReportCatalogue(common);
    common.exec(
        QStringLiteral("INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC) VALUES (1, 'Intrari', 'Lista intrarilor')"));
    common.exec(
        QStringLiteral("INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC) VALUES (2, 'Iesiri', 'Lista iesirilor')"));
    common.exec(QStringLiteral("INSERT INTO REPORTS_SEL (REP_ID, REP_DESCRIPTION) VALUES (1, 'Pe furnizori')"));
}

} // namespace tarvix::test
