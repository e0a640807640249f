#pragma once
// What the tests of the cancellation checks share: a calling form with the two lists, the
// stand-ins of the certificate object, the certificate-input group check and the row
// highlight, and drawback stand-ins that keep their tables in memory and ask the test
// customs server's "sd_dbk" over loopback, laid out as the drawback client lays it out.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/LeeArchivo.h"
#include "core/later/SrvBuf.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/msgbox.h"
#include "items/CInsumos.h"
#include "items/FormaCancelaciones.h"
#include "items/ItemDb.h"
#include "rt/date.h"
#include "server/TekalSrv.h"
#include "testsupport/item_fixtures.h"
#include "testsupport/test_database.h"

namespace valcanctest {

// The declaration in course, of that destination type and with that associated declaration,
// of the importer `cuit`; returns its identifier.
inline std::string EnCurso(testsupport::TestDatabase& tdb, const std::string& tipo,
                           const std::string& idal, const std::string& cuit) {
    const std::string id = "24001" + tipo + "000001K";
    tdb.Exec("DELETE FROM DDT");
    tdb.Insert("DDT", {{"IDDT", id}, {"IDDTEXT", id}, {"NDDTIMMIOE", cuit}, {"IDAL", idal}});
    Globales::gIddt = id;
    Globales::gTipoDest = tipo;
    return id;
}

// The reference rows the cases of both checks read besides LineasCancelacion's: PRO1
// (suspensive, consumption group C1), CNB2 (change of regime "S", suspensive in course), SAL1
// (an exit, once CSTASAL is set), CTC1 (suspensive) and DBKI, the QITEMC options Q1 and Q2,
// the PROCDDT option P1 and the office 001.
inline void TiposDeLosCasos(testsupport::FilasDeReferencia& filas) {
    filas.TipoDestino("PRO1", "", "E3");
    filas.FilaPtr("ECONSUM", "PRO1", "", "", "C1");
    filas.TipoDestino("CNB2", "E1", "E3");
    filas.FilaPtr("CANBI", "CNB2", "", "S");
    filas.TipoDestino("SAL1", "", "");
    filas.TipoDestino("CTC1", "", "E3");
    filas.TipoDestino("DBKI", "", "");
    for (const char* q : {"Q1", "Q2"}) filas.FilaPtr("QITEMC", q);
    filas.FilaPtr("PROCDDT", "P1");
    filas.Insert(
        "BUR",
        {{"CBUR", "001"}, {"DBUREFF", rt::Date(2000, 1, 1)}, {"DBURFIN", rt::Date(9999, 1, 1)}});
}

// The calling form: the item form or, with `post`, the post-shipment item form.
class FormaPrueba : public forms::Form, public items::IFormaCancelaciones {
  public:
    FormaPrueba() : forms::Form("FItem") {
        SetCaption("Item");
        for (int c = 0; c <= 20; ++c) lstCancel.AddColumn("");
        LVVen.AddColumn("");
    }

    forms::ListView& lstCancel = Add<forms::ListView>("lstCancel", {240, 1020, 8500, 2100});
    forms::ListView& LVVen = Add<forms::ListView>("LVVen", {240, 1020, 8500, 2100});
    bool post = false;
    rt::Decimal declarada = 10;
    std::string iddt, nart = "0001", fechaOficializacion;
    int enfoquesDeclaracion = 0;

    forms::Form& Forma() override { return *this; }
    bool EsPostEmbarque() const override { return post; }
    std::string Titulo() const override { return Caption(); }
    forms::ListView& ListaCancelaciones() override { return lstCancel; }
    forms::ListView* ListaVentajas() override { return post ? nullptr : &LVVen; }
    void EnfocaDeclaracionApu() override { ++enfoquesDeclaracion; }
    rt::Decimal CantidadDeclarada() override { return declarada; }
    std::string Iddt() const override { return iddt; }
    std::string Nart() const override { return nart; }
    std::string FechaOficializacion() const override { return fechaOficializacion; }

