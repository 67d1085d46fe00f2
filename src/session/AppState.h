#pragma once

#include "database/Database.h"
#include "database/ResultSet.h"

#include <QString>

namespace tarvix {

class CodePage;

// The one process-wide record through which windows and modules share the connection data,
// the current firm, the in-memory copies of the settings and facts about the machine. Values
// one window hands to the next travel in that window's request, never through here. Created
// empty; nothing in it is saved. The login password lives here only: it is never written to the settings or a log.
struct AppState {
    static AppState& instance();

    // --- Server, login and connections ---
    QString SqlServerName;
    QString CommonDatabaseName;
    QString FirmDatabaseName;
    QString FirmDatabaseFile; // the firm's Firme.DataBaseFile: which file holds it on SQLite
    QString LoginUserName;
    QString LoginPassword; // memory only
    bool UseWindowsSecurity = false;
    // How the running session logged in (the setting above is only the stored default).
    bool SessionOsSecurity = false;
    // Descriptions of the connections (server location and database); never the password.
    QString CommonConnectionString;
    QString CommonShapeConnectionString;
    QString FirmConnectionString;
    db::Database CommonConnection;
    db::Database FirmConnection;

    // --- Current firm (row of Firme) ---
    QString CurrentFirmFiscalCode;
    QString CurrentFirmName;
    QString CurrentFirmAddress;
    QString CurrentFirmTown;
    QString CurrentFirmPostalCode;
    QString CurrentFirmCountry;
    QString CurrentFirmPhone;
    QString CurrentFirmFax;
    QString CurrentFirmRegisterNumber;
    QString CurrentFirmBankAccount;
    bool CurrentFirmHasLetterhead = false;
    QString CurrentFirmDeclarantCode;
    QString CurrentFirmDeclarantName;
    QString SignatoryName1;
    QString SignatoryFunction1;
    QString SignatoryName2;
    QString SignatoryFunction2;

    // --- Settings copies ---
    bool SettingsInRegistry = false;
    QString AsyFolder;
    QString CountyCode;
    QString DefaultExemptionCode;
    quint8 LeiRoundingDecimals = 0;
    quint8 CurrencyRoundingDecimals = 0;
    quint8 CalculationDecimals = 0;
    quint8 TaxDecimals = 0;
    // Colours in 0x00BBGGRR order.
    quint32 EvenRowBackColor = 0;
    quint32 OddRowBackColor = 0;
    quint32 HighlightRowBackColor = 0;
    quint32 HighlightRowForeColor = 0;
    quint32 MenuBackColor = 0;
    QString DefaultCustomsOffice;
    bool ShowDeadlinesAtLogin = false;
    bool UseRestrictions = false;
    QString ReportDefinitionFolder; // ends with the separator
    bool ParcelLongVariant = false;
    // The folder the parcel is copied to for the customs office (setting ColetDestinatie); empty:
    // none chosen, the copy is not ready.
    QString ParcelDestination;
    // The code page of the text files the program exchanges (setting CodPagina, CodePage::named).
    QString ExchangeCodePage = QStringLiteral("1250");
    // That code page; a name CodePage does not know reads as Windows-1250.
    CodePage exchangeCodePage() const;
    // The largest external file the import models read, in megabytes (MarimeMaximaPreluareMB).
    int ImportFileLimitMb = 64;
    QString VendorFirmName;
    QString VendorPhone;
    QString VendorEmail;

    // --- Machine facts ---
    QString WorkstationName;
    QString WindowsVersionText;
    bool DecimalSeparatorIsNotDot = false;
    QString BrowserPath;
    bool BrowserFound = false;
    QString PdfReaderPath;
    bool PdfReaderFound = false;
    // Twips. Kept as int: a wide work area exceeds 16 bits in twips.
    int ScreenWorkAreaHeight = 0;
    int ScreenWorkAreaWidth = 0;
    int LayoutExtraHeight = 0;
    int LayoutExtraWidth = 0;

    // Copies one row of Firme into the current-firm fields, with the defaults for Null
    // columns ("Director" for Functie_1, "XXX" for the declarant, one blank otherwise).
    // The row must hold every column of those fields, Antet included.
    void applyFirmRow(const db::ResultSet& firms, int row = 0);
    // The declarant and signatory fields alone, with the same defaults.
    void applyDeclarantAndSignatories(const db::ResultSet& firms, int row = 0);

    // Records the screen's work area (twips) and derives the layout offsets: with a height
    // above 9200, height - 9000 and width - 12000; otherwise both 0.
    void computeLayoutOffsets(int workAreaHeightTwips, int workAreaWidthTwips);
};

} // namespace tarvix
