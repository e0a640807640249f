// The checks of an item's cancellation lines: one line against the customs server
// ("sd_canc"), and the destination-type and agency rules around it ("sd_cansal", STR,
// STA, ECANBI/TRCANBI, the file-and-order shares of DCN).
//
// "sd_canc" request, line 0: cancelled declaration, item, sub-item (as the caller gives
// them). Reply line 0: the status ("ERR" with its text in field 1, "!OK" or empty: failed,
// anything else: line 1 holds the data). Line 1: 0 destination type, 1 state (ETADDT code),
// 2 depot, 3 due date dd/mm/yyyy, 4 tariff position, 5 unused, 6 TABON code choosing the
// quantity, 7 quantity when it is not the yes code, 8 quantity when it is ("." decimal
// point), 9 importer/exporter CUIT.
#include <memory>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/FPostCar.h"
#include "core/later/FPostItem.h"
#include "core/later/SrvBuf.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "items/BatchFnc.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"

namespace BatchFnc {

namespace {

constexpr long kAdvertencia = 560;  // string resource "Advertencia"
constexpr const char* kTituloCuit = "TEKAL Novra -   ";
constexpr const char* kCuitDistinta =
    " Sr. Declarante, la CUIT del Importador/Exportador declarada en la presente destinación "
    "no coincide con la CUIT declarada en la destinación que intenta cancelar";

// "n - text" of the message table.
std::string Mensaje(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

bool Rechaza(std::string& mensaje, int32_t numero) {
    mensaje = Mensaje(numero);
    return false;
}

// A message number left in the error slot by the service-call layer; raises type
// mismatch when the slot holds none (the layer showed the failure itself).
int32_t NumeroDelSlot(const std::string& slot) {
    const std::string t = rt::Trim(slot);
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
        rt::Raise(rt::err::kTypeMismatch, "BatchFnc.ValidaCancelacionSrv", "Type mismatch");
    return static_cast<int32_t>(std::stol(t));
}

// The CUIT of the importer or exporter of the declaration in course; a Null reads as "",
// a missing DDT row raises (no current record).
std::string ImportadorEnCurso() {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs("SELECT NDDTIMMIOE FROM DDT WHERE IDDTEXT = ?",
                               {rt::Variant(Globales::gIddt)}, rs);
    return UtilFnc::NzStr(rs->Value("NDDTIMMIOE"));
}

// Grace days of the destination type in course (STAVEN); 0 when it has none.
int64_t DiasDeGracia() {
    const std::string dias = Globales::DataBase().NatLNat("STAVEN", Globales::gTipoDest);
    return static_cast<int64_t>(rt::Val(dias));
}

std::string Literal(const std::string& texto) {
    return "'" + rt::Replace(texto, "'", "''") + "'";
}

// The post-shipment cover's loaded cancellation rows, unfiltered again however the check
// ends.
class FilasCargadas {
  public:
    FilasCargadas() : rs_(later::FPostCar::grsDCNORI()) {}
    ~FilasCargadas() {
        try {
            if (rs_) rs_->SetFilter(rt::Variant(std::string()));
        } catch (...) {
        }
    }
    FilasCargadas(const FilasCargadas&) = delete;
    FilasCargadas& operator=(const FilasCargadas&) = delete;

    // The quantity the line already cancels in the post-shipment declaration as loaded.
    rt::Decimal Cancelado(const std::string& iddtApu, const std::string& nartApu,
                          const std::string& nsbtApu) {
        if (!rs_) return rt::Decimal();
        rs_->SetFilter(rt::Variant(
            "IDCN = " + Literal(later::FPostItem::gIddt()) + " AND IDCNAPU = " + Literal(iddtApu) +
            " AND NDCNART = " + Literal(later::FPostItem::gNart()) +
            " AND NDCNARTAPU = " + Literal(nartApu) + " AND NDCNSBTAPU = " + Literal(nsbtApu)));
        if (rs_->Eof()) return rt::Decimal();
        return UtilFnc::NzDec(rs_->Value("QDCNAPU"));
    }

  private:
    ado::RecordsetPtr rs_;
};

bool ValidaLinea(bool post, const std::string& iddtApu, const std::string& nartApu,
                 const std::string& nsbtApu, std::string& vence, rt::Decimal& disponible,
                 const rt::Decimal& cantidad, const std::string& posicion, std::string& indicador,
                 std::string& posicionApu, std::string& mensaje, int16_t tipoId) {
    CDataBase& db = Globales::DataBase();
    const std::string& tipoDest = Globales::gTipoDest;
    const std::string hoy = db.OperDate();

    // 1-3. Invalid identifiers, and declarations outside the customs system.
    if (tipoId < 0) return Rechaza(mensaje, 2055);
    if (tipoId > 0) {
        indicador = "X";
        if (!post && Catalogo::EsIdNumerico(iddtApu)) {
            const int16_t n =
                ItemDb::ValidaIstaCancelada(tipoDest, rt::Mid(iddtApu, 6, 4), hoy, iddtApu);
            if (n != 0) return Rechaza(mensaje, n);
        }
        indicador = "X";
        if (TipoDest::EsRegimenZF(tipoDest, hoy)) return Rechaza(mensaje, 2055);
        return true;
    }

    // 4. The server's view of the line.
    std::unique_ptr<FilasCargadas> cargadas;
    if (post) cargadas = std::make_unique<FilasCargadas>();
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, iddtApu);
    buf->SetField(0, 1, nartApu);
    buf->SetField(0, 2, nsbtApu);
    // The buffer's wait shows the hourglass and keeps the windows painted.
    if (!TekalSrv::SendSrv("sd_canc", *buf, mensaje))
        return Rechaza(mensaje, NumeroDelSlot(mensaje));

    // 5-6. The reply's status.
    const std::string estado = buf->GetField(0, 0);
    if (estado == "ERR") {
        mensaje = buf->GetField(0, 1);
        return false;
    }
    if (estado.empty() || estado == "!OK") return Rechaza(mensaje, 15);

    // 7. The due date, handed back even when a later step refuses.
    vence = buf->GetField(1, 3);

    // 8. A differing importer/exporter only warns.
    if (buf->GetField(1, 9) != ImportadorEnCurso())
        forms::MsgBox(kCuitDistinta, forms::mb::OKOnly | forms::mb::Exclamation,
                      kTituloCuit + iddtApu);

    // 9. The destination types.
    const int16_t n = ItemDb::ValidaIstaCancelada(tipoDest, buf->GetField(1, 0), hoy, iddtApu);
    if (n != 0) return Rechaza(mensaje, n);

    // 10. The cancelled declaration's state.
    if (db.NatPtr("ETADDT", buf->GetField(1, 1)) != 6) return Rechaza(mensaje, 2051);

    // 11. The due date, with the destination type's grace.
    if (!post) {
        const rt::Date limite = BCompartido::TextoAFecha(vence).AddDays(DiasDeGracia());
        if (limite < BCompartido::TextoAFecha(hoy)) return Rechaza(mensaje, 2052);
    }

    // 12. The available quantity.
    const bool campo8 = db.NatPtr("TABON", buf->GetField(1, 6)) == 1;
    rt::Decimal libre = UtilFnc::DecimalPunto(buf->GetField(1, campo8 ? 8 : 7));
    if (post) libre += cargadas->Cancelado(iddtApu, nartApu, nsbtApu);
    disponible = libre;
    if (cantidad > disponible) return Rechaza(mensaje, 2112);

    // 13. A free-zone type 2 needs the depot enabled for the broker.
    if (TipoDest::EsZFTipo2(tipoDest, hoy) && !BCompartido::DepositoHabilitado(buf->GetField(1, 2)))
        return Rechaza(mensaje, 9084);

    // 14. Another tariff position is accepted with a warning.
    posicionApu = buf->GetField(1, 4);
    if (posicionApu != posicion) {
        indicador = Globales::gCodSi;
        mensaje = Recursos::LoadResString(kAdvertencia) + " - " + Mensaje(2064);
    } else {
        indicador = Globales::gCodNo;
    }
    return true;
}

// Characters 6 to 9 of a declaration identifier are listed in ECANBI or TRCANBI.
bool EsCanBi(const std::string& iddtApu) {
    const std::string tipo = rt::Mid(iddtApu, 6, 4);
    std::string clave;
    return ItemDb::ExistePtr("ECANBI", tipo, "", clave, 0) ||
           ItemDb::ExistePtr("TRCANBI", tipo, "", clave, 0);
}

}  // namespace

bool ValidaCancelacionSrv(const std::string& iddtApu, const std::string& nartApu,
                          const std::string& nsbtApu, std::string& vence, rt::Decimal& disponible,
                          const rt::Decimal& cantidad, const std::string& posicion,
                          std::string& indicador, std::string& posicionApu, std::string& mensaje,
                          const int16_t& tipoId) {
    return ValidaLinea(false, iddtApu, nartApu, nsbtApu, vence, disponible, cantidad, posicion,
                       indicador, posicionApu, mensaje, tipoId);
}

bool ValidaCancelacionSrvPost(const std::string& iddtApu, const std::string& nartApu,
                              const std::string& nsbtApu, std::string& vence,
                              rt::Decimal& disponible, const rt::Decimal& cantidad,
                              const std::string& posicion, std::string& indicador,
                              std::string& posicionApu, std::string& mensaje,
                              const int16_t& tipoId) {
    return ValidaLinea(true, iddtApu, nartApu, nsbtApu, vence, disponible, cantidad, posicion,
                       indicador, posicionApu, mensaje, tipoId);
}

bool ItemCancela(std::string tipoItem, std::string tipoDest) {
    return rt::Extending("BatchFnc.ItemCancela", [&] {
        if (tipoItem == "D") return false;
        if (tipoItem != "G") return true;
        std::string fecha;
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().ValidaRefCompuestos("STR", "ISTA", tipoDest, "CSTRTYPART", "G",
                                                      fecha, "DSTREFF", "DSTRFIN", rs))
            return true;
        const bool exento = UtilFnc::NzStr(rs->Value("CSTRCANDDT")) == "N";
        rs->Close();
        return !exento;
    });
}