    // A line of 21 columns: the text, then columns 1 to 20 ("" where not given).
    forms::ListItem& Linea(const std::string& id, const std::string& item,
                           const std::string& subItem, const std::string& cantidad,
                           std::map<int, std::string> otras = {}, const std::string& tag = "") {
        forms::ListItem& l = lstCancel.AddItem(id);
        otras[1] = item;
        otras[2] = subItem;
        otras[4] = cantidad;
        for (int c = 1; c <= 20; ++c) l.SetSubItem(c, otras.count(c) ? otras[c] : "");
        l.SetTag(tag);
        return l;
    }
};

// The certificate's product and inputs, and what its input check answers.
struct Certificado {
    std::string posNcm = "8471.30.12";
    std::string uniMed = "07";
    CInsumos insumos;
    int32_t errorInsumos = 0;  // 0: every input within its bounds
};

// One call of the certificate-cancellation service and the reply rows it gets.
struct LlamadaCtc {
    std::string iddApu, nartApu, isbtApu, ictc;
    rt::Decimal cantidad;
};

// The drawback request and reply tables as the drawback client makes them.
inline void CreaRsDbk(ado::RecordsetPtr& pedido, ado::RecordsetPtr& respuesta) {
    pedido = ado::Recordset::Create();
    for (const char* c : {"IddApu", "NartApu", "IsbtApu"})
        pedido->Fields().Append(c, ado::adVarChar, 20);
    pedido->Fields().Append("qsbtapu", ado::adDecimal);
    for (const char* c : {"expte", "nroorden", "certif"})
        pedido->Fields().Append(c, ado::adVarChar, 20);
    pedido->Fields().Append("qsbtapu_ori", ado::adDecimal);
    pedido->Open();
    respuesta = ado::Recordset::Create();
    respuesta->Fields().Append("OK", ado::adVarChar, 100);
    for (const char* c : {"C1", "C2", "C3", "TAX632", "NCMS"})
        respuesta->Fields().Append(c, ado::adVarChar, 20);
    for (const char* c : {"Q630", "Q632", "QETI", "QIIM"})
        respuesta->Fields().Append(c, ado::adDecimal);
    respuesta->Open();
}

inline void AgregaLineaDbk(const std::string& id, const std::string& item, const std::string& sbt,
                           const rt::Decimal& q, const std::string& expte, const std::string& orden,
                           const std::string& certif, const rt::Decimal& qOri,
                           const ado::RecordsetPtr& pedido) {
    pedido->AddNew(
        {"IddApu", "NartApu", "IsbtApu", "qsbtapu", "expte", "nroorden", "certif", "qsbtapu_ori"},
        {rt::Variant(id), rt::Variant(item), rt::Variant(sbt), rt::Variant(q), rt::Variant(expte),
         rt::Variant(orden), rt::Variant(certif), rt::Variant(qOri)});
    pedido->Update();
}

// "sd_dbk" over loopback: header (CUIT, position, unit, quantity with 2 decimals, process
// code, "0"), one line per request row; one reply row per reply line.
inline bool CallSdDbk(const std::string& cuit, const std::string& posicion,
                      const std::string& unidad, const rt::Decimal& cantidad,
                      const std::string& proceso, const ado::RecordsetPtr& pedido,
                      const ado::RecordsetPtr& respuesta, std::string& mensaje) {
    const auto falla = [&mensaje](const std::string& texto) {
        if (mensaje.empty())
            forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, "Mensaje 16");
        else
            mensaje = texto;
        return false;
    };
    auto buf = later::NewSrvBuf();
    buf->Clear();
    const std::vector<std::string> cabecera = {
        cuit, posicion, unidad, ItemDb::FormatoDecimal(rt::Variant(cantidad), 2), proceso, "0"};
    for (size_t f = 0; f < cabecera.size(); ++f)
        buf->SetField(0, static_cast<int16_t>(f), cabecera[f]);
    int16_t l = 1;
    for (pedido->MoveFirst(); !pedido->Eof(); pedido->MoveNext(), ++l) {
        const auto texto = [&](const char* c) { return pedido->Value(c).ToString(); };
        const auto seis = [&](const char* c) {
            return ItemDb::FormatoDecimal(pedido->Value(c), 6);
        };
        const std::vector<std::string> campos = {texto("IddApu"),
                                                 std::to_string(std::stoi(texto("NartApu"))),
                                                 std::to_string(std::stoi(texto("IsbtApu"))),
                                                 seis("qsbtapu"),
                                                 texto("expte"),
                                                 texto("nroorden"),
                                                 texto("certif"),
                                                 seis("qsbtapu_ori")};
        for (size_t f = 0; f < campos.size(); ++f)
            buf->SetField(l, static_cast<int16_t>(f), campos[f]);
    }
    std::string slot = "0";
    if (!TekalSrv::SendSrv("sd_dbk", *buf, slot)) return falla("16 - Mensaje 16");
    const std::string estado = buf->GetField(0, 0);
    if (estado.empty() || estado == "!OK") return falla(buf->GetField(0, 1));
    for (int16_t r = 1; r < buf->MaxLine(); ++r) {
        respuesta->AddNew();
        const std::string ok = buf->GetField(r, 0);
        respuesta->SetValue("OK", rt::Variant(ok));
        for (int16_t f = 1; f <= 3; ++f)
            respuesta->SetValue("C" + std::to_string(f), rt::Variant(buf->GetField(r, f)));
        if (ok == "OK") {
            const auto numero = [&](int16_t f) {
                return rt::Variant(rt::Decimal::Parse(buf->GetField(r, f)));
            };
            respuesta->SetValue("Q630", numero(4));
            respuesta->SetValue("TAX632", rt::Variant(buf->GetField(r, 5)));
            respuesta->SetValue("Q632", numero(6));
            respuesta->SetValue("QETI", numero(7));
            respuesta->SetValue("QIIM", numero(8));
            respuesta->SetValue(
                "NCMS",
                rt::Variant(buf->GetField(r, 2) != posicion ? Globales::gCodSi : Globales::gCodNo));
        }
        respuesta->Update();
    }
    respuesta->MoveFirst();
    return true;
}

