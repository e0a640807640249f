// The certificate line and cancellation checks of the customs server.
//
// "sd_canctc" request line 0: CUIT, the position's first 10 characters, the unit, the
// certificate, the procedure code; lines 1..: cancelled declaration, item and subitem as
// whole numbers (no leading zeros), quantity and earlier quantity with 2 decimals and ".".
// Reply line 0: the status (empty or "!OK" refused, the text in field 1); lines 1..:
// "OK", declaration, item, subitem, position of the cancelled goods, input order number;
// or: the reason, declaration, item, subitem (the reason in field 0, unlike "sd_verctc").
#include "certification/CtcFnc.h"

#include <string>

#include "certification/CtcFncComun.h"
#include "core/Catalogo.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace CtcFnc {

namespace {

// A request's item or subitem as the server takes it: the whole number, without zeros
// in front.
std::string Entero(const rt::Variant& v) {
    return std::to_string(rt::Variant(UtilFnc::NzStr(v)).ToLong());
}

std::string DosDecimales(const rt::Variant& v) {
    return ItemDb::FormatoDecimal(v, 2);
}

}  // namespace

bool VerificaCtc(const std::string& ictc, int16_t nlins, ado::RecordsetPtr& respuesta,
                 const std::string& cuit, const std::string& posicion, const std::string& unidad,
                 std::string& errOut) {
    ado::RecordsetPtr pedido;
    CreaRsVerCtc(pedido, respuesta);
    AgregaLineaVerCtc(ictc, nlins, *pedido);
    const bool ok = CallSdVerCtc(cuit, posicion, unidad, *pedido, *respuesta, errOut);
    pedido.reset();
    return ok;
}

void CreaRsCanCtc(ado::RecordsetPtr& pedido, ado::RecordsetPtr& respuesta) {
    pedido = ado::Recordset::Create();
    auto& p = pedido->Fields();
    p.Append("IddApu", ado::adVarChar, 16);
    p.Append("NartApu", ado::adVarChar, 4);
    p.Append("IsbtApu", ado::adVarChar, 4);
    p.Append("qsbtapu", ado::adDouble);
    p.Append("qsbtapu_ori", ado::adDouble);
    pedido->Open();
    respuesta = ado::Recordset::Create();
    auto& r = respuesta->Fields();
    r.Append("OK", ado::adVarChar, 100);
    r.Append("C1", ado::adVarChar, 16);
    r.Append("C2", ado::adVarChar, 20);
    r.Append("C3", ado::adVarChar, 10);
    r.Append("C4", ado::adVarChar, 20);
    r.Append("C5", ado::adInteger);
    respuesta->Open();
}

void AgregaLineaCanCtc(const std::string& iddApu, const std::string& nartApu,
                       const std::string& isbtApu, const rt::Decimal& qsbtapu,
                       const rt::Decimal& qsbtapuOri, ado::Recordset& pedido) {
    pedido.AddNew();
    pedido.SetValue("IddApu", rt::Variant(iddApu));
    pedido.SetValue("NartApu", rt::Variant(nartApu));
    pedido.SetValue("IsbtApu", rt::Variant(isbtApu));
    pedido.SetValue("qsbtapu", rt::Variant(qsbtapu.ToDouble()));
    pedido.SetValue("qsbtapu_ori", rt::Variant(qsbtapuOri.ToDouble()));
    pedido.Update();
}

bool CallSdCanCtc(const std::string& cuit, const std::string& posicion, const std::string& unidad,
                  const std::string& ictc, const std::string& procDdt, ado::Recordset& pedido,
                  ado::Recordset& respuesta, std::string& errOut) {
    const bool silencioso = !rt::Trim(errOut).empty();
    forms::Hourglass reloj;
    try {
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, cuit);
        buf->SetField(0, 1, rt::Left(posicion, 10));
        buf->SetField(0, 2, unidad);
        buf->SetField(0, 3, ictc);
        buf->SetField(0, 4, procDdt);
        if (!(pedido.Bof() && pedido.Eof())) pedido.MoveFirst();
        for (int16_t l = 1; !pedido.Eof(); ++l, pedido.MoveNext()) {
            buf->SetField(l, 0, UtilFnc::NzStr(pedido.Value("IddApu")));
            buf->SetField(l, 1, Entero(pedido.Value("NartApu")));
            buf->SetField(l, 2, Entero(pedido.Value("IsbtApu")));
            // A double quantity enters as the shortest decimal that gives it back.
            buf->SetField(l, 3, DosDecimales(pedido.Value("qsbtapu")));
            buf->SetField(l, 4, DosDecimales(pedido.Value("qsbtapu_ori")));
        }
        std::string transporte = errOut;
        if (!TekalSrv::SendSrv("sd_canctc", *buf, transporte))
            return detail::Falla(reloj, silencioso, errOut, detail::Mensaje16(),
                                 Recursos::LoadResString(145));
        const std::string estado = buf->GetField(0, 0);
        if (estado.empty() || estado == "!OK")
            return detail::Falla(reloj, silencioso, errOut, buf->GetField(0, 1),
                                 detail::Mensaje16());
        for (int16_t l = 1; l < buf->MaxLine(); ++l) {
            respuesta.AddNew();
            const bool ok = buf->GetField(l, 0) == "OK";
            respuesta.SetValue("OK", rt::Variant(buf->GetField(l, 0)));
            for (int16_t f = 1; f <= 3; ++f)
                respuesta.SetValue("C" + std::to_string(f), rt::Variant(buf->GetField(l, f)));
            if (ok) {
                respuesta.SetValue("C4", rt::Variant(buf->GetField(l, 4)));
                respuesta.SetValue("C5", rt::Variant(rt::Variant(buf->GetField(l, 5)).ToInteger()));
            }
            respuesta.Update();
        }
        detail::AlPrimero(respuesta);
        return true;
    } catch (const rt::Error& e) {
        return detail::Falla(reloj, silencioso, errOut, e.Description(),
                             Recursos::LoadResString(145));
    }
}

bool VerifIngCtc(const std::string& iddt, const std::string& /*codigo*/) {
    return VerifIngCtc(iddt);
}

}  // namespace CtcFnc
