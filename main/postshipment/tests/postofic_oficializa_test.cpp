// "&Oficializar" and "Certificacion PAC/ROM" of the post-shipment cover on a workstation
// logged on by card: the real upload group against the test customs server's upload
// services, the real connection client with the test provider for the post-shipment
// officialisation, a scripted engine and a recording print. The upload and officialisation
// entries are wrapped so that every call lands in one ordered trace before it goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/later/FPostPac.h"
#include "core/later/Impresion.h"
#include "core/later/Oficializacion.h"
#include "core/later/TekalOfic.h"
#include "core/testing/borrado_debido.h"
#include "murvo/murvo.h"
#include "postshipment/FPostCar.h"
#include "postshipment/Install.h"
#include "postshipment/tests/motor_post.h"
#include "rt/error.h"
#include "testsupport/customs_subidas.h"
#include "upload/GenerarInterfaz.h"
#include "upload/Inicio.h"
#include "upload/TekalOfic.h"
#include "upload/tests/puesto_oficial.h"

namespace {

using uploadtest::kIddt;

// An engine whose officialisation lists the given items; it notes its two calls.
class MotorOficPost : public postcartest::MotorQuieto {
  public:
    // The engine keeps only a reference to the trace, so the vector must outlive it; the fixture
    // declares the trace before the engine and the form, which are therefore destroyed first.
    explicit MotorOficPost(std::vector<std::string>& traza) : traza_(traza) {}
    std::vector<std::string> listados;
    std::string host, tekalId;

    // The four recordsets are ignored and the answer depends on `listados` alone. With {"0002"}
    // the query ends in IN ('', ?) with the declaration and "0002" as arguments; the leading
    // literal keeps the list valid SQL when no item is listed, and the placeholders must stay in
    // the order of `args`.
    ado::RecordsetPtr OficializarPostEmbarque(const std::string& iddt, const std::string& fecha,
                                              const ado::RecordsetPtr&, const ado::RecordsetPtr&,
                                              const ado::RecordsetPtr&,
                                              const ado::RecordsetPtr&) override {
        traza_.push_back("motor " + iddt + " " + fecha);
        std::string lista = "''";
        std::vector<rt::Variant> args{rt::Variant(iddt)};
        for (const std::string& n : listados) {
            lista += ", ?";
            args.emplace_back(n);
        }
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs(
            "SELECT NART FROM ART WHERE IDDT = ? AND NART IN (" + lista + ") ORDER BY NART", args,
            rs);
        return rs;
    }
    std::string SrvHost() const override { return host; }
    // The form writes the host and the installation through these setters, and the test reads the
    // fields back to see what it passed.
    void SetSrvHost(const std::string& v) override { host = v; }
    std::string TekalId() const override { return tekalId; }
    void SetTekalId(const std::string& v) override { tekalId = v; }
    // The call is noted before the throw, so a failing run still ends its trace with "fin motor".
    void FinalizarOficializacion(const std::string& iddt, const std::string&) override {
        traza_.push_back("fin motor " + iddt);
        if (fallaAlFinalizar) throw rt::Error(5, "Murvo.ValidaPost", "Sin espacio de trabajo");
    }
    bool fallaAlFinalizar = false;

