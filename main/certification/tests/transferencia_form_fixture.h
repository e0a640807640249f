#pragma once
// A broker of office 001 connected to the test customs server, whose centraliser transfer
// services are testsupport::TrfDdtSrv (answered from fixtures/transferencia), with the
// group installed, the transfer form opened through its entry point, and stand-ins for the
// certificate services and queries that other groups build: the line check answers from
// the reasons a test sets, the queries hand back what a test chose.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "certification/FTrfDec.h"
#include "certification/Install.h"
#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/later/Certificados.h"
#include "core/later/frmDecOfic.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_trfddt.h"

namespace trftest {

using certification::FTrfDec;

// The declarations of the fixtures.
inline constexpr const char* kTres = "24001IC04000001R";         // items 1, 2 and 3
inline constexpr const char* kSalto = "24001IC04000002S";        // items 1 and 3
inline constexpr const char* kUno = "24001IC04000003T";          // one item; the sending is refused
inline constexpr const char* kSinItems = "24001IC04000004U";     // header alone
inline constexpr const char* kEnProceso = "24001IC04000005V";    // empty status with a text
inline constexpr const char* kNoOk = "24001IC04000006W";         // one item; "!OK" on sending
inline constexpr const char* kInexistente = "24001IC04000099L";  // "ERR"
inline constexpr const char* kImpExp = "30500010912";
inline constexpr const char* kTitulo1096 =
    "Servicio de Transferencia individual de declaracion al centralizador";
inline constexpr const char* kTitulo1091 = "Certificado de tipificacion y clasificacion";

// Certificates the stand-in check answers for.
inline constexpr const char* kCtc1 = "24001CTC00001A";
inline constexpr const char* kCtc2 = "24001CTC00002B";
inline constexpr const char* kCtcCaido = "24001CTC00009Z";  // the check's call fails

class TransferenciaForm : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("15/03/2024");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        for (int n : {152, 402, 2001, 2002, 9106})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        in.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        certification::Install();
        host.ClearRecord();
    }
    void TearDown() override {
        later::Certificados::FTrfDec.Install(nullptr);
        later::Certificados::frmCtc.Install(nullptr);
        in.Quita();
        servertest::Servidor::TearDown();
    }

    // The certificate services and the two queries as stand-ins.
    void Servicios() {
        in.Instala(later::CtcFnc::VerificaCtc,
                   [this](const std::string& ictc, int16_t linea, ado::RecordsetPtr& respuesta,
                          const std::string& cuit, const std::string& pos, const std::string& uni,
                          std::string& error) {
                       verificadas.push_back(ictc + "/" + std::to_string(linea) + "|" + cuit + "|" +
                                             pos + "|" + uni + "|" + error);
                       if (ictc == kCtcCaido) {
                           error = "Servicio de verificacion no disponible";
                           return false;
                       }
                       respuesta = ado::Recordset::Create();
                       respuesta->Fields().Append("OK", ado::adVarChar, 100);
                       respuesta->Fields().Append("C1", ado::adVarChar, 14);
                       for (const char* c : {"C2", "C3"})
                           respuesta->Fields().Append(c, ado::adInteger);
                       respuesta->Fields().Append("C4", ado::adDouble);
                       respuesta->Open();
                       const auto m = motivos.find(ictc + "/" + std::to_string(linea));
                       respuesta->AddNew({"OK", "C1", "C2", "C3", "C4"},
                                         {m == motivos.end() ? "OK" : m->second, ictc,
                                          int32_t(linea), int32_t(version), 12.5});
                       respuesta->MoveFirst();
                       return true;
                   });
        // Every line the form adds is verified already: the list check asks nothing.
        in.Instala(later::CtcFnc::CallSdVerCtc,
                   [this](const std::string&, const std::string&, const std::string&,
                          ado::Recordset&, ado::Recordset&, std::string&) {
                       ++listasVerificadas;
                       return false;
                   });
        in.Instala(later::frmDecOfic::InitForm, [this](forms::Form&) { ++consultasDdt; });
        in.Instala(later::frmDecOfic::gDeclaracion, [this] { return declaracionElegida; });
        in.Instala(later::Certificados::EligeCtc, [this](forms::Form&, const std::string& preset) {
            consultasCtc.push_back(preset);
            return ctcElegido;
        });
    }

    // Opens the transfer from the main window; `pasos` is what the broker does while it is
    // shown. Returns whether the form was still open when they ended (then it is cancelled).
    bool Abre(const std::function<void(FTrfDec&)>& pasos) {
        bool abierta = false;
        host.OnModal("FTrfDec", [&](forms::Form& f) {
            auto& t = static_cast<FTrfDec&>(f);
            pasos(t);
            abierta = t.IsLoaded();
            if (abierta) t.BCancelar.UserClick();
        });
        later::Certificados::FTrfDec(principal);
        return abierta;
    }
    // The broker types the identifier and presses "Aceptar".
    static void Lee(FTrfDec& f, const std::string& iddtext) {
        f.AcIddtext.SetText(iddtext);
        f.BInfo.UserClick();
    }
    // The broker types a certificate line and presses "&Insertar".
    static void Inserta(FTrfDec& f, const std::string& ictc, const std::string& linea) {
        f.AcICtc.SetText(ictc);
        f.AcInsCtc.SetText(linea);
        f.BInsCtc.UserClick();
    }
    // The list of the item shown: "identifier/line/version/residue/mark" each.
    static std::vector<std::string> Lineas(FTrfDec& f) {
        std::vector<std::string> r;
        for (int i = 1; i <= f.lVCtc().ItemCount(); ++i) {
            const forms::ListItem& l = f.lVCtc().Item(i);
            r.push_back(l.Text() + "/" + l.SubItem(1) + "/" + l.SubItem(2) + "/" + l.SubItem(3) +
                        "/" + l.Tag());
        }
        return r;
    }
    // The item shown: "number|position|unit|quantity|balance|previous on|next on".
    static std::string Item(FTrfDec& f) {
        return f.LaNartext.Caption() + "|" + f.LaIespnce.Caption() + "|" +
               f.LaCartuntdcl.Caption() + "|" + f.LaQartuntdcl.Caption() + "|" +
               f.LaQartuntdsp.Caption() + "|" + (f.BItmAnt.Enabled() ? "ant" : "-") + "|" +
               (f.BItemSig.Enabled() ? "sig" : "-");
    }
    std::vector<testsupport::Pedido> Pedidos(const std::string& servicio) const {
        return trfddt.Pedidos(servicio);
    }

    testsupport::TrfDdtSrv trfddt{server};
    coretest::Instalaciones in;
    forms::Form principal{"FMain"};
    std::map<std::string, std::string> motivos;  // "identifier/line" → refusal
    int version = 3;
    std::vector<std::string> verificadas;
    int listasVerificadas = 0;
    int consultasDdt = 0;
    std::string declaracionElegida;
    std::vector<std::string> consultasCtc;
    std::string ctcElegido;
};

}  // namespace trftest
