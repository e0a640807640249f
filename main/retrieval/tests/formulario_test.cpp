// The reprint form driven as the broker does, over the scripted host: the identifier
// check, Enter, the list button, "&Cancelar", and the print with operation 4 in a
// recording print entry, after which no row of the declaration is left.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/TekalInfo.h"
#include "core/later/Farlo.h"
#include "core/later/Impresion.h"
#include "core/later/frmDecOfic.h"
#include "core/later/frmReimpresion.h"
#include "core/testing/borrado_debido.h"
#include "declaration/BCompartido.h"
#include "retrieval/Reimpresion.h"
#include "retrieval/frmReimpresion.h"
#include "retrieval/tests/retrieval_puesto.h"
#include "rt/error.h"
#include "tables/testing/restauracion_ajena.h"
#include "testsupport/otro_puesto.h"
#include "testsupport/process.h"

namespace {

using retrievaltest::ConLetra;
using retrievaltest::kOficial;

struct FormularioImpresion {
    std::string argumentos;
    long art = 0, sbt = 0, ddt = 0;
};

class FormularioBase : public retrievaltest::Puesto {
  protected:
    using retrievaltest::Puesto::Puesto;
    void SetUp() override {
        retrievaltest::Puesto::SetUp();
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTAENT", "S"},
                           {"CSTAORG", "SEN"}});
        tdb.Insert("ORG", {{"CAGE", "SEN"}, {"LAGE", "SERVICIO NACIONAL DE SANIDAD"}});
        Ptr("TABON", 1, "S");
        instalados.Instala(
            later::Impresion::ImprimirDeclaracion,
            [this](int16_t op, const std::string& canal, const std::string& ramo,
                   const std::string& color, const std::string& id, const std::string& prov,
                   const std::string& fecha, const std::string& org, const std::string& eta) {
                FormularioImpresion i;
                i.argumentos = std::to_string(op) + "|" + canal + "|" + ramo + "|" + color + "|" +
                               id + "|" + prov + "|" + fecha + "|" + org + "|" + eta;
                i.art = tdb.Count("ART");
                i.sbt = tdb.Count("SBT");
                i.ddt = tdb.Count("DDT");
                impresiones.push_back(i);
                if (alImprimir) alImprimir();
                if (fallaImpresion) rt::Raise(5, "frmNewImpresion", "Sin papel");
                return true;
            });
        Globales::gIddt = "OTRA0000000000X";
    }
    // Opens the form over the main window and runs the broker's part in it.
    void Abre(std::function<void(frmReimpresion&)> accion) {
        host.OnModal("frmReimpresion", [accion](forms::Form& f) {
            auto& r = static_cast<frmReimpresion&>(f);
            r.dqnID.SetFocus();
            accion(r);
            if (r.IsLoaded() && r.Visible()) r.cmdCancel.UserClick();
        });
        later::frmReimpresion::InitForm(FMain::Principal());
    }
    static void Escribe(frmReimpresion& f, const std::string& id) {
        f.UserType(id);
        f.UserPressKey(forms::key::Return);
    }

    // The refusal of the local copy LOCAL1 while workstation TK-PUESTO-A, its holder, is
    // connected.
    static std::string CajaDelPuestoA() {
        return "VOR|La Destinación: " + kOficial +
               " está siendo utilizada por otro usuario\r\nTekalID: TK-PUESTO-A\r\n"
               "El puesto TK-PUESTO-A la tiene abierta en este momento.";
    }
    // The reprint went ahead: the local copy LOCAL1 deleted, the declaration retrieved,
    // printed once and its copy deleted again.
    void ReemplazoLaCopia() {
        ASSERT_EQ(impresiones.size(), 1u) << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_TRUE(Cajas().empty());
        EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL1'"), 0);
        EXPECT_EQ(tdb.Count("ART", "IDDT = 'LOCAL1'"), 0);
        EXPECT_EQ(FilasDeclaracion(), 0);
    }

    std::vector<FormularioImpresion> impresiones;
    bool fallaImpresion = false;
    std::function<void()> alImprimir;  // run by the print, after it recorded what it saw
};

class Formulario : public testsupport::OnEngine<FormularioBase> {};

TEST_P(Formulario, EnterWithAValidIdentifierPrintsAReprintAndDeletesTheCopy) {
    Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
    ASSERT_EQ(impresiones.size(), 1u) << (Cajas().empty() ? "" : Cajas().back());
    EXPECT_EQ(impresiones[0].argumentos,
              "4|R|07||" + kOficial + "||17/12/2026|SERVICIO NACIONAL DE SANIDAD|AUX");
    EXPECT_EQ(impresiones[0].art, 2);
    EXPECT_EQ(impresiones[0].sbt, 4);
    EXPECT_EQ(Rofc(), 1);
    EXPECT_TRUE(Cajas().empty());
    EXPECT_EQ(FilasDeclaracion(), 0);
    EXPECT_TRUE(Globales::gIddt.empty());
    EXPECT_FALSE(Globales::gCancelar);
}

