// The IC05 to IC04 change over the scripted host: the list, 824, the rewritten rows, the
// marks and packages, the lock and existing-identifier refusals, and a failure leaving
// every table as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include "ado/connection.h"
#include "core/FMain.h"
#include "core/later/Conversiones.h"
#include "declaration/frmIC05aIC04.h"
#include "declaration/tests/seleccion_puesto.h"
#include "tables/testing/restauracion_ajena.h"
#include "testsupport/otro_puesto.h"
#include "testsupport/process.h"

namespace {

using declaration::frmIC05aIC04;

constexpr const char* kViejo = "24001IC05000007K";
constexpr const char* kNuevo = "24001IC04000007K";
// The refusal of kViejo while its holder is connected.
const std::string kCajaDelViejo = std::string("La Destinación: ") + kViejo +
                                  " está siendo utilizada por otro usuario\r\nTekalID: TK-OTRA"
                                  "\r\nEl puesto TK-OTRA la tiene abierta en este momento.";
const std::vector<std::string> kIc05Tablas = {"DDT", "ART", "SBT", "TRC", "DVD", "SRG", "CPL",
                                              "DCN", "CID", "RTL", "LIQ", "BUL", "MMC", "MRK"};

class Ic05Base : public selecciontest::Seleccion {
  protected:
    using selecciontest::Seleccion::Seleccion;
    void SetUp() override {
        Seleccion::SetUp();
        tdb.Insert("GEN", {{"ISTA", "IC04"},
                           {"CDDTPRD", "PRD4"},
                           {"DGENEFF", rt::Date(2000, 1, 1)},
                           {"DGENFIN", rt::Date(3001, 1, 1)}});
        Sta("S");
        Viejo();
        for (const char* nart : {"0001", "0002"}) {
            tdb.Insert("ART", {{"IDDT", kViejo},
                               {"NART", nart},
                               {"ICPL", kViejo},
                               {"IDVD", kViejo},
                               {"CARTETA", "V"}});
            tdb.Insert("SBT", {{"IDDT", kViejo}, {"NART", nart}, {"ISBT", "0001"}});
            tdb.Insert("MMC", {{"IDDT", kViejo}, {"NART", nart}});
            tdb.Insert("RTL", {{"IDDT", kViejo}, {"NART", nart}});
        }
        tdb.Insert("MRK", {{"IDDT", kViejo}, {"NART", "0001"}});
        tdb.Insert("MRK", {{"IDDT", kNuevo}, {"NART", "0001"}});  // left from before
        tdb.Insert("MMC", {{"IDDT", kNuevo}, {"NART", "0003"}});
        tdb.Insert("TRC", {{"IDDT", kViejo}, {"CTRCTIPDOC", "CUIT"}});
        tdb.Insert("DVD", {{"IDVD", kViejo}, {"NART", "0001"}});
        tdb.Insert("SRG", {{"ISRG", kViejo}, {"NART", "0001"}});
        tdb.Insert("CPL", {{"ICPL", kViejo}, {"NART", "0000"}});
        tdb.Insert("DCN", {{"IDCN", kViejo}, {"NDCNART", "0001"}});
        tdb.Insert("CID", {{"IDDT", kViejo}, {"NART", "0001"}});
        tdb.Insert("LIQ", {{"ILIQ", kViejo}});
        tdb.Insert("BUL", {{"IDDT", kViejo}, {"NBULLIG", int16_t{1}}});
        // Not listed: another type, a stage.
        tdb.Insert("DDT", {{"IDDT", "24001IC05000008J"},
                           {"IDDTEXT", "24001IC05000008J"},
                           {"ISTA", "IC05"},
                           {"CDDTETA", "ANU"}});
    }
    // The IC05 declaration's cover.
    void Viejo() {
        tdb.Insert("DDT", {{"IDDT", kViejo},
                           {"IDDTEXT", kViejo},
                           {"ISTA", "IC05"},
                           {"CDDTTYPDEC", "IC05"},
                           {"NDDTSEQ", "000007"},
                           {"CDDTLTECLE", "K"},
                           {"ICPL", kViejo},
                           {"IDVD", kViejo},
                           {"ILIQ", kViejo},
                           {"CDDTSTUSGG", "V"},
                           {"NDDTIMMIOE", "20222222223"},
                           {"LDDTNOMFOD", "COMPRADOR"},
                           {"CDDTAGR", testsupport::kCuitB}});
    }
    // The STA row of IC05 with its CSTACANDSO (nullptr: none valid at the date).
    void Sta(const char* candso) {
        tdb.Exec("DELETE FROM STA WHERE ISTA = 'IC05'");
        if (candso)
            tdb.Insert("STA", {{"ISTA", "IC05"},
                               {"CSTACANDSO", candso},
                               {"DSTAEFF", rt::Date(2000, 1, 1)},
                               {"DSTAFIN", rt::Date(3001, 1, 1)}});
    }
    // Opens the form through the main window's entry; the action is the user.
    void Abre(std::function<void(frmIC05aIC04&)> accion) {
        host.OnModal("frmIC05aIC04", [accion](forms::Form& f) {
            auto& p = static_cast<frmIC05aIC04&>(f);
            accion(p);
            if (p.Visible()) p.cmdSalir_Click();
        });
        later::Conversiones::frmIC05aIC04(false, FMain::Principal());
    }
    // Chooses the declaration and converts it.
    void Convierte() {
        Abre([](frmIC05aIC04& f) {
            f.lstDeclaraciones.UserClickItem(*f.lstDeclaraciones.FindItem(kViejo));
            f.cmdAceptar.Press();
        });
    }
    long Cuenta(const char* tabla, const char* clave, const std::string& id) {
        return tdb.Count(tabla, std::string(clave) + " = ?", {id});
    }
};

class Ic05 : public testsupport::OnEngine<Ic05Base> {};

TEST_P(Ic05, TheListAndNoRowChosen) {
    Abre([](frmIC05aIC04& f) {
        EXPECT_EQ(f.Caption(), "Elija la Declaración a pasar.");
        EXPECT_EQ(Filas(f.lstDeclaraciones),
                  std::vector<std::string>{std::string(kViejo) + "|20222222223|COMPRADOR"});
        EXPECT_TRUE(f.cmdAceptar.Enabled());
        f.cmdAceptar.Press();
    });
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Debe seleccionar una Declaración.");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    tdb.Exec("UPDATE DDT SET CDDTETA = '' WHERE IDDT = '24001IC05000008J'");
    tdb.Exec("UPDATE DDT SET ISTA = 'IC06' WHERE IDDT = ?", {kViejo});
    Abre([](frmIC05aIC04& f) {
        EXPECT_EQ(f.lstDeclaraciones.ItemCount(), 1);  // an empty stage is in preparation
    });
    tdb.Exec("DELETE FROM DDT WHERE ISTA = 'IC05'");
    Abre([](frmIC05aIC04& f) { EXPECT_FALSE(f.cmdAceptar.Enabled()); });
}

TEST_P(Ic05, EveryRowFollowsTheNewIdentifier) {
    Convierte();
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt,
              std::string("La transacción se ha realizado con éxito.") + kNuevo);
    EXPECT_EQ(host.LastBox().icon, forms::mb::Exclamation);
    EXPECT_EQ(tdb.Count("DDT",
                        "IDDT = ?1 AND IDDTEXT = ?1 AND ISTA = 'IC04' AND "
                        "CDDTTYPDEC = 'IC04' AND NDDTSEQ = '7' AND CDDTLTECLE = '@' AND "
                        "CDDTPRD = 'PRD4' AND CDDTSTUBUL = 'I' AND CDDTSTUDEV = 'I' AND "
                        "CDDTSTUSGG = 'I' AND ICPL = ?1 AND IDVD = ?1 AND ILIQ = ?1 AND "
                        "IBNF IS NULL AND CDDTAGR = ?2",
                        {kNuevo, testsupport::kCuitB}),
              1);
    EXPECT_EQ(tdb.Count("ART",
                        "IDDT = ?1 AND IDVD = ?1 AND ISRG = ?1 AND IBNF = ?1 AND "
                        "ICPL = ?1 AND CARTETA = 'I' AND CARTSTUDEV = 'I'",
                        {kNuevo}),
              2);
    const std::pair<const char*, const char*> hijas[] = {
        {"SBT", "IDDT"}, {"TRC", "IDDT"}, {"DVD", "IDVD"}, {"SRG", "ISRG"}, {"CPL", "ICPL"},
        {"DCN", "IDCN"}, {"CID", "IDDT"}, {"RTL", "IDDT"}, {"LIQ", "ILIQ"}};
    for (const auto& [tabla, clave] : hijas) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(Cuenta(tabla, clave, kViejo), 0);
        EXPECT_GT(Cuenta(tabla, clave, kNuevo), 0);
    }
    EXPECT_EQ(tdb.Count("MMC"), 0);
    EXPECT_EQ(tdb.Count("MRK"), 0);
    EXPECT_EQ(tdb.Count("DDT", "IDDT = ?", {kViejo}), 0);
    // The list is loaded again, without it.
    Abre([](frmIC05aIC04& f) { EXPECT_EQ(f.lstDeclaraciones.ItemCount(), 0); });
}

