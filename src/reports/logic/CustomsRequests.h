#pragma once

#include "PlaceholderFill.h"

#include "database/ResultSet.h"

#include <memory>

namespace tarvix::reports {

// The six requests and statements the firm hands to its customs office. Each request window
// hands its printout a typed snapshot of its boxes, named as the boxes are (the request's
// payload.detail); the printout fills
// the named fields of its report (definition files Import.xml and Deblocari.xml) from it and
// never reads the window. Every fill function throws ReportDefinitionError when the report lacks
// a field it fills.

// Caption of the report window and base name of its exports.
struct PrintoutTitle {
    QString caption;
    QString baseName;
};

// The two signatories, name and function, of the four requests that end with signatures.
struct Signatories {
    QString Txt_Nume_1;
    QString Txt_Functie_1;
    QString Txt_Nume_2;
    QString Txt_Functie_2;
};

// The temporary admission request and its authorisation: the numbered boxes of the form
// (box 7 is the goods list, whose rows the report prints as its data).
struct AdmissionBoxes {
    std::shared_ptr<const db::ResultSet> goods; // the goods list's rows (Grid_7)
    QString Numar;
    QString DataCerere;
    QString Ctl_1, Ctl_2, Ctl_3, Ctl_4, Ctl_5, Ctl_6_a, Ctl_6_b;
    QString Ctl_9, Ctl_10, Ctl_11_a, Ctl_11_b, Ctl_11_c, Ctl_12, Ctl_13, Ctl_14_a, Ctl_14_b, Ctl_15, Ctl_16;
    QString Ctl_17_B;   // who signs the request
    QString Antet;      // the customs office's heading (authorisation)
    QString Nume_SefBV; // the head of the customs office (authorisation)
};

// The import request for one import declaration.
struct ImpRequestBoxes {
    QString Txt_Numar_Inreg, Txt_Data_Inreg, Txt_Vama, Txt_Fel, Txt_Regim, Txt_DVOT_Data, Txt_Doc_Transp, Txt_PA_Termen,
        Txt_SG_Nr, Txt_SG_Data;
    Signatories signatories;
};

// The request about one closing declaration (DVE); the guaranteed amount prints when asked.
struct DveRequestBoxes {
    bool Chk_Afiseaza_Sume = false;
    QString Txt_Numar_Inreg, Txt_Data_Inreg, Txt_DVE_Nr, Txt_DVE_Data, Txt_Fel, Txt_Regim, Txt_FelOp, Txt_Lista_DVE,
        Txt_Garantie;
    Signatories signatories;
};

// The liquidation request of one open declaration (DVOT), with its tax totals.
struct DvotLiquidationBoxes {
    QString Txt_DVOT_Nr, Txt_DVOT_Data, Txt_Cod_Vama, Txt_Numar_Inreg, Txt_Data_Inreg, Txt_PA_Numar, Txt_PA_Termen,
        Txt_Fel, Txt_Regim, Txt_Lista_DVE, Txt_Garantie;
    Signatories signatories;
};

// The justification statement of one open declaration, with its tax totals in two layouts.
struct JustificationBoxes {
    QString Txt_DVOT_Nr, Txt_DVOT_Data, Txt_Cod_Vama, Txt_PA_Numar, Txt_PA_Valabila, Txt_PA_Termen, Txt_ValVama;
    Signatories signatories;
};

// The definition files and report names of the six printouts.
inline constexpr char kImportDefinitions[] = "Import.xml";
inline constexpr char kReleaseDefinitions[] = "Deblocari.xml";

// Field filling, one function per printout, in the order the fields are filled. Fields that
// take a box whole get its text as it is; the others get their own text with their
// placeholders replaced (substitutePlaceholders).
void fillAdmissionRequest(ReportDefinition& report, const AdmissionBoxes& boxes);
void fillAdmissionAuthorization(ReportDefinition& report, const AdmissionBoxes& boxes);
void fillImpRequest(ReportDefinition& report, const ImpRequestBoxes& boxes, const QString& firmName);
void fillDveRequest(ReportDefinition& report, const DveRequestBoxes& boxes);
void fillDvotLiquidation(ReportDefinition& report, const DvotLiquidationBoxes& boxes, const QString& firmName);
void fillJustification(ReportDefinition& report, const JustificationBoxes& boxes);

// The four signatory fields, in section `section`: "[Functie_1]", "[Nume_1]", "[Functie_2]",
// "[Nume_2]" in their fields of the same names.
void fillSignatories(ReportDefinition& report, const QString& section, const Signatories& signatories);

PrintoutTitle admissionRequestTitle();
PrintoutTitle admissionAuthorizationTitle();
PrintoutTitle impRequestTitle(const ImpRequestBoxes& boxes);
PrintoutTitle dveRequestTitle(const DveRequestBoxes& boxes);
PrintoutTitle dvotLiquidationTitle(const DvotLiquidationBoxes& boxes);
PrintoutTitle justificationTitle(const JustificationBoxes& boxes);

} // namespace tarvix::reports
