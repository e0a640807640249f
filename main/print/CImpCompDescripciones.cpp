// Descriptions section: the goods description and label of every item, or of every
// subitem of an item split into subitems.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "items/DescRotulo.h"
#include "print/CImpComp.h"
#include "print/LineasComp.h"
#include "rt/format.h"

namespace print {

namespace {

constexpr long kPedazo = 120;

// One owner's block: nothing when it has neither description nor label code.
void BloqueDescripcion(CColImp& col, const std::string& iddt, const std::string& nart,
                       const std::string& nartext, const std::string& isbt) {
    std::string codRotulo, valRotulo;
    const std::string desc =
        BatchFnc::RecuperoDescYRotulo(true, true, iddt, nart, isbt, codRotulo, valRotulo);
    if (desc.empty() && codRotulo.empty()) return;
    col.Add("Separador", lineas::Guiones(98) + "\r\n", "");
    col.Add("Identificacion", "Nro. ítem:  " + nartext + "     Subitem Nro.:  " + isbt, "");
    if (!desc.empty()) {
        col.Add("Descripcion", "Descripción:  ", "");
        const long largo = rt::Len(desc);
        for (long desde = 1; desde <= largo; desde += kPedazo)
            col.Add("Descripcion", rt::Mid(desc, desde, kPedazo), "");
    }
    if (!codRotulo.empty()) {
        col.Add("Rotulo", "Rotulo:  " + codRotulo, "");
        col.Add("Rotulo", "Valor:  " + valRotulo, "");
    }
}

}  // namespace

bool CImpComp::CargarDescripciones(const std::string& iddt, const std::string& nart) {
    return rt::Extending("CImpComp.CargarDescripciones", [&] {
        CDataBase& db = Db();
        ado::RecordsetPtr art;
        if (!db.GetRs("SELECT nartext, cartsbitem FROM ART WHERE iddt = ? AND nart = ?",
                      {iddt, nart}, art)) {
            art->Close();
            return false;
        }
        const std::string nartext = UtilFnc::NzStr(art->Value("nartext"));
        const bool dividido = UtilFnc::NzStr(art->Value("cartsbitem")) == Globales::gCodSi;
        art->Close();
        if (!dividido) {
            BloqueDescripcion(dsn_.lineas, iddt, nart, nartext, "0000");
            return false;
        }
        ado::RecordsetPtr sbt;
        if (!db.GetRs("SELECT isbt FROM SBT WHERE iddt = ? AND nart = ? ORDER BY isbt",
                      {iddt, nart}, sbt)) {
            sbt->Close();
            return false;
        }
        for (; !sbt->Eof(); sbt->MoveNext())
            BloqueDescripcion(dsn_.lineas, iddt, nart, nartext,
                              rt::Format(sbt->Value("isbt"), "0000"));
        sbt->Close();
        return true;
    });
}

}  // namespace print
