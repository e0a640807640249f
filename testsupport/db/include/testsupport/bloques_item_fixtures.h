#pragma once
// Reference rows the interface reader's item block checks read, besides the
// cancellation groups (GruposCancelacion, which this adds): advantages (VEN), labels per
// destination type (RSR), the groups STAEXC, COURIER, CANBI (objects "S", "C" and "N"),
// ECANBI and ISTADEF (with the groups its rows name, one of them empty), and the
// destination types with a weighting factor. Rows are valid from 01/01/2000 on; the
// yes and no codes are "S" and "N" (TABON is not added).
#include "testsupport/test_database.h"

namespace testsupport {

// Advantages: "NOCANCDIT" and "VEN01".
// Labels: "MARCA" and "MODELO" for DEF1 and CNBS; "MODELO" for TMP1 only.
// STAEXC: DEF1, CNBS. COURIER: CURR. CANBI: CNBC ("C"), besides CNBS ("S") and CNBN ("N").
// ISTADEF: CAN3 with the empty group GRPVACIO.
// Weighting factor (CSTADBK "N", CSTACANDDT "S"): FAC1 (cancels nothing reserved,
// not suspensive) and FACS (suspensive); CSTADBK "S": FACD.
// The cancelled type IDA4 is a destination type of its own.
void ReglasBloquesItem(TestDatabase& db);

}  // namespace testsupport
