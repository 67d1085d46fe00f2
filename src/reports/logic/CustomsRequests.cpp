/*
 * Copies the text of the customs request windows' boxes into the named fields of a report
 * definition and composes the printouts' titles. A box either replaces a field's whole text or
 * takes the place of a bracketed marker inside it. The fill functions change the definition they
 * are given, keep nothing between calls and treat numbers, dates and sums as plain text. Section,
 * field and marker names are the link to the definition files, so a name changed on one side must
 * be changed on the other.
 */
#include "CustomsRequests.h"

namespace tarvix::reports {

namespace {

// Section names as the definitions spell them. "Header" and "Page Header" are different sections,
// as are "Footer" and "Page Footer", so a field looked up in the wrong one is not found.
const QString kHeader = QStringLiteral("Header");
const QString kPageHeader = QStringLiteral("Page Header");
const QString kDetail = QStringLiteral("Detail");
const QString kFooter = QStringLiteral("Footer");
const QString kPageFooter = QStringLiteral("Page Footer");

// The boxes of the admission form that go whole into the field of the same name.
struct AdmissionBox {
    // Pairs a field name with a pointer to the member that supplies it. The pointer names a member
    // of the type, not of one object, so the same table serves every snapshot.
    const char* name;
    QString AdmissionBoxes::*box;
};

// The part that the request and the authorization have in common, so both definitions need all of
// these fields. "Ctl_17_b" is left out because the two printouts fill it from different boxes.
void fillAdmissionBoxes(ReportDefinition& report, const AdmissionBoxes& boxes)
{
    // Built on the first call and reused: the tables hold names and member pointers, no values. A
    // new box that goes whole into its field needs only a row in the table of its section.
    static const AdmissionBox pageHeader[] = {
        {"Ctl_1", &AdmissionBoxes::Ctl_1},    {"Ctl_2", &AdmissionBoxes::Ctl_2}, {"Ctl_3", &AdmissionBoxes::Ctl_3},
        {"Ctl_4", &AdmissionBoxes::Ctl_4},    {"Ctl_5", &AdmissionBoxes::Ctl_5}, {"Ctl_6_a", &AdmissionBoxes::Ctl_6_a},
        {"Ctl_6_b", &AdmissionBoxes::Ctl_6_b}};
    static const AdmissionBox footer[] = {
        {"Ctl_9", &AdmissionBoxes::Ctl_9},       {"Ctl_10", &AdmissionBoxes::Ctl_10},
        {"Ctl_11_a", &AdmissionBoxes::Ctl_11_a}, {"Ctl_11_b", &AdmissionBoxes::Ctl_11_b},
        {"Ctl_11_c", &AdmissionBoxes::Ctl_11_c}, {"Ctl_12", &AdmissionBoxes::Ctl_12},
        {"Ctl_13", &AdmissionBoxes::Ctl_13},     {"Ctl_14_a", &AdmissionBoxes::Ctl_14_a},
        {"Ctl_14_b", &AdmissionBoxes::Ctl_14_b}, {"Ctl_15", &AdmissionBoxes::Ctl_15},
        {"Ctl_16", &AdmissionBoxes::Ctl_16}};
    for (const AdmissionBox& b : pageHeader)
        setRequiredFieldText(report, kPageHeader, QLatin1String(b.name), boxes.*b.box);
    for (const AdmissionBox& b : footer)
        setRequiredFieldText(report, kFooter, QLatin1String(b.name), boxes.*b.box);
}

// "<title>  <number> - <date>" and "<base><number>_<date>".
PrintoutTitle numberedTitle(const QString& caption, const QString& base, const QString& number, const QString& date)
{
    // With caption "Cerere DVE", base "Cerere_DVE", number "125" and date "05.03", this gives
    // "Cerere DVE  125 - 05.03" and "Cerere_DVE125_05.03". Empty boxes are not refused: the
    // separators stay, and the file base becomes "Cerere_DVE_".
    return {caption + QStringLiteral("  ") + number + QStringLiteral(" - ") + date,
            base + number + QStringLiteral("_") + date};
}

} // namespace

// The section is a parameter because the justification prints its signatories in "Footer", while
// the three requests that use this print them in "Page Footer". Field names and markers are the
// same in all four.
void fillSignatories(ReportDefinition& report, const QString& section, const Signatories& s)
{
    fillPlaceholders(report, section, QStringLiteral("Functie_1"), {{QStringLiteral("[Functie_1]"), s.Txt_Functie_1}});
    fillPlaceholders(report, section, QStringLiteral("Nume_1"), {{QStringLiteral("[Nume_1]"), s.Txt_Nume_1}});
    fillPlaceholders(report, section, QStringLiteral("Functie_2"), {{QStringLiteral("[Functie_2]"), s.Txt_Functie_2}});
    fillPlaceholders(report, section, QStringLiteral("Nume_2"), {{QStringLiteral("[Nume_2]"), s.Txt_Nume_2}});
}

void fillAdmissionRequest(ReportDefinition& report, const AdmissionBoxes& boxes)
{
    // Number "12" and date "05.03" give "Nr. Inreg: 12  din: 05.03". The text replaces the whole
    // field, so the label has to be part of it.
    setRequiredFieldText(report, kHeader, QStringLiteral("NumarCerere"),
                         QStringLiteral("Nr. Inreg: ") + boxes.Numar + QStringLiteral("  din: ") + boxes.DataCerere);
    fillAdmissionBoxes(report, boxes);
    // On the request this field takes the form's own Ctl_17_B box; the authorization puts
    // Nume_SefBV there.
    setRequiredFieldText(report, kFooter, QStringLiteral("Ctl_17_b"), boxes.Ctl_17_B);
    // The request date is printed twice, here and beside the registration number, from the same
    // box.
    setRequiredFieldText(report, kFooter, QStringLiteral("Ctl_17_c"), boxes.DataCerere);
}

void fillAdmissionAuthorization(ReportDefinition& report, const AdmissionBoxes& boxes)
{
    // The heading comes from the Antet box of the snapshot, not from the session's firm.
    setRequiredFieldText(report, kPageHeader, QStringLiteral("Ctl_Vama"), boxes.Antet);
    // The same number and date as on the request, but without the "Nr. Inreg: " label: "12  din:
    // 05.03".
    setRequiredFieldText(report, kPageHeader, QStringLiteral("Ctl_1_a"),
                         boxes.Numar + QStringLiteral("  din: ") + boxes.DataCerere);
    fillAdmissionBoxes(report, boxes);
    setRequiredFieldText(report, kFooter, QStringLiteral("Ctl_17_b"), boxes.Nume_SefBV);
    setRequiredFieldText(report, kFooter, QStringLiteral("Ctl_17_c"), boxes.DataCerere);
}

void fillImpRequest(ReportDefinition& report, const ImpRequestBoxes& b, const QString& firmName)
{
    // Both markers sit in one field, so they are passed in a single call.
    fillPlaceholders(
        report, kPageHeader, QStringLiteral("NumarCerere"),
        {{QStringLiteral("[Cerere_Numar]"), b.Txt_Numar_Inreg}, {QStringLiteral("[Cerere_Data]"), b.Txt_Data_Inreg}});
    fillPlaceholders(report, kPageHeader, QStringLiteral("NumeVama"), {{QStringLiteral("[Nume_Vama]"), b.Txt_Vama}});
    // The field named "1" is one running text with ten markers. The first signatory's name and
    // function appear in it and again in the page footer, both from the same boxes, so the two
    // places cannot differ.
    fillPlaceholders(report, kDetail, QStringLiteral("1"),
                     {{QStringLiteral("[NumeFirma]"), firmName},
                      {QStringLiteral("[NumeDirector]"), b.signatories.Txt_Nume_1},
                      {QStringLiteral("[Functia]"), b.signatories.Txt_Functie_1},
                      {QStringLiteral("[Fel]"), b.Txt_Fel},
                      {QStringLiteral("[Regim]"), b.Txt_Regim},
                      {QStringLiteral("[DV_Data]"), b.Txt_DVOT_Data},
                      {QStringLiteral("[Doc_Transport]"), b.Txt_Doc_Transp},
                      {QStringLiteral("[Termen]"), b.Txt_PA_Termen},
                      {QStringLiteral("[SG_Numar]"), b.Txt_SG_Nr},
                      {QStringLiteral("[SG_Data]"), b.Txt_SG_Data}});
    fillSignatories(report, kPageFooter, b.signatories);
}

void fillDveRequest(ReportDefinition& report, const DveRequestBoxes& b)
{
    // The tick box sets the visibility both ways, overriding what the definition says.
    requiredField(report, kDetail, QStringLiteral("2")).visible = b.Chk_Afiseaza_Sume;
    fillPlaceholders(
        report, kPageHeader, QStringLiteral("NumarCerere"),
        {{QStringLiteral("[Cerere_Numar]"), b.Txt_Numar_Inreg}, {QStringLiteral("[Cerere_Data]"), b.Txt_Data_Inreg}});
    // The declaration's number and date go into two fields, this one and the detail text; each
    // needs its own call because a call fills a single field.
    fillPlaceholders(report, kPageHeader, QStringLiteral("DVE"),
                     {{QStringLiteral("[DV_Numar]"), b.Txt_DVE_Nr}, {QStringLiteral("[DV_Data]"), b.Txt_DVE_Data}});
    // This report writes its regime placeholder in small letters.
    fillPlaceholders(report, kDetail, QStringLiteral("1"),
                     {{QStringLiteral("[DV_Numar]"), b.Txt_DVE_Nr},
                      {QStringLiteral("[DV_Data]"), b.Txt_DVE_Data},
                      {QStringLiteral("[Fel]"), b.Txt_Fel},
                      {QStringLiteral("[regim]"), b.Txt_Regim},
                      {QStringLiteral("[FelOp]"), b.Txt_FelOp},
                      {QStringLiteral("[ListaDVOT]"), b.Txt_Lista_DVE}});
    // Filled even when the field was hidden above, so the definition must have it whatever the
    // tick box says.
    fillPlaceholders(report, kDetail, QStringLiteral("2"), {{QStringLiteral("[SumaGarantata]"), b.Txt_Garantie}});
    fillSignatories(report, kPageFooter, b.signatories);
}

void fillDvotLiquidation(ReportDefinition& report, const DvotLiquidationBoxes& b, const QString& firmName)
{
    fillPlaceholders(
        report, kPageHeader, QStringLiteral("NumarCerere"),
        {{QStringLiteral("[Cerere_Numar]"), b.Txt_Numar_Inreg}, {QStringLiteral("[Cerere_Data]"), b.Txt_Data_Inreg}});
    // The page header names the declaration with [DV_Numar] and [DV_Data], while the detail text
    // below uses [NR_DVOT] and [Data_DVOT] for the same two boxes. The markers are not
    // interchangeable between the fields.
    fillPlaceholders(report, kPageHeader, QStringLiteral("DVOT"),
                     {{QStringLiteral("[DV_Numar]"), b.Txt_DVOT_Nr}, {QStringLiteral("[DV_Data]"), b.Txt_DVOT_Data}});
    fillPlaceholders(report, kDetail, QStringLiteral("1"),
                     {{QStringLiteral("[NumeFirma]"), firmName},
                      {QStringLiteral("[NumeDirector]"), b.signatories.Txt_Nume_1},
                      {QStringLiteral("[NR_DVOT]"), b.Txt_DVOT_Nr},
                      {QStringLiteral("[Data_DVOT]"), b.Txt_DVOT_Data},
                      {QStringLiteral("[Nr_Autorizatie]"), b.Txt_PA_Numar},
                      {QStringLiteral("[Termen]"), b.Txt_PA_Termen},
                      {QStringLiteral("[Functia]"), b.signatories.Txt_Functie_1},
                      {QStringLiteral("[Fel]"), b.Txt_Fel},
                      {QStringLiteral("[Regim]"), b.Txt_Regim}});
    // Field "3" joins the list of declarations and the guaranteed sum in one text. Nothing here
    // writes a field "2", which prints as the definition has it.
    fillPlaceholders(
        report, kDetail, QStringLiteral("3"),
        {{QStringLiteral("[ListaDVE]"), b.Txt_Lista_DVE}, {QStringLiteral("[SumaGarantata]"), b.Txt_Garantie}});
    fillSignatories(report, kPageFooter, b.signatories);
}

void fillJustification(ReportDefinition& report, const JustificationBoxes& b)
{
    // Unlike the requests, this printout has no "NumarCerere" field to fill: only the
    // declaration's number and date identify it.
    fillPlaceholders(report, kPageHeader, QStringLiteral("DVOT"),
                     {{QStringLiteral("[DV_Numar]"), b.Txt_DVOT_Nr}, {QStringLiteral("[DV_Data]"), b.Txt_DVOT_Data}});
    fillPlaceholders(report, kDetail, QStringLiteral("1"),
                     {{QStringLiteral("[PA_Numar]"), b.Txt_PA_Numar},
                      {QStringLiteral("[PA_Valabila]"), b.Txt_PA_Valabila},
                      {QStringLiteral("[PA_Termen]"), b.Txt_PA_Termen}});
    // The customs value has a field of its own, apart from the authorization's number, validity
    // and term in field "1".
    fillPlaceholders(report, kDetail, QStringLiteral("4"), {{QStringLiteral("[Val_Vama]"), b.Txt_ValVama}});
    fillSignatories(report, kFooter, b.signatories);
}

PrintoutTitle admissionRequestTitle()
{
    // The title takes nothing from the boxes, so every admission request has the same caption and
    // the same export base name.
    return {QStringLiteral("Cerere Admitere Temporara  "), QStringLiteral("Cerere Admitere Temporara")};
}

PrintoutTitle admissionAuthorizationTitle()
{
    return {QStringLiteral("Autorizatie Admitere Temporara  "), QStringLiteral("Autorizatie Admitere Temporara")};
}

PrintoutTitle impRequestTitle(const ImpRequestBoxes& b)
{
    // The number in this title is the transport document's, paired with the declaration date; the
    // registration number appears only on the printed page.
    return numberedTitle(QStringLiteral("Cerere IMP"), QStringLiteral("Cerere_IMP"), b.Txt_Doc_Transp, b.Txt_DVOT_Data);
}

PrintoutTitle dveRequestTitle(const DveRequestBoxes& b)
{
    // Number and date are the declaration's, not the request's registration number and date, so
    // two requests for one declaration get the same title.
    return numberedTitle(QStringLiteral("Cerere DVE"), QStringLiteral("Cerere_DVE"), b.Txt_DVE_Nr, b.Txt_DVE_Data);
}

PrintoutTitle dvotLiquidationTitle(const DvotLiquidationBoxes& b)
{
    return numberedTitle(QStringLiteral("Cerere DVOT"), QStringLiteral("Cerere_DVOT"), b.Txt_DVOT_Nr, b.Txt_DVOT_Data);
}

PrintoutTitle justificationTitle(const JustificationBoxes& b)
{
    // Built from the same two boxes as the liquidation request's title; only the fixed words keep
    // the two printouts' export names apart.
    return numberedTitle(QStringLiteral("Decont Justificativ"), QStringLiteral("Decont_Justificativ"), b.Txt_DVOT_Nr,
                         b.Txt_DVOT_Data);
}

} // namespace tarvix::reports
