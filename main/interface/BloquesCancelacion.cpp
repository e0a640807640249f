// The check of one cancellation (DCN) block of an item: its fields, whether the
// declaration's destination type may cancel the cancelled declaration's, and the
// weighting factor.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "interface/BloquesItem.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "items/ItemDb.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

constexpr const char* kDcnFuente = "Verificación de datos de las cancelaciones.";

// ExistePtr also fills gr1, which is dropped here because the callers need just the yes or no.
bool DcnEnGrupo(const char* grupo, const std::string& tipo, const std::string& objeto = "") {
    std::string gr1;
    return ItemDb::ExistePtr(grupo, tipo, objeto, gr1, 0);
}

// The ISTADEF rule: "" when the type may cancel the other, else the row's text.
std::string DcnReglaIstadef(const std::string& tipo, const std::string& cancelado) {
    // Rows of ctpt ISTADEF tie a type (cptrnat) to a group name (lptrnat), and the rows whose ctpt
    // is that name list types. If type T1 has the row lptrnat = G1 and G1 lists T2, then T1 may
    // cancel T2, while T3 gets the message.
    CDataBase& db = Globales::DataBase();
    const std::string mensaje = detail::TextoCatalogo(2077);
    ado::RecordsetPtr rs;
    // One row is read even if the type has several; ORDER BY aptr makes the choice fixed.
    if (db.GetRs("SELECT lptrnat FROM PTR WHERE ctpt = 'ISTADEF' AND cptrnat = ? ORDER BY aptr",
                 {rt::Variant(tipo)}, rs)) {
        // The type's own group lists what it may cancel; an empty group limits nothing.
        const std::string grupo = UtilFnc::NzStr(rs->Value("lptrnat"));
        ado::RecordsetPtr filas;
        if (!db.GetRs("SELECT cptrnat FROM PTR WHERE ctpt = ?", {rt::Variant(grupo)}, filas))
            return "";
        for (filas->MoveFirst(); !filas->Eof(); filas->MoveNext())
            if (UtilFnc::NzStr(filas->Value("cptrnat")) == cancelado) return "";
        return mensaje + " Reg. a cancelar: " + cancelado + ", en campo = IDCNAPU";
    }
    // Without a group of its own it may not cancel a type that some group reserves.
    ado::RecordsetPtr reservado;
    // The question is turned round here: a hit means that the cancelled type belongs to some group
    // named by ISTADEF, and the cancelling type has no row that would open it.
    if (db.GetRs("SELECT cptrnat FROM PTR WHERE cptrnat = ? AND ctpt IN "
                 "(SELECT DISTINCT lptrnat FROM PTR WHERE ctpt = 'ISTADEF')",
                 {rt::Variant(cancelado)}, reservado))
        return mensaje + " Regimen.que cancela: " + tipo + " Reg. a cancelar: " + cancelado +
               ", en campo = IDCNAPU";
    return "";
}

}  // namespace

// Goes through the whole block and does not stop at the first error, so one reading lists them
// together. The result is false as soon as one row has been added through the error lambda.
bool VerificaDCN(ado::RecordsetPtr& rs) {
    CDataBase& db = Globales::DataBase();
    const std::string& tipo = Globales::gTipoDest;
    std::string fecha;
    const bool suspensiva = Catalogo::StaSuspensiva(fecha, tipo, true);

    const bloques::Bloque b = bloques::LeeBloque(rs);
    const std::string posicion = b.Valor("IDCNESPNCE");
    const std::string nart = b.Valor("NDCNART");
    const std::string apu = b.Valor("IDCNAPU");
    const std::string textoItem = bloques::Cuatro(b.item);
    bool limpio = true;
    const auto error = [&](const std::string& numero, const std::string& texto) {
        AgregaError(textoItem, kDcnFuente, numero, texto);
        limpio = false;
    };

    if (!posicion.empty()) {
        // The check works on this copy, and the row shows the text as the check left it. A missing
        // position is no error.
        std::string texto = posicion;
        if (!BCompartido::ValidaPosicion(texto)) error("", texto + ", campo = IDCNESPNCE");
    }
    // The match is between texts, so "3" does not match item 3, which is written "0003".
    if (nart.empty())
        error("", "Falta el campo NDCNART de la tabla DCN., campo = NDCNART");
    else if (nart != textoItem)
        error("", "El campo NDCNART no coincide con el ítem: , campo = NDCNART");
    // The cancelled declaration's type stands in characters 6 to 9 of its identifier.
    const std::string cancelado = rt::Mid(apu, 6, 4);
    if (apu.empty()) {
        error("", "Falta el campo IDCNAPU de la tabla DCN., campo = IDCNAPU");
    } else {
        const std::string regla = DcnReglaIstadef(tipo, cancelado);
        if (!regla.empty()) error("", regla);
    }
    if (b.Valor("NDCNARTAPU").empty())
        error("", "Falta el campo NDCNARTAPU de la tabla DCN., campo = NDCNARTAPU");
    if (b.Valor("NDCNSBTAPU").empty())
        error("", "Falta el campo NDCNSBTAPU de la tabla DCN., campo = NDCNSBTAPU");
    if (b.Valor("QDCNAPU").empty())
        error("", "Falta el campo QDCNAPU de la tabla DCN., campo = QDCNAPU");

    if (!apu.empty()) {
        // Filled by the cover check once its IDAL has passed validation. While it is empty, every
        // identifier given here counts as different from the cover's.
        const std::string& idal = Run().idalDDT;
        const auto noEsLaDelCover = [&] { return apu != idal; };
        // The destination type chooses the rule. In CANBI with S or C, a cancelled IDA4 must be
        // the declaration named on the cover; with N, the cancelled type must be in ECANBI and be
        // the cover's own. Outside CANBI, a cancelled type of ECANBI is refused, and other types
        // pass when the destination is suspensive.
        if (DcnEnGrupo("CANBI", tipo)) {
            if (DcnEnGrupo("CANBI", tipo, "S") || DcnEnGrupo("CANBI", tipo, "C")) {
                if (cancelado == "IDA4" && noEsLaDelCover())
                    error("9196", detail::TextoCatalogo(9196));
            } else if (DcnEnGrupo("CANBI", tipo, "N")) {
                if (DcnEnGrupo("ECANBI", cancelado)) {
                    if (noEsLaDelCover()) error("9196", detail::TextoCatalogo(9196));
                } else {
                    error("2077", detail::TextoCatalogo(2077));
                }
            }
        } else if (DcnEnGrupo("ECANBI", cancelado)) {
            error("2077", detail::TextoCatalogo(2077));
        } else if (!suspensiva) {
            error("-9999",
                  "Esta destinación no cancela ítems. No debe informar registros de la tabla DCN");
        }
    }

    // The weighting factor, where the destination type asks for one.
    ado::RecordsetPtr sta;
    // The order of the conditions matters: Vigente fills sta, and its columns can be read only
    // after it has found a row.
    if (detail::Vigente("STA", "ISTA", tipo, "DSTAEFF", "DSTAFIN", sta) &&
        UtilFnc::NzStr(sta->Value("CSTADBK")) == db.PtrCNat("TABON", 2) &&
        UtilFnc::NzStr(sta->Value("CSTACANDDT")) == db.PtrCNat("TABON", 1)) {
        // The validator answers with an error text, and an empty answer means the factor is
        // accepted. A block without CDCNRESOL hands it an empty text.
        const std::string respuesta = UtilFnc::ValidaFactorPonderacion(b.Valor("CDCNRESOL"), false);
        if (!respuesta.empty()) error("", respuesta);
    }
    return limpio;
}

}  // namespace LeeArchivo
