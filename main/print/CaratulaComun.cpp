#include "print/CaratulaComun.h"

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "print/Impresiones.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace print::caratula {

CDataBase& Requiere(CDataBase* db, const char* clase) {
    if (!db) rt::Raise(91, clase, "Object variable or With block variable not set");
    return *db;
}

void GuardarHoja(CDataBase& db, const CColImp& campos, int32_t hoja) {
    CDataBase::Transaccion tr(db);
    for (const auto& imp : campos.ColItems()) {
        if (rt::Trim(imp->Valor).empty()) continue;
        const std::string campo = "c" + imp->Posicion;
        db.ExecuteSQL("DELETE FROM imp WHERE NRO_HOJA = ? AND TIPO = 0 AND NRO_CAMPO = ?",
                      {rt::Variant(hoja), rt::Variant(campo)});
        db.ExecuteSQL("INSERT INTO imp ( NRO_HOJA, TIPO, NRO_CAMPO, Valor) VALUES(?, 0, ?, ?)",
                      {rt::Variant(hoja), rt::Variant(campo), rt::Variant(imp->Valor)});
    }
    tr.Confirma();
}

std::string ColorCanal(const std::string& canal) {
    if (canal == "R") return "ROJO";
    if (canal == "V") return "VERDE";
    if (canal == "N") return "NARANJA";
    return "";
}

bool TprApRegSi(CDataBase& db, const std::string& iddt) {
    ado::RecordsetPtr rs;
    if (!db.GetRs("SELECT ctprdapreg FROM TPR WHERE iddt = ?", {rt::Variant(iddt)}, rs))
        return false;
    return db.NatPtr("TABON", UtilFnc::NzStr(rs->Value("ctprdapreg"))) == 1;
}

bool DestinacionSinCanal(CDataBase& db, const std::string& ista, const std::string& estado) {
    ado::RecordsetPtr rs;
    std::string fecha;  // the operation date
    if (!db.ValidaRef("STA", "ISTA", ista, fecha, "DSTAEFF", "DSTAFIN", rs)) return false;
    if (db.NatPtr("ESN", UtilFnc::NzStr(rs->Value("cstadepalm"))) == 2) return true;
    return db.NatPtr("TABON", UtilFnc::NzStr(rs->Value("cstalicaut"))) == 1 &&
           (estado.empty() || db.NatPtr("ETADDT", estado) == 2);
}

bool CanalDirecto(CDataBase& db, const std::string& ista, const std::string& procedimiento,
                  const std::string& iddt, const std::string& estado, const std::string& impExp) {
    const std::string p = db.PtrCNat("PROCDDT", 2);
    const bool a = TprApRegSi(db, iddt);
    const bool b = DestinacionSinCanal(db, ista, estado);
    const int16_t c = db.NatPtr("IMPEXP", impExp);
    return c != 1 && !b && (procedimiento != p || !a);
}

}  // namespace print::caratula

// ---- Item header ----

