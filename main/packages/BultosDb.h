#pragma once
// BultosDb: the storage of the packages part of a declaration (the package lines in BUL, the
// manifest and transport columns of DDT, the declaration-level transport document in DVD
// and the transport row in TPR), the stored lines read back into the packages form, and the
// lookups the packages form and query share (title-prefix pick list, the office's transport
// modes, the package fields' usage, the packaging code and type checks).
//
// Every value reaches SQL as a bound parameter. The writers raise their failures (the form's
// OK runs them in one transaction and reports them); the checks hand back a message number.
#include <cstdint>
#include <string>
#include <vector>

#include "dorquin/types.h"

namespace dorquin {
class Dorquin;
}

namespace packages {

class FBultos;

namespace BultosDb {

// ---- Storage ----

// Sums the list's quantities to dispatch (cell 5) and weights (cell 4) into gBulDeclar and
// gPesoBruto; false after message 5010 when either sum is 0.
bool TotalizaBultos(FBultos& f);
// Replaces the declaration's BUL rows by the list's lines whose quantity to dispatch is not
// 0; 0 for an empty list (nothing touched), else the number of lines plus one.
int32_t GrabaBultos(FBultos& f, const std::string& iddt);
// Writes the manifest, transport and packages-status columns of the DDT row of that IDDT;
// false when there is none. iddtOut receives the row's IDDT.
bool GrabaDatosDDT(FBultos& f, const std::string& iddt, std::string& iddtOut);
// Rewrites the declaration-level transport-document row of DVD; false when a storage-deposit
// type has no TPR row to take the reference from.
bool GrabaDocTransporte(FBultos& f, const std::string& iddt);
// Writes the five transport columns of the TPR row (added when missing).
bool GrabaTPR(FBultos& f, const std::string& iddt);
// The destination type in course is a storage-deposit type (STA.CSTADEPALM is the yes code).
bool StaDepAlm();
// The stored lines of gIddt into the list, in line-number order; Delete on when there were
// any; the package fields editable. Always true.
bool CargaBultos(FBultos& f);

// ---- Lookups and indicators ----

// The title-prefix pick list: ports of a maritime office filtered by the field's value,
// then airlines of an air office, each section under a heading row of asterisks and in code order.
void ListaPrefijos(dorquin::Dorquin& control, int16_t& colSel, int16_t& colDesc,
                   std::vector<dorquin::HFColList>& cols);
void ListaPuertos(dorquin::Dorquin& control);
void ListaCompanias(dorquin::Dorquin& control);
// The current office works the maritime (MODTRN option 2) or air (option 3) mode.
bool BurMaritimo();
bool BurAereo();
// The package fields editable (available quantity shown only) or all shown only.
void HabilitaLineas(FBultos& f);
void DeshabilitaLineas(FBultos& f);
// The packaging code for the transport mode and import/export code: 5016, 5017, 5029.
bool ValidaNatEmb(const std::string& codigo, const std::string& modo, const std::string& impExp,
                  int32_t& mensaje);
// The packaging type with the code: 5018, 5019, 5025, 9069.
bool ValidaTipoEmb(const std::string& codigo, const std::string& tipo,
                   const std::string& contenedor, const std::string& impExp, int32_t& mensaje);

}  // namespace BultosDb
}  // namespace packages