std::string getOrganismo(const std::string& tipoDest, const std::string& fecha) {
    return rt::Extending("BatchFnc.getOrganismo", [&] {
        std::string f = fecha;
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().ValidaRef("STA", "ISTA", tipoDest, f, "DSTAEFF", "DSTAFIN", rs))
            return std::string();
        std::string organismo;
        if (UtilFnc::NzStr(rs->Value("CSTAENT")) == Globales::gCodSi)
            organismo = UtilFnc::NzStr(rs->Value("CSTAORG"));
        rs->Close();
        return organismo;
    });
}

bool ValidaSCT_Srv(const std::string& tipoDest, const std::string& tipoApu, int32_t& errNo) {
    return rt::Extending("BatchFnc.ValidaSCT_Srv", [&] {
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, tipoDest);
        buf->SetField(0, 1, tipoApu);
        std::string slot = "0";
        if (!TekalSrv::SendSrv("sd_cansal", *buf, slot)) {
            errNo = NumeroDelSlot(slot);
            return false;
        }
        return buf->GetField(0, 0) == "OK";
    });
}

bool CancelaSoloCanBi(forms::ListView& lista) {
    for (int i = 1; i <= lista.ItemCount(); ++i)
        if (!EsCanBi(lista.Item(i).Text())) return false;
    return true;
}