  private:
    std::vector<std::string>& traza_;
};

class OficPostBase : public uploadtest::PuestoOficial {
  protected:
    using uploadtest::PuestoOficial::PuestoOficial;
    // The base fixture comes first because the rows, answers and wrappers below use its database
    // and test servers.
    void SetUp() override {
        uploadtest::PuestoOficial::SetUp();
        // The tolerance messages expected below, "9203 - Montos fuera de tolerancia", are built
        // from this row.
        tdb.Insert("ERR", {{"NUMERO", 9203}, {"MENSAJE", "Montos fuera de tolerancia"}});
        Ptr("TABON", 1, "S");
        Ptr("STADDT", 1, "V");
        // With "N" a click on BOfic goes ahead without the tolerance check. The tests of the check
        // call ControlTolerancia directly, or replace this row by "S".
        Ptr("PSTCTRL", 1, "N");
        // The last two texts are the whole and decimal parts of the tolerance: "0" and "01" give
        // 0.01, while "0" and "5" give 0.5.
        Ptr("PSTTOL", 1, "0", "01");
        Globales::gCodSi = "S";
        Globales::gCodValido = "V";
        // Both the provider and the customs server accept the officialisation by default; the
        // refusal test overwrites the server's answer.
        provider.Answer("POST!", "OK");
        farlos.Fixture().post[kIddt] = {"OK", " "};
        uploadtest::Declaracion(tdb, servertest::kCuitTarjeta, "30999999994", "O'Brien", 2);
        // Item 1 carries PAC/ROM lines; the engine lists item 2 only.
        tdb.Insert("DCM", {{"IDDT", kIddt}, {"NART", "0001"}});
        postshipment::Install();
        // Each call of the upload and the connection client noted, then the real one.
        instalados.Instala(later::TekalOfic::EnviarPACPost, [this] {
            // Noting the call before passing it on keeps a failed upload in the trace, which the
            // refusal tests rely on to see where the run stopped.
            traza.push_back("PAC");
            return TekalOfic::EnviarPACPost();
        });
        // The trace keeps only the segment type, the item and the last flag. Type 0 goes with item
        // "0000" for the cover and type 1 with a real item number.
        instalados.Instala(
            later::TekalOfic::EnviarSegmento,
            [this](const std::string& iddt, const std::string& nart, int16_t tipo,
                   const std::string& idRed, std::string& err, bool completo, bool otro) {
                traza.push_back("segmento " + std::to_string(tipo) + " " + nart +
                                (otro ? " con items" : " sin items"));
                return TekalOfic::EnviarSegmento(iddt, nart, tipo, idRed, err, completo, otro);
            });
        instalados.Instala(later::Oficializacion::PostOficFarlo,
                           [this](const std::string& id, int16_t items) {
                               traza.push_back("POST! " + id + " " + std::to_string(items));
                               return Inicio::PostOficFarlo(id, items);
                           });
        // Printing is replaced outright and reports success. The DDT row count taken at this
        // moment shows whether the copy still existed when the print was asked for.
        instalados.Instala(later::Impresion::ImprimirDeclaracion,
                           [this](int16_t op, const std::string& canal, const std::string& ramo,
                                  const std::string& color, const std::string& id,
                                  const std::string& actual, const std::string& fecha,
                                  const std::string& organismo, const std::string& estado) {
                               traza.push_back("imprime " + std::to_string(op) + "|" + canal + "|" +
                                               ramo + "|" + color + "|" + id + "|" + actual + "|" +
                                               fecha + "|" + organismo + "|" + estado + " DDT " +
                                               std::to_string(tdb.Count("DDT")));
                               return true;
                           });
        motor = std::make_shared<MotorOficPost>(traza);
        // Item 1 is left out on purpose, so that it can reach the server only through the PAC
        // upload and item 2 only through the segments.
        motor->listados = {"0002"};
        f.Load();
        f.gIddt = kIddt;
        f.AcIddtext.SetText(kIddt);
        // The fixture and the form share the engine, so a test can still change its list or make
        // it fail after this point.
        f.VPost = motor;
        Globales::gIddt = kIddt;
        // The buttons are enabled by hand, so the tests start at the officialisation without
        // walking through the cover's earlier steps.
        f.BOfic.SetEnabled(true);
        f.BCancel.SetEnabled(true);
        // Boxes recorded up to here are dropped, because the tests count the boxes of the click
        // exactly.
        host.ClearRecord();
    }
    // A successful officialisation has already closed the form, hence the check. The .RET files
    // are removed because some tests expect no document, and one left by an earlier run would make
    // them fail; removing a file that does not exist is no error.
    void TearDown() override {
        if (f.IsLoaded()) f.Unload();
        for (const char* t : {"C", "I"})
            std::filesystem::remove(uploadtest::Salida() / (t + std::string(kIddt) + ".RET"));
        uploadtest::PuestoOficial::TearDown();
    }
    // The item numbers of the upload service's requests, in order.
    std::vector<std::string> Items(const std::string& servicio) {
        std::vector<std::string> r;
        // The item number is the fourth field of a request's first line; `at` throws on a shorter
        // request, so a malformed one fails the test instead of reading out of bounds.
        for (const auto& s : subidas.Recibidas(servicio)) r.push_back(s.lineas.at(0).at(3));
        return r;
    }

