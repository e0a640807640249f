// The gross-income form in the scripted host: the registration number, the lines, the
// redistribution of the coefficients, and OK's store and upload.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/later/Farlo.h"
#include "declaration/FIngBrutos.h"
#include "declaration/tests/caratula_puesto.h"
#include "testsupport/process.h"

namespace {

using caratulatest::kNuevo;
using dorquin::CK_TypeUse;

class IngBrutosBase : public caratulatest::Caratula {
  protected:
    using caratulatest::Caratula::Caratula;
    void SetUp() override {
        caratulatest::Caratula::SetUp();
        Globales::gIddt = kNuevo;
        tdb.Insert("DDT", {{"IDDT", kNuevo}, {"IDDTEXT", kNuevo}, {"NDDTIMMIOE", "20222222223"}});
        tdb.Insert("ART", {{"IDDT", kNuevo}, {"NART", "0001"}, {"CARTETA", "V"}});
        for (const char* c : {"901", "902", "903"}) Jurisdiccion(c, "S");
        Jurisdiccion("924", "N");
        for (int n : {9090, 9091, 9092, 9096, 9097, 9098, 9100, 9101})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
    }
    void Jurisdiccion(const char* codigo, const char* adherida) {
        tdb.Insert("JRD", {{"CJRD", codigo},
                           {"LJRDDESC", std::string("JURISDICCION ") + codigo},
                           {"CJRDINDADH", adherida},
                           {"DJRDEFF", rt::Date(2000, 1, 1)},
                           {"DJRDFIN", rt::Date(3001, 1, 1)}});
    }
    void Abre(std::function<void(FIngBrutos&)> accion) {
        host.OnModal("FIngBrutos",
                     [accion](forms::Form& f) { accion(static_cast<FIngBrutos&>(f)); });
        FIngBrutos::Muestra(FMain::Principal());
    }
    // A registered importer in the agreement with a valid number.
    static void Inscripto(FIngBrutos& f) {
        ASSERT_TRUE(Escribe(f.AcCcibexento, "S"));
        ASSERT_TRUE(Escribe(f.AcCcibinscon, "S"));
        ASSERT_TRUE(Escribe(f.AcCcibnumins, "901-123456-3"));
    }
    static void Linea(FIngBrutos& f, const char* codigo, const char* coeficiente) {
        f.AcCdibjuris.SetText(codigo);
        f.AcQdibcoefic.SetText(coeficiente);
        f.cmdIns.UserClick();
    }
    std::vector<std::string> Lineas(FIngBrutos& f) {
        std::vector<std::string> r;
        for (int i = 1; i <= f.lstBody.ItemCount(); ++i)
            r.push_back(f.lstBody.Item(i).Text() + "=" + f.lstBody.Item(i).SubItem(1));
        return r;
    }
};

class IngBrutos : public testsupport::OnEngine<IngBrutosBase> {};

TEST_P(IngBrutos, TheRegistrationNumberHasItsLayoutAndCheckDigit) {
    Abre([this](FIngBrutos& f) {
        ASSERT_TRUE(Escribe(f.AcCcibexento, "S"));
        ASSERT_TRUE(Escribe(f.AcCcibinscon, "S"));
        struct Caso {
            const char* texto;
            const char* queda;  // nullptr: refused
            const char* caja;
        } casos[] = {
            {"901-123456-3", "901-123456-3", ""},
            {"9011234563", "901-123456-3", ""},
            {"901-123456-7", nullptr, "9092 - Mensaje 9092"},
            {"9011234567", nullptr, "9092 - Mensaje 9092"},
            {"901-12345", nullptr, "9090 - Mensaje 9090"},
            {"90A-123456-3", nullptr, "9090 - Mensaje 9090"},
            {"901-000000-1", "901-000000-1", ""},
            {"901-100000-0", "901-100000-0", ""},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.texto);
            host.ClearRecord();
            const bool ok = Escribe(f.AcCcibnumins, c.texto);
            EXPECT_EQ(ok, c.queda != nullptr);
            if (c.queda) {
                EXPECT_EQ(f.AcCcibnumins.Text(), c.queda);
                EXPECT_TRUE(host.Boxes().empty());
            } else {
                EXPECT_EQ(host.LastBox().prompt, c.caja);
            }
        }
        f.cmdCancelar.UserClick();
    });
}

