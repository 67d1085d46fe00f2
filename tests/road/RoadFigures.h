#pragma once

// The data and the figures of the clerk's worked day, as docs/rules.md works them out by hand
// ("The clerk's road: a worked day"). Numbers are texts in point notation.

#include <QStringList>

namespace tarvix::test::road {

inline constexpr char kFiscalCode[] = "RO100";
// The clerk's settings: lei values to 2 decimals, currency values to 2, taxes in whole lei.
inline constexpr char kLeiDecimals[] = "2";
inline constexpr char kCurrencyDecimals[] = "2";
inline constexpr char kTaxDecimals[] = "0";
inline constexpr char kCustomsOffice[] = "ROBV0300";
inline constexpr char kAccessCode[] = "41746120";

inline constexpr char kWarehouse[] = "M1";

struct Partner {
    const char* code;
    const char* name;
    const char* country;
};
inline constexpr Partner kPartners[] = {
    {"SUP-DE", "Telecom Handel GmbH", "DE"},
    {"BUY-AT", "Netz Service GmbH", "AT"},
};

struct Article {
    bool material;
    const char* code;
    const char* name;
    const char* unit;
    const char* customsCode;
    const char* price; // EUR per base unit, "" for none
    const char* origin;
    const char* netWeight; // KG per base unit, "" for none
};
inline constexpr Article kArticles[] = {
    {true, "LAPTOP", "Laptop 14 inch", "BUC", "84713000000", "312.5", "CN", ""},
    {true, "TELEFON", "Telefon mobil", "BUC", "85171200000", "", "CN", ""},
    {true, "PALET", "Palet lemn EUR", "BUC", "44152020000", "7", "DE", ""},
    {false, "LOT-TEL", "Lot telefoane configurate", "BUC", "85171200000", "", "", "2.5"},
};

struct Kind {
    const char* code;
    const char* description;
    const char* operation;
    const char* regime;
};
// Both kinds are customs operations under (or out of) a suspensive regime.
inline constexpr Kind kKinds[] = {
    {"PA-IM", "Import in perfectionare activa", "IM5", "5100"},
    {"PA-RE", "Reexport dupa perfectionare activa", "EX3", "3151"},
};
struct KindTax {
    const char* kind;
    const char* tax;
    const char* mode;
    const char* applies; // Procent_Aplicare
};
inline constexpr KindTax kKindTaxes[] = {
    {"PA-IM", "01", "M", "50"},
    {"PA-IM", "09", "A", "100"},
    {"PA-IM", "03", "M", "100"},
};

struct SheetLine {
    const char* material;
    const char* quantity; // per lot
};
inline constexpr SheetLine kSheet[] = {{"TELEFON", "20"}, {"PALET", "1"}};

// The import entry.
inline constexpr char kEntryNumber[] = "FE-1001";
inline constexpr char kEntryDate[] = "08.04.2024";
inline constexpr char kEntryRate[] = "4.9735";
inline constexpr char kDeclarationNumber[] = "417";
inline constexpr char kTransportDocument[] = "CMR 4417";
struct EntryLine {
    int position;
    const char* article;
    const char* customsCode;
    const char* unit; // "" keeps the article's
    const char* quantity;
    const char* value; // EUR typed, "" for quantity x the article's price
    const char* duty;
    const char* commission;
    const char* vat;
    const char* packages;
    const char* gross; // KG
    const char* net;
};
inline constexpr EntryLine kEntryLines[] = {
    {1, "LAPTOP", "84713000000", "", "4", "", "2.2", "0.5", "19", "2", "11.2", "9.6"},
    {2, "TELEFON", "85171200000", "BAX", "10", "8484", "3.7", "0.5", "19", "4", "25.5", "21"},
    {3, "PALET", "44152020000", "", "25", "", "4", "0.5", "19", "1", "500", "475"},
};
// Position, article number, article, customs code, unit, ratio, quantity, base quantity,
// remaining, value in EUR, value in lei.
// The declaration file's stage: the lines in "Greutate bruta" (article, entry/position, net and
// gross KG) as the entry left them, the refusal once the pallets' estimated mass is emptied, and
// the weighed mass then typed.
inline const QStringList kSadMasses = {"1 FE-1001/1 9.6 11.2", "2 FE-1001/2 21 25.5", "3 FE-1001/3 475 500"};
inline const QString kSadMassRefusal = QStringLiteral(
    "Nu s-a generat fisierul SAD: lipsesc valori ale pozitiilor declaratiei.\r\n"
    "Articolul 3, pozitia 3 a intrarii FE-1001 din 08.04.2024: \"Brut [Kg]\"\r\n"
    "Greutatea bruta se scrie in coloana \"Brut [Kg]\" a ferestrei \"Greutate bruta\" (butonul \"Greutate bruta\" "
    "al acestei ferestre), si pentru o intrare validata.");
inline constexpr char kWeighedPalletMass[] = "512.4";

inline const QStringList kStoredLines = {
    "1 1 LAPTOP 84713000000 BUC 1 4 4 4 1250 6216.88",
    "2 2 TELEFON 85171200000 BAX 10 10 100 100 8484 42195.17",
    "3 3 PALET 44152020000 BUC 1 25 25 25 175 870.36",
};
// Kind, operation, regime, suspensive, customs office, supplier, declaration number and date,
// transport document, rate.
inline const QString kStoredHeader = QStringLiteral("PA-IM IM5 5100 1 ROBV0300 SUP-DE 417 2024-04-08 CMR 4417 4.9735");

// The rates the entry take-over finds in the tariff on the entry's date for the same lines (the
// tariff of 2024, not the rates typed by hand above): position, duty, commission, VAT, other.
inline const QStringList kTakenOverRates = {"1 0 0 24 0", "2 0 0 24 0", "3 4 0 24 0"};

// The duties: each line is an article of its own.
inline const QStringList kDutyValues = {"1 1 1250 6216.88", "2 2 8484 42195.17", "3 3 175 870.36"};
// Position, tax, base, percentage, amount, payment mode.
inline const QStringList kTaxRows = {
    "1 01 6216.88 1.1 68 M",    "1 03 6315.88 19 1200 M",  "1 09 6216.88 0.5 31 A",
    "2 01 42195.17 1.85 781 M", "2 03 43187.17 19 8206 M", "2 09 42195.17 0.5 211 A",
    "3 01 870.36 2 17 M",       "3 03 891.36 19 169 M",    "3 09 870.36 0.5 4 A",
};

// The delivery: two lines of lots.
inline constexpr char kDeliveryNumber[] = "LIV-22";
inline constexpr char kDeliveryDate[] = "22.04.2024";
inline constexpr char kDeliveryRate[] = "4.9712";
inline constexpr char kExportDeclaration[] = "EX-51";
struct DeliveryLine {
    int position;
    const char* product;
    const char* quantity;
    const char* price;
};
inline constexpr DeliveryLine kDeliveryLines[] = {{1, "LOT-TEL", "2", "150"}, {2, "LOT-TEL", "1", "150"}};
struct Delivery {
    const char* number;
    const char* date;
    const char* rate;
    const char* declaration;
    bool products; // "Se vor obtine produse finite"
    QList<DeliveryLine> lines;
    const char* office = nullptr; // "Cod B. Vamal", left empty unless given
};
inline const Delivery kDelivery{kDeliveryNumber, kDeliveryDate, kDeliveryRate, kExportDeclaration, true,
                                {kDeliveryLines[0], kDeliveryLines[1]}};

// Product, lots, material, net, waste: per delivery line, its materials in code order.
inline const QStringList kNeedRows = {"LOT-TEL 2 PALET 2 0", "LOT-TEL 2 TELEFON 40 0", "LOT-TEL 1 PALET 1 0",
                                      "LOT-TEL 1 TELEFON 20 0"};
// Material, total need, stock available.
inline const QStringList kNeedAgainstStock = {"PALET 3 25", "TELEFON 60 100"};
// Product, material, entry, line, net, waste, remaining before.
inline const QStringList kConsumptionRows = {
    "LOT-TEL PALET FE-1001 3 2 0 25",
    "LOT-TEL TELEFON FE-1001 2 40 0 100",
    "LOT-TEL PALET FE-1001 3 1 0 23",
    "LOT-TEL TELEFON FE-1001 2 20 0 60",
};
// Position, article, quantity, remaining.
inline const QStringList kRemainingStock = {"1 LAPTOP 4 4", "2 TELEFON 100 40", "3 PALET 25 22"};
// The stock view: article, quantity in, remaining, the consumption rows' quantities.
inline const QStringList kStockView = {"LAPTOP 4 4 -", "TELEFON 100 40 20+40", "PALET 25 22 1+2"};
// The stock printout: the lines in order with their quantities in and left and their lei
// values; under each line its consumption rows, each once (incorporated and waste, sorted).
inline const QStringList kStockPrintout = {
    "STOCUL INTRARILOR SI CONSUMUL LOR",
    "Filtru: Document Numar = FE-1001",
    "LAPTOP",
    "4.0000",
    "4.0000",
    "6,216.88",
    "TELEFON",
    "100.0000",
    "40.0000",
    "42,195.17",
    "PALET",
    "25.0000",
    "22.0000",
    "870.36",
    "Pagina 1 din 1",
};
inline const QList<QStringList> kStockPrintoutConsumption = {
    {},
    {"0.0000", "0.0000", "20.0000", "40.0000"},
    {"0.0000", "0.0000", "1.0000", "2.0000"},
};

// The discharge register after the closing: declaration, initial quantity (4 + 100 + 25),
// remaining (129 - 60 - 3), not discharged, guarantee (the M rows), paid (the A rows), guarantee
// still held (1268 x 4 / 4 + 8987 x 40 / 100 + 186 x 22 / 25).
inline constexpr char kDischargeBalance[] = "417 129 66  10441 246 5026.48";

// The declaration in the parcel for the customs office: its three lines (each an article), and
// the guarantee total of every duty, commission and VAT row (10441 + 246).
inline constexpr char kParcelTransfer[] = "Pozitii transferate : 3";
inline const QStringList kParcelHeader = {"417 2024-04-08 5100 10687"};
inline const QStringList kParcelLines = {"1 84713000 6216.88 68 31 1200", "2 85171200 42195.17 781 211 8206",
                                         "3 44152020 870.36 17 4 169"};
// The stock card of TELEFON after the closing: its consumption rows (quantity + waste) and the
// figures in, out, selection and total stock (the test's notation: C, point and comma grouping).
inline constexpr char kStockCardArticle[] = "TELEFON";
inline const QStringList kStockCardOutputs = {"20+0", "40+0"};
inline const QStringList kStockCardFigures = {"100.000000", "60.000000", "40.000000", "40.000000"};
// The last re-exports: two more lots, then the laptops and the pallets left as they are.
inline const Delivery kLastDeliveries[] = {
    {"LIV-29", "29.04.2024", "4.9740", "EX-52", true, {{1, "LOT-TEL", "2", "150"}}},
    {"LIV-30", "29.04.2024", "4.9740", "EX-53", false, {{1, "LAPTOP", "4", "320"}, {2, "PALET", "20", "8"}},
     "ROBV0300"},
};
inline const QStringList kStockAfterLiquidation = {"1 LAPTOP 4 0", "2 TELEFON 100 0", "3 PALET 25 0"};
// Declaration 417 discharged: nothing remains, no guarantee is held.
inline constexpr char kDischargedBalance[] = "417 129 0 LICHIDAT 10441 246 0";

// The closing declarations of 2024: number, date and office (EX-51 and EX-52 numbered with the
// office box left empty, EX-53 typed with ROBV0300).
inline const QStringList kClosingDeclarations = {"EX-51 22.04.2024 ", "EX-52 29.04.2024 ",
                                                 "EX-53 29.04.2024 ROBV0300"};
// "Info financiar" of each: what it consumed of FE-1001 and the part of each line's guaranteed
// (M) and paid (A) taxes that goes with it: line 1 holds 1268 and 31 on 4, line 2 8987 and 211
// on 100, line 3 186 and 4 on 25.
//   EX-51: TELEFON 60 + PALET 3 = 63; 8987 x 60 / 100 + 186 x 3 / 25 = 5392.2 + 22.32 = 5414.52;
//          211 x 60 / 100 + 4 x 3 / 25 = 126.6 + 0.48 = 127.08
//   EX-52: TELEFON 40 + PALET 2 = 42; 3594.8 + 14.88 = 3609.68; 84.4 + 0.32 = 84.72
//   EX-53: LAPTOP 4 + PALET 20 = 24; 1268 + 148.8 = 1416.8; 31 + 3.2 = 34.2
// Together 10441 and 246, the register's guarantee and payment of declaration 417.
struct ClosingInfo {
    const char* number;
    const char* date;
    const char* quantity;
    const char* guarantee;
    const char* paid;
};
inline constexpr ClosingInfo kClosingInfo[] = {{"EX-51", "22.04.2024", "63", "5414.52", "127.08"},
                                               {"EX-52", "29.04.2024", "42", "3609.68", "84.72"},
                                               {"EX-53", "29.04.2024", "24", "1416.8", "34.2"}};
// The request of EX-51 to the customs office: the DVOT it discharges and the guarantee released.
inline constexpr char kDveRequestDvots[] = "DVOT 417 / 08.04.2024";
inline constexpr char kDveRequestGuarantee[] = "5414.52";
// The customs office's registrations typed by the clerk: of the request for EX-51, of EX-52.
inline constexpr char kDveRequestRegistration[] = "R-51|30.04.2024";
inline constexpr char kDveBvRegistration[] = "BV-52 30.04.2024";
// EX-53 in the parcel: its header (number, date, operation, regime) and its lines, one per DVOT
// article it consumed: declaration 417, the article's position, the quantity (LAPTOP 4 of article
// 1, PALET 20 of article 3).
inline const QStringList kParcelExportHeader = {"EX-53 2024-04-29 EX3 3151"};
inline const QStringList kParcelExportLines = {"417 2024-04-08 1 4", "417 2024-04-08 3 20"};

// The packaging register of April.
inline constexpr char kRegisterStart[] = "01.04.2024";
inline constexpr char kRegisterEnd[] = "30.04.2024";
// The PDF's text in order (pdftotext's layout, blanks made single): the pallets' line with 25
// in and 3 out, then the delivery's two consumption rows.
inline const QStringList kPackagingRegister = {
    "REGISTRUL AMBALAJELOR",
    "Perioada selectata : 01.04.2024 - 30.04.2024",
    "Lemn FE-1001 08.04.2024 3 PALET Palet lemn EUR 44152020000 BUC 417 25.000 3.000",
    "LIV-22 22.04.2024 EX-51 22.04.2024 LOT-TEL 2.000",
    "LIV-22 22.04.2024 EX-51 22.04.2024 LOT-TEL 1.000",
    "Pagina 1 din 1",
};

// The export invoice FX-1 of 23.04.2024 in EUR takes LIV-22 over: labour 300 and 150 EUR; the
// materials of LOT-TEL, TELEFON 60 x 8484.00 / 100 and PALET 3 x 175.00 / 25 (5090.40 + 21 =
// 5111.40 EUR, the invoice's currency, no waste), shared 2 : 1 (3407.60 and 1703.80). Per mode
// and waste flag, each line's Valoare and the invoice's total.
struct RoadInvoiceCase {
    int modeEntry; // the entry of the modes list
    bool withWaste;
    QStringList values;
    const char* total;
};
inline constexpr char kRoadInvoice[] = "FX-1";
inline const QList<RoadInvoiceCase> kRoadInvoiceCases = {
    {0, true, {"300", "150"}, "450"},
    {1, false, {"3407.6", "1703.8"}, "5111.4"},
    {1, true, {"3407.6", "1703.8"}, "5111.4"},
    {2, false, {"3707.6", "1853.8"}, "5561.4"},
    {2, true, {"3707.6", "1853.8"}, "5561.4"},
};

} // namespace tarvix::test::road
