// TEMPORARY, until the print job's fill (CImpresion.cpp), its output (CImpresionSalida.cpp)
// and the complementary sheet builder (CImpComp.cpp) are merged into this tree: the
// builder's construction and database access, and the members of the job that the print
// dialog calls, each failing plainly with 429 "not available", so that the program links.
// Delete this file when those files arrive (their definitions and these clash at link
// time, loudly).
#include "core/CDataBase.h"
#include "core/later/NotAvailable.h"
#include "print/CImpComp.h"
#include "print/CImpresion.h"
#include "rt/error.h"

namespace print {

CImpComp::CImpComp() = default;
CImpComp::~CImpComp() = default;

CDataBase& CImpComp::Db() {
    if (!db_) rt::Raise(91, "CImpComp", "Object variable or With block variable not set");
    return *db_;
}

CImpresion::CImpresion(CDataBase& db) : db_(db) {}
CImpresion::~CImpresion() = default;

void CImpresion::DefineRotulo(const int16_t&, const std::string&, const std::string&) {
    later::NotAvailable("CImpresion.DefineRotulo");
}
bool CImpresion::CargarCampos(const std::string&, const std::string&, const std::string&) {
    later::NotAvailable("CImpresion.CargarCampos");
}
bool CImpresion::PrintCaratulaLaser(int16_t, int16_t) {
    later::NotAvailable("CImpresion.PrintCaratulaLaser");
}
bool CImpresion::PrintCaratulaPunto(int16_t, int16_t) {
    later::NotAvailable("CImpresion.PrintCaratulaPunto");
}
void CImpresion::PrintSubItemLaser(int16_t, int16_t) {
    later::NotAvailable("CImpresion.PrintSubItemLaser");
}
void CImpresion::PrintSubItemPunto(int16_t, int16_t) {
    later::NotAvailable("CImpresion.PrintSubItemPunto");
}

}  // namespace print
