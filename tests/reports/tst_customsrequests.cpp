/*
 * Checks the six customs request printouts from plain placeholder substitution up to complete
 * built reports. Helpers supply constant box values, and filledWith loads a shipped definition,
 * sets one field's text first and runs the fill that belongs to the printout's code. The tests of
 * fields, amounts and missing fields work on such a definition directly, whereas those of the
 * shipped requests and the letterhead go through the build functions and examine the printed texts
 * or the finished fields. Expected values in the data tables repeat what the helpers put into the
 * boxes, so a changed box value has to be changed in the rows that quote it too.
 */
#include "PrintoutSession.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::reports;

namespace {

using PlaceholderList = QList<std::pair<QString, QString>>;

// Filled by position: first name and function, then second name and function. The bracketed word
// in the first name separates two ways of filling. Where the detail text gets the director first
// and the function afterwards, it becomes "Ion Director"; in a signatory field of its own it stays
// "Ion [Functia]".
Signatories requestSignatories()
{
    // The first name holds a placeholder that the field fills after it.
    return {QStringLiteral("Ion [Functia]"), QStringLiteral("Director"), QStringLiteral("Ana Pop"),
            QStringLiteral("Contabil")};
}

// Serves both admission printouts, which take different signers from it: the request prints
// Ctl_17_B, the authorisation prints Nume_SefBV. No value is given for the field Ctl_9, and the
// row "admission empty box" depends on that.
AdmissionBoxes admissionBoxes()
{
    AdmissionBoxes b;
    // Values follow the column names by position. "Masina de cusut" is searched for in both
    // admission printouts, which shows that the goods rows reach the print.
    b.goods = test::listRows({"Nr_Crt", "Cod_Vamal", "Descriere", "UM", "Cantitate", "Valoare", "Moneda"},
                             {{1, "84522100000", "Masina de cusut", "BUC", 2, 4000, "EUR"}});
    // Number and date are printed in one field, with two blanks before "din:". The request puts
    // "Nr. Inreg: " in front, the authorisation does not.
    b.Numar = QStringLiteral("77");
    b.DataCerere = QStringLiteral("01.04.2024");
    b.Ctl_1 = QStringLiteral("Textila Prod SRL");
    b.Ctl_6_b = QStringLiteral("proba tehnologica");
    b.Ctl_16 = QStringLiteral("fara observatii");
    b.Ctl_17_B = QStringLiteral("Ion Popescu");
    b.Antet = QStringLiteral("Biroul Vamal Brasov");
    b.Nume_SefBV = QStringLiteral("Vasile Sef");
    return b;
}

// The title of this printout comes from Txt_Doc_Transp and Txt_DVOT_Data, not from its
// registration number and date, so those two boxes are quoted in titles_data as well.
ImpRequestBoxes impBoxes()
{
    ImpRequestBoxes b;
    b.Txt_Numar_Inreg = QStringLiteral("12");
    b.Txt_Data_Inreg = QStringLiteral("02.04.2024");
    b.Txt_Vama = QStringLiteral("Biroul Vamal Brasov");
    b.Txt_Fel = QStringLiteral("IM");
    b.Txt_Regim = QStringLiteral("51");
    b.Txt_DVOT_Data = QStringLiteral("20.03.2024");
    b.Txt_Doc_Transp = QStringLiteral("CMR-7");
    b.Txt_PA_Termen = QStringLiteral("90 zile");
    // An empty box must still replace its placeholder: "SG [SG_Numar] din" becomes "SG  din" with
    // both blanks kept, and no bracketed word is left in print.
    b.Txt_SG_Nr = QString(); // left empty
    b.Txt_SG_Data = QStringLiteral("01.03.2024");
    b.signatories = requestSignatories();
    return b;
}

// dveAmounts passes the tick explicitly. The other callers rely on the default, since
// shippedRequests expects the amount among the printed texts.
DveRequestBoxes dveBoxes(bool showAmounts = true)
{
    DveRequestBoxes b;
    b.Chk_Afiseaza_Sume = showAmounts;
    b.Txt_Numar_Inreg = QStringLiteral("13");
    b.Txt_Data_Inreg = QStringLiteral("03.04.2024");
    b.Txt_DVE_Nr = QStringLiteral("E500");
    b.Txt_DVE_Data = QStringLiteral("28.03.2024");
    b.Txt_Fel = QStringLiteral("EX");
    b.Txt_Regim = QStringLiteral("3151");
    b.Txt_FelOp = QStringLiteral("PA");
    b.Txt_Lista_DVE = QStringLiteral("10234/20.03.2024");
    // Already in the printed notation, so it must come out unchanged. dveAmounts takes this string
    // as the sign that the amount is shown; another box with the same text would make that test
    // fail when the box is not ticked.
    b.Txt_Garantie = QStringLiteral("2.200,22");
    b.signatories = requestSignatories();
    return b;
}

// The report of a printout with the text of one field set first, filled as the printout fills it.
ReportDefinition filledWith(const QString& code, const QString& section, const QString& field, const QString& text)
{
    const ReportSession s = test::printoutSession();
    const auto load = [&](const char* file, const char* report) {
        ReportDefinition d = definitionOf(s, QLatin1String(file), QLatin1String(report));
        // The text has to be set before the fill runs, because the fill works on whatever the
        // field holds at that moment. A null text keeps the shipped one; an empty text that is not
        // null is set like any other and blanks the field.
        if (!text.isNull())
            requiredField(d, section, field).text = text;
        return d;
    };
    // A code that matches none of the branches leaves this definition as constructed, with nothing
    // loaded or filled.
    ReportDefinition d;
    // The two admission fills take the same boxes. The IMP and DVOT fills also need the firm's
    // name from the session, which the remaining ones do without.
    if (code == u"CERERE_ADTM") {
        d = load("Import.xml", "Cerere_Reg_Vamal");
        fillAdmissionRequest(d, admissionBoxes());
    } else if (code == u"AUTORIZATIE_ADTM") {
        d = load("Import.xml", "Aut_Reg_Vamal");
        fillAdmissionAuthorization(d, admissionBoxes());
    } else if (code == u"CERERE_IMP") {
        d = load("Import.xml", "Cerere_IMP");
        fillImpRequest(d, impBoxes(), s.firm.name);
    } else if (code == u"CERERE_DVE") {
        d = load("Deblocari.xml", "Cerere_Export");
        fillDveRequest(d, dveBoxes());
    } else if (code == u"CERERE_DVOT") {
        d = load("Deblocari.xml", "Cerere_lichidare_DVOT");
        // No guarantee amount is set, so "[ListaDVE]; [SumaGarantata]" is expected to end in a
        // blank: "E500; ".
        DvotLiquidationBoxes b;
        b.Txt_DVOT_Nr = QStringLiteral("10234");
        b.Txt_DVOT_Data = QStringLiteral("20.03.2024");
        b.Txt_PA_Numar = QStringLiteral("PA-9");
        b.Txt_Regim = QStringLiteral("51");
        b.Txt_Lista_DVE = QStringLiteral("E500");
        b.signatories = requestSignatories();
        fillDvotLiquidation(d, b, s.firm.name);
    } else if (code == u"DECONT_ARAD") {
        d = load("Deblocari.xml", "Decont_Justificare_Quarnel");
        JustificationBoxes b;
        b.Txt_DVOT_Nr = QStringLiteral("10234");
        b.Txt_DVOT_Data = QStringLiteral("20.03.2024");
        b.Txt_PA_Numar = QStringLiteral("PA-9");
        b.Txt_ValVama = QStringLiteral("15.000,00");
        b.signatories = requestSignatories();
        fillJustification(d, b);
    }
    return d;
}

} // namespace