bool CancelaSoloCanBiBatch(const std::vector<std::string>& identificadores) {
    for (const std::string& id : identificadores)
        if (!EsCanBi(id)) return false;
    return true;
}

bool ValidaCantExpediente(const std::string& nart, const rt::Decimal& cantidad, std::string& orden,
                          std::string& expediente) {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(
        "SELECT QDCNAPU, QIIM, QETI, CDCNEXPAPU, NDCNORDEN FROM DCN"
        " WHERE IDCN = ? AND NDCNART = ? ORDER BY CDCNEXPAPU, NDCNORDEN",
        {rt::Variant(Globales::gIddt), rt::Variant(nart)}, rs);
    // A line with no file or order number belongs to no group.
    auto enGrupo = [&] {
        return !rs->Value("CDCNEXPAPU").IsNull() && !rs->Value("NDCNORDEN").IsNull();
    };
    while (!rs->Eof()) {
        if (!enGrupo()) {
            rs->MoveNext();
            continue;
        }
        const std::string exp = UtilFnc::NzStr(rs->Value("CDCNEXPAPU"));
        const std::string ord = UtilFnc::NzStr(rs->Value("NDCNORDEN"));
        const rt::Variant qeti = rs->Value("QETI");
        const rt::Variant qiim = rs->Value("QIIM");
        rt::Decimal suma;
        while (!rs->Eof() && enGrupo() && UtilFnc::NzStr(rs->Value("CDCNEXPAPU")) == exp &&
               UtilFnc::NzStr(rs->Value("NDCNORDEN")) == ord) {
            suma += UtilFnc::NzDec(rs->Value("QDCNAPU"));
            rs->MoveNext();
        }
        if (qeti.IsNull() || qiim.IsNull()) continue;
        const rt::Decimal eti = UtilFnc::NzDec(qeti);
        // A ratio of zero labels leaves no share at all: the group is refused.
        if (eti.IsZero() || suma > cantidad * UtilFnc::NzDec(qiim) / eti) {
            orden = ord;
            expediente = exp;
            rs->Close();
            return false;
        }
    }
    rs->Close();
    return true;
}

}  // namespace BatchFnc