    // The officialisation whose delete of the copy, its last step, fails (the database out of
    // reach with `caida`, else refused while it answers): one box in the program's words, the
    // delete owed and done once the database lets it.
    void ElBorradoFalla(bool caida) {
        // The copy is put under this workstation's own mark before the run, so that the owed
        // delete concerns a copy held by this installation.
        tdb.Exec("UPDATE DDT SET CDDTTEKALID = ? WHERE IDDT = ?", {TekalInfo::GetTekalId(), kIddt});
        coretest::BorradoDebido debido(tdb);
        // The documents are written just before the delete.
        instalados.Instala(later::Oficializacion::GenerarInterfaz,
                           [&](const std::string& iddt, bool oficial, const std::string& idOficial,
                               const std::string& canal, const std::string& ramo) {
                               // The real documents are written first and only then is the failure
                               // armed. Armed earlier, it could stop a previous step and the test
                               // would no longer be about the delete. The wrapper refers to locals
                               // of this method, so it must not be called once the method has
                               // returned.
                               Inicio::GenerarInterfaz(iddt, oficial, idOficial, canal, ramo);
                               debido.Falla(caida);
                           });
        f.BOfic.UserClick();
        EXPECT_FALSE(uploadtest::Documento("C", kIddt).empty());
        // The form closes even though the delete failed: the officialisation itself is complete.
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_TRUE(coretest::BorradoDebido::LaCaja(Cajas(), kIddt, caida));
        // The database coming back does not delete anything by itself, so the row is still there;
        // the owed delete is done at the next use, which `Usa` makes.
        debido.Vuelve();
        EXPECT_EQ(tdb.Count("DDT"), 1);
        debido.Usa();
        EXPECT_EQ(tdb.Count("DDT"), 0);
        EXPECT_EQ(tdb.Count("ART"), 0);
        // Still the single box of the failure: the late delete adds none.
        EXPECT_EQ(host.Boxes().size(), 1u);
    }

    // Members are destroyed in reverse order: the form first, then the engine it shares, then the
    // trace the engine refers to.
    testsupport::Subidas subidas{server};
    std::vector<std::string> traza;
    std::shared_ptr<MotorOficPost> motor;
    FPostCar f;
};

class OficPost : public testsupport::OnEngine<OficPostBase> {};
// Stopping the database needs one that runs as a server, so that case stays out of the runs on
// both engines.
class OficPostEnElServidor : public testsupport::ServerOnly<OficPostBase> {};

TEST_P(OficPost, OfficialisesUploadsPrintsWritesTheDocumentsAndDeletesTheCopy) {
    f.BOfic.UserClick();

    // The expected date is read from the database, as the trace carries its operation date and a
    // fixed one would fail on another day.
    const std::string fecha = Globales::DataBase().OperDate();
    // The first client call carries -1 and comes before any segment; the second comes after the
    // engine has finished and carries the number of items listed, here 1. "DDT 1" at the end
    // proves that printing precedes the delete.
    EXPECT_EQ(traza,
              (std::vector<std::string>{
                  "PAC",
                  "motor " + std::string(kIddt) + " " + fecha,
                  "POST! " + std::string(kIddt) + " -1",
                  "segmento 0 0000 con items",
                  "segmento 1 0002 con items",
                  "fin motor " + std::string(kIddt),
                  "POST! " + std::string(kIddt) + " 1",
                  "imprime 5||||" + std::string(kIddt) + "|" + kIddt + "|" + fecha + "|| DDT 1",
              }));
    // What reached the test customs server, in order: the PAC item 1, the cover, item 2's
    // tables and its cancellations.
    std::vector<std::string> servicios;
    // Four requests come from three traced uploads, since the single segment call for item 2 sends
    // so_art_c twice.
    for (const auto& s : subidas.Recibidas()) servicios.push_back(s.servicio);
    EXPECT_EQ(servicios,
              (std::vector<std::string>{"so_art_c", "so_ddt_c", "so_art_c", "so_art_c"}));
    EXPECT_EQ(subidas.Recibidas("so_art_c").at(0).Tablas().back(), "DCM");
    EXPECT_EQ(Items("so_art_c"), (std::vector<std::string>{"0001", "0002", "0002"}));
    const auto post = farlos.Line0("sd_post");
    ASSERT_EQ(post.size(), 2u);
    EXPECT_EQ(post[0].at(2), "-1");
    EXPECT_EQ(post[1].at(2), "1");
    // The engine got the workstation's host and installation.
    EXPECT_EQ(motor->host, Globales::gNodoActual);
    EXPECT_FALSE(motor->tekalId.empty());
    // The two interchange documents whatever GenInter says, the copy deleted, form closed.
    EXPECT_FALSE(uploadtest::Documento("C", kIddt).empty());
    EXPECT_FALSE(uploadtest::Documento("I", kIddt).empty());
    EXPECT_EQ(tdb.Count("DDT"), 0);
    EXPECT_EQ(tdb.Count("ART"), 0);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_TRUE(host.Boxes().empty()) << host.LastBox().prompt;
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
}

// With nothing listed the engine's recordset is empty: the cover goes with the flag off, no item
// segment follows and the closing call reports 0.
TEST_P(OficPost, AnAnswerWithoutItemsUploadsTheCoverAloneAndCountsNone) {
    motor->listados.clear();
    f.BOfic.UserClick();
    EXPECT_EQ(std::count(traza.begin(), traza.end(), "segmento 0 0000 sin items"), 1);
    EXPECT_EQ(farlos.Line0("sd_post").back().at(2), "0");
    EXPECT_FALSE(f.IsLoaded());
}

TEST_P(OficPost, AFailedPacUploadCallsNeitherTheEngineNorTheClient) {
    // Item 1 is sent only by the PAC upload, so refusing it makes the very first step fail.
    subidas.RespondeItem("so_art_c", "0001", testsupport::Err("NO"));
    f.BOfic.UserClick();
    EXPECT_EQ(traza, (std::vector<std::string>{"PAC"}));
    EXPECT_TRUE(farlos.Line0("sd_post").empty());
    EXPECT_EQ(host.LastBox().prompt, "Problemas con el servicio so_art_c - PAC");
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.LaMensajeDesc.Caption(), "");
    EXPECT_TRUE(f.BOfic.Enabled());
    EXPECT_EQ(tdb.Count("DDT"), 1);
}

