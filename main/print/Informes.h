#pragma once
// What the print forms need of the report layouts: the print-origin flag and new
// instances of the layouts by name. The layouts install the maker at start-up
// (print::Install); until then it fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"
#include "print/CImpresion.h"
#include "report/layout.h"

namespace print {

// "B" while the layouts print from IMP (set by the print dialog at each activation),
// "A" while a stored print file is printed (set by the stored-files form).
inline std::string gOrigen_Impresion;

using Informe = report::Instance<report::Layout>;

// A new instance of the layout of that name ("CaratulaLaser", "SubItemLaser",
// "CaratulaPunto", "SubItemPunto"), its initialisation run: with a job it reads IMP for
// the job's run context (corrida) while gOrigen_Impresion is "B"; without one it reads
// nothing (pages are loaded into it).
inline later::Entrada<Informe(const std::string& nombre, CImpresion* imp)> NuevoInforme{
    "print.NuevoInforme"};

// The bar-code text of an identifier: "*", its first 15 characters, its 16th unless
// that is "@", "*"; empty when option 1 of group CODBAR is not the yes code.
std::string TextoCodigoBarras(const std::string& iddt);

// The caption of the laser layouts' Label96 ("OM - 1993 B VOR" when option 1 of group
// OMNUEVONOM is "S"); empty keeps the design text.
std::string TextoLabel96();

// The cover layout's Label47 caption for a print.
inline constexpr const char* kLabel47 = "  Posición VOR / Código Tarvex";

}  // namespace print
