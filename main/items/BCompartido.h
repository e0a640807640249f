#pragma once
// The shared declaration routine that belongs with the item storage: clearing the rows
// an item's store writes again.
#include <string>

namespace BCompartido {

// Runs sp_BorraComplement: no row of the item is left in the tables whose writers only
// add rows (SRG, CPL, DSC, DCN, CID, SVL, SBT, MRK, RGD, LMSG, MAPL, LQA, BNF, DVD, DBK,
// TDB).
// Always True; database errors are raised to the caller.
bool BorraComplement(const std::string& iddt, const std::string& nart);

}  // namespace BCompartido