namespace print::caratula {

namespace {

constexpr const char* kCincoBlancos = "     ";

// Runs a loader with the error source extended by the builder's class and its name.
template <class F>
void Cargador(const Hoja& h, const char* nombre, F&& f) {
    rt::Extending(std::string(h.clase) + "." + nombre, std::forward<F>(f));
}

// A number column in its pattern; Null (or an empty text) prints nothing.
std::string Numero(const rt::Variant& v, const char* patron) {
    if (UtilFnc::NzStr(v).empty()) return "";
    return rt::Format(v, patron);
}

std::string Estado(CDataBase& db, const std::string& codigo) {
    ado::RecordsetPtr rs;
    if (!db.GetRs("SELECT ldescri FROM EST WHERE cestcod = ?", {rt::Variant(codigo)}, rs))
        return "";
    return UtilFnc::NzStr(rs->Value("ldescri"));
}

// A valid country's short name wins over a valid province of the same code.
std::string Origen(CDataBase& db, const std::string& codigo) {
    std::string fecha;
    const std::string d = db.DBDate(fecha);
    ado::RecordsetPtr rs;
    std::string texto;
    if (db.GetRs("SELECT lpayabr AS texto, 'A' AS marca FROM pay WHERE cpay = ? AND DPAYEFF <= " +
                     d + " AND DPAYFIN > " + d +
                     " UNION SELECT lprv, 'B' FROM PRV WHERE cprv = ? AND DPRVEFF <= " + d +
                     " AND DPRVFIN > " + d,
                 {rt::Variant(codigo), rt::Variant(codigo)}, rs)) {
        for (; !rs->Eof(); rs->MoveNext()) {
            texto = UtilFnc::NzStr(rs->Value("texto"));
            if (UtilFnc::NzStr(rs->Value("marca")) == "A") break;
        }
    }
    return texto;
}

// The text column of the row of `tabla` valid at the operation date, or `siNo`.
std::string Referencia(CDataBase& db, const char* tabla, const char* clave, const char* desde,
                       const char* hasta, const char* columna, const std::string& codigo,
                       const std::string& siNo) {
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!db.ValidaRef(tabla, clave, codigo, fecha, desde, hasta, rs)) return siNo;
    return UtilFnc::NzStr(rs->Value(columna));
}

void InfoAdicional(const Hoja& h, const std::string& iddt, const std::string& nart, int32_t ancho) {
    Cargador(h, "CargarInfoAdicional", [&] {
        std::string item;
        ado::RecordsetPtr rs;
        if (h.db.GetRs("SELECT ccpl, mcpl FROM CPL WHERE icpl = ? AND nart = ? AND icpldif = 'D' "
                       "AND substr(ccpl, 1, 4) <> 'VNME'",
                       {rt::Variant(iddt), rt::Variant(nart)}, rs)) {
            for (; !rs->Eof(); rs->MoveNext()) {
                const std::string codigo = UtilFnc::NzStr(rs->Value("ccpl"));
                item += " " + codigo + " = " +
                        Impresiones::DameValorCpl(codigo, UtilFnc::NzStr(rs->Value("mcpl"))) +
                        kCincoBlancos;
            }
        }
        std::string producto;
        if (h.db.GetRs("SELECT cartcodean FROM ART WHERE iddt = ? AND nart = ?",
                       {rt::Variant(iddt), rt::Variant(nart)}, rs)) {
            const std::string codigo = UtilFnc::NzStr(rs->Value("cartcodean"));
            if (!codigo.empty()) producto = "Cód. Prod. = " + codigo;
        }
        const std::string texto = rt::Trim(producto) + kCincoBlancos + rt::Trim(item);
        h.campos.Add("InfoAdicional2", UtilFnc::AjustaTexto(MedidaImpresion(), texto, ancho, 2),
                     "50");
    });
}

}  // namespace

UtilFnc::MedidaTexto MedidaImpresion() {
    // The print dialog's font.
    return [](std::string_view t) {
        return static_cast<long>(forms::TextWidth(forms::Font{.name = "Arial", .size = 6.75}, t));
    };
}

bool ImpresoraLaser() {
    return Registry::RegGetString(Globales::gAppKey, "IMP") == "L";
}

void CargarCabItem(const Hoja& h, const std::string& iddt, ado::Recordset& art, int32_t anchoInfo) {
    Cargador(h, "CargarCabItem", [&] {
        auto texto = [&](const char* columna) { return UtilFnc::NzStr(art.Value(columna)); };
        auto caja = [&](const char* loader, const char* nombre, const char* pos, auto&& valor) {
            Cargador(h, loader, [&] { h.campos.Add(nombre, valor(), pos); });
        };
        caja("CargarNroItem", "NroItem", "38", [&] { return texto("nartext"); });
        caja("CargarTipoItem", "TipoItem", "39", [&] { return texto("carttyp"); });
        caja("CargarPosicionVOR", "PosicionVOR", "40", [&] { return texto("iespnce"); });
        caja("CargarPosicionNALADISA", "PosicionNALADISA", "41",
             [&] { return texto("iespnalgat"); });
        caja("CargarLista", "Lista", "42", [&] {
            const std::string pro = texto("cartpro");
            return rt::Trim(pro).empty() ? texto("lista") : texto("lista") + " / " + pro;
        });
        caja("CargarEstado", "Estado", "43", [&] { return Estado(h.db, texto("cartuso")); });
        caja("CargarTotalKg", "TotalKg", "44",
             [&] { return Numero(art.Value("qartkgrnet"), "#,##0.0000"); });
        caja("CargarPaisOrigen", "PaisOrigen", "45",
             [&] { return Origen(h.db, texto("cartpayori")); });
        caja("CargarPaisDestino", "PaisDestino", "46", [&] {
            return Referencia(h.db, "PAY", "CPAY", "DPAYEFF", "DPAYFIN", "lpayabr",
                              texto("cartpayprc"), "");
        });
        caja("CargarUnidad", "Unidad", "47", [&] {
            const std::string codigo = texto("cartuntest");
            return Referencia(h.db, "UMM", "CUMMUNTMSR", "DUMMEFF", "DUMMFIN", "lummuntmsr", codigo,
                              codigo);
        });
        caja("CargarCantUnidad", "CantUnidades", "48",
             [&] { return Numero(art.Value("qartuntest"), "#,##0.00"); });
        InfoAdicional(h, iddt, texto("nart"), anchoInfo);
    });
}

}  // namespace print::caratula