TEST_P(OficPost, ARefusedItemUploadLeavesTheFormOpenAndPrintsNothing) {
    // Refusing item 2 lets the PAC upload of item 1 pass. The trace then holds five entries: PAC,
    // engine, first client call, cover and the refused item.
    subidas.RespondeItem("so_art_c", "0002", testsupport::Err("NO"));
    f.BOfic.UserClick();
    ASSERT_GE(traza.size(), 5u);
    EXPECT_EQ(traza.back(), "segmento 1 0002 con items");
    EXPECT_EQ(farlos.Line0("sd_post").size(), 1u);  // only the first call
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.LaMensajeDesc.Caption(), "");
    EXPECT_TRUE(f.BOfic.Enabled());
    EXPECT_TRUE(f.BCancel.Enabled());
    EXPECT_EQ(tdb.Count("DDT"), 1);
    EXPECT_TRUE(uploadtest::Documento("C", kIddt).empty());
}

TEST_P(OficPost, TheClientRefusingTheFirstCallStopsBeforeTheUploads) {
    farlos.Fixture().post[kIddt] = {"ERR", "Postembarque rechazado"};
    f.BOfic.UserClick();
    ASSERT_FALSE(traza.empty());
    EXPECT_EQ(traza.back(), "POST! " + std::string(kIddt) + " -1");
    EXPECT_TRUE(subidas.Recibidas("so_ddt_c").empty());
    EXPECT_EQ(host.LastBox().title, "VOR");
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.LaMensajeDesc.Caption(), "");
}

TEST_P(OficPost, AnEngineFailureShowsItsDescriptionAndLeavesTheFormOpen) {
    // The failure comes after all uploads but before the second client call, which is why "fin
    // motor" is the last entry.
    motor->fallaAlFinalizar = true;
    f.BOfic.UserClick();
    ASSERT_FALSE(traza.empty());
    EXPECT_EQ(traza.back(), "fin motor " + std::string(kIddt));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Sin espacio de trabajo");
    EXPECT_EQ(host.LastBox().title, "VOR");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.BOfic.Enabled());
    EXPECT_EQ(tdb.Count("DDT"), 1);
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
}

TEST_P(OficPost, AFailingStepAfterTheOfficialisationIsShownAndTheRestFollows) {
    // An entry with nothing installed raises error 429 when called. This is a cheap way to make
    // printing fail, and the documents and the delete must still follow.
    later::Impresion::ImprimirDeclaracion.Install(nullptr);
    f.BOfic.UserClick();
    ASSERT_EQ(host.Boxes().size(), 1u);
    // `rfind` from position 0 tests for a prefix, so the rest of the message is left free.
    EXPECT_EQ(host.LastBox().prompt.rfind("Error: 429 (", 0), 0u) << host.LastBox().prompt;
    EXPECT_FALSE(uploadtest::Documento("C", kIddt).empty());
    EXPECT_EQ(tdb.Count("DDT"), 0);
    EXPECT_FALSE(f.IsLoaded());
}

