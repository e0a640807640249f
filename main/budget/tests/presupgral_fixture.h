/*
 * Sets up the shared state that the general budget's tests run on and opens the real window over
 * it. SetUp fills the tables, the globals and the server's answers, then replaces two component
 * factories with test ones, and TearDown undoes this in turn. A test queues a tariff answer with
 * Tarifa, changes a server answer with Garantia or Deposito if it needs to, and then calls Abre,
 * whose callback works on the window while it is modal and has to close it. The scripted control
 * and the certificate mark are globals because the tariff call is built by a factory and reads
 * them from there.
 */
#pragma once
// A workstation with a declaration to budget on the test customs server: the parameter
// rows, messages, cover row and item concepts of the general budget, the groups that
// budget installed, a connection client, and the cover-level tariff call answered by a
// scripted tariff control (its answer set per test).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "budget/Install.h"
#include "budget/frmPresupGral.h"
#include "budget/tests/presupgral_tablas.h"
#include "core/FMain.h"
#include "core/Registry.h"
#include "core/later/Componentes.h"
#include "core/later/frmPresupGral.h"
#include "core/testing/cliente_farlo.h"
#include "core/testing/instalaciones.h"
#include "items/Install.h"
#include "rt/date.h"
#include "server/tests/servidor.h"
#include "tariff/CAraCall.h"
#include "tariff/CalculaCotiz.h"
#include "tariff/Install.h"
#include "tariff/tests/vedidoz_doble.h"
#include "testsupport/customs_subidas.h"
#include "upload/Install.h"