// Installs the stand-ins: the certificate of `ctc` is `cert`; the group check answers
// `grupo` (true, or false with order 7 and file EXP1); the factor's number format passes.
struct Suplentes {
    Certificado cert;
    bool grupo = true;
    int gruposConsultados = 0;
    std::vector<LlamadaCtc> llamadasCtc;
    std::vector<std::vector<std::string>> respuestaCtc;  // OK, C1 ... C5 per reply row

    void Instala(coretest::Instalaciones& in) {
        in.Instala(later::CCtc::PosNCM, [this](::CCtc&) { return cert.posNcm; });
        in.Instala(later::CCtc::UniMed, [this](::CCtc&) { return cert.uniMed; });
        in.Instala(later::CCtc::Insumos, [this](::CCtc&) -> CInsumos& { return cert.insumos; });
        in.Instala(later::CCtc::VerifInsProd, [this](::CCtc&, int32_t& error) {
            if (cert.errorInsumos == 0) return true;
            error = cert.errorInsumos;
            return false;
        });
        in.Instala(later::BatchFnc::ValInsumoProducto,
                   [this](forms::Form&, std::string& orden, std::string& expediente) {
                       ++gruposConsultados;
                       if (grupo) return true;
                       orden = "7";
                       expediente = "EXP1";
                       return false;
                   });
        in.Instala(later::BatchFnc::ResaltaFila, [](forms::ListItem& l, const std::string& t) {
            l.SetBold(true);
            l.SetSubItem(16, t);
            l.SetToolTipText(t);
        });
        in.Instala(later::LeeArchivo::EsNumeroValido,
                   [](const std::string&, const std::string&) { return true; });
        in.Instala(later::DrawBack::EsImputacionDbk,
                   [](const std::string& cStaDbk, const std::string& id, int16_t, std::string&) {
                       return cStaDbk == "E3" && id.substr(5, 4) == "DBKI";
                   });
        in.Instala(later::DrawBack::CreaRsDbk, CreaRsDbk);
        in.Instala(later::DrawBack::AgregaLineaDbk, AgregaLineaDbk);
        in.Instala(later::DrawBack::CallSdDbk, CallSdDbk);
        in.Instala(
            later::CtcFnc::VerificaCanCtc,
            [this](const std::string& id, const std::string& item, const std::string& sbt,
                   const rt::Decimal& q, const std::string& ictc, ado::RecordsetPtr& respuesta,
                   const std::string&, const std::string&, const std::string&, const std::string&,
                   const rt::Decimal&, std::string&) {
                llamadasCtc.push_back({id, item, sbt, ictc, q});
                respuesta = ado::Recordset::Create();
                for (const char* c : {"OK", "C1", "C2", "C3", "C4", "C5"})
                    respuesta->Fields().Append(c, ado::adVarChar, 100);
                respuesta->Open();
                for (const auto& fila : respuestaCtc) {
                    respuesta->AddNew(
                        {"OK", "C1", "C2", "C3", "C4", "C5"},
                        {rt::Variant(fila[0]), rt::Variant(fila[1]), rt::Variant(fila[2]),
                         rt::Variant(fila[3]), rt::Variant(fila[4]), rt::Variant(fila[5])});
                    respuesta->Update();
                }
                if (!respuestaCtc.empty()) respuesta->MoveFirst();
                return true;
            });
    }
};

}  // namespace valcanctest
