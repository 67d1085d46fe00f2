#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tarvix::db {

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
struct DvGroupKey {
    QString Cod_Vama;
    QString Cod_Furnizor;
    QString Fel_Import;
    QDate DV_Data;
    QString Moneda;
    QString Doc_Transport;
    std::optional<QString> DV_Numar;

    SqlCondition condition(const QString& alias = {}) const;
    QString textForm(const QString& alias = {}) const;
    bool operator==(const DvGroupKey&) const = default;
};

// One customs declaration in the discharge registers.
struct DeclarationKey {
    QString DV_Numar;
    QDate DV_Data;
    QString Cod_Vama;

    SqlCondition condition(const QString& alias = {}) const;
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
