// The agency check of cancelled quantities against the customs server ("sd_canito").
//
// Request line 0, the item's header: 0 importer/exporter, 1 import or export, 2 delivery
// term, 3 country of destination (the declaration's DDT row), 4 origin, 5 provenance, 6
// the position's first 10 characters, 7 the whole position, 8 unit price, 9 declared unit,
// 10 the calling form's PROCDDT code, 11 FOB currency, 12 declared quantity, 13 statistical
// unit, 14 statistical quantity, 15 use, 16 value suffixes. Lines 1..239: cancelled
// declaration, item and sub-item as plain numbers, quantity, original quantity. Numbers go
// with two decimals and ".". Reply line 0: the status (empty or "!OK" refused, "ERR" failed,
// both with the text in field 1); lines 1..: acceptance ("OK") or the reason, the line's
// declaration, item, sub-item, and after "OK" the tariff position.
#include <optional>
#include <string>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "forms/host.h"
#include "items/ItemDb.h"
#include "items/TercerorsOrg.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace TercerorsOrg {

namespace {

constexpr int16_t kLineasPorPase = 239;
constexpr long kTituloError = 145;  // string resource of the error boxes
constexpr const char* kSinDeclaracion = "No existen datos de la declaracion";

std::string Dos(const rt::Decimal& valor) {
    return ItemDb::FormatoDecimal(rt::Variant(valor), 2);
}

// A stored item or sub-item number as a plain whole number ("0003" goes as "3").
std::string Entero(const rt::Variant& valor) {
    return std::to_string(static_cast<long long>(rt::Val(UtilFnc::NzStr(valor))));
}

std::string TextoError(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

// The failure's text into the message argument (silent) or a critical box (interactive).
bool Falla(std::string& mensaje, bool silencioso, const std::string& texto,
           const std::string& titulo) {
    return Frontera::FallaServicio(silencioso, mensaje, texto, titulo);
}

}  // namespace

void CreaRsCanIto(ado::RecordsetPtr& pedido, ado::RecordsetPtr& respuesta) {
    pedido = ado::Recordset::Create();
    auto& p = pedido->Fields();
    p.Append("IddApu", ado::adVarChar, 16);
    p.Append("NartApu", ado::adVarChar, 4);
    p.Append("IsbtApu", ado::adVarChar, 4);
    p.Append("qsbtapu", ado::adDecimal);
    p.Append("qsbtapu_ori", ado::adDecimal);
    pedido->Open();
    respuesta = ado::Recordset::Create();
    auto& r = respuesta->Fields();
    r.Append("OK", ado::adVarChar, 100);
    r.Append("C1", ado::adVarChar, 16);
    r.Append("C2", ado::adVarChar, 20);
    r.Append("C3", ado::adVarChar, 10);
    r.Append("C4", ado::adVarChar, 20);
    respuesta->Open();
}

void AgregaLineaCanIto(const std::string& iddApu, const std::string& nartApu,
                       const std::string& isbtApu, const rt::Decimal& cantidad,
                       const rt::Decimal& cantidadOri, const ado::RecordsetPtr& pedido) {
    pedido->AddNew();
    pedido->SetValue("IddApu", rt::Variant(iddApu));
    pedido->SetValue("NartApu", rt::Variant(nartApu));
    pedido->SetValue("IsbtApu", rt::Variant(isbtApu));
    pedido->SetValue("qsbtapu", rt::Variant(cantidad));
    pedido->SetValue("qsbtapu_ori", rt::Variant(cantidadOri));
    pedido->Update();
}

bool CallSrvCanIto(const std::string& iddt, const std::string& paisOrigen,
                   const std::string& paisProcedencia, const std::string& posicion,
                   const rt::Decimal& precioUnitario, const std::string& unidadDecl,
                   const std::string& procDdt, const ado::RecordsetPtr& pedido,
                   const ado::RecordsetPtr& respuesta, const rt::Decimal& cantidadDecl,
                   const std::string& unidadEst, const rt::Decimal& cantidadEst,
                   const std::string& uso, const std::string& sufijos, std::string& mensaje) {
    const bool silencioso = !mensaje.empty();
    try {
        // The declaration's own fields of the header.
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs(
                "SELECT NDDTIMMIOE, CDDTINCOTE, CDDTPAIDST, CDDTIMPEXP, cddtdevfob FROM DDT "
                "WHERE IDDTEXT = ?",
                {rt::Variant(iddt)}, rs)) {
            mensaje = kSinDeclaracion;
            return false;
        }
        const std::string cabecera[] = {UtilFnc::NzStr(rs->Value("NDDTIMMIOE")),
                                        UtilFnc::NzStr(rs->Value("CDDTIMPEXP")),
                                        UtilFnc::NzStr(rs->Value("CDDTINCOTE")),
                                        UtilFnc::NzStr(rs->Value("CDDTPAIDST")),
                                        paisOrigen,
                                        paisProcedencia,
                                        rt::Left(posicion, 10),
                                        posicion,
                                        Dos(precioUnitario),
                                        unidadDecl,
                                        procDdt,
                                        UtilFnc::NzStr(rs->Value("cddtdevfob")),
                                        Dos(cantidadDecl),
                                        unidadEst,
                                        Dos(cantidadEst),
                                        uso,
                                        sufijos};
        rs->Close();

        // Each set's fields are found by name once, at its first line, for all lines.
        struct Campos {
            ado::Field c0, c1, c2, c3, c4;
        };
        std::optional<Campos> p, r;
        auto buf = later::NewSrvBuf();
        if (!pedido->Bof() || !pedido->Eof()) pedido->MoveFirst();
        bool fin = false;
        while (!fin) {
            buf->Clear();
            for (int16_t f = 0; f < 17; ++f) buf->SetField(0, f, cabecera[f]);
            for (int16_t l = 1; l <= kLineasPorPase && !pedido->Eof(); ++l) {
                const ado::Fields& f = pedido->Fields();
                if (!p)
                    p = Campos{f.Item("IddApu"), f.Item("NartApu"), f.Item("IsbtApu"),
                               f.Item("qsbtapu"), f.Item("qsbtapu_ori")};
                buf->SetField(l, 0, UtilFnc::NzStr(p->c0.Value()));
                buf->SetField(l, 1, Entero(p->c1.Value()));
                buf->SetField(l, 2, Entero(p->c2.Value()));
                buf->SetField(l, 3, Dos(UtilFnc::NzDec(p->c3.Value())));
                buf->SetField(l, 4, Dos(UtilFnc::NzDec(p->c4.Value())));
                pedido->MoveNext();
            }
            fin = pedido->Eof();

            // The buffer's wait shows the hourglass and keeps the windows painted.
            if (!TekalSrv::SendSrv("sd_canito", *buf, mensaje)) {
                // The transport layer showed its own box in interactive mode.
                const std::string t = rt::Trim(mensaje);
                if (silencioso && !t.empty() && t.size() <= 9 &&
                    t.find_first_not_of("0123456789") == std::string::npos)
                    mensaje = TextoError(static_cast<int32_t>(std::stol(t)));
                return false;
            }
            const std::string estado = buf->GetField(0, 0);
            if (estado.empty() || estado == "!OK" || estado == "ERR")
                return Falla(mensaje, silencioso, buf->GetField(0, 1), TextoError(16));

            for (int16_t l = 1; l < buf->MaxLine(); ++l) {
                respuesta->AddNew();
                const ado::Fields& f = respuesta->Fields();
                if (!r)
                    r = Campos{f.Item("OK"), f.Item("C1"), f.Item("C2"), f.Item("C3"),
                               f.Item("C4")};
                const std::string ok = buf->GetField(l, 0);
                r->c0.SetValue(rt::Variant(ok));
                r->c1.SetValue(rt::Variant(buf->GetField(l, 1)));
                r->c2.SetValue(rt::Variant(buf->GetField(l, 2)));
                r->c3.SetValue(rt::Variant(buf->GetField(l, 3)));
                if (ok == "OK") r->c4.SetValue(rt::Variant(buf->GetField(l, 4)));
                respuesta->Update();
            }
        }
        if (!respuesta->Bof() || !respuesta->Eof()) respuesta->MoveFirst();
        return true;
    } catch (const rt::Error& e) {
        return Falla(mensaje, silencioso, e.Description(), Recursos::LoadResString(kTituloError));
    }
}

bool ValidaLineaCanIto(const std::string& iddApu, const std::string& nartApu,
                       const std::string& isbtApu, const rt::Decimal& cantidad,
                       ado::RecordsetPtr& respuesta, const std::string& iddt,
                       const std::string& paisOrigen, const std::string& paisProcedencia,
                       const std::string& posicion, const rt::Decimal& precioUnitario,
                       const std::string& unidadDecl, const std::string& procDdt,
                       const rt::Decimal& cantidadOri, const rt::Decimal& cantidadDecl,
                       const std::string& unidadEst, const rt::Decimal& cantidadEst,
                       const std::string& uso, const std::string& sufijos, std::string& mensaje) {
    ado::RecordsetPtr pedido;
    CreaRsCanIto(pedido, respuesta);
    AgregaLineaCanIto(iddApu, nartApu, isbtApu, cantidad, cantidadOri, pedido);
    return CallSrvCanIto(iddt, paisOrigen, paisProcedencia, posicion, precioUnitario, unidadDecl,
                         procDdt, pedido, respuesta, cantidadDecl, unidadEst, cantidadEst, uso,
                         sufijos, mensaje);
}

}  // namespace TercerorsOrg