TEST_P(IngBrutos, LinesRefuseARepeatedJurisdictionAndASingleOneInTheAgreement) {
    Abre([this](FIngBrutos& f) {
        Inscripto(f);
        // A coefficient of 1 for an importer in the agreement: 9096, the fields emptied.
        f.AcCdibjuris.SetText("901");
        ASSERT_TRUE(Escribe(f.AcQdibcoefic, "1"));
        EXPECT_EQ(host.LastBox().prompt, "9096 - Mensaje 9096");
        EXPECT_TRUE(f.AcQdibcoefic.Text().empty());
        Linea(f, "901", "0,5");
        Linea(f, "901", "0,5");
        EXPECT_EQ(host.LastBox().prompt, "9097 - Mensaje 9097");
        EXPECT_EQ(f.lstBody.ItemCount(), 1);
        // A single line in the agreement is refused at OK.
        f.CmdOk.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "9096 - Mensaje 9096");
        EXPECT_TRUE(f.Visible());
        // OK has marked the items invalid before any check.
        EXPECT_EQ(tdb.Count("ART", "CARTETA = 'I'"), 1);
        f.cmdCancelar.UserClick();
    });
    EXPECT_EQ(tdb.Count("CIB"), 0);
}

TEST_P(IngBrutos, NonAdheredSharesPassToTheAdheredJurisdictions) {
    Abre([this](FIngBrutos& f) {
        Inscripto(f);
        Linea(f, "901", "0,2");
        Linea(f, "902", "0,3");
        Linea(f, "903", "0,1");
        // A jurisdiction that has not adhered comes only from stored lines or defaults.
        f.AgregaLinea("924", rt::Decimal::Parse("0.4"));
        EXPECT_TRUE(f.ValidaCoeficientes());
        EXPECT_EQ(Lineas(f), (std::vector<std::string>{"901=0,3333", "902=0,5000", "903=0,1667",
                                                       "924 (no adh.)=0"}));
        // Three lines of 0,3333 do not make 1.
        f.lstBody.Clear();
        Linea(f, "901", "0,3333");
        Linea(f, "902", "0,3333");
        Linea(f, "903", "0,3333");
        host.ClearRecord();
        EXPECT_FALSE(f.ValidaCoeficientes());
        EXPECT_EQ(host.LastBox().prompt, "La suma de los coeficientes debe ser igual a 1");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
        f.cmdCancelar.UserClick();
    });
}

