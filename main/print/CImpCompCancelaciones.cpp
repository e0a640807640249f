// Cancellations section (associated declaration, cancelled declarations, inputs bought
// locally) and conversions section (advance declarations the items convert).
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "print/CImpComp.h"
#include "print/LineasComp.h"
#include "rt/format.h"
#include "tables/TipoDest.h"

namespace print {

namespace {

using lineas::Avanza;
using lineas::Derecha;
using lineas::Guiones;

const std::string kDestinaciones = "Destinaciones que se Cancelan";
const std::string kAsteriscos(15, '*');

std::string ColumnasCancelaciones() {
    return "  Declaración a canc.   Posición arancel.   Nº ítem   Nº subítem   Cantidad     "
           "Fact.Ponderación    Orden  Cert.Proc.Productivo" +
           rt::Space(11);
}

std::string ColumnasAFI() {
    return "  Nº ítem   Posición arancel.   Documento a canc.   CUIT Vendedor   Cantidad" +
           rt::Space(5);
}

// The value trimmed, or 15 asterisks when nothing is left.
std::string PosicionOAsteriscos(const rt::Variant& v) {
    const std::string p = rt::Trim(UtilFnc::NzStr(v));
    return p.empty() ? kAsteriscos : p;
}

std::string LineaCancelacion(ado::Recordset& dcn) {
    return Derecha(UtilFnc::NzStr(dcn.Value("IDCNAPU")), 18) + rt::Space(5) +
           PosicionOAsteriscos(dcn.Value("IDCNESPNCE")) + rt::Space(7) +
           Derecha(rt::Format(dcn.Value("NDCNARTAPU"), "0000"), 4) + rt::Space(9) +
           Derecha(rt::Format(dcn.Value("NDCNSBTAPU"), "0000"), 4) + rt::Space(2) +
           Derecha(rt::Format(dcn.Value("QDCNAPU"), "#,##0.000000"), 25) + rt::Space(2) +
           Derecha(UtilFnc::NzStr(dcn.Value("CDCNRESOL")), 10) + rt::Space(15) +
           Derecha(UtilFnc::NzStr(dcn.Value("NDCNORDEN")), 2) + rt::Space(6) +
           Derecha(UtilFnc::NzStr(dcn.Value("CDCNEXPAPU")), 14);
}

std::string LineaCTC(ado::Recordset& dcn) {
    return rt::Space(10) + "CTC: " + UtilFnc::NzStr(dcn.Value("IDCNCTC")) + rt::Space(10) +
           "Version: " + UtilFnc::NzStr(dcn.Value("NDCNVER"));
}

std::string LineaAFI(ado::Recordset& afi, const std::string& item) {
    return Derecha(item, 8) + rt::Space(3) +
           Derecha(PosicionOAsteriscos(afi.Value("CAFIPARA")) + rt::Space(4), 19) + rt::Space(3) +
           Derecha(UtilFnc::NzStr(afi.Value("IAFIDOC")), 19) + rt::Space(9) +
           Derecha(UtilFnc::NzStr(afi.Value("CAFICVEN")), 16) + rt::Space(3) +
           Derecha(UtilFnc::NzStr(afi.Value("QAFICANC")), 16) + rt::Space(3);
}

// Appends a line and moves the call's counter on.
void Agrega(CColImp& col, int16_t& contador, const std::string& texto, const char* nombre) {
    col.Add(nombre, texto, "");
    Avanza(contador);
}

void TituloCancelaciones(CColImp& col, int16_t& contador, const std::string& item) {
    if (contador == 5) {
        Agrega(col, contador, Guiones(170), "EncabezadoCancelaciones");
        Agrega(col, contador, "  " + kDestinaciones + ", ítem: " + item, "EncabezadoCancelaciones");
        Agrega(col, contador, Guiones(170), "EncabezadoCancelaciones");
    }
    Agrega(col, contador, ColumnasCancelaciones(), "ColumnasCancelaciones");
}

void TituloAFI(CColImp& col, int16_t& contador) {
    if (contador == 5) Agrega(col, contador, rt::Space(50) + kDestinaciones, "EncabezadoAFI");
    Agrega(col, contador, Guiones(150), "EncabezadoAFI");
    Agrega(col, contador, ColumnasAFI(), "ColumnasAFI");
}

}  // namespace

bool CImpComp::CargarIdal(const std::string& /*iddt*/, const std::string& idal) {
    int16_t contador = 5;
    if (idal.empty()) return false;
    TituloCancelaciones(cancelaciones_.lineas, contador, "0000");
    Agrega(cancelaciones_.lineas, contador, idal, "Idal");
    return true;
}

bool CImpComp::CargarCancelaciones(const std::string& iddt, const std::string& nart,
                                   const std::string& nartext) {
    return rt::Extending("CImpComp.CargarCancelaciones", [&] {
        CDataBase& db = Db();
        CColImp& col = cancelaciones_.lineas;
        int16_t contador = 5;
        ado::RecordsetPtr dcn;
        db.GetRs(
            "SELECT * FROM DCN WHERE idcn = ? AND ndcnart = ? "
            "ORDER BY NDCNART, IDCNAPU, NDCNSBTAPU, NDCNARTAPU",
            {iddt, nart}, dcn);
        bool primera = true;
        for (; !dcn->Eof(); dcn->MoveNext()) {
            std::string organismo = " ";
            const bool conOrganismo =
                TipoDest::GetOrganismo(rt::Mid(UtilFnc::NzStr(dcn->Value("IDCNAPU")), 6, 4),
                                       Globales::DataBase().OperDate(), organismo);
            if (primera) TituloCancelaciones(col, contador, nartext);
            primera = false;
            if (conOrganismo) continue;
            Agrega(col, contador, LineaCancelacion(*dcn), "Cancelacion");
            if (!UtilFnc::NzStr(dcn->Value("IDCNCTC")).empty())
                Agrega(col, contador, LineaCTC(*dcn), "CTC");
        }
        dcn->Close();

        ado::RecordsetPtr afi;
        if (!db.GetRs("SELECT * FROM AFI WHERE IDDT = ? AND nart = ? "
                      "ORDER BY NART, CAFIPARA, IAFIDOC, CAFICVEN",
                      {iddt, nart}, afi)) {
            afi->Close();
            return false;
        }
        TituloAFI(col, contador);
        for (; !afi->Eof(); afi->MoveNext()) Agrega(col, contador, LineaAFI(*afi, nartext), "AFI");
        afi->Close();
        return true;
    });
}

bool CImpComp::CargarConversiones(const std::string& iddt) {
    return rt::Extending("CImpComp.CargarConversiones", [&] {
        CDataBase& db = Db();
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT length(rtrim(iddtapu)) AS largo FROM art WHERE art.iddt = ?", {iddt},
                      rs)) {
            rs->Close();
            return true;
        }
        bool alguna = false;
        for (; !rs->Eof(); rs->MoveNext()) {
            const rt::Variant largo = rs->Value("largo");
            if (!largo.IsNull() && largo.ToLong() > 0) alguna = true;
        }
        rs->Close();
        if (!alguna) return false;

        // Every advance declaration the items convert gets its own title block.
        db.GetRs("SELECT DISTINCT iddtapu FROM art WHERE art.iddt = ? ORDER BY iddtapu", {iddt},
                 rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string apu = UtilFnc::NzStr(rs->Value("iddtapu"));
            if (rt::Trim(apu).empty()) continue;
            conversiones_.lineas.Add("EncabezadoConversiones", Guiones(170), "");
            conversiones_.lineas.Add(
                "EncabezadoConversiones",
                "  Declaraciones Juradas Anticipadas que se Cancelan:      " + apu, "");
            conversiones_.lineas.Add("EncabezadoConversiones", Guiones(170), "");
        }
        rs->Close();
        return true;
    });
}

}  // namespace print