TEST_P(Ic05, PackagesFollowTheIC05TypesRule) {
    struct Caso {
        const char* candso;
        long viejo, nuevo;
    } casos[] = {{"S", 0, 0}, {"N", 0, 1}, {nullptr, 1, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.candso ? c.candso : "no STA row");
        tdb.Exec("UPDATE DDT SET IDDT = ?1, IDDTEXT = ?1, ISTA = 'IC05' WHERE IDDT = ?2",
                 {kViejo, kNuevo});
        tdb.Exec("UPDATE ART SET IDDT = ?1 WHERE IDDT = ?2", {kViejo, kNuevo});
        tdb.Exec("DELETE FROM BUL");
        tdb.Insert("BUL", {{"IDDT", kViejo}, {"NBULLIG", int16_t{1}}});
        Sta(c.candso);
        host.ClearRecord();
        Convierte();
        EXPECT_EQ(host.LastBox().icon, forms::mb::Exclamation);
        EXPECT_EQ(Cuenta("BUL", "IDDT", kViejo), c.viejo);
        EXPECT_EQ(Cuenta("BUL", "IDDT", kNuevo), c.nuevo);
    }
}

// The refusals: on the server a declaration another workstation holds while it is
// connected (the file, one installation's, has no other workstation), an existing IC04
// identifier, a failure on the way, rules without CDDTPRD.
TEST_P(Ic05, RefusalsAndAFailureChangeNothing) {
    testsupport::OtroPuesto otro(tdb, "TK-OTRA");
    const std::string error = "ERROR, No se ha podido realizar la transacción.";
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        std::string caja;
        bool soloServidor = false;
    } casos[] = {
        {"held by another workstation, connected",
         [&] { tdb.Exec("UPDATE DDT SET CDDTTEKALID = 'TK-OTRA' WHERE IDDT = ?", {kViejo}); },
         kCajaDelViejo, true},
        {"the IC04 identifier exists",
         [&] {
             tdb.Insert("DDT", {{"IDDT", kNuevo}, {"IDDTEXT", kNuevo}});
         },
         error},
        {"a failure at the packages",
         [&] { tdb.Refuse("IC05_FALLA", "BEFORE DELETE", "BUL", "", "falla inyectada"); }, error},
        {"the IC04 rules without CDDTPRD",
         [&] { tdb.Exec("UPDATE GEN SET CDDTPRD = NULL WHERE ISTA = 'IC04'"); }, error},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.soloServidor && !tdb.OnServer()) continue;
        c.prepara();
        const auto antes = Volcado(kIc05Tablas);
        host.ClearRecord();
        Convierte();
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, c.caja);
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        EXPECT_EQ(Volcado(kIc05Tablas), antes);
        tdb.Exec("UPDATE DDT SET CDDTTEKALID = NULL");
        tdb.Exec("DELETE FROM DDT WHERE IDDT = ?", {kNuevo});
        tdb.Unrefuse("IC05_FALLA");
        tdb.Exec("UPDATE GEN SET CDDTPRD = 'PRD4'");
    }
}

