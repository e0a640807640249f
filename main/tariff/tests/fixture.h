/*
 * Sets up what a tariff call needs and records what the call does. `Tarifa` seeds the tables and
 * globals, then ties the record `r` to a scripted control and to the host `anfitrion`. When the
 * record raises an event, the host logs it, runs the action registered under its name and answers
 * whether to cancel; the item action puts its block on the control. The hooks and globals are
 * shared by the whole process, so the hooks are taken out again in `TearDown`, before the base
 * closes down.
 */
#pragma once
// A workstation with a declaration of one item, the parameter groups the tariff call
// reads, the test customs server and a scripted tariff control; a recording host answers
// the record's events.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/Farlo.h"
#include "items/CAraCall.h"
#include "server/tests/servidor.h"
#include "tariff/CAraCall.h"
#include "tariff/CMarcarDesp.h"
#include "tariff/CalculaCotiz.h"
#include "tariff/tests/vedidoz_doble.h"
#include "testsupport/item_fixtures.h"

namespace tarifftest {

using tariff::aracall::Texto;

constexpr const char* kIddt = "17001IC04000001K";

// The record with its private steps within reach.
class Registro : public tariff::CAraCall {
  public:
    using CAraCall::CalcLiqModelos;
    using CAraCall::GetAraMem;
    using CAraCall::gModeloActual;
    using CAraCall::MontosVedidoz;
    using CAraCall::MontosVedidozPrg;
};

// Records every event ("Progress caption pct" or the event's name) and answers them:
// `cancela` names the events whose handler sets Cancel; `acciones` run in the handler.
class Anfitrion : public items::CAraCallHost {
  public:
    std::vector<std::string> eventos;
    std::set<std::string> cancela;
    std::map<std::string, std::function<void()>> acciones;

