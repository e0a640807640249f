// Reading a certificate ("sd_valctc"), the certificate query ("sd_conctc"), one
// cancellation against a certificate, and the routines of a form's certificate list.
//
// "sd_valctc" request line 0: certificate, importer's CUIT, tariff position, unit. Reply
// line 0: the status (empty or "!OK" refused, the text in field 1); line 1: certificate,
// version, final product's position, unit, quantity; lines 2..: order number, position,
// unit, quantity, waste %, residue % of one input. Numbers come with "." as the point.
//
// "sd_conctc" request line 0: certificate, importer's CUIT, state, broker's CUIT (any of
// the first three may be empty). Reply lines 1..: "CTC" and the certificate's fields 1-15,
// or anything else and an input's certificate, version and fields C1-C6.
#include <string>

#include "certification/CCtc.h"
#include "certification/CtcFnc.h"
#include "certification/CtcFncComun.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace CtcFnc {

namespace {

// A number of the wire: its "." read as the regional decimal comma.
rt::Variant Numero(const std::string& texto) {
    return rt::Variant(rt::Replace(texto, ".", ","));
}

// The common ending of both calls: the service called, the status read, the answer read
// by `lee`; every failure reported as the mode asks.
template <class Lee>
bool Llama(const char* servicio, later::ISrvBuf& buf, std::string& errOut, bool normalAlFallar,
           Lee&& lee) {
    const bool silencioso = !rt::Trim(errOut).empty();
    auto falla = [&](const std::string& texto, const std::string& titulo) {
        if (silencioso)
            errOut = texto;
        else
            forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, titulo);
        return false;
    };
    try {
        std::string transporte = errOut;
        if (!TekalSrv::SendSrv(servicio, buf, transporte)) {
            falla(detail::Mensaje16(), Recursos::LoadResString(1094));
            if (normalAlFallar) forms::SetScreenMousePointer(forms::MousePointer::Default);
            return false;
        }
        const std::string estado = buf.GetField(0, 0);
        if (estado.empty() || estado == "!OK")
            return falla(buf.GetField(0, 1), detail::Mensaje16());
        lee();
        return true;
    } catch (const rt::Error& e) {
        return falla(e.Description(), Recursos::LoadResString(145));
    }
}

void Define(ado::Recordset& rs, const char* nombre, long largo) {
    rs.Fields().Append(nombre, ado::adVarChar, largo);
}

forms::ListView* ListaCtc(forms::Form& form) {
    return dynamic_cast<forms::ListView*>(form.Find("lVCtc"));
}

void Marca(forms::ListItem& linea, int columna, const std::string& texto) {
    linea.SetBold(true);
    linea.SetSubItem(columna, texto);
    linea.SetToolTipText(texto);
}

}  // namespace

bool CallSdValCtc(const std::string& ictc, const std::string& cuit, const std::string& posicion,
                  const std::string& unidad, CCtc& ctc, std::string& errOut) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, ictc);
    buf->SetField(0, 1, cuit);
    buf->SetField(0, 2, posicion);
    buf->SetField(0, 3, unidad);
    return Llama("sd_valctc", *buf, errOut, false, [&] {
        // Read into a fresh certificate; the caller's changes only once all was read.
        CCtc leido;
        leido.SetICTC(buf->GetField(1, 0));
        leido.SetVersion(rt::Variant(buf->GetField(1, 1)).ToInteger());
        leido.SetPosNCM(buf->GetField(1, 2));
        leido.SetUniMed(buf->GetField(1, 3));
        leido.SetCantidad(Numero(buf->GetField(1, 4)).ToDecimal());
        CInsumos& insumos = Ctc::Insumos(leido);
        for (int16_t l = 2; l < buf->MaxLine(); ++l)
            insumos.Add(rt::Variant(buf->GetField(l, 0)).ToInteger(), buf->GetField(l, 1),
                        buf->GetField(l, 2), Numero(buf->GetField(l, 3)).ToDecimal(),
                        Numero(buf->GetField(l, 4)).ToDouble(),
                        Numero(buf->GetField(l, 5)).ToDouble());
        // The caller's collection keeps its identity: whoever holds it sees the new lines.
        Ctc::Insumos(ctc) = insumos;
        ctc.SetICTC(leido.ICTC());
        ctc.SetVersion(leido.Version());
        ctc.SetPosNCM(leido.PosNCM());
        ctc.SetUniMed(leido.UniMed());
        ctc.SetCantidad(leido.Cantidad());
    });
}