TEST_P(IngBrutos, OkStoresTheLinesAndTheUploadMakesThemValid) {
    Abre([](FIngBrutos& f) {
        Inscripto(f);
        Linea(f, "901", "0,6");
        Linea(f, "902", "0,4");
        f.CmdOk.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_EQ(envios, std::vector<std::string>{std::string(kNuevo) + " 2 RED-7"});
    EXPECT_EQ(tdb.Count("CIB",
                        "IDDT = ? AND CCIBEXENTO = 'S' AND CCIBINSCON = 'S' AND "
                        "CCIBNUMINS = '901-123456-3' AND CCIBSTUIB = 'V'",
                        {kNuevo}),
              1);
    EXPECT_EQ(tdb.Count("DIB", "IDDT = ?", {kNuevo}), 2);
    EXPECT_EQ(tdb.Scalar("SELECT QDIBCOEFIC FROM DIB WHERE CDIBJURIS = '901'").ToString(), "0,6");
    EXPECT_EQ(tdb.Count("VIB", "CVIBIPR = '20222222223'"), 2);
    EXPECT_EQ(Globales::gPacOri, "N");
    // The defaults come back for the importer.
    Abre([this](FIngBrutos& f) {
        EXPECT_EQ(f.AcCcibexento.Text(), "S");
        EXPECT_EQ(f.lstBody.ItemCount(), 2);
        f.lstBody.Clear();
        f.cmdDef.UserClick();
        EXPECT_EQ(Lineas(f), (std::vector<std::string>{"901=0,6000", "902=0,4000"}));
        f.cmdCancelar.UserClick();
    });
}

// Stored lines and defaults the server holds after the others (moved to another
// declaration or importer and back) load in the order they were stored.
TEST_P(IngBrutos, StoredLinesAndDefaultsLoadInTheOrderTheyWereStored) {
    tdb.Insert("CIB", {{"IDDT", kNuevo}, {"CCIBEXENTO", "S"}, {"CCIBINSCON", "S"}});
    const std::string cuit =
        tdb.Scalar("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?", {kNuevo}).ToString();
    for (const char* j : {"902", "901"}) {
        tdb.Insert("DIB",
                   {{"IDDT", kNuevo}, {"CDIBJURIS", j}, {"QDIBCOEFIC", rt::Decimal::Parse("0.5")}});
        tdb.Insert(
            "VIB",
            {{"CVIBIPR", cuit}, {"CVIBJURIS", j}, {"QVIBCOEFIC", rt::Decimal::Parse("0.5")}});
    }
    tdb.Exec("UPDATE DIB SET IDDT = 'OTRA' WHERE CDIBJURIS = '902'");
    tdb.Exec("UPDATE DIB SET IDDT = ? WHERE IDDT = 'OTRA'", {kNuevo});
    tdb.Exec("UPDATE VIB SET CVIBIPR = 'OTRO' WHERE CVIBJURIS = '902'");
    tdb.Exec("UPDATE VIB SET CVIBIPR = ? WHERE CVIBIPR = 'OTRO'", {cuit});
    Abre([this](FIngBrutos& f) {
        EXPECT_EQ(Lineas(f), (std::vector<std::string>{"902=0,5000", "901=0,5000"}));
        f.lstBody.Clear();
        f.cmdDef.UserClick();
        EXPECT_EQ(Lineas(f), (std::vector<std::string>{"902=0,5000", "901=0,5000"}));
        f.cmdCancelar.UserClick();
    });
}

TEST_P(IngBrutos, AStoreThatFailsLeavesTheStoredLinesAsTheyWere) {
    tdb.Insert("CIB", {{"IDDT", kNuevo}, {"CCIBEXENTO", "N"}, {"CCIBSTUIB", "V"}});
    tdb.Insert("DIB", {{"IDDT", kNuevo}, {"CDIBJURIS", "903"}});
    tdb.Refuse("falla", "BEFORE INSERT", "VIB", "", "falla inyectada");
    Abre([this](FIngBrutos& f) {
        Inscripto(f);
        Linea(f, "901", "0,6");
        Linea(f, "902", "0,4");
        f.CmdOk.UserClick();
        EXPECT_TRUE(f.Visible());
        EXPECT_TRUE(f.Enabled());
        EXPECT_EQ(host.LastBox().prompt.rfind("Error: ", 0), 0u) << host.LastBox().prompt;
        f.cmdCancelar.UserClick();
    });
    EXPECT_EQ(tdb.Count("CIB", "CCIBEXENTO = 'N' AND CCIBSTUIB = 'V'"), 1);
    EXPECT_EQ(tdb.Count("DIB", "CDIBJURIS = '903'"), 1);
    EXPECT_EQ(tdb.Count("DIB"), 1);
    EXPECT_TRUE(envios.empty());
}

TEST_P(IngBrutos, ARefusedUploadKeepsTheDataInvalidAndTheFormOpen) {
    subidaAceptada = false;
    Abre([this](FIngBrutos& f) {
        ASSERT_TRUE(Escribe(f.AcCcibexento, "N"));
        EXPECT_EQ(f.AcCdibjuris.TypeUse(), CK_TypeUse::TForbidden);
        f.CmdOk.UserClick();
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(tdb.Count("CIB", "CCIBSTUIB = 'I'"), 1);
        f.cmdCancelar.UserClick();
    });
}

// Two workstations press OK at once on the gross income of two declarations of one
// importer, each a process of its own on one database; the test lets them into their
// writes together (it holds both declarations' CIB rows on the server, the write lock on
// the file). Before, on the server both deleted the importer's lines before either had
// committed, and both sets stayed (901 0.5000, 902 0.5000, 901 0.7500 and 903 0.2500: the
// defaults added up to 2). Round 0 is the importer's first save.
TEST_P(IngBrutos, TwoSavingOneImportersLinesAtOnceLeaveTheLinesOfOneSave) {
    constexpr int kRondas = 2;
    constexpr const char* kOtra = "24001IC04000002@";
    tdb.Insert("DDT", {{"IDDT", kOtra}, {"IDDTEXT", kOtra}, {"NDDTIMMIOE", "20222222223"}});
    tdb.Insert("ART", {{"IDDT", kOtra}, {"NART", "0001"}, {"CARTETA", "V"}});
    for (const char* d : {kNuevo, kOtra}) tdb.Insert("CIB", {{"IDDT", d}, {"CCIBEXENTO", "N"}});
    const struct {
        const char* iddt;
        std::vector<std::string> lineas;  // "jurisdiction coefficient"
    } puestos[] = {{kNuevo, {"901 0,5", "902 0,5"}}, {kOtra, {"901 0,75", "903 0,25"}}};
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        // Made before the test takes its lock: a process forked while this one holds the
        // file's write lock would inherit a lock state it does not hold.
        std::vector<std::unique_ptr<testsupport::process::Child>> hijos;
        for (const auto& p : puestos) {
            // Within the 20 characters an identifier may have.
            const std::string id = std::string("TK-IB-") + std::string(p.iddt).substr(10);
            hijos.push_back(std::make_unique<testsupport::process::Child>(
                [this, &p, id](testsupport::process::Child& yo) {
                    // Each an installation of its own, as two workstations are.
                    later::Farlo::TekalId.Install([id] { return id; });
                    auto propia = std::make_shared<CDataBase>();
                    propia->SetOperDate("15/03/2024");
                    if (!propia->OpenDB("")) return 1;
                    Globales::SetDataBase(propia);
                    Globales::gIddt = p.iddt;
                    if (yo.Receive(std::chrono::seconds(60)) != "va") return 2;
                    Abre([&](FIngBrutos& f) {
                        Inscripto(f);
                        f.lstBody.Clear();
                        for (const auto& l : p.lineas)
                            Linea(f, l.substr(0, 3).c_str(), l.substr(4).c_str());
                        f.CmdOk.UserClick();
                        if (f.Visible()) {
                            ADD_FAILURE() << host.LastBox().prompt;
                            f.cmdCancelar.UserClick();
                        }
                    });
                    return 0;
                }));
        }
        {
            CDataBase::Transaccion retiene(*db);
            ado::RecordsetPtr rs;
            db->GetRs("SELECT IDDT FROM CIB WITH (UPDLOCK) WHERE IDDT IN (?, ?)", {kNuevo, kOtra},
                      rs);
            rs->Close();
            for (auto& h : hijos) h->Send("va");
            // Long enough for both to come to the held rows.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        for (auto& h : hijos) EXPECT_EQ(h->Wait(), 0);
        auto rs = tdb.Query(
            "SELECT CVIBJURIS, QVIBCOEFIC FROM VIB WHERE CVIBIPR = '20222222223' ORDER BY "
            "CVIBJURIS");
        std::vector<std::string> guardadas;
        for (; !rs->Eof(); rs->MoveNext())
            guardadas.push_back(rs->Value("CVIBJURIS").ToString() + " " +
                                rs->Value("QVIBCOEFIC").ToString());
        EXPECT_TRUE(guardadas == puestos[0].lineas || guardadas == puestos[1].lineas)
            << testing::PrintToString(guardadas);
        if (HasFailure()) break;
    }
}

TEKAL_ON_BOTH_ENGINES(IngBrutos);

}  // namespace