// The six customs requests: placeholder filling as the fields' texts go, the fields taken
// whole, the amounts shown or hidden, the titles, the letterhead and the shipped definitions.
class TestCustomsRequests : public QObject {
    Q_OBJECT

private slots:
    // Replacement goes through the list in order, each step over the whole text as the steps
    // before left it. Most rows use one placeholder; the last two use a pair to show what the
    // order means for a value that itself contains a placeholder.
    void substitution_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PlaceholderList>("placeholders");
        QTest::addColumn<QString>("expected");
        const PlaceholderList fel{{"[Fel]", "IM"}};
        QTest::newRow("no placeholder") << "Subscrisa solicita" << fel << "Subscrisa solicita";
        QTest::newRow("twice") << "[Fel] si [Fel]" << fel << "IM si IM";
        // Just the bracketed word goes. The blank before it and the full stop after it stay,
        // giving "regim .".
        QTest::newRow("empty value") << "regim [Fel]." << PlaceholderList{{"[Fel]", ""}} << "regim .";
        QTest::newRow("not listed") << "[Fel] [Altul]" << fel << "IM [Altul]";
        // Letter case counts. This matters to the requests, because the IMP and DVOT fills know
        // [Regim] while the DVE fill knows [regim].
        QTest::newRow("case") << "[Regim] [regim]" << PlaceholderList{{"[regim]", "51"}} << "[Regim] 51";
        // The closing bracket is part of the name searched for, so "[Fel" without it is ordinary
        // text.
        QTest::newRow("brackets belong to it") << "Fel [Fel" << fel << "Fel [Fel";
        // Blanks around a value are kept; nothing is trimmed on the way in.
        QTest::newRow("as typed") << "[Fel]" << PlaceholderList{{"[Fel]", " 40 "}} << " 40 ";
        // Step one gives "Ion [Functia], [Functia]". Step two then replaces both occurrences, the
        // one brought in by the name included.
        QTest::newRow("later placeholder in a value")
            << "[NumeDirector], [Functia]"
            << PlaceholderList{{"[NumeDirector]", "Ion [Functia]"}, {"[Functia]", "director"}}
            << "Ion director, director";
        // Step one gives "[Functia], Ion" and step two "[NumeDirector], Ion". The step for
        // [NumeDirector] is already over, so the name brought in by the second value stays as it
        // is.
        QTest::newRow("earlier placeholder in a value")
            << "[Functia], [NumeDirector]"
            << PlaceholderList{{"[NumeDirector]", "Ion"}, {"[Functia]", "[NumeDirector]"}} << "[NumeDirector], Ion";
    }
    void substitution()
    {
        QFETCH(QString, text);
        // The alias is needed here: written out, the comma inside the pair type would split the
        // macro's arguments.
        QFETCH(PlaceholderList, placeholders);
        QFETCH(QString, expected);
        // The order of the table's list must be kept in this conversion, as the last two rows
        // depend on it.
        QList<Placeholder> list;
        for (const auto& [name, value] : placeholders)
            list.append({name, value});
        QCOMPARE(substitutePlaceholders(text, list), expected);
    }

    // A field's text as the definition gives it (null: the shipped text) after its printout
    // filled it.
    void fields_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("definitionText");
        QTest::addColumn<QString>("expected");
        // The admission fills write their fields whole. The definition's "ignorat" is dropped, not
        // searched for placeholders.
        QTest::newRow("admission number") << "CERERE_ADTM"
                                          << "Header"
                                          << "NumarCerere"
                                          << "ignorat"
                                          << "Nr. Inreg: 77  din: 01.04.2024";
        // Even a bracketed word equal to the field's own name does not turn the text into a
        // pattern; otherwise "vechi" would still follow the value.
        QTest::newRow("admission box whole") << "CERERE_ADTM"
                                             << "Page Header"
                                             << "Ctl_6_b"
                                             << "[Ctl_6_b] vechi"
                                             << "proba tehnologica";
        // A box without a value blanks its field, so old text of the definition cannot reach the
        // print.
        QTest::newRow("admission empty box") << "CERERE_ADTM"
                                             << "Footer"
                                             << "Ctl_9"
                                             << "vechi"
                                             << "";
        // Field and box names differ in letter case here: Ctl_17_b is the field, Ctl_17_B the box.
        QTest::newRow("admission signer") << "CERERE_ADTM"
                                          << "Footer"
                                          << "Ctl_17_b"
                                          << ""
                                          << "Ion Popescu";
        QTest::newRow("admission date") << "CERERE_ADTM"
                                        << "Footer"
                                        << "Ctl_17_c"
                                        << ""
                                        << "01.04.2024";
        // The office name comes from the box Antet, the one admission box that holds it.
        QTest::newRow("authorisation office") << "AUTORIZATIE_ADTM"
                                              << "Page Header"
                                              << "Ctl_Vama"
                                              << ""
                                              << "Biroul Vamal Brasov";
        QTest::newRow("authorisation number") << "AUTORIZATIE_ADTM"
                                              << "Page Header"
                                              << "Ctl_1_a"
                                              << ""
                                              << "77  din: 01.04.2024";
        // Same field name as on the request, other source. Both signers are set in the boxes, so
        // taking the wrong one would show "Ion Popescu".
        QTest::newRow("authorisation signer is the head") << "AUTORIZATIE_ADTM"
                                                          << "Footer"
                                                          << "Ctl_17_b"
                                                          << ""
                                                          << "Vasile Sef";
        // From this row on the definition's text is a pattern: the words around the placeholders
        // survive.
        QTest::newRow("imp number") << "CERERE_IMP"
                                    << "Page Header"
                                    << "NumarCerere"
                                    << "Nr. [Cerere_Numar] / [Cerere_Data]"
                                    << "Nr. 12 / 02.04.2024";
        // The director's name goes in first and brings "[Functia]" with it, then the function
        // replaces both places: "Ion Director (Director)". With the two steps swapped the name
        // would keep its brackets.
        QTest::newRow("imp director then function") << "CERERE_IMP"
                                                    << "Detail"
                                                    << "1"
                                                    << "[NumeFirma]: [NumeDirector] ([Functia])"
                                                    << "Textila Prod SRL: Ion Director (Director)";
        QTest::newRow("imp capital regime only") << "CERERE_IMP"
                                                 << "Detail"
                                                 << "1"
                                                 << "[Regim]/[regim]/[Fel]"
                                                 << "51/[regim]/IM";
        QTest::newRow("imp empty box") << "CERERE_IMP"
                                       << "Detail"
                                       << "1"
                                       << "SG [SG_Numar] din [SG_Data]"
                                       << "SG  din 01.03.2024";
        QTest::newRow("imp unknown word stays") << "CERERE_IMP"
                                                << "Detail"
                                                << "1"
                                                << "[Doc_Transport] [Alt]"
                                                << "CMR-7 [Alt]";
        // The reverse of the IMP row with the same two spellings: here the capital one is unknown
        // and stays in print.
        QTest::newRow("dve small regime only") << "CERERE_DVE"
                                               << "Detail"
                                               << "1"
                                               << "[Regim]/[regim]/[FelOp]"
                                               << "[Regim]/3151/PA";
        // The number is asked for twice, and both places must be filled.
        QTest::newRow("dve number") << "CERERE_DVE"
                                    << "Page Header"
                                    << "DVE"
                                    << "[DV_Numar]-[DV_Data]-[DV_Numar]"
                                    << "E500-28.03.2024-E500";
        QTest::newRow("dve amount") << "CERERE_DVE"
                                    << "Detail"
                                    << "2"
                                    << "[SumaGarantata] lei"
                                    << "2.200,22 lei";
        // The authorisation's number is [Nr_Autorizatie] in this letter but [PA_Numar] in the Arad
        // statement, although both come from Txt_PA_Numar.
        QTest::newRow("dvot letter") << "CERERE_DVOT"
                                     << "Detail"
                                     << "1"
                                     << "[NR_DVOT] [Data_DVOT] [Nr_Autorizatie] [Regim] [regim]"
                                     << "10234 20.03.2024 PA-9 51 [regim]";
        QTest::newRow("dvot list") << "CERERE_DVOT"
                                   << "Detail"
                                   << "3"
                                   << "[ListaDVE]; [SumaGarantata]"
                                   << "E500; ";
        QTest::newRow("arad authorisation") << "DECONT_ARAD"
                                            << "Detail"
                                            << "1"
                                            << "[PA_Numar]"
                                            << "PA-9";
        QTest::newRow("arad value") << "DECONT_ARAD"
                                    << "Detail"
                                    << "4"
                                    << "[Val_Vama] lei"
                                    << "15.000,00 lei";
        // A signatory field gets its own placeholder replaced and no other. "[Functie_1]"
        // therefore stays in the name field, and so does the "[Functia]" that the name brings
        // along. This statement has the signatories in "Footer", the IMP request in "Page Footer".
        QTest::newRow("arad signatories in its footer") << "DECONT_ARAD"
                                                        << "Footer"
                                                        << "Nume_1"
                                                        << "[Nume_1] / [Functie_1]"
                                                        << "Ion [Functia] / [Functie_1]";
        QTest::newRow("imp signatory function") << "CERERE_IMP"
                                                << "Page Footer"
                                                << "Functie_2"
                                                << "[Functie_2]"
                                                << "Contabil";
    }
    void fields()
    {
        QFETCH(QString, code);
        QFETCH(QString, section);
        QFETCH(QString, field);
        QFETCH(QString, definitionText);
        QFETCH(QString, expected);
        // The filled definition comes back by value and its text is compared directly, so this
        // test needs no layout or printing.
        ReportDefinition d = filledWith(code, section, field, definitionText);
        QCOMPARE(requiredField(d, section, field).text, expected);
    }

    // Field "2" of the DVE request follows the check box whatever the definition says.
    void dveAmounts_data()
    {
        QTest::addColumn<bool>("definitionShows");
        QTest::addColumn<bool>("ticked");
        // All four pairs are needed. Shown by the definition but not ticked proves that the fill
        // hides the field; hidden but ticked proves that it also brings it back.
        for (bool shows : {false, true})
            for (bool ticked : {false, true})
                QTest::addRow("definition %d, ticked %d", shows, ticked) << shows << ticked;
    }
    void dveAmounts()
    {
        QFETCH(bool, definitionShows);
        QFETCH(bool, ticked);
        // Loaded here and not through filledWith, which can preset a text but not the visible
        // flag, and which leaves the box ticked.
        ReportDefinition d =
            definitionOf(test::printoutSession(), QStringLiteral("Deblocari.xml"), QStringLiteral("Cerere_Export"));
        requiredField(d, QStringLiteral("Detail"), QStringLiteral("2")).visible = definitionShows;
        fillDveRequest(d, dveBoxes(ticked));
        QCOMPARE(requiredField(d, QStringLiteral("Detail"), QStringLiteral("2")).visible, ticked);
        // Built by hand from the definition alone, without data. Searching the printed texts shows
        // that the flag has its effect in print and is not merely stored.
        BuiltReport built;
        built.definition = d;
        QCOMPARE(test::printoutTexts(built).join(u'\n').contains(QStringLiteral("2.200,22")), ticked);
    }

    // In the last four rows the caption puts two blanks before the number and " - " before the
    // date, while the file's base name joins number and title directly and puts "_" before the
    // date. The admission captions end in their two blanks with nothing behind them, and their
    // base names drop these.
    void titles_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("baseName");
        QTest::newRow("CERERE_ADTM") << "CERERE_ADTM"
                                     << "Cerere Admitere Temporara  "
                                     << "Cerere Admitere Temporara";
        QTest::newRow("AUTORIZATIE_ADTM") << "AUTORIZATIE_ADTM"
                                          << "Autorizatie Admitere Temporara  "
                                          << "Autorizatie Admitere Temporara";
        // Transport document and DVOT date identify this request; its own registration, 12 of
        // 02.04.2024, does not appear.
        QTest::newRow("CERERE_IMP") << "CERERE_IMP"
                                    << "Cerere IMP  CMR-7 - 20.03.2024"
                                    << "Cerere_IMPCMR-7_20.03.2024";
        QTest::newRow("CERERE_DVE") << "CERERE_DVE"
                                    << "Cerere DVE  E500 - 28.03.2024"
                                    << "Cerere_DVEE500_28.03.2024";
        QTest::newRow("CERERE_DVOT") << "CERERE_DVOT"
                                     << "Cerere DVOT  10234 - 20.03.2024"
                                     << "Cerere_DVOT10234_20.03.2024";
        QTest::newRow("DECONT_ARAD") << "DECONT_ARAD"
                                     << "Decont Justificativ  10234 - 20.03.2024"
                                     << "Decont_Justificativ10234_20.03.2024";
    }
    void titles()
    {
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(QString, baseName);
        DvotLiquidationBoxes dvot;
        dvot.Txt_DVOT_Nr = QStringLiteral("10234");
        dvot.Txt_DVOT_Data = QStringLiteral("20.03.2024");
        JustificationBoxes arad;
        arad.Txt_DVOT_Nr = dvot.Txt_DVOT_Nr;
        arad.Txt_DVOT_Data = dvot.Txt_DVOT_Data;
        const QHash<QString, PrintoutTitle> titles{
            {"CERERE_ADTM", admissionRequestTitle()},    {"AUTORIZATIE_ADTM", admissionAuthorizationTitle()},
            {"CERERE_IMP", impRequestTitle(impBoxes())}, {"CERERE_DVE", dveRequestTitle(dveBoxes())},
            {"CERERE_DVOT", dvotLiquidationTitle(dvot)}, {"DECONT_ARAD", justificationTitle(arad)}};
        // A code absent from the table yields a default title, so a mistyped row fails on the
        // comparison with the expected caption.
        QCOMPARE(titles.value(code).caption, caption);
        QCOMPARE(titles.value(code).baseName, baseName);
    }

    // The four requests without a data procedure, built over the shipped definitions: every
    // placeholder replaced, the frame written (none on the authorisation), nothing unbound.
    void shippedRequests_data()
    {
        // identifier is the code expected as a printed text of its own. It is empty for the two
        // admission forms, which must also lack the "ion / PC-7" text.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("CERERE_ADTM") << "CERERE_ADTM"
                                     << ""
                                     << QStringList{"Nr. Inreg: 77  din: 01.04.2024", "Masina de cusut", "Ion Popescu"};
        QTest::newRow("AUTORIZATIE_ADTM") << "AUTORIZATIE_ADTM"
                                          << "" << QStringList{"Biroul Vamal Brasov", "Masina de cusut", "Vasile Sef"};
        QTest::newRow("CERERE_IMP") << "CERERE_IMP"
                                    << "CERERE_IMP" << QStringList{"Catre Biroul Vamal Brasov", "CMR-7", "Contabil"};
        QTest::newRow("CERERE_DVE") << "CERERE_DVE"
                                    << "CERERE_DVE" << QStringList{"E500", "3151", "2.200,22", "Ana Pop"};
    }
    void shippedRequests()
    {
        QFETCH(QString, code);
        QFETCH(QString, identifier);
        QFETCH(QStringList, printed);
        const ReportSession s = test::printoutSession();
        // Any code besides the first three ends in the DVE request, so a new row needs a branch of
        // its own here.
        const BuiltReport built = code == u"CERERE_ADTM" ? buildAdmissionRequest(admissionBoxes(), s)
            : code == u"AUTORIZATIE_ADTM"                ? buildAdmissionAuthorization(admissionBoxes(), s)
            : code == u"CERERE_IMP"                      ? buildImpRequest(impBoxes(), s)
                                                         : buildDveRequest(dveBoxes(), s);
        QStringList problems;
        const QStringList texts = test::printoutTexts(built, &problems);
        // Checked before the searches, so that a problem met while printing is reported as such
        // and not as a missing text.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        const QString all = texts.join(u'\n');
        for (const QString& p : printed)
            QVERIFY2(all.contains(p), qPrintable(p + QStringLiteral(" in\n") + all));
        // The goods list's code and the caption "[Functia]" of a signatory are values, not placeholders.
        QVERIFY2(!QString(all).remove(QStringLiteral("Ion [Functia]")).contains(u'['), qPrintable(all));
        const bool framed = code != u"AUTORIZATIE_ADTM";
        // The address line belongs to the letterhead's text block and stands for the whole frame.
        // Comparing with framed also demands that it is absent from the authorisation.
        QCOMPARE(all.contains(QStringLiteral("Adresa: Str. Morii 4")), framed);
        QCOMPARE(all.contains(QStringLiteral("ion / PC-7")), !identifier.isEmpty());
        // Searches the list, not the joined text, so the code must be a complete printed text and
        // not part of a longer one.
        if (!identifier.isEmpty())
            QVERIFY(texts.contains(identifier));
        QVERIFY(!all.contains(QStringLiteral("Furnizor Soft"))); // no vendor line on the requests
        // Holds for the admission forms too, although they print a table of goods.
        QVERIFY(built.excelSources.isEmpty());
    }

    // The letterhead of a request: the firm's picture when it has one (the field keeps the
    // definition's text), else the six-line text block, empty data leaving their labels.
    void letterhead()
    {
        ReportSession s = test::printoutSession();
        s.firm.hasLetterhead = true;
        BuiltReport built = buildImpRequest(impBoxes(), s);
        const ReportField& picture = requiredField(built.definition, QStringLiteral("Header"), QStringLiteral("Antet"));
        // The picture's name carries the same RO100 that the text block below prints after "CUI:".
        QCOMPARE(picture.picture, QStringLiteral("/instalare/System/Logo/RO100.bmp"));
        QCOMPARE(picture.text, QString());

        s.firm.hasLetterhead = false;
        // Emptied to show that a line without data keeps its label and its place: "Adresa: " is
        // followed directly by the line break, and the block still has six lines.
        s.firm.address.clear();
        // The new report replaces the one that picture refers into, so picture must not be read
        // after this line.
        built = buildImpRequest(impBoxes(), s);
        const ReportField& block = requiredField(built.definition, QStringLiteral("Header"), QStringLiteral("Antet"));
        QVERIFY(block.picture.isEmpty());
        QCOMPARE(block.text,
                 QStringLiteral("Textila Prod SRL\r\nAdresa: \r\nBrasov - 500001\r\nCUI: RO100\r\n"
                                "Nr.Reg.Com: J08/1/2000\r\nTelefon: 0268 111 222"));
    }

    // A report without a field its printout fills stops the build with the field's name.
    void missingField()
    {
        ReportDefinition d =
            definitionOf(test::printoutSession(), QStringLiteral("Import.xml"), QStringLiteral("Cerere_IMP"));
        // Removing the field from a loaded definition imitates a report file that lacks it. All
        // other fields stay, so the error can be traced to this one.
        d.fields.removeIf([](const ReportField& f) { return f.name == u"NumeVama"; });
        try {
            fillImpRequest(d, impBoxes(), QString());
            QFAIL("filled a report without its field");
        } catch (const ReportDefinitionError& e) {
            // The name is searched for together with its quotation marks, so a message about a
            // longer name that merely contains it would not pass.
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("\"NumeVama\"")), e.what());
        }
    }
};

// The moc file has to be included below because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(TestCustomsRequests)
#include "tst_customsrequests.moc"
