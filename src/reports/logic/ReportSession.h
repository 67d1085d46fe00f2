#pragma once

#include "ReportDefinition.h"
#include "database/Database.h"

#include <QLocale>
#include <QString>

namespace tarvix::reports {

// The current firm's identity, as the letterhead blocks print it.
struct FirmIdentity {
    QString name;
    QString address;
    QString town;
    QString postalCode;
    QString country;
    QString fiscalCode;
    QString registerNumber;
    QString bankAccount;
    QString phone;
    bool hasLetterhead = false;
};

// What a report is built from besides its request: the two connections, the folders, the
// user, the firm and the vendor. `current()` takes it from the application state; tests may
// fill one of their own.
struct ReportSession {
    db::Database commonConnection;
    db::Database firmConnection;
    // The installation (data) folder, with a trailing "/": "$App.Path$" stands for it.
    QString installationFolder;
    // The folder the definitions are loaded from, with a trailing "/": the setting
    // ReportDefinitionPath, by default <installation>/System/ReportDefinition/.
    QString definitionFolder;
    QString userName;
    QString workstation;
    FirmIdentity firm;
    QString vendorName;
    QString vendorPhone;
    QLocale locale;

    static ReportSession current();

    // A file of the definition folder ("Export.xml").
    QString definitionPath(const QString& fileName) const;
    // "<user> / <workstation>", the header field USER.
    QString userLine() const;
    // "<vendor> ,  Telefon : <phone>", the page footer field CopyRight.
    QString vendorLine() const;
    // The firm's letterhead picture, <installation>/System/Logo/<fiscal code>.bmp (not tested
    // for existence); empty when the fiscal code cannot name a file.
    QString letterheadPicture() const;
    // The six-line firm text block of the built-in printouts: name; "Adresa: " address; town
    // " - " postal code; "CUI: " fiscal code; "Nr.Reg.Com: " register number; "Telefon: " phone.
    QString firmTextBlock() const;
    // The seven-line block of the catalogue reports: name; "Adresa: " address; town " - "
    // postal code; country; "CIF(VAT ID): " fiscal code; "Nr.Reg.Com: " register number; bank
    // account. Lines joined by CR LF, none after the last.
    QString catalogueFirmBlock() const;
};

// Field "Antet" of section "Header": the firm's letterhead picture when the firm has one (the
// field's text stays as the definition has it), otherwise `textBlock` as its text. A definition
// without that field is left as it is.
void applyLetterhead(ReportDefinition& definition, const ReportSession& session, const QString& textBlock);

// Sets the text of a field of a section when the definition has it; false when it has not.
bool setFieldText(ReportDefinition& definition, const QString& section, const QString& field, const QString& text);

} // namespace tarvix::reports
