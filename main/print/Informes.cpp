// The captions the print forms set on the laser layouts.
#include "print/Informes.h"

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "rt/text.h"

namespace print {

std::string TextoCodigoBarras(const std::string& iddt) {
    if (Globales::DataBase().PtrCNat("CODBAR", 1) != Globales::gCodSi) return "";
    std::string s = "*" + rt::Left(iddt, 15);
    const std::string control = rt::Mid(iddt, 16, 1);
    if (control != "@") s += control;
    return s + "*";
}

std::string TextoLabel96() {
    return Globales::DataBase().PtrCNat("OMNUEVONOM", 1) == "S" ? "OM - 1993 B VOR" : "";
}

}  // namespace print
