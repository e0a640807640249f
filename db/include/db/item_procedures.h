#pragma once
// The stored procedures of an item's rows and of a declaration's liquidation.
#include "ado/procedures.h"

namespace db {

// sp_BorraComplement (@NART_1, @IDDT_2): deletes the item's rows from the tables whose
// writers only add rows (SRG, CPL, DSC, DCN, CID, SVL, MRK, RGD, LMSG, MAPL, the budget
// results LQA, BNF, DVD, and every SBT row of the item, its own "0000" too), all or
// nothing (joining an open transaction).
void BorraComplement(ado::ProcedureCall& call);
// sp_delete_ART (@NART_1, @IDDT_2): deletes the item's ART row and its rows in every
// table of the item, all or nothing.
void DeleteArt(ado::ProcedureCall& call);
// sp_BorraBatch (@IDDT_1, @NART_2): deletes the item's rows that the total validation
// writes again after the item's batch budget (BNF, LQA, DSC, SVL, MRK, RGD, LMSG, MAPL),
// all or nothing (joining an open transaction).
void BorraBatch(ado::ProcedureCall& call);
// sp_BorraDatosLiq (@IDDT_1): deletes the declaration's liquidation (LIQ, LIT), its
// declaration-level concepts and benefits (LQA and BNF at item "0000") and the cover's
// benefits (BNC), all or nothing.
void BorraDatosLiq(ado::ProcedureCall& call);

}  // namespace db