    void Progress(std::string& caption, int16_t& pct) override {
        eventos.push_back(caption + " " + std::to_string(pct));
    }
// `#N` turns the method name into text, so the names logged and the keys of `cancela` and
// `acciones` are spelled exactly like the methods. A misspelled key matches nothing and raises no
// error.
#define TARIFF_EVENTO(N)            \
    void N(bool& cancel) override { \
        Atiende(#N, cancel);        \
    }
    TARIFF_EVENTO(CallLiqM)
    TARIFF_EVENTO(CallLiqMan)
    TARIFF_EVENTO(LoadInfoPendrix)
    TARIFF_EVENTO(LoadInfoCpl)
    TARIFF_EVENTO(LoadVentajas)
    TARIFF_EVENTO(LoadItemData)
    TARIFF_EVENTO(LoadDDTData)
    TARIFF_EVENTO(LoadIngBrutos)
    TARIFF_EVENTO(LoadCancelaciones)
    TARIFF_EVENTO(LoadTotals)
    TARIFF_EVENTO(LoadInfoMarcas)
#undef TARIFF_EVENTO

    // The events without the progress reports.
    std::vector<std::string> Cargas() const {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. A progress caption that began with "Load" or "Call" would be kept too.
        std::vector<std::string> r;
        for (const auto& e : eventos)
            if (e.rfind("Load", 0) == 0 || e.rfind("Call", 0) == 0) r.push_back(e);
        return r;
    }

  private:
    // The event is logged before its action runs, so it is on record even if the action throws.
    // `cancel` is set last and both ways: an action may still add its own name to `cancela`, and a
    // true value passed in is reset when the name is not there.
    void Atiende(const char* nombre, bool& cancel) {
        eventos.push_back(nombre);
        if (auto a = acciones.find(nombre); a != acciones.end()) a->second();
        cancel = cancela.count(nombre) > 0;
    }
};

class Tarifa : public servertest::Servidor {
  protected:
    explicit Tarifa(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : Servidor(engine) {}
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("17/12/2026");
        CalculaCotiz::LimpiaCotizaciones();
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gTipoDest = "IC04";
        Globales::gCstaImpExp = "I";
        Globales::gIddt = kIddt;
        Globales::gMarcasValidas = true;
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        Ptr("DEVLIQ", 1, "DOL");
        Ptr("IMPEXP", 0, "I");
        Ptr("IMPEXP", 1, "E");
        Ptr("CODTAX", 1, "010");
        Ptr("CODTAX", 15, "020");
        Ptr("CTRCUPO", 1, "N");
        Ptr("TIPTAX", 0, "P");
        Ptr("TIPTAX", 1, "G");
        Ptr("TIPTAX", 4, "K");
        // Parameter i gets the text "M" plus i, so number 2 holds "M2", the rule that `Str` stores
        // further down.
        for (int i = 1; i <= 5; ++i) {
            const std::string m = "M" + std::to_string(i);
            Ptr("MMTIMP", i, m.c_str());
        }
        // The letters are out of alphabetical order on purpose of the lookup: number 1 is "C" and
        // number 2 is "A", so a number cannot be turned into its letter by counting.
        const char* rel[] = {"C", "A", "B", "D", "E"};
        for (int i = 0; i < 5; ++i) Ptr("TYPREL", i + 1, rel[i]);
        for (int n : {2217, 30, 410, 491})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        tdb.Insert("DDT", {{"IDDT", kIddt},
                           {"IDDTEXT", kIddt},
                           {"MDDTFOB", rt::Decimal(1000)},
                           {"MDDTFLE", rt::Decimal(100)},
                           {"MDDTASS", rt::Decimal(10)},
                           {"CDDTDEVFOB", "DOL"},
                           {"CDDTDEVFLE", "DOL"},
                           {"CDDTDEVASS", "DOL"},
                           {"CDDTIMPEXP", "I"},
                           {"NDDTIMMIOE", "30111111118"},
                           {"CDDTPAIDST", "212"}});
        tdb.Insert(
            "TPR",
            {{"IDDT", kIddt}, {"MTPRAJUINC", rt::Decimal(50)}, {"MTPRAJUDED", rt::Decimal(20)}});
        Str("M2");
        items::NuevoMarcarDesp.Install([] { return std::make_shared<CMarcarDesp>(); });
        later::Farlo::TekalId.Install([] { return std::string("TK-0001"); });
        // The comma expression first sets the result amount to zero and then returns true: success
        // with nothing suspended.
        later::BatchFnc::MontoSuspension.Install(
            [](const rt::Decimal&, rt::Decimal& r) { return r = rt::Decimal(), true; });

        control = std::make_shared<VedidozDoble>();
        r.Melquin = control;
        // The record gets a plain pointer to the host. `anfitrion` is declared before `r`, so it
        // is destroyed after it.
        r.SetHost(&anfitrion);
        r.Iddt = kIddt;
        r.Nart = "0001";
        r.Carttyp = "T1";
        r.MARTFOB = rt::Decimal(100);
        r.Iespnce = "8471.30.00.100A";
        // The item form's loaders: the item block on the control.
        anfitrion.acciones["LoadItemData"] = [this] {
            // The block is built when the event fires, so a position that a test puts in
            // `r.Iespnce` after `SetUp` is used. MARTFOB is fixed text and does not follow
            // `r.MARTFOB`.
            auto art = NuevasVars();
            art->AddVar("IESPNCE", r.Iespnce, "");
            art->AddVar("MARTFOB", "100.00", "");
            art->AddVar("SLLAMA", "1", "");
            art->AddVar("MODELO", "0", "");
            control->PutArt(art);
        };
    }
    void TearDown() override {
        items::NuevoMarcarDesp.Install(nullptr);
        later::Farlo::TekalId.Install(nullptr);
        later::BatchFnc::MontoSuspension.Install(nullptr);
        CalculaCotiz::LimpiaCotizaciones();
        servertest::Servidor::TearDown();
    }
    // The taxable-moment rule of the item type T1 at IC04.
    void Str(const char* regla) {
        // Emptying the table first leaves a single rule, so a test can call this again to replace
        // the "M2" of `SetUp`.
        tdb.Exec("DELETE FROM STR");
        tdb.Insert("STR", {{"ISTA", "IC04"},
                           {"CSTRTYPART", "T1"},
                           {"CSTRFECIMP", regla},
                           {"DSTREFF", rt::Date::Parse("01/01/2000")},
                           {"DSTRFIN", rt::Date::Parse("01/01/3001")}});
    }
    // The source of the error the record raises, with the error itself.
    template <class F>
    rt::Error Falla(F&& f) {
        // Only `rt::Error` is caught; other exceptions reach the test framework. If `f` raises
        // nothing, the failure is noted and an error numbered 0 is returned, so the caller's own
        // checks still run.
        try {
            f();
        } catch (const rt::Error& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return rt::Error(0, "", "");
    }

    std::shared_ptr<VedidozDoble> control;
    Anfitrion anfitrion;
    Registro r;
};

}  // namespace tarifftest
