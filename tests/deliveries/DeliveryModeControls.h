#pragma once

// The delivery editor's controls that viewing and modifying a closed delivery lock, and the check
// boxes a closed delivery hides, as the window's design lists them (the tests state them apart
// from the window's code, so that a control dropped from the code's list is caught).
namespace tarvix::test {

inline const char* const kDeliveryLockedControls[] = {"GEN_TXT_DocumentNumar",
                                                      "GEN_TXT_DocumentData",
                                                      "GEN_Combo_CodMagazie",
                                                      "GEN_Combo_CodIntrare",
                                                      "GEN_Combo_Destinatar",
                                                      "GEN_Combo_Moneda",
                                                      "GEN_TXT_Curs",
                                                      "OP_Combo_Fel_Intrare",
                                                      "IMP_Combo_VamaIntrare",
                                                      "OP_TXT_DVNumar",
                                                      "OP_TXT_DVData",
                                                      "ALT_Combo_CodMagazie_Destinatie",
                                                      "ALT_Combo_CodIntrare_Destinatie",
                                                      "ALT_TXT_Termen",
                                                      "ALT_TXT_AutNumar",
                                                      "ALT_TXT_AutData",
                                                      "ALT_TXT_SGNumar",
                                                      "ALT_TXT_SGData",
                                                      "ALT_TXT_CFGarant"};

inline const char* const kDeliveryHiddenChecks[] = {"GEN_Check_PF",           "GEN_Check_Deseuri",
                                                    "GEN_Check_Incasare",     "OP_Check_OP_VAMALA",
                                                    "OP_Check_Consum_Deblocari", "OP_Check_Consum_RO",
                                                    "ALT_Check_Transformare"};

} // namespace tarvix::test