TEST_P(Formulario, AFailingPrintShowsItsBoxThenTheCopyIsDeleted) {
    fallaImpresion = true;
    Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
    ASSERT_EQ(impresiones.size(), 1u);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"VOR - Error|Error: 5 (Sin papel)"});
    EXPECT_EQ(FilasDeclaracion(), 0);

    // Not installed: 429 "not available", and the copy goes all the same.
    instalados.Quita();
    host.ClearRecord();
    Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
    ASSERT_EQ(Cajas().size(), 1u);
    EXPECT_NE(Cajas()[0].find("Error: 429"), std::string::npos) << Cajas()[0];
    EXPECT_EQ(FilasDeclaracion(), 0);
}

// The delete of the reprint's copy after its print fails: the database refused it while it
// answered, or was out of reach. One box in the program's words says which, the delete is
// owed and done once the database lets it, without a restart. Before, the box was the old
// "n - ..." one titled "VOR" and the copy stayed under this workstation's mark until a restart:
// another workstation's reprint of it was refused as if this one had it open.
TEST_P(Formulario, AFailedDeleteOfTheCopyIsToldOnceAndDoneOnceTheDatabaseLetsIt) {
    coretest::BorradoDebido debido(tdb);
    for (const bool caida : {false, true}) {
        if (caida && !tdb.OnServer()) continue;
        SCOPED_TRACE(caida ? "server stopped" : "refused");
        host.ClearRecord();
        impresiones.clear();
        alImprimir = [&] { debido.Falla(caida); };
        Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
        alImprimir = nullptr;
        ASSERT_EQ(impresiones.size(), 1u);
        EXPECT_TRUE(coretest::BorradoDebido::LaCaja(Cajas(), kOficial, caida));
        debido.Vuelve();
        EXPECT_GT(FilasDeclaracion(), 0);
        debido.Usa();
        EXPECT_EQ(FilasDeclaracion(), 0);
        EXPECT_EQ(Cajas().size(), 1u);
    }
}

TEST_P(Formulario, InvalidIdentifiersShowTheirMessageAndStartNothing) {
    const std::string otraOficina = ConLetra("26002IC04000001");
    struct Caso {
        std::string id, caja;
    };
    const std::vector<Caso> casos = {
        {kOficial.substr(0, 15), "Sistema Informático Novra - Error|7031 - Mensaje 7031"},
        {kOficial.substr(0, 15) + "@", "Sistema Informático Novra - Error|402 - Mensaje 402"},
        {otraOficina, "Reimpresión de Declaraciones|9106 - Mensaje 9106"},
    };
    for (const Caso& c : casos) {
        host.ClearRecord();
        Abre([&](frmReimpresion& f) { Escribe(f, c.id); });
        EXPECT_EQ(Cajas(), std::vector<std::string>{c.caja}) << c.id;
    }
    EXPECT_TRUE(nrec.Pedidos().empty());
    EXPECT_TRUE(impresiones.empty());
}

TEST_P(Formulario, IdentifierCheckOfOtherCallers) {
    EXPECT_EQ(Catalogo::LetraControl("05001IC04000001"), "Z");
    struct Caso {
        std::string id, aduana, caja;  // caja "": accepted
    };
    const std::vector<Caso> casos = {
        {"05001IC04000001Z", "001", ""},
        {"05001IC04000001Z", "002", "Reimpresión de Declaraciones|9106 - Mensaje 9106"},
        {"05001IC04000001@", "001", "Sistema Informático Novra - Error|402 - Mensaje 402"},
        {"05001IC04000001", "001", "Sistema Informático Novra - Error|7031 - Mensaje 7031"},
        {"05001IC04000001ZZ", "001", "Sistema Informático Novra - Error|7031 - Mensaje 7031"},
    };
    for (const Caso& c : casos) {
        host.ClearRecord();
        Globales::gAduanaActual = c.aduana;
        EXPECT_EQ(Reimpresion::ValidaIddtExt(c.id), c.caja.empty()) << c.id << " " << c.aduana;
        EXPECT_EQ(Cajas(),
                  c.caja.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.caja})
            << c.id;
    }
    Globales::gAduanaActual = "001";
}