void CreaRsConCtc(ado::RecordsetPtr& certificados, ado::RecordsetPtr& insumos) {
    certificados = ado::Recordset::Create();
    Define(*certificados, "C1", 14);
    certificados->Fields().Append("C2", ado::adInteger);
    const long largos[] = {14, 5, 14, 65, 14, 14, 50, 50, 14, 14, 10, 30, 30};
    for (int c = 3; c <= 15; ++c)
        Define(*certificados, ("C" + std::to_string(c)).c_str(), largos[c - 3]);
    certificados->Open();
    insumos = ado::Recordset::Create();
    Define(*insumos, "CTC", 14);
    Define(*insumos, "VERSION", 14);
    for (int c = 1; c <= 6; ++c) Define(*insumos, ("C" + std::to_string(c)).c_str(), 14);
    insumos->Open();
}

bool CallSdConCtc(const std::string& ictc, const std::string& estado, const std::string& cuit,
                  ado::Recordset& certificados, ado::Recordset& insumos, std::string& errOut) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, ictc);
    buf->SetField(0, 1, cuit);
    buf->SetField(0, 2, estado);
    buf->SetField(0, 3, Globales::gCuit);
    return Llama("sd_conctc", *buf, errOut, true, [&] {
        for (int16_t l = 1; l < buf->MaxLine(); ++l) {
            if (buf->GetField(l, 0) == "CTC") {
                certificados.AddNew();
                certificados.SetValue("C1", rt::Variant(buf->GetField(l, 1)));
                certificados.SetValue("C2", rt::Variant(rt::Variant(buf->GetField(l, 2)).ToLong()));
                for (int16_t f = 3; f <= 15; ++f)
                    certificados.SetValue("C" + std::to_string(f),
                                          rt::Variant(buf->GetField(l, f)));
                certificados.Update();
            } else {
                insumos.AddNew();
                insumos.SetValue("CTC", rt::Variant(buf->GetField(l, 1)));
                insumos.SetValue("VERSION", rt::Variant(buf->GetField(l, 2)));
                for (int16_t f = 3; f <= 8; ++f)
                    insumos.SetValue("C" + std::to_string(f - 2), rt::Variant(buf->GetField(l, f)));
                insumos.Update();
            }
        }
    });
}

bool VerificaCanCtc(const std::string& iddtApu, const std::string& nartApu,
                    const std::string& nsbtApu, const rt::Decimal& qsbtapu, const std::string& ictc,
                    ado::RecordsetPtr& respuesta, const std::string& cuit,
                    const std::string& posicion, const std::string& unidad,
                    const std::string& procDdt, const rt::Decimal& qsbtapuOri,
                    std::string& errOut) {
    ado::RecordsetPtr pedido;
    CreaRsCanCtc(pedido, respuesta);
    AgregaLineaCanCtc(iddtApu, nartApu, nsbtApu, qsbtapu, qsbtapuOri, *pedido);
    const bool ok =
        CallSdCanCtc(cuit, posicion, unidad, ictc, procDdt, *pedido, *respuesta, errOut);
    pedido.reset();
    return ok;
}

int32_t BuscaLineaCtc(const std::string& ictc, int16_t nlins, forms::Form& form) {
    forms::ListView* lv = ListaCtc(form);
    const int32_t n = lv ? lv->ItemCount() : 0;
    for (int32_t i = 1; i <= n; ++i) {
        const forms::ListItem& l = lv->Item(i);
        if (l.Text() == ictc && rt::Variant(l.SubItem(1)).ToInteger() == nlins) return i;
    }
    return n + 1;
}

void MarcaLineaVerCtc(forms::ListItem& linea, const std::string& texto) {
    Marca(linea, 4, texto);
}

void MarcaLineaError(forms::ListItem& linea, const std::string& texto) {
    Marca(linea, 5, texto);
}

bool MuestraResultadoVerCtc(ado::Recordset& respuesta, forms::Form& form) {
    forms::ListView* lv = ListaCtc(form);
    bool rechazo = false;
    for (; !respuesta.Eof(); respuesta.MoveNext()) {
        const std::string ok = UtilFnc::NzStr(respuesta.Value("OK"));
        const int32_t i = BuscaLineaCtc(UtilFnc::NzStr(respuesta.Value("C1")),
                                        rt::Variant(respuesta.Value("C2")).ToInteger(), form);
        if (!lv || i > lv->ItemCount()) continue;
        forms::ListItem& linea = lv->Item(i);
        if (ok != "OK") {
            MarcaLineaVerCtc(linea, ok);
            rechazo = true;
            continue;
        }
        linea.SetSubItem(2, UtilFnc::NzStr(respuesta.Value("C3")));
        linea.SetSubItem(3, rt::Format(respuesta.Value("C4"), "#,##0.00"));
        linea.SetSubItem(4, "");
        linea.SetToolTipText("");
        linea.SetTag(Globales::gCodSi);
    }
    return rechazo;
}

}  // namespace CtcFnc
