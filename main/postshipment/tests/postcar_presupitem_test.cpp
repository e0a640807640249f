// The item budget's own checks over a fresh local database: nothing priced with a FOB
// total of 0, the third-agency requests against the item's cancellation lines, the stop
// when the tariff service has no route, and an engine failure shown as it comes.
#include <gtest/gtest.h>

#include "com/com.h"
#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "melquin/melquin.h"
#include "postshipment/FPostCar.h"
#include "postshipment/tests/postcar_puesto.h"
#include "testsupport/scripted_host.h"

namespace {

using postcartest::Botones;

constexpr const char* kIdSalida = "26001EC01000777X";
constexpr const char* kIddtPres = "LOC000000000777";

// Two items with FOB 1000 and an invalid cover, given to the form directly. No SRV row is
// inserted, so a test that needs a route to a service adds its own.
class PresupItemPostBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        Globales::gCodSi = "S";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        Ptr("TABON", 1, "S");
        tdb.Insert("DDT", {{"IDDT", kIddtPres}, {"IDDTEXT", kIdSalida}, {"CDDTSTUSGG", "I"}});
        for (const char* nart : {"0001", "0002"})
            tdb.Insert("ART", {{"IDDT", kIddtPres},
                               {"NART", nart},
                               {"NARTEXT", nart},
                               {"MARTFOB", rt::Decimal(1000)}});
        f.gIddt = kIddtPres;
        f.AcIddtext.SetText(kIdSalida);
        f.LaDddtoficiaDesc.SetCaption("01/12/2026");
        ado::RecordsetPtr rs;
        db->GetRs("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT", {rt::Variant(kIddtPres)}, rs,
                  CDataBase::kCmdText, CDataBase::kRsReadWrite);
        rs->SetActiveConnection(nullptr);
        f.gRsArt = rs;
        // These buttons start disabled so that the list of enabled ones shows what the run itself
        // changed.
        for (forms::CommandButton* b : {&f.BPacRom, &f.BPresGral, &f.BOfic}) b->SetEnabled(false);
        instalados.Instala(later::Farlo::TekalId, [] { return std::string("TK-0001"); });
    }
    void TearDown() override {
        if (f.IsLoaded()) f.Unload();
        instalados.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // EC01 is the type inside kIdSalida, so this row describes the cover's own destination; the
    // wide dates keep it in force on whatever day the test runs.
    void Sta(const char* salida) {
        tdb.Insert("STA", {{"ISTA", "EC01"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTASAL", salida}});
    }
    // The prefix is 8 characters long, which puts the code at positions 9 to 12: SOLB gives
    // 26001IT0SOLB0001.
    void Linea(const char* nart, const char* codigo) {
        tdb.Insert("DCN", {{"IDCN", kIddtPres},
                           {"NDCNART", nart},
                           {"IDCNAPU", std::string("26001IT0") + codigo + "0001"},
                           {"NDCNARTAPU", "0001"}});
    }
    std::vector<std::string> Cajas() const { return host.BoxTexts(); }

    testsupport::ScriptedHost host;
    coretest::Instalaciones instalados;
    FPostCar f;
};

class PresupItemPost : public testsupport::OnEngine<PresupItemPostBase> {};

TEST_P(PresupItemPost, AFobTotalOfZeroPricesNothingAndLeavesOnlyCancel) {
    f.LaMddtfobDesc.SetCaption("0,00");
    // Both buttons are enabled first, so finding just BCancel afterwards means the step switched
    // them off itself.
    f.BItem.SetEnabled(true);
    f.BPresItem.SetEnabled(true);
    f.BPresItem_Click();
    EXPECT_EQ(Cajas(),
              (std::vector<std::string>{
                  "TEKAL Novra - Errores|Al menos un item debe tener cantidades embarcadas "
                  "mayores a cero",
                  "TEKAL NOVRA - Errores|Deberá Cancelar y reintentar realizar el Postembarque "
                  "con, al menos, un item con cantidades embarcadas superiores a cero."}));
    EXPECT_EQ(host.Boxes()[0].icon, forms::mb::Critical);
    EXPECT_EQ(Botones(f), "BCancel");
    // The status is still the "I" of SetUp: a run without anything to price does not validate the
    // cover.
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUSGG FROM DDT").ToString(), "I");
}

TEST_P(PresupItemPost, RequestsAreCheckedAgainstTheItemsCancellationLines) {
    struct Caso {
        const char* nombre;
        const char* salida;  // CSTASAL of the destination type
        std::vector<const char*> solicitudes;
        std::vector<const char*> lineas;  // codes at positions 9-12 of item 0001's lines
        long numero;                      // 0: covered
        const char* fuente;
        const char* descripcion;
    };
    // The covered case lists its lines in the reverse order of the requests, as order must not
    // matter. The two failures share number -9999 and differ in source and text: missing codes are
    // listed by name, while an item without any line fails in the reading, hence "GetRs" in the
    // source.
    const Caso casos[] = {
        {"covered", "S", {"SOLA", "SOLB"}, {"SOLB", "SOLA"}, 0, "", ""},
        {"A, B and C against B",
         "S",
         {"SOLA", "SOLB", "SOLC"},
         {"SOLB"},
         -9999,
         " - FPostCar.CheckPostSito",
         "Falta informar las siguientes solicitudes :\r\nSOLA, SOLC"},
        {"requests and no lines",
         "S",
         {"SOLA"},
         {},
         -9999,
         "GetRs - FPostCar.CheckPostSito",
         "No se encuentra la información de los cancelaciones"},
        {"no requests", "S", {}, {}, 0, "", ""},
        {"not an exit destination", "N", {"SOLA"}, {}, 0, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both tables are emptied so that no destination or line of one case covers a request in
        // the next.
        tdb.Exec("DELETE FROM STA");
        tdb.Exec("DELETE FROM DCN");
        Sta(c.salida);
        for (const char* l : c.lineas) Linea("0001", l);
        // In the case of A, B and C this line holds the missing SOLC, yet SOLC is still reported.
        // It also keeps DCN from being empty in the case without lines, so the reading must filter
        // by item.
        Linea("0002", "SOLC");  // another item's line covers nothing here
        auto solicitudes = com::Create<melquin::IVars>(melquin::kProgIdVars);
        for (const char* s : c.solicitudes) solicitudes->AddVar(std::string(s), std::string("1"));
        // The check works on the recordset's current row, which has to be item 0001, the one the
        // lines were added for.
        f.gRsArt->MoveFirst();
        try {
            EXPECT_TRUE(f.CheckPostSito(solicitudes.get()));
            // Reached when nothing was thrown, so a case that expects an error fails here instead
            // of passing unnoticed.
            EXPECT_EQ(c.numero, 0);
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), c.numero);
            EXPECT_EQ(e.Source(), c.fuente);
            EXPECT_EQ(e.Description(), c.descripcion);
        }
    }
    // A null collection counts as no requests at all.
    EXPECT_TRUE(f.CheckPostSito(nullptr));
}

TEST_P(PresupItemPost, WithoutARouteToTheTariffServiceTheRunStopsAndCanStartAgain) {
    f.Load();
    f.LaMddtfobDesc.SetCaption("2.000,00");
    f.BPresItem.SetEnabled(true);
    // With SRV empty the run ends at the first lookup of a service. The item button stays enabled
    // and the progress text is cleared, so the broker can start again once the route exists.
    f.BPresItem_Click();
    EXPECT_EQ(
        Cajas(),
        (std::vector<std::string>{"Sistema Informático Novra|No existen datos en la tabla SRV"}));
    EXPECT_EQ(Botones(f), "BPresItem BCancel");
    EXPECT_EQ(f.LaMensajeDesc.Caption(), "");
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUSGG FROM DDT").ToString(), "I");
}

TEST_P(PresupItemPost, AnEngineFailureIsShownWithItsDescriptionAndStopsTheRun) {
    Globales::gNodoActual = "NODO1";
    // Unlike in the test before, the tariff service has a route for this node, so the run gets
    // past the lookup and the failure comes from the engine.
    tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                       {"SERVICE", "arasrv"},
                       {"SRVHOST", "127.0.0.1"},
                       {"INSTANCE", "1"},
                       {"PORT", "1"}});
    f.Load();
    f.LaMddtfobDesc.SetCaption("2.000,00");
    f.BPresItem_Click();
    ASSERT_EQ(host.Boxes().size(), 1u);
    // The empty title tells this box from the one for a missing route, which carries the
    // application's title.
    EXPECT_EQ(host.Boxes()[0].title, "");
    // The engine knows nothing of this item: its own text, as it reports it.
    EXPECT_EQ(host.Boxes()[0].prompt, "Error no documentado");
    EXPECT_EQ(host.Boxes()[0].icon, forms::mb::Critical);
    EXPECT_EQ(Botones(f), "BPresItem BCancel");
    EXPECT_EQ(f.LaMensajeDesc.Caption(), "");
    // The failed run leaves the cover invalid, just as the missing route does.
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUSGG FROM DDT").ToString(), "I");
}

TEKAL_ON_BOTH_ENGINES(PresupItemPost);

}  // namespace