namespace presupgraltest {

constexpr const char* kIddt = "26001IC04000123K";
constexpr const char* kImportador = "30111111118";
constexpr const char* kGarantia = "26001GA00001";
// Made of the values typed in the sub-account tab, 26, PES, EF and 123, with the 001 that also
// follows 26 in kIddt. Change one of them and the scripted answer no longer matches the request.
constexpr const char* kDeposito = "26001PESEF123";

// The scripted control of the test's cover-level call.
inline std::shared_ptr<tarifftest::VedidozDoble> gControl;
// Read during the tariff call, so a test has to set it before Abre; SetUp puts it back to false.
inline bool gCertif = false;

// The cover-level call on the scripted control: the real call, its loading events
// answered by the form, the control's answer read back.
class LlamadaCaratula : public tariff::CAraCall {
  public:
    rt::Variant PresupuestarCaratula() override {
        // The form and the call must hold the same control before the base method runs, since that
        // method works through it. When the window behind the call is not a frmPresupGral, only
        // the call gets it.
        if (auto* f = dynamic_cast<budget::frmPresupGral*>(hWndForm)) f->AraGral = gControl;
        Melquin = gControl;
        rt::Variant r = tariff::CAraCall::PresupuestarCaratula();
        // Written after the base call so that the test's choice is the value that stays.
        CertifInsp = gCertif;
        return r;
    }
};

class Puesto : public servertest::Servidor {
  protected:
    explicit Puesto(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : Servidor(engine) {}
    void SetUp() override {
        Servidor::SetUp();
        // A failed ASSERT leaves SetUp at once, so the tables and factories below would not be set
        // up.
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        const auto exe = tdb.Root().Path() / "exe";
        std::filesystem::create_directories(exe);
        Registry::RegSetString(Globales::gAppKey, "EXE", exe.string() + "/");
        db->SetOperDate("15/03/2026");
        items::Install();
        tariff::Install();
        budget::Install();
        upload::Install();
        gControl = std::make_shared<tarifftest::VedidozDoble>();
        gCertif = false;
        // The test factories go in after the modules' Install calls so that they are the last ones
        // registered, and before TekalSp and Abre, which need them.
        in.Instala(items::NuevoAraCall, [] { return std::make_unique<LlamadaCaratula>(); });
        in.Instala(later::Componentes::TekalSp,
                   [] { return std::make_shared<coretest::ClienteFarlo>("TK-PRUEBA", "T"); });
        FMain::Principal().TekalSp();
        Globales::gIddt = kIddt;
        Globales::gTipoDest = "IC04";
        Globales::gCstaImpExp = "I";
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        TablasSolapas(tdb);
        Ptr("STADDT", 1, "V", "VALIDO");
        Ptr("STADDT", 2, "I", "INVALIDO");
        Ptr("POSDOL", 1, "N");
        Ptr("DEVLIQ", 1, "PES");
        Ptr("CODTAX", 1, "010", "DERECHOS");
        Ptr("CODTAX", 2, "020", "IVA ADICIONAL");
        // Each text repeats its number, so a box reading "4030 - Mensaje 4030" shows which message
        // was asked for.
        for (int n : {58,   231,  232,  234,  2001, 2041, 2200, 2306, 4020, 4021, 4022,
                      4024, 4025, 4027, 4028, 4029, 4030, 4042, 4044, 4045, 4046, 4047,
                      4048, 4049, 4052, 5021, 7018, 7021, 7022, 7023, 7024, 7027, 9106})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        tdb.Insert("DDT", {{"IDDT", kIddt},
                           {"IDDTEXT", kIddt},
                           {"ISTA", "IC04"},
                           {"NDDTIMMIOE", kImportador},
                           {"LDDTNOMIOE", "IMPORTADORA SA"},
                           {"CDDTSTUDEV", "V"}});
        // These two concepts are the source of the figures in the tabs: 100 to pay under 010, and
        // 50 to guarantee for motive M1 under 020.
        Lqa("0001", "010", "P", "100");
        Lqa("0001", "020", "G", "50", "M1");
        // The server's default answers: the guarantee and the deposit of the tests.
        Garantia({kImportador, Globales::gCuit, "CO", "M1", "1000.00", "DOL", "", "C1", "E1"});
        Deposito({kImportador, Globales::gCuit, "", "", "1000.00"});
        servicios.PorDefecto("sd_pago", testsupport::Ok({{"REGISTRADO"}}));
    }
    // Runs against the order of SetUp: the factories go before the control they hand out, and the
    // base last. Quotes and the main window outlive a test object, so they are cleared here to
    // keep them out of the next test.
    void TearDown() override {
        in.Quita();
        gControl.reset();
        CalculaCotiz::LimpiaCotizaciones();
        FMain::Reinicia();
        Servidor::TearDown();
    }

    // Adds one concept, with the same amount in MLQA and MLQABOC and a zero base. Without a motive
    // the column is a database null, not an empty text.
    void Lqa(const char* nart, const char* tax, const char* tipo, const char* monto,
             const char* motivo = nullptr) {
        tdb.Insert("LQA", {{"ILIQ", kIddt},
                           {"NART", nart},
                           {"CLQATAX", tax},
                           {"CLQATYP", tipo},
                           {"MLQA", rt::Decimal::Parse(monto)},
                           {"MLQABOC", rt::Decimal::Parse(monto)},
                           {"MLQABAS", rt::Decimal()},
                           {"CLQAMOTGAR", motivo ? rt::Variant(motivo) : rt::Variant(rt::Null)}});
    }
    // Sets the answer for one guarantee number; other numbers keep theirs. By position the tests
    // use 0 as holder, 1 as broker, 2 as type, 3 as motive, 4 as available amount, 5 as currency,
    // 7 as class and 8 as state.
    void Garantia(std::vector<std::string> campos, const std::string& numero = kGarantia) {
        servicios.Responde("sd_gar", {numero}, testsupport::Ok({std::move(campos)}));
    }
    // The key includes the importer and the current broker, so it must equal what the window
    // sends. In the answer, field 0 is the importer, 1 the broker and 4 the balance.
    void Deposito(std::vector<std::string> campos, const std::string& deposito = kDeposito) {
        servicios.Responde("sd_cma", {deposito, kImportador, Globales::gCuit},
                           testsupport::Ok({std::move(campos)}));
    }
    // The cover-level tariff answer: documents and cover concepts.
    void Tarifa(std::vector<tarifftest::Var> docs = {}, std::vector<tarifftest::Con> lqa = {}) {
        tarifftest::Respuesta r;
        r.vars["RDocs"] = std::move(docs);
        r.lqa = std::move(lqa);
        gControl->respuestas.push_back(std::move(r));
    }
    // Opens the budget through the main window's entry, runs `enPantalla` while it is
    // shown; gOk.
    bool Abre(int16_t modo, bool vedidoz, std::function<void(budget::frmPresupGral&)> enPantalla,
              const std::string& cuit = "") {
        // The callback is registered first because InitPrgn shows the window before it returns.
        host.OnModal("frmPresupGral",
                     [&](forms::Form& f) { enPantalla(static_cast<budget::frmPresupGral&>(f)); });
        return later::frmPresupGral::InitPrgn(modo, vedidoz, cuit, FMain::Principal());
    }
    std::vector<std::string> Filas(const std::string& sql) {
        // The qualified name is needed: inside the class, plain Filas would find this method and
        // not the free function.
        return presupgraltest::Filas(*db, sql);
    }

    coretest::Instalaciones in;
    testsupport::Subidas subidas{server};
};

// The list's rows as "text|sub-item 1|…" (the visible columns).
inline std::vector<std::string> Lineas(const forms::ListView& l, int columnas) {
    std::vector<std::string> r;
    for (int i = 1; i <= l.ItemCount(); ++i) {
        std::string s = l.Item(i).Text();
        for (int c = 1; c < columnas; ++c) s += "|" + l.Item(i).SubItem(c);
        r.push_back(s);
    }
    return r;
}

}  // namespace presupgraltest