// The officialisation's delete of its copy refused while the database answers, or with the
// database out of reach: told once in the program's words and done once the database lets
// it. Before, the old "n - ..." box titled "VOR", and the copy stayed under this workstation's
// mark until a restart.
TEST_P(OficPost, ARefusedDeleteOfTheCopyIsToldOnceAndDoneOnceTheDatabaseLetsIt) {
    ElBorradoFalla(false);
}

TEST_F(OficPostEnElServidor, ADeleteOfTheCopyWithTheServerStoppedIsToldOnceAndDoneOnceItIsBack) {
    ElBorradoFalla(true);
}

// ---- The tolerance check ----

TEST_P(OficPost, ToleranceCheckAtTheColumnsScale) {
    struct Caso {
        const char* nombre;
        const char* fob;       // MARTFOB of item 1
        const char* cantidad;  // QARTUNTDCL
        const char* unitario;  // MARTUNITAR
        const char* tolerancia;
        bool pasa;
    };
    // 33.33333 × 3 is 99.99999, off by 0.00001. 33.3 × 3 is 99.9, off by 0.1, which fails at 0.01
    // and passes at 0.5. In the last case the gap is 0.02, yet in single precision both amounts
    // would round to 12345679.
    const Caso casos[] = {
        {"33.33333 × 3 against 100 within 0.01", "100", "3", "33.33333", "01", true},
        {"33.3 × 3 deviates 0.1", "100", "3", "33.3", "01", false},
        {"33.3 × 3 within 0.5", "100", "3", "33.3", "5", true},
        // Past seven digits single precision would see no difference at all.
        {"cents of a large amount", "12345678.93", "1", "12345678.91", "01", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM PTR WHERE ctpt = 'PSTTOL'");
        Ptr("PSTTOL", 1, "0", c.tolerancia);
        // All items are zeroed first, so item 2 gives 0 × 0 against 0 and only item 1 decides the
        // result.
        tdb.Exec("UPDATE ART SET MARTFOB = 0, QARTUNTDCL = 0, MARTUNITAR = 0");
        tdb.Exec("UPDATE ART SET MARTFOB = " + std::string(c.fob) + ", QARTUNTDCL = " + c.cantidad +
                 ", MARTUNITAR = " + c.unitario + " WHERE NART = '0001'");
        std::string mensaje;
        EXPECT_EQ(f.ControlTolerancia(mensaje), c.pasa);
        EXPECT_EQ(mensaje, c.pasa ? "" : "9203 - Montos fuera de tolerancia");
    }
}

TEST_P(OficPost, BenefitsAndLiquidationFailTheCheck) {
    struct Fila {
        const char* nart;
        double mbnf, base, coef;
    };
    struct Caso {
        const char* nombre;
        std::vector<Fila> bnf;
        double mlqa;  // the LQA row: base 1000, coefficient 10
        bool pasa;
    };
    // An item row must equal base × coefficient / 100: 100 × 10 gives 10 and 50 × 10 gives 5, so
    // the "0000" row must be 15. That row's own base and coefficient, 9 and 9, do not matter. In
    // the fourth case the sum agrees at 11, so only the item's coefficient can fail it; in the
    // last, 100.02 is 0.02 away from 100.
    const Caso casos[] = {
        {"sum equals the declaration's row",
         {{"0000", 15, 9, 9}, {"0001", 10, 100, 10}, {"0002", 5, 50, 10}},
         100,
         true},
        {"sum differs from the declaration's row",
         {{"0000", 16, 0, 0}, {"0001", 10, 100, 10}, {"0002", 5, 50, 10}},
         100,
         false},
        {"item rows without a declaration row", {{"0001", 10, 100, 10}}, 100, false},
        {"an item row off its coefficient",
         {{"0000", 11, 0, 0}, {"0001", 11, 100, 10}},
         100,
         false},
        {"a liquidation row off its coefficient", {}, 100.02, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both tables are emptied on each pass, otherwise rows of the previous case would enter
        // the sums.
        tdb.Exec("DELETE FROM BNF");
        tdb.Exec("DELETE FROM LQA");
        for (const Fila& b : c.bnf)
            tdb.Insert("BNF", {{"IBNF", kIddt},
                               {"NART", b.nart},
                               {"CBNFTAX", "061"},
                               {"MBNF", rt::Decimal::FromDouble(b.mbnf)},
                               {"MBNFBAS", rt::Decimal::FromDouble(b.base)},
                               {"MBNFCOEFIC", rt::Decimal::FromDouble(b.coef)}});
        tdb.Insert("LQA", {{"ILIQ", kIddt},
                           {"NART", "0000"},
                           {"CLQATAX", "010"},
                           {"MLQA", rt::Decimal::FromDouble(c.mlqa)},
                           {"MLQABAS", rt::Decimal(1000)},
                           {"QLQACOEFIC", rt::Decimal(10)}});
        std::string mensaje;
        EXPECT_EQ(f.ControlTolerancia(mensaje), c.pasa);
    }
}

TEST_P(OficPost, AnAmountOutOfToleranceStopsBeforeTheUpload) {
    tdb.Exec("DELETE FROM PTR WHERE ctpt = 'PSTCTRL'");
    Ptr("PSTCTRL", 1, "S");
    // 3 × 30 is 90 against 100, far beyond 0.01; the empty trace shows that not even the PAC
    // upload was started.
    tdb.Exec("UPDATE ART SET MARTFOB = 100, QARTUNTDCL = 3, MARTUNITAR = 30 WHERE NART = '0001'");
    f.BOfic.UserClick();
    EXPECT_TRUE(traza.empty());
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "9203 - Montos fuera de tolerancia");
    EXPECT_EQ(host.LastBox().title, "Tekal Novra");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(f.IsLoaded());
}

// ---- PAC/ROM certification ----

TEST_P(OficPost, PacRomWithoutLinesSkipsTheFormAndMakesTheCoverValid) {
    // Without DCM lines there is nothing to certify, so the click itself writes the valid code and
    // opens the way to the general budget.
    tdb.Exec("DELETE FROM DCM");
    f.BPacRom.SetEnabled(true);
    f.BPacRom.UserClick();
    EXPECT_EQ(host.LastBox().prompt, "No es necesario acceder a la opción Certificación PAC/ROM");
    EXPECT_EQ(host.LastBox().title, "Tekal Novra");
    EXPECT_EQ(
        tdb.Scalar("SELECT COALESCE(CDDTSTUSGG, '') FROM DDT WHERE IDDT = ?", {kIddt}).ToString(),
        "V");
    EXPECT_TRUE(f.BPresGral.Enabled());
    EXPECT_FALSE(f.BPacRom.Enabled());
    EXPECT_FALSE(f.BItem.Enabled());
}

TEST_P(OficPost, PacRomWithLinesGoesThroughItsForm) {
    // Refusal has to come first: acceptance writes "V" to the same row, and nothing here clears it
    // for a later pass.
    for (bool acepta : {false, true}) {
        SCOPED_TRACE(acepta);
        int abierto = 0;
        instalados.Instala(later::FPostPac::InitForm, [&](forms::Form& owner) {
            EXPECT_EQ(&owner, &f);
            ++abierto;
            return acepta;
        });
        f.BPacRom.SetEnabled(true);
        f.BPacRom.UserClick();
        EXPECT_EQ(abierto, 1);
        EXPECT_EQ(f.BPresGral.Enabled(), acepta);
        EXPECT_EQ(f.BPacRom.Enabled(), !acepta);
        EXPECT_EQ(tdb.Scalar("SELECT COALESCE(CDDTSTUSGG, '') FROM DDT WHERE IDDT = ?", {kIddt})
                      .ToString(),
                  acepta ? "V" : "");
    }
    // Until the form is built its entry says so plainly.
    instalados.Quita();
    host.ClearRecord();
    // The accepted pass left the button disabled, so it is enabled again before the entry is tried
    // with its replacement removed.
    f.BPacRom.SetEnabled(true);
    f.BPacRom.UserClick();
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_NE(host.LastBox().prompt.find("429"), std::string::npos) << host.LastBox().prompt;
}

// Only the parameterised suite is listed here; the server-only one uses TEST_F and needs no
// instantiation.
TEKAL_ON_BOTH_ENGINES(OficPost);

}  // namespace