TEST_P(Formulario, AnotherOfficeIsAcceptedThroughTheTekalNumExtFamily) {
    const std::string id = ConLetra("26002IC04000001");
    tdb.Insert("PTR", {{"ctpt", "TEKALNUMEXT"},
                       {"aptr", int16_t{1}},
                       {"cptrnat", "001"},
                       {"cptrori", "002"},
                       {"lptroriobj", "TIPOS002"}});
    EXPECT_FALSE(Reimpresion::IdentificadorAdmitido(id));
    EXPECT_EQ(Cajas().back(), "Reimpresión de Declaraciones|9106 - Mensaje 9106");
    tdb.Insert("PTR", {{"ctpt", "TIPOS002"}, {"aptr", int16_t{1}}, {"cptrnat", "IC04"}});
    host.ClearRecord();
    EXPECT_TRUE(Reimpresion::IdentificadorAdmitido(id));
    EXPECT_TRUE(Cajas().empty());
    EXPECT_TRUE(Reimpresion::IdentificadorAdmitido(kOficial));
}

TEST_P(Formulario, CancelClosesWithoutValidatingAndTheListButtonTakesTheQuerysChoice) {
    Abre([](frmReimpresion& f) {
        f.UserType("MAL");
        f.cmdCancel.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_TRUE(Cajas().empty());

    int consultas = 0;
    instalados.Instala(later::frmDecOfic::InitForm, [&](forms::Form&) { ++consultas; });
    instalados.Instala(later::frmDecOfic::gDeclaracion, [] { return kOficial; });
    std::string elegida;
    Abre([&](frmReimpresion& f) {
        f.dqnID.BotonLista().UserClick();
        elegida = f.dqnID.Text();
    });
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(elegida, kOficial);
}

TEST_P(Formulario, ALocalCopyInAnotherStateIsKeptAfter405) {
    tdb.Insert("DDT", {{"IDDT", "LOCAL1"}, {"IDDTEXT", kOficial}, {"CDDTETA", "PRE"}});
    Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
    EXPECT_EQ(Cajas(),
              std::vector<std::string>{"Sistema Informático Novra - Error|405 - Mensaje 405"});
    EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL1'"), 1);
    EXPECT_TRUE(impresiones.empty());
    EXPECT_TRUE(nrec.Pedidos().empty());
}

// Workstation A, a process of its own on the same database, takes the local copy for its
// post-shipment and writes its item's freight; B's reprint comes while A's transaction is
// still open, and waits for it. On the server B is told who holds the declaration (A is
// still connected) and A's rows stay. The file is one installation's: A's mark is this
// installation's own, so B's reprint replaces the copy once A's write is in.
TEST_P(Formulario, AReprintRefusesACopyAnotherWorkstationHoldsNamingIt) {
    constexpr const char* kPuestoA = "TK-PUESTO-A";
    tdb.Insert("DDT", {{"IDDT", "LOCAL1"}, {"IDDTEXT", kOficial}, {"CDDTETA", "OFI"}});
    tdb.Insert("ART", {{"IDDT", "LOCAL1"}, {"NART", "0001"}});
    testsupport::process::Child puestoA([&](testsupport::process::Child& yo) -> int {
        later::Farlo::TekalId.Install([] { return std::string(kPuestoA); });
        auto propia = std::make_shared<CDataBase>();
        if (!propia->OpenDB("")) return 1;
        Globales::SetDataBase(propia);
        {
            CDataBase::Transaccion tx(*propia);
            std::string titular;
            if (!BCompartido::LockDDT(kOficial, kPuestoA, titular)) return 2;
            propia->ExecuteSQL("UPDATE ART SET MARTFLE = 99.5 WHERE IDDT = 'LOCAL1'");
            yo.Send("tomada");
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            tx.Confirma();
        }
        yo.HaltAt("confirmada");  // still connected
    });
    ASSERT_EQ(puestoA.Receive(std::chrono::seconds(60)), "tomada");
    Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
    EXPECT_EQ(puestoA.Receive(), "confirmada");
    if (!tdb.OnServer()) {
        ReemplazoLaCopia();
        return;
    }
    EXPECT_EQ(Cajas(), std::vector<std::string>{CajaDelPuestoA()});
    EXPECT_TRUE(impresiones.empty());
    EXPECT_TRUE(nrec.Pedidos().empty());
    EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL1' AND CDDTTEKALID = ?", {kPuestoA}), 1);
    EXPECT_EQ(tdb.Count("ART", "IDDT = 'LOCAL1' AND MARTFLE = 99.5"), 1);
}

// Another workstation restores a backup while the broker presses Enter: the restore has
// emptied DDT when the reprint comes to delete the local copy. The delete waits for the
// whole restore and deletes the copy it restored, or finds none when the backup lacks this
// declaration; either way the reprint is retrieved and printed and no row of it stays.
// Before, on a database server the delete found the old copy gone and gave false, and
// Enter printed nothing and showed nothing.
TEST_P(Formulario, EnterBesideAnotherWorkstationsRestorePrintsTheReprint) {
    const struct {
        std::string archivada;  // the declaration the backup holds
        long quedan;            // its rows left once the reprint has ended
        long art;               // the items the print saw: the reprint's, and those left
    } casos[] = {{kOficial, 0, 2}, {"24001IC04000009Z", 2, 3}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivada);
        tdb.Exec("DELETE FROM ART");
        tdb.Exec("DELETE FROM DDT");
        impresiones.clear();
        host.ClearRecord();
        tdb.Insert("DDT", {{"IDDT", "ARCH1"}, {"IDDTEXT", c.archivada}, {"CDDTETA", "OFI"}});
        tdb.Insert("ART", {{"IDDT", "ARCH1"}, {"NART", "0001"}});
        const std::string archivo =
            tablastest::Archiva(tdb, "archivo" + std::to_string(++n), {"ART", "DDT"});
        tdb.Insert("DDT", {{"IDDT", "LOCAL1"}, {"IDDTEXT", kOficial}, {"CDDTETA", "OFI"}});
        tdb.Insert("ART", {{"IDDT", "LOCAL1"}, {"NART", "0001"}});
        tablastest::RestauracionAjena otra(host, archivo, {"ART", "DDT"}, "DDT");
        ASSERT_TRUE(otra.Parada());
        Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
        EXPECT_EQ(otra.Resultado(), "restaurada");
        ASSERT_EQ(impresiones.size(), 1u) << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_EQ(impresiones[0].art, c.art);
        EXPECT_TRUE(Cajas().empty());
        EXPECT_EQ(FilasDeclaracion(), c.quedan) << ConFilas();
        EXPECT_EQ(tdb.Count("DDT", "IDDT = 'LOCAL1'"), 0);
    }
}

// The local copy is kept, held by this installation, while the reprint's replies come, and
// the retrieved copy replaces it in its write: the declaration never is without its row.
// Before, the copy was deleted before the first request.
TEST_P(Formulario, TheLocalCopyStaysHeldUntilTheRetrievedOneReplacesIt) {
    tdb.Insert("DDT", {{"IDDT", "LOCAL1"}, {"IDDTEXT", kOficial}, {"CDDTETA", "OFI"}});
    tdb.Insert("ART", {{"IDDT", "LOCAL1"}, {"NART", "0001"}});
    const std::string propio = TekalInfo::GetTekalId();
    std::vector<std::string> marcas;  // the copy's mark as each request comes
    nrec.Altera([&](const std::vector<std::string>&, testsupport::FilasNrec&) {
        const rt::Variant m = tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = 'LOCAL1'");
        marcas.push_back(m.IsNull() ? "(none)" : m.IsEmpty() ? "(gone)" : m.ToString());
    });
    Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
    ReemplazoLaCopia();
    EXPECT_EQ(marcas, std::vector<std::string>(5, propio));
}

// Another workstation restores a backup that holds this declaration under the served key,
// with no local copy of it, while the broker reprints it: the restore has written the
// items and emptied DDT when the reprint's write comes. The write waits for the whole
// restore (the lock by name first, as a delete does), replaces the restored copy, and the
// reprint prints; the restore ends. Before, the write took DDT first and the restore the
// items first: "deadlock detected", one of the two undone. Two rounds (the restore stops
// at the one moment each time).
TEST_P(Formulario, AReprintBesideARestoreOfABackupHoldingItWaitsForItAndPrints) {
    for (int ronda = 1; ronda <= 2; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        for (const char* t : retrievaltest::TablasRecuperadas())
            tdb.Exec(std::string("DELETE FROM ") + t);
        impresiones.clear();
        host.ClearRecord();
        tdb.Insert("DDT",
                   {{"IDDT", retrievaltest::kServidor}, {"IDDTEXT", kOficial}, {"CDDTETA", "OFI"}});
        tdb.Insert("ART", {{"IDDT", retrievaltest::kServidor}, {"NART", "0001"}});
        const std::string archivo =
            tablastest::Archiva(tdb, "resguardo" + std::to_string(ronda), {"ART", "DDT"});
        tablastest::RestauracionAjena otra(host, archivo, {"ART", "DDT"}, "DDT");
        ASSERT_TRUE(otra.Parada());
        Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
        EXPECT_EQ(otra.Resultado(), "restaurada");
        ASSERT_EQ(impresiones.size(), 1u) << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_EQ(impresiones[0].art, 2);
        EXPECT_TRUE(Cajas().empty()) << Cajas().front();
        EXPECT_EQ(FilasDeclaracion(), 0) << ConFilas();
    }
}

TEKAL_ON_BOTH_ENGINES(Formulario);

// The reprint of a declaration whose local copy a workstation of its own holds: frozen
// (hung, still connected) it keeps the copy and the reprint is refused naming it; killed,
// the reprint deletes the copy, retrieves and prints the declaration at once.
class FormularioEnElServidor : public testsupport::ServerOnly<FormularioBase> {};

TEST_F(FormularioEnElServidor, AReprintReplacesTheCopyOfAKilledHolderAndRefusesAFrozenOne) {
    tdb.Insert("DDT", {{"IDDT", "LOCAL1"},
                       {"IDDTEXT", kOficial},
                       {"CDDTETA", "OFI"},
                       {"CDDTTEKALID", "TK-PUESTO-A"}});
    tdb.Insert("ART", {{"IDDT", "LOCAL1"}, {"NART", "0001"}});
    testsupport::OtroPuesto puestoA(tdb, "TK-PUESTO-A");
    puestoA.Stop();
    Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
    EXPECT_EQ(Cajas(), std::vector<std::string>{CajaDelPuestoA()});
    EXPECT_TRUE(impresiones.empty());
    EXPECT_TRUE(nrec.Pedidos().empty());
    EXPECT_EQ(tdb.Count("ART", "IDDT = 'LOCAL1'"), 1);

    puestoA.Kill();
    host.ClearRecord();
    Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
    ReemplazoLaCopia();
}

// The reprint of a declaration without a local copy: the retrieved copy is this
// workstation's from the commit that stores it until the reprint deletes it. Taken by
// another workstation while it is printed, the print's write is refused and writes
// nothing, and one box names the holder; the copy is left to it. Once a reprint is over
// nothing stays fenced: the next write goes on. Before, the copy was never fenced and the
// print wrote on.
TEST_F(FormularioEnElServidor, TheReprintsCopyIsFencedFromItsCommitUntilItIsDeleted) {
    MarcaPropia::Instala();
    struct Quita {
        ~Quita() { MarcaPropia::Quita(); }
    } quita;
    testsupport::OtroPuesto puestoB(tdb, "TK-PUESTO-B");
    for (const bool tomada : {true, false}) {
        SCOPED_TRACE(tomada ? "taken while printed" : "left alone");
        std::string rechazo = "(none)";
        instalados.Instala(later::Impresion::ImprimirDeclaracion,
                           [&](int16_t, const std::string&, const std::string&, const std::string&,
                               const std::string&, const std::string&, const std::string&,
                               const std::string&, const std::string&) {
                               if (tomada) tdb.Exec("UPDATE DDT SET CDDTTEKALID = 'TK-PUESTO-B'");
                               // As the print's own work rows are written.
                               try {
                                   db->ExecuteSQL("DELETE FROM IMP WHERE TEKALID = ?",
                                                  {rt::Variant(TekalInfo::GetTekalId())});
                                   rechazo.clear();
                               } catch (const rt::Error& e) {
                                   rechazo = e.Description();
                               }
                               return true;
                           });
        host.ClearRecord();
        Abre([](frmReimpresion& f) { Escribe(f, kOficial); });
        if (tomada) {
            const std::string caja = "La Destinación: " + kOficial +
                                     " está siendo utilizada por otro usuario\r\nTekalID: "
                                     "TK-PUESTO-B\r\nEl puesto TK-PUESTO-B la tiene abierta en "
                                     "este momento.";
            EXPECT_NE(rechazo.find(caja), std::string::npos) << rechazo;
            EXPECT_EQ(Cajas(), std::vector<std::string>{"VOR|" + caja});
            EXPECT_EQ(tdb.Count("DDT", "CDDTTEKALID = 'TK-PUESTO-B'"), 1);
            MarcaPropia::Olvida();
            for (const char* t : retrievaltest::TablasRecuperadas())
                tdb.Exec(std::string("DELETE FROM ") + t);
        } else {
            EXPECT_EQ(rechazo, "");
            EXPECT_TRUE(Cajas().empty()) << Cajas().front();
            EXPECT_EQ(FilasDeclaracion(), 0);
        }
        EXPECT_FALSE(MarcaPropia::Cercada(kOficial));
        EXPECT_NO_THROW(db->ExecuteSQL("DELETE FROM IMP WHERE TEKALID = 'NINGUNO'"));
    }
}

}  // namespace