// The conversion of a declaration whose holder is gone goes ahead at once: on the server
// once its process is killed (frozen, still connected, it refuses with its box and nothing
// changes); on the file at once, another identifier's mark being this installation's.
TEST_P(Ic05, ADeclarationWhoseHolderIsGoneIsConvertedAtOnce) {
    tdb.Exec("UPDATE DDT SET CDDTTEKALID = 'TK-OTRA' WHERE IDDT = ?", {kViejo});
    testsupport::OtroPuesto otro(tdb, "TK-OTRA");
    if (tdb.OnServer()) {
        otro.Stop();
        const auto antes = Volcado(kIc05Tablas);
        Convierte();
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, kCajaDelViejo);
        EXPECT_EQ(Volcado(kIc05Tablas), antes);
        otro.Kill();
        host.ClearRecord();
    }
    Convierte();
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt,
              std::string("La transacción se ha realizado con éxito.") + kNuevo);
    EXPECT_EQ(tdb.Count("DDT", "IDDT = ?", {kViejo}), 0);
    EXPECT_EQ(tdb.Count("DDT", "IDDT = ? AND ISTA = 'IC04'", {kNuevo}), 1);
}

// Another workstation restores a backup of ART and DDT that holds the declaration, and
// stops in its transaction once it has emptied ART, while the broker's Aceptar converts.
// The conversion waits for the whole restore and converts what it left. Before, on a
// database server the rewrite held the cover and waited for the emptied items while the
// restore came to the cover: "deadlock detected".
TEST_P(Ic05, BesideAnotherWorkstationsRestoreTheConversionWaitsAndIsDoneWhole) {
    const std::string archivo = tablastest::Archiva(tdb, "archivo", {"ART", "DDT"});
    // Back as they were, as the backup holds them.
    Viejo();
    for (const char* nart : {"0001", "0002"})
        tdb.Insert("ART", {{"IDDT", kViejo}, {"NART", nart}, {"CARTETA", "V"}});
    tablastest::RestauracionAjena otra(host, archivo, {"ART", "DDT"}, "ART");
    ASSERT_TRUE(otra.Parada());
    host.ClearRecord();
    Convierte();
    EXPECT_EQ(otra.Resultado(), "restaurada");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt,
              std::string("La transacción se ha realizado con éxito.") + kNuevo);
    EXPECT_EQ(tdb.Count("DDT", "IDDT = ?", {kViejo}), 0);
    EXPECT_EQ(tdb.Count("DDT", "IDDT = ? AND ISTA = 'IC04'", {kNuevo}), 1);
    EXPECT_EQ(tdb.Count("ART", "IDDT = ?", {kNuevo}), 2);
}

