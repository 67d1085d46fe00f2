#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tarvix::db {

class Dialect;

// A condition ready to run: "Col = ? AND …" with its values, in order, as bound parameters.
struct SqlCondition {
    QString sql;
    QVariantList params;

    // " WHERE " followed by the condition, for appending to a FROM clause.
    QString where() const { return QStringLiteral(" WHERE ") + sql; }
};

// The keys with which windows hand a document to one another. Each renders its condition
// as parameters (condition) and, only for showing or printing, in the text form the
// program's key conditions have always had (textForm): " WHERE [Col]='value' AND …", texts
// quoted with doubled apostrophes, dates as CONVERT(DATETIME,'yyyy-mm-dd',120). An alias
// qualifies every column ("Magazie_Continut.Document_Numar").

// One import entry (Magazie_Antet).
struct EntryKey {
    QString Document_Numar;
    QDate Document_Data;
    QString Cod_Magazie;
    QString Cod_Intrare;

    SqlCondition condition(const QString& alias = {}) const;
    QString textForm(const QString& alias = {}) const;
    bool operator==(const EntryKey&) const = default;
};

// One import entry line (Magazie_Continut).
struct EntryLineKey : EntryKey {
    int Document_Pozitia = 0;

    SqlCondition condition(const QString& alias = {}) const;
    QString textForm(const QString& alias = {}) const;
    bool operator==(const EntryLineKey&) const = default;
};

// All entries of one import customs declaration; DV_Numar joins the key once the
// declaration is numbered.
//
// What one declaration group is, the one rule for every reader of a group (the duty chains,
// validation, the cumulation mode, the declaration numbering, the batch recalculation and the
// report pickers): the entries whose customs office, supplier, entry kind, currency and transport
// document are the same texts once the blanks around them are dropped, compared without regard
// to case (TextFold), an empty text equal to a missing one, and whose declaration dates are the
// same day or both missing; a DV_Numar given joins on the same terms. So " F1", "f1 " and "F1"
// are one supplier, and a blank Fel_Import is a missing one.
struct DvGroupKey {
    QString Cod_Vama;
    QString Cod_Furnizor;
    QString Fel_Import;
    QDate DV_Data;
    QString Moneda;
    QString Doc_Transport;
    std::optional<QString> DV_Numar;

    // The group's entries, over Magazie_Antet (or the alias): the one rule in SQL, written so
    // that the index on the declaration date, customs office and supplier serves it. A stored
    // part that is missing where the key's part is not makes a term Null rather than false.
    SqlCondition condition(const Dialect& dialect, const QString& alias = {}) const;
    // The one rule in memory: the text that the keys of one group, and only they, share (the
    // six parts without DV_Numar), to hold groups apart and to name a group's lock.
    QString identity() const;
    // A part of the key as the rule takes a stored text: without the blanks around it (a
    // blank is a space, as SQL's trim() drops them); a missing text is empty.
    static QString part(const QString& text);
    QString textForm(const QString& alias = {}) const;
    bool operator==(const DvGroupKey&) const = default;
};

// One customs declaration in the discharge registers, the declaration files, the parcel and the
// printouts: the documents (entries or deliveries) of its number and date whose customs office
// is the key's. The one rule for every reader and writer of a declaration: a missing office, an
// empty one and one of blanks are one office, the empty one a list shows (a delivery numbered
// from the delivery list keeps no office); any other office compares as the column stores it,
// without regard to case.
struct DeclarationKey {
    QString DV_Numar;
    QDate DV_Data;
    QString Cod_Vama;

    SqlCondition condition(const QString& alias = {}) const;
    // The term a list groups its declarations by, for the office column given ("a.Cod_Vama"):
    // the missing, empty and blank offices in one group, shown as a missing office, so that each
    // row of the list is one key of condition().
    static QString officeGroup(const Dialect& dialect, const QString& column);
    QString textForm(const QString& alias = {}) const;
    bool operator==(const DeclarationKey&) const = default;
};

// One delivery (Iesiri_Antet).
struct DeliveryKey {
    QString Document_Numar;
    QDate Document_Data;
    QString Cod_Magazie_Sursa;
    QString Cod_Intrare_Sursa;

    SqlCondition condition(const QString& alias = {}) const;
    QString textForm(const QString& alias = {}) const;
    bool operator==(const DeliveryKey&) const = default;
};

// One delivery line (Iesiri_Continut).
struct DeliveryLineKey : DeliveryKey {
    int Pozitia = 0;

    SqlCondition condition(const QString& alias = {}) const;
    QString textForm(const QString& alias = {}) const;
    bool operator==(const DeliveryLineKey&) const = default;
};

// The technological sheet of one finished product (Fisa_PF_Antet, its lines Fisa_PF_Continut).
struct TechSheetKey {
    QString Cod_PF;

    SqlCondition condition(const QString& alias = {}) const;
    QString textForm(const QString& alias = {}) const;
    bool operator==(const TechSheetKey&) const = default;
};

// One consumption row of a delivery's closing (Iesiri_Consum), by its own identity.
struct ConsumptionRowKey {
    qint64 ID = 0;

    SqlCondition condition(const QString& alias = {}) const;
    QString textForm(const QString& alias = {}) const;
    bool operator==(const ConsumptionRowKey&) const = default;
};

// One export invoice (Factura_Export_Antet).
struct ExportInvoiceKey {
    QString Document_Numar;
    QDate Document_Data;

    SqlCondition condition(const QString& alias = {}) const;
    QString textForm(const QString& alias = {}) const;
    bool operator==(const ExportInvoiceKey&) const = default;
};

// One exemption invoice (Scutire_antet).
struct ExemptionInvoiceKey {
    QString Numar_Factura;
    QDate Data_Factura;

    SqlCondition condition(const QString& alias = {}) const;
    QString textForm(const QString& alias = {}) const;
    bool operator==(const ExemptionInvoiceKey&) const = default;
};

} // namespace tarvix::db
