#pragma once
// The main window's command "Certificación Pac / Origen" and the mark routines of the open
// declaration (Globales::gIddt) that decide whether the certification form opens.
//
// Marks: MRK.MARCA is the name of a Mercosur origin mark when it is the lptrnat of a PTR
// row of group MRCMER (lptrnatobj "PAC" or "ROM", cptrnat the nature; natures "EE" and
// "RC" need no certification), and a certificate mark of the export documents when it is
// the cptrnat of a row of group MRCCCM. MMC holds one row per Mercosur mark of an item.
//
// The flag Globales::gPacOri is "S" once the certification is done or not needed.
namespace MenuFnc {

// An item carries a PAC/ROM mark of value 1 whose nature is neither "EE" nor "RC".
bool ExisteMarcaPacRom();
// An item carries a certificate mark (any value).
bool ExisteMarcaCcm();
// Whether the certification form is to open; shows its own boxes and sets the flag when
// it answers false ("N" for items not validated, "S" when nothing needs certifying). A
// database error is shown (titled "Item") and answers false.
bool ValidaAccesoPacOri();
// Rewrites the declaration's MMC from its Mercosur marks, in item order: "CC" and the
// mark's lptrnatobj, its value, 1 for PAC and 2 for ROM. One transaction, joining the
// caller's: a failure leaves MMC as it was and raises with the source extended.
void GrabaMarcasMMC();

}  // namespace MenuFnc

namespace PacOriAcceso {

// FMain.MnuCerPACORI_Click: rewrites MMC, drops the DCM rows when no PAC/ROM mark of value
// 1 is left and the CCM rows when no certificate mark is left (all three in one
// transaction), then, when the access check lets it, sets the flag to "N" and opens
// FPacOri over the main window. Traps no errors: they reach the main window's handler.
void MnuCerPACORI_Click();

}  // namespace PacOriAcceso