// Another workstation takes the declaration after the list's check, while the conversion waits
// for the lock by name (a third one holds it until that take is there): the conversion reads the mark again
// with its lock in its own transaction, refuses with the holder's box and writes nothing.
TEST_P(Ic05, ATakeAfterTheChecksIsReadInTheConversionsOwnTransaction) {
    if (!tdb.OnServer()) GTEST_SKIP() << "the file is one workstation's";
    namespace proc = testsupport::process;
    const std::string texto = tdb.ConnText();
    auto ejecuta = [](ado::Connection& c, const std::string& sql) {
        c.Execute(sql, nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    };
    proc::Child nombre([texto, ejecuta](proc::Child& yo) {
        auto c = ado::Connection::Create();
        c->Open(texto + "WSID=TK-NOMBRE;");
        c->BeginTrans();
        ejecuta(*c, "INSERT INTO BLQ (CBLQ) VALUES ('TABLA DDT') ON CONFLICT (CBLQ) DO UPDATE "
                    "SET CBLQ = excluded.CBLQ");
        yo.Send("bloqueado");
        // Held until the other workstation's take is there (ten seconds at most).
        const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const std::string marca =
            std::string("SELECT COUNT(*) AS N FROM DDT WHERE CDDTTEKALID = 'TK-OTRA' AND IDDT = '") +
            kViejo + "'";
        while (c->Execute(marca)->Value("N").ToLong() == 0 &&
               std::chrono::steady_clock::now() < hasta)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        c->CommitTrans();
        yo.HaltAt("libre");
    });
    ASSERT_EQ(nombre.Receive(), "bloqueado");
    proc::Child otra([texto, ejecuta](proc::Child& yo) {
        auto c = ado::Connection::Create();
        c->Open(texto + "WSID=TK-OTRA;");
        yo.Send("conectada");
        if (yo.Receive() != "toma") return;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ejecuta(*c, std::string("UPDATE DDT SET CDDTTEKALID = 'TK-OTRA' WHERE IDDT = '") + kViejo +
                        "'");
        yo.HaltAt("tomada");
    });
    ASSERT_EQ(otra.Receive(), "conectada");
    const auto antes = Volcado(kIc05Tablas);
    host.ClearRecord();
    otra.Send("toma");
    Convierte();
    EXPECT_EQ(otra.Receive(), "tomada");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, kCajaDelViejo);
    EXPECT_EQ(Volcado(kIc05Tablas).size(), antes.size());
    EXPECT_EQ(tdb.Count("DDT", "IDDT = ?", {kNuevo}), 0);
    EXPECT_EQ(tdb.Count("ART", "IDDT = ?", {kViejo}), 2);
}

TEKAL_ON_BOTH_ENGINES(Ic05);

}  // namespace
