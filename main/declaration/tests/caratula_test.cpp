// The cover sheet in the scripted host: opening, OK, Store and Cancel, the tabs'
// refusals, and the writer's rows.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/BCompartido.h"
#include "core/MarcaPropia.h"
#include "core/frmError.h"
#include "core/testing/apartado.h"
#include "core/testing/base_caida.h"
#include "core/testing/caja_con_pista.h"
#include "core/testing/lanza_sin_servidor.h"
#include "declaration/BCompartido.h"
#include "declaration/CaratulaDb.h"
#include "declaration/FCaratula.h"
#include "declaration/FEligeIddt.h"
#include "declaration/tests/caratula_puesto.h"
#include "testsupport/otro_puesto.h"
#include "testsupport/pg_server.h"
#include "testsupport/process.h"

namespace {

using caratulatest::kCuitImp;
using caratulatest::kNuevo;
using dorquin::CK_TypeUse;

class Caratula : public testsupport::OnEngine<caratulatest::Caratula> {};

// The stored DDT columns of the cover, as text ("NULL" for Null).
std::map<std::string, std::string> Columnas(testsupport::TestDatabase& tdb, const std::string& iddt,
                                            const std::vector<std::string>& nombres) {
    std::map<std::string, std::string> r;
    for (const std::string& n : nombres) {
        const rt::Variant v = tdb.Scalar("SELECT " + n + " FROM DDT WHERE IDDT = ?", {iddt});
        r[n] = v.IsNull() ? "NULL" : v.ToString();
    }
    return r;
}

// Texts in one line, " / " between them.
std::string Junta(const std::vector<std::string>& textos) {
    std::string r;
    for (const std::string& t : textos) r += (r.empty() ? "" : " / ") + t;
    return r;
}

TEST_P(Caratula, NewCoverFromF3ToOkStoresSendsAndLocksIt) {
    NuevaCaratula([](FCaratula& f) {
        // Until a destination type is accepted only it and the importer are editable.
        EXPECT_FALSE(f.TInfo().Enabled());
        EXPECT_EQ(f.AcOrganismo.TypeUse(), CK_TypeUse::TStriking);
        EXPECT_EQ(f.AcIsta.TypeUse(), CK_TypeUse::TObligatory);
        EXPECT_EQ(f.AcCddtmot.TypeUse(), CK_TypeUse::TForbidden);
        EXPECT_EQ(f.Caption(), "Declaración Detallada");
        Encabezado(f);
        EXPECT_EQ(f.LaIddtextDesc.Caption(), kNuevo);
        // Usages from GEN: the general fields all closed, so the amounts tab comes first.
        EXPECT_FALSE(f.TInfo().TabEnabled(0));
        EXPECT_EQ(f.TInfo().Tab(), 1);
        EXPECT_EQ(f.AcCddtdevfob.TypeUse(), CK_TypeUse::TOptional);
        EXPECT_EQ(f.AcPorcen.TypeUse(), CK_TypeUse::TForbidden);
        EXPECT_EQ(f.AcAjuinc.TypeUse(), CK_TypeUse::TOptional);
        EXPECT_TRUE(f.TInfo().TabEnabled(2));
        EXPECT_FALSE(f.TInfo().TabEnabled(3));
        EXPECT_TRUE(f.TInfo().TabEnabled(4));
        ASSERT_TRUE(Escribe(f.AcLddtnomfod, "COMPRADOR OHARA"));
        for (dorquin::Dorquin* c : {&f.AcCddtdevfob, &f.AcCddtdevfle, &f.AcCddtdevass})
            ASSERT_TRUE(Escribe(*c, "DOL"));
        ASSERT_TRUE(Escribe(f.AcMddtfob, "1000"));
        ASSERT_TRUE(Escribe(f.AcMddtfle, "100"));
        ASSERT_TRUE(Escribe(f.AcMddtass, "11"));
        // The percentage from the amounts: 100 × 11 / 1100.
        EXPECT_EQ(f.AcPorcen.Value().ToDecimal(), rt::Decimal(1));
        ASSERT_TRUE(Escribe(f.AcCddtfacpag, "N"));
        ASSERT_TRUE(Escribe(f.AcCddtincote, "FOB"));
        Dato(f, "TRASBORDO", "NO");
        f.BInsertar.UserClick();
        f.BOk.UserClick();
    });
    EXPECT_EQ(Textos(), std::vector<std::string>{});
    EXPECT_EQ(Globales::gIddt, kNuevo);
    EXPECT_EQ(Globales::gTipoDest, "IC04");
    EXPECT_EQ(Globales::gPacOri, "N");
    EXPECT_EQ(envios, std::vector<std::string>{std::string(kNuevo) + " 0 RED-7"});
    const std::map<std::string, std::string> esperado = {
        {"IDDT", kNuevo},
        {"IDDTEXT", kNuevo},
        {"ISTA", "IC04"},
        {"IDAL", "NULL"},
        {"CDDTEXE", "24"},
        {"CDDTBUR", "001"},
        {"CDDTTYPDEC", "IC04"},
        {"NDDTSEQ", "000001"},
        {"CDDTLTECLE", "@"},
        {"CDDTPRD", "PRD1"},
        {"CDDTAGR", "20111111112"},
        {"CDDTSTUDEV", "I"},
        {"CDDTSTUSGG", "V"},
        {"CDDTSTUBUL", "I"},
        {"CDDTGEN", "1"},
        {"CDDTIMPEXP", "I"},
        {"NDDTIMMIOE", kCuitImp},
        {"LDDTNOMIOE", std::string("IMPORTADORA ") + kCuitImp},
        {"LDDTNOMFOD", "COMPRADOR OHARA"},
        {"CDDTDEVFOB", "DOL"},
        {"MDDTFOB", "1000"},
        {"MDDTFLE", "100"},
        {"MDDTASS", "11"},
        {"CDDTFACPAG", "N"},
        {"CDDTINCOTE", "FOB"},
        {"CDDTMOT", "NULL"},
        {"ICPL", kNuevo},
        {"IDVD", "NULL"},
        {"CDDTTEKALID", caratulatest::kTekalId}};
    std::vector<std::string> nombres;
    for (const auto& [k, v] : esperado) nombres.push_back(k);
    EXPECT_EQ(Columnas(tdb, kNuevo, nombres), esperado);
    EXPECT_EQ(tdb.Count("TPR", "IDDT = ?", {kNuevo}), 1);
    EXPECT_EQ(tdb.Count("CPL",
                        "ICPL = ? AND NART = '0000' AND CCPL = 'TRASBORDO' AND "
                        "MCPL = 'NO' AND ICPLDIF = 'N'",
                        {kNuevo}),
              1);
    EXPECT_EQ(tdb.Count("DVD", "IDVD = ?", {kNuevo}), 0);
}

// A new cover whose identifier a stored declaration has already (the number counter set
// back, or wrapped past 999999) is refused, by OK and by Store alike, with message 1700
// saying so: the stored declaration stays as it was, whoever holds it, nothing is sent and
// the form stays open. Before, the cover was written over it.
// The form keeps what the broker typed and takes the next number of the workstation's
// counter: the next OK or Store stores it.
TEST_P(Caratula, ANewCoverWhoseIdentifierIsTakenIsRefusedAndWritesNothing) {
    tdb.Insert("DDT", {{"IDDT", kNuevo}, {"IDDTEXT", kNuevo}, {"LDDTNOMFOD", "OTRO COMPRADOR"}});
    Ptr("NUMCENT", 0, "N");  // the workstation's own counter, which gave number 1
    tdb.Insert("PRM", {{"CPRMPARAM", "NroInt"}, {"CPRMVAL", "1"}});
    int siguiente = 2;
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Store");
        host.ClearRecord();
        envios.clear();
        bool abierta = false;
        std::string iddt, despues, comprador;
        const std::string otro = Catalogo::ArmaIddtext("24", "001", "IC04", siguiente++, "@");
        NuevaCaratula([&](FCaratula& f) {
            Encabezado(f);
            ASSERT_TRUE(Escribe(f.AcLddtnomfod, "COMPRADOR OHARA"));
            iddt = f.LaIddtextDesc.Caption();
            (ok ? f.BOk : f.BAlmacenar).UserClick();
            abierta = f.IsLoaded() && f.Visible() && f.Enabled();
            despues = f.LaIddtextDesc.Caption();
            comprador = f.AcLddtnomfod.Text();
            EXPECT_EQ(
                Columnas(tdb, kNuevo, {"LDDTNOMFOD", "ISTA", "CDDTTEKALID"}),
                (std::map<std::string, std::string>{
                    {"LDDTNOMFOD", "OTRO COMPRADOR"}, {"ISTA", "NULL"}, {"CDDTTEKALID", "NULL"}}));
            EXPECT_EQ(tdb.Count("TPR", "IDDT = ?", {kNuevo}), 0);
            EXPECT_TRUE(Globales::gIddt.empty());
            EXPECT_TRUE(envios.empty());
            if (abierta) (ok ? f.BOk : f.BAlmacenar).UserClick();
            if (f.IsLoaded()) f.BCancel.UserClick();
        });
        ASSERT_EQ(iddt, kNuevo);
        EXPECT_TRUE(abierta);
        EXPECT_EQ(despues, otro);
        EXPECT_EQ(comprador, "COMPRADOR OHARA");
        EXPECT_EQ(Textos(), std::vector<std::string>{
                                "1700 - Mensaje 1700 La Destinación: " + std::string(kNuevo) +
                                " ya existe en la base de datos: la carátula nueva no se graba."});
        EXPECT_EQ(Columnas(tdb, otro, {"LDDTNOMFOD", "IDDTEXT"}),
                  (std::map<std::string, std::string>{{"LDDTNOMFOD", "COMPRADOR OHARA"},
                                                      {"IDDTEXT", otro}}));
        EXPECT_EQ(envios.size(), ok ? 1u : 0u);
        Globales::gIddt.clear();
    }
}

// Another workstation, a process of its own, takes the new cover's declaration as its
// picker does (and writes to it, as its cover would) while the cover's upload is under
// way: the row is this workstation's from its first write, so the take is refused naming
// it and nothing of the other lands on it. Before, the row was committed unmarked before
// the upload: the other took it and wrote, and this one's later take gave way unseen.
class CaratulaEnElServidor : public testsupport::ServerOnly<caratulatest::Caratula> {};

TEST_F(CaratulaEnElServidor, ANewCoversTakeByAnotherWorkstationDuringItsUploadIsRefused) {
    namespace proc = testsupport::process;
    proc::Child otra([](proc::Child& yo) -> int {
        later::Farlo::TekalId.Install([] { return std::string("TK-OTRO"); });
        auto propia = std::make_shared<CDataBase>();
        propia->SetOperDate("15/03/2024");
        if (!propia->OpenDB("")) return 90;
        Globales::SetDataBase(propia);
        if (yo.Receive() != "toma") return 91;
        std::string titular;
        const bool tomada = BCompartido::LockDDT(kNuevo, "TK-OTRO", titular);
        if (tomada)
            propia->ExecuteSQL("UPDATE DDT SET LDDTNOMFOD = 'DEL OTRO' WHERE IDDTEXT = ?",
                               {rt::Variant(kNuevo)});
        yo.Send(tomada ? "tomada" : "rehusada " + titular);
        yo.HaltAt("hecho");  // still connected
    });
    std::string respuesta;
    in.Instala(later::TekalOfic::EnviarSegmento,
               [&](const std::string& iddt, const std::string&, int16_t, const std::string&,
                   std::string&, bool, bool) {
                   envios.push_back(iddt);
                   otra.Send("toma");
                   respuesta = otra.Receive();
                   return true;
               });
    NuevaCaratula([](FCaratula& f) {
        Encabezado(f);
        ASSERT_TRUE(Escribe(f.AcLddtnomfod, "COMPRADOR OHARA"));
        f.BOk.UserClick();
        EXPECT_FALSE(f.IsLoaded());
    });
    EXPECT_EQ(envios, std::vector<std::string>{kNuevo});
    EXPECT_EQ(respuesta, std::string("rehusada ") + caratulatest::kTekalId);
    EXPECT_EQ(otra.Receive(), "hecho");
    EXPECT_EQ(Globales::gIddt, kNuevo);
    EXPECT_EQ(Columnas(tdb, kNuevo, {"LDDTNOMFOD", "CDDTTEKALID", "CDDTSTUSGG"}),
              (std::map<std::string, std::string>{{"LDDTNOMFOD", "COMPRADOR OHARA"},
                                                  {"CDDTTEKALID", caratulatest::kTekalId},
                                                  {"CDDTSTUSGG", "V"}}));
    EXPECT_EQ(Textos(), std::vector<std::string>{});
}

// The cover of the declaration this workstation holds is read (Modificar Destinación) just
// after its connection was cut and opened again, while another workstation, connected,
// took it meanwhile: the read's check refuses it with the holder's words, raised to the
// command's box (which ends the declaration), not the fatal data error that ended the
// program before.
TEST_F(CaratulaEnElServidor, TheCoversReadOfADeclarationTakenMeanwhileRaisesTheLoss) {
    namespace proc = testsupport::process;
    tdb.Insert("DDT",
               {{"IDDT", kNuevo}, {"IDDTEXT", kNuevo}, {"CDDTTEKALID", caratulatest::kTekalId}});
    MarcaPropia::Instala();
    Globales::gIddt = kNuevo;
    MarcaPropia::Cerca(kNuevo);
    FCaratula f;
    f.Load();
    f.LaIddtextDesc.SetCaption(kNuevo);
    // This workstation's sessions end (the cut); the other, connected, marks the row.
    const std::string propia = tdb.Scalar("SELECT pg_backend_pid()").ToString();
    const std::string base = tdb.Scalar("SELECT current_database()").ToString();
    testsupport::SharedPgServer().Admin(
        "SELECT count(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity WHERE datname = '" +
        base + "' AND pid <> pg_backend_pid() AND pid <> " + propia);
    const std::string texto = tdb.ConnText() + "WSID=TK-OTRO;";
    proc::Child otra([texto](proc::Child& yo) {
        MarcaPropia::Quita();
        auto c = ado::Connection::Create();
        c->Open(texto);
        c->Execute(
            std::string("UPDATE DDT SET CDDTTEKALID = 'TK-OTRO' WHERE IDDTEXT = '") + kNuevo + "'",
            nullptr, ado::adCmdText | ado::adExecuteNoRecords);
        yo.HaltAt("hecho");
    });
    ASSERT_EQ(otra.Receive(), "hecho");
    std::string dicho;
    try {
        bool todo = true;
        CaratulaDb::ObtieneCaratula(f, todo);
        dicho = "read";
    } catch (const rt::Error& e) {
        dicho = MarcaPropia::EsRechazo(e) ? "loss" : e.Description();
    } catch (const std::exception& e) {
        dicho = e.what();
    }
    EXPECT_EQ(dicho, "loss");
    EXPECT_EQ(MarcaPropia::Titular(), "TK-OTRO");
    MarcaPropia::Quita();
    Globales::gIddt.clear();
    f.Unload();
}

// Two workstations, each a process of its own, press OK on a new cover with the same
// identifier at the same moment (their numbers set back), in rounds: one stores it, the
// other gets message 1700 alone and goes on, its form open with what its broker typed and
// the next number, which its next OK stores. Before, the second one's key violation on DDT
// ended its program with "Error Fatal de Acceso a Datos".
TEST_F(CaratulaEnElServidor, TwoNewCoversWithOneIdentifierAtOnceStoreOneAndRefuseTheOther) {
    namespace proc = testsupport::process;
    Ptr("NUMCENT", 0, "N");
    tdb.Insert("PRM", {{"CPRMPARAM", "NroInt"}, {"CPRMVAL", "100"}});
    constexpr int kRondas = 5;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        const std::string x = Catalogo::ArmaIddtext("24", "001", "IC04", 500 + ronda, "@");
        proc::Gate gate;
        // A workstation: its identifier and connection; the cover typed, then OK at the
        // gate. It says what came of it: "stored", or "refused" with its box, its form's
        // buyer and number, then what its next OK stored.
        auto puesto = [&, x](const std::string& id) {
            return [&, x, id](proc::Child& yo) -> int {
                later::Farlo::TekalId.Install([id] { return id; });
                static std::shared_ptr<CDataBase> delPadre;
                delPadre = db;  // the parent's session stays the parent's
                db = std::make_shared<CDataBase>();
                db->SetOperDate("15/03/2024");
                if (!db->OpenDB("")) return 90;
                Globales::SetDataBase(db);
                host.ClearRecord();
                std::string dicho;
                try {
                    NuevaCaratula([&](FCaratula& f) {
                        Encabezado(f);
                        Escribe(f.AcLddtnomfod, "COMPRADOR " + id);
                        f.LaIddtextDesc.SetCaption(x);
                        gate.Wait();
                        f.BOk.UserClick();
                        if (!f.IsLoaded()) {
                            dicho = Globales::gIddt == x ? "stored" : "closed " + Globales::gIddt;
                            return;
                        }
                        dicho = "refused|" + Junta(Textos()) + "|" + f.AcLddtnomfod.Text() + "|" +
                                f.LaIddtextDesc.Caption();
                        host.ClearRecord();
                        f.BOk.UserClick();
                        dicho += "|" + std::string(f.IsLoaded() ? "open" : "closed") + " " +
                                 Globales::gIddt + Junta(Textos());
                    });
                } catch (const std::exception& e) {
                    dicho = std::string("ended: ") + e.what() + " " + Junta(Textos());
                }
                yo.Send(dicho);
                return 0;
            };
        };
        proc::Child a(puesto("TK-A")), b(puesto("TK-B"));
        ASSERT_TRUE(gate.Arrived(2, std::chrono::seconds(60)));
        gate.Open();
        const std::string dichos[] = {a.Receive(), b.Receive()};
        EXPECT_EQ(a.Wait(), 0);
        EXPECT_EQ(b.Wait(), 0);
        const int cual = dichos[0] == "stored" ? 1 : 0;  // the one refused
        const std::string id = cual == 0 ? "TK-A" : "TK-B";
        EXPECT_EQ(dichos[1 - cual], "stored") << dichos[0] << "\n" << dichos[1];
        // The counter's next number, drawn by the refused one alone.
        const std::string siguiente = Catalogo::ArmaIddtext("24", "001", "IC04", 101 + ronda, "@");
        EXPECT_EQ(dichos[cual], "refused|1700 - Mensaje 1700 La Destinación: " + x +
                                    " ya existe en la base de datos: la carátula nueva no se "
                                    "graba.|COMPRADOR " +
                                    id + "|" + siguiente + "|closed " + siguiente)
            << dichos[1 - cual];
        EXPECT_EQ(Columnas(tdb, siguiente, {"LDDTNOMFOD"}),
                  (std::map<std::string, std::string>{{"LDDTNOMFOD", "COMPRADOR " + id}}));
        EXPECT_EQ(Columnas(tdb, x, {"LDDTNOMFOD", "CDDTTEKALID"}),
                  (std::map<std::string, std::string>{
                      {"LDDTNOMFOD", std::string("COMPRADOR ") + (cual == 0 ? "TK-B" : "TK-A")},
                      {"CDDTTEKALID", cual == 0 ? "TK-B" : "TK-A"}}));
    }
    EXPECT_EQ(tdb.Count("DDT"), 2 * kRondas);
}

TEST_P(Caratula, RefusedUploadOfANewCoverDeletesItAndKeepsTheFormOpen) {
    subidaAceptada = false;
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        f.BOk.UserClick();
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(tdb.Count("DDT"), 0);
        EXPECT_EQ(tdb.Count("TPR"), 0);
        EXPECT_TRUE(Globales::gIddt.empty());
        // A second OK stores and sends it again as new.
        subidaAceptada = true;
        f.BOk.UserClick();
    });
    EXPECT_EQ(envios.size(), 2u);
    EXPECT_EQ(tdb.Count("DDT", "IDDT = ? AND CDDTSTUSGG = 'V' AND CDDTTEKALID = ?",
                        {kNuevo, caratulatest::kTekalId}),
              1);
}

TEST_P(Caratula, StoreKeepsAnUnfinishedCoverWithoutDeclarationOrLock) {
    NuevaCaratula([](FCaratula& f) {
        Encabezado(f);
        f.BAlmacenar.UserClick();
    });
    EXPECT_TRUE(Globales::gIddt.empty());
    EXPECT_TRUE(envios.empty());
    const auto fila =
        Columnas(tdb, kNuevo, {"CDDTSTUSGG", "CDDTSTUDEV", "CDDTSTUBUL", "CDDTTEKALID"});
    EXPECT_EQ(fila, (std::map<std::string, std::string>{{"CDDTSTUSGG", "I"},
                                                        {"CDDTSTUDEV", "I"},
                                                        {"CDDTSTUBUL", "I"},
                                                        {"CDDTTEKALID", "NULL"}}));
}

TEST_P(Caratula, StoreRefusesAMissingDestinationTypeAndAForbiddenPairing) {
    NuevaCaratula([this](FCaratula& f) {
        // No destination type yet: the field's own refusal.
        f.BAlmacenar.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "Debe ingresar un valor.");
        EXPECT_TRUE(f.Enabled());
        Encabezado(f);
        // A destination type without an identifier: 1704 and nothing written.
        f.LaIddtextDesc.SetCaption("");
        f.BAlmacenar.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "1704 - Mensaje 1704");
        EXPECT_TRUE(f.Enabled());
        f.LaIddtextDesc.SetCaption(kNuevo);
        // A referenced declaration required whose pairing no group allows: 9076.
        f.AcIdal.SetTypeUse(CK_TypeUse::TObligatory);
        f.AcIdal.SetText("24001TR01000001X");
        f.BAlmacenar.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "9076 - Mensaje 9076");
        EXPECT_EQ(tdb.Count("DDT"), 0);
        f.BCancel.UserClick();
    });
}

TEST_P(Caratula, CancelOfANewCoverStoresNothingAndClosesTheDeclaration) {
    Globales::gIddt = "24001IC04000009X";
    NuevaCaratula([](FCaratula& f) {
        Encabezado(f);
        f.BCancel.UserClick();
    });
    EXPECT_TRUE(Globales::gIddt.empty());
    EXPECT_EQ(tdb.Count("DDT"), 0);
}

// A stored valid cover of the operation date, opened to modify.
class ModificarBase : public caratulatest::Caratula {
  protected:
    using caratulatest::Caratula::Caratula;
    void Guarda() {
        NuevaCaratula([](FCaratula& f) {
            Encabezado(f);
            f.BOk.UserClick();
        });
        ASSERT_EQ(Globales::gIddt, kNuevo);
        envios.clear();
        host.ClearRecord();
    }
    void Abre(std::function<void(FCaratula&)> accion) {
        host.OnModal("FCaratula", [accion](forms::Form& f) { accion(static_cast<FCaratula&>(f)); });
        FCaratula::SetModo(1);
        FCaratula::InitForm();
    }
};

class Modificar : public testsupport::OnEngine<ModificarBase> {};

TEST_P(Modificar, AnUnchangedValidCoverWritesAndSendsNothing) {
    Guarda();
    const rt::Variant antes = tdb.Scalar("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?", {kNuevo});
    tdb.Insert("CIB", {{"IDDT", kNuevo}, {"CCIBSTUIB", "V"}});
    Abre([](FCaratula& f) {
        EXPECT_FALSE(f.gDDTModif);
        EXPECT_EQ(f.AcNddtimmioe.Text(), kCuitImp);
        EXPECT_EQ(f.gNddtimmioe, kCuitImp);
        f.BOk.UserClick();
    });
    EXPECT_TRUE(envios.empty());
    EXPECT_EQ(Globales::gIddt, kNuevo);
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?", {kNuevo}), antes);
    EXPECT_EQ(tdb.Count("CIB", "CCIBSTUIB = 'V'"), 1);
}

TEST_P(Modificar, ACoverStoredOnAnEarlierDayOpensAsChangedAndCancelClosesIt) {
    Guarda();
    db->SetOperDate("18/03/2024");
    Abre([](FCaratula& f) {
        EXPECT_TRUE(f.gDDTModif);
        f.BCancel.UserClick();
    });
    EXPECT_TRUE(Globales::gIddt.empty());
    // No longer in course, the declaration is no longer held.
    EXPECT_TRUE(tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = ?", {kNuevo}).IsNull());
}

// While this workstation has the declaration open it holds it (the mark is its own); once
// a changed cover is left by Cancel, Escape or Store the declaration is no longer in course
// and no longer held. OK keeps it in course and held. On the server the other workstation,
// a process of its own, is refused while this one holds it and takes it once it is free.
// (On the file, which one installation opens, no other workstation comes.)
TEST_P(Modificar, ALeftCoverFreesTheDeclarationForAnotherWorkstation) {
    namespace proc = testsupport::process;
    // The other workstation tries the picker's lock: the holder it is refused by, or "".
    auto tomaLaOtra = [&]() -> std::string {
        if (!tdb.OnServer()) return "";
        proc::Child otra([](const proc::Child& yo) -> int {
            later::Farlo::TekalId.Install([] { return std::string("TK-OTRO"); });
            auto propia = std::make_shared<CDataBase>();
            propia->SetOperDate("15/03/2024");
            if (!propia->OpenDB("")) return 90;
            Globales::SetDataBase(propia);
            std::string titular;
            const bool tomada = BCompartido::LockDDT(kNuevo, "TK-OTRO", titular);
            if (tomada) BCompartido::UnlockDDT(kNuevo);
            yo.Send(tomada ? "" : titular);
            return 0;
        });
        const std::string titular = otra.Receive();
        EXPECT_EQ(otra.Wait(), 0);
        return titular;
    };
    auto marca = [&] {
        const rt::Variant v = tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = ?", {kNuevo});
        return v.IsNull() ? std::string() : v.ToString();
    };
    const std::string enElServidor = tdb.OnServer() ? caratulatest::kTekalId : "";
    struct Caso {
        const char* salida;
        std::function<void(FCaratula&)> sale;
        bool enCurso;
    };
    const Caso casos[] = {
        {"Cancelar", [](FCaratula& f) { f.BCancel.UserClick(); }, false},
        {"Escape", [](FCaratula& f) { f.UserPressKey(forms::key::Escape); }, false},
        {"Almacenar", [](FCaratula& f) { f.BAlmacenar.UserClick(); }, false},
        {"Aceptar", [](FCaratula& f) { f.BOk.UserClick(); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.salida);
        tdb.Exec("DELETE FROM DDT");
        Guarda();
        Abre([&](FCaratula& f) {
            EXPECT_EQ(marca(), caratulatest::kTekalId);
            EXPECT_EQ(tomaLaOtra(), enElServidor);
            f.AcLddtnomfod.SetFocus();
            ASSERT_TRUE(Escribe(f.AcLddtnomfod, "OTRO COMPRADOR"));
            c.sale(f);
            EXPECT_FALSE(f.IsLoaded());
        });
        EXPECT_EQ(Globales::gIddt, c.enCurso ? kNuevo : "");
        EXPECT_EQ(marca(), c.enCurso ? caratulatest::kTekalId : "");
        EXPECT_EQ(tomaLaOtra(), c.enCurso ? enElServidor : "");
    }
}

// F8 opens the picker, whose OK opens the cover; once the cover has closed the next F8
// gets a new picker, not the hidden one.
TEST_P(Modificar, TheNextF8AfterTheCoverGetsAFreshPicker) {
    in.Instala(later::FEligeIddt::SetModo,
               [](int16_t modo) { declaration::FEligeIddt::gModo = modo; });
    Globales::gAduanaActual = "001";
    Ptr("SINCTRLZF", 1, "IC04");  // any agent may open the destination type
    Guarda();
    FMain& principal = FMain::Principal();
    auto elige = [&](const char* menu) {
        forms::Menu* entrada = principal.FindMenu(menu);
        for (forms::Menu* m = entrada; m; m = m->Parent()) m->SetEnabled(true);
        ASSERT_TRUE(entrada->UserClick());
    };
    auto f8 = [&] {
        elige("MnuTerminar");  // nothing in course: F8 asks which declaration
        elige("mnuModif");
    };
    host.OnModal("FEligeIddt", [this](forms::Form& p) {
        p.SetTag("vista");
        auto& picker = static_cast<declaration::FEligeIddt&>(p);
        ASSERT_EQ(picker.LVDdt.ItemCount(), 1);
        host.Answer(forms::Answer::Yes);  // the valid cover is to be changed
        picker.BOk.UserClick();
    });
    bool abierta = false;
    host.OnModal("FCaratula", [&](forms::Form& f) {
        abierta = true;
        static_cast<FCaratula&>(f).BCancel.UserClick();
    });
    f8();
    EXPECT_TRUE(abierta);
    EXPECT_EQ(Globales::gIddt, kNuevo);
    host.OnModal("FEligeIddt", [](forms::Form& p) {
        EXPECT_EQ(p.Tag(), "");
        static_cast<declaration::FEligeIddt&>(p).BCancel.UserClick();
    });
    f8();
}

TEST_P(Modificar, AChangedImporterDropsTheGrossIncomeAndARefusedUploadInvalidatesTheCover) {
    Guarda();
    tdb.Insert("CIB", {{"IDDT", kNuevo}, {"CCIBSTUIB", "V"}});
    tdb.Insert("DIB", {{"IDDT", kNuevo}, {"CDIBJURIS", "901"}});
    subidaAceptada = false;
    Abre([](FCaratula& f) {
        f.AcNddtimmioe.SetTypeUse(CK_TypeUse::TObligatory);
        ASSERT_TRUE(Escribe(f.AcNddtimmioe, "20333333334"));
        f.BOk.UserClick();
        EXPECT_TRUE(f.Visible());
        f.BCancel.UserClick();
    });
    EXPECT_EQ(tdb.Count("CIB"), 0);
    EXPECT_EQ(tdb.Count("DIB"), 0);
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?", {kNuevo}).ToString(), "I");
    EXPECT_EQ(tdb.Scalar("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?", {kNuevo}).ToString(),
              "20333333334");
}

TEST_P(Modificar, AStoreThatFailsEndsTheProgramWithTheDeclarationAsItWas) {
    Guarda();
    tdb.Insert("CIB", {{"IDDT", kNuevo}, {"CCIBSTUIB", "V"}});
    tdb.Insert("ART", {{"IDDT", kNuevo}, {"NART", "0001"}, {"CARTETA", "V"}});
    tdb.Refuse("falla", "BEFORE INSERT", "TRC", "", "falla inyectada");
    std::string titulo;
    host.OnEveryModal("frmError", [&titulo](forms::Form& f) {
        titulo = f.Caption();
        static_cast<frmError&>(f).cmdOk.UserClick();
    });
    EXPECT_THROW(Abre([](FCaratula& f) {
                     f.AcNddtimmioe.SetTypeUse(CK_TypeUse::TObligatory);
                     ASSERT_TRUE(Escribe(f.AcNddtimmioe, "20333333334"));
                     forms::ListItem& t = f.lstTrf.AddItem("CUIT");
                     t.SetSubItem(1, "20444444445");
                     t.SetSubItem(2, "TERCERO");
                     t.SetSubItem(3, "CALLE 1");
                     f.BOk.UserClick();
                 }),
                 std::runtime_error);
    EXPECT_EQ(titulo, "Error Fatal de Acceso a Datos");
    // Nothing of the save stays: statuses, gross income, the cover.
    EXPECT_EQ(tdb.Count("CIB", "CCIBSTUIB = 'V'"), 1);
    EXPECT_EQ(tdb.Count("ART", "CARTETA = 'V'"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?", {kNuevo}).ToString(),
              kCuitImp);
    EXPECT_EQ(tdb.Count("TRC"), 0);
    EXPECT_TRUE(envios.empty());
    host.ClearScript();
}

// The same on a database server whose connection is lost in the middle of a save.
class ModificarEnElServidor : public testsupport::ServerOnly<ModificarBase> {
  protected:
    // The workstation's server process.
    std::string Proceso() {
        ado::RecordsetPtr rs;
        db->GetRs("SELECT pg_backend_pid() AS P", rs);
        return rs->Value("P").ToString();
    }

    // Another workstation holds the row `bloqueo` reads (WITH (UPDLOCK)); once this
    // workstation's server process waits for it, the server ends that process (the
    // connection is lost at that write of the save) and the other workstation lets go.
    class CorteAlEsperar {
      public:
        CorteAlEsperar(testsupport::TestDatabase& tdb, const std::string& proceso,
                       const std::string& bloqueo) {
            tdb.Conn().BeginTrans();
            tdb.Query(bloqueo);
            // From here on the other workstation's connection is the thread's.
            hilo_ = std::thread([this, &tdb, proceso] {
                const testsupport::PgServer& s = testsupport::SharedPgServer();
                for (int i = 0; i < 3000 && !cortado_; ++i) {
                    if (s.Admin("SELECT count(*) FROM pg_stat_activity WHERE pid = " + proceso +
                                " AND wait_event_type = 'Lock'") == "1") {
                        s.Admin("SELECT pg_terminate_backend(" + proceso + ")");
                        cortado_ = true;
                    } else {
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                }
                tdb.Conn().RollbackTrans();
            });
        }
        ~CorteAlEsperar() {
            if (hilo_.joinable()) hilo_.join();
        }
        // Waits for the cut; whether it happened.
        bool Cortado() {
            if (hilo_.joinable()) hilo_.join();
            return cortado_;
        }

      private:
        std::thread hilo_;
        std::atomic<bool> cortado_{false};
    };

    // The stored cover's importer, gross income and item: what a save changes.
    void Fijos() {
        tdb.Insert("CIB", {{"IDDT", kNuevo}, {"CCIBSTUIB", "V"}});
        tdb.Insert("DIB", {{"IDDT", kNuevo}, {"CDIBJURIS", "901"}});
        tdb.Insert("ART", {{"IDDT", kNuevo}, {"NART", "0001"}, {"CARTETA", "V"}});
    }
    void ComoEstaba() {
        EXPECT_EQ(tdb.Count("CIB"), 1);
        EXPECT_EQ(tdb.Count("DIB"), 1);
        EXPECT_EQ(tdb.Count("ART", "CARTETA = 'V'"), 1);
        EXPECT_EQ(tdb.Scalar("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?", {kNuevo}).ToString(),
                  kCuitImp);
        EXPECT_EQ(tdb.Count("TRC"), 0);
        EXPECT_TRUE(envios.empty());
    }
    static void OtroImportador(FCaratula& f) {
        f.AcNddtimmioe.SetTypeUse(CK_TypeUse::TObligatory);
        ASSERT_TRUE(Escribe(f.AcNddtimmioe, "20333333334"));
    }
    void Guardado() {
        EXPECT_EQ(tdb.Count("CIB"), 0);
        EXPECT_EQ(tdb.Count("ART", "CARTETA = 'I'"), 1);
        EXPECT_EQ(tdb.Scalar("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?", {kNuevo}).ToString(),
                  "20333333334");
        EXPECT_EQ(envios.size(), 1u);
    }
};

// Lost at the items' invalidation, before the writer: the save's box, the form stays, the
// server keeps the cover as it was, and OK once the server is back saves it.
TEST_F(ModificarEnElServidor, ALostConnectionBeforeTheWriterShowsItAndTheNextOkSaves) {
    Guarda();
    Fijos();
    const std::string antes = Proceso();
    Abre([&](FCaratula& f) {
        OtroImportador(f);
        {
            CorteAlEsperar corte(
                tdb, antes,
                "SELECT NART FROM ART WITH (UPDLOCK) WHERE IDDT = '" + std::string(kNuevo) + "'");
            host.Answer(forms::Answer::OK);
            f.BOk.UserClick();
            EXPECT_TRUE(corte.Cortado());
        }
        EXPECT_TRUE(f.Visible());
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt.rfind("Error: ", 0), 0u) << host.LastBox().prompt;
        EXPECT_NE(host.LastBox().prompt.find("was lost"), std::string::npos)
            << host.LastBox().prompt;
        ComoEstaba();
        f.BOk.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_NE(Proceso(), antes);
    Guardado();
}

// How this workstation loses the server inside a save's transaction.
enum class Perdida {
    ServidorParado,  // the server stops: every session ended, none let in
    RedCortada,      // this workstation's network is cut: its sessions ended, none let in
    Interbloqueo,    // the other workstation takes the save's rows in the opposite order
    EsperaVencida,   // the save's wait for the other's rows times out
};

std::string Nombre(Perdida p) {
    switch (p) {
        case Perdida::ServidorParado:
            return "the server stopped";
        case Perdida::RedCortada:
            return "the network cut";
        case Perdida::Interbloqueo:
            return "a deadlock";
        case Perdida::EsperaVencida:
            return "a lock's wait timed out";
    }
    return "";
}

// Another workstation, a process of its own, holds in an open transaction the rows `toma`
// locks. Once this workstation's server process (`proceso`) waits for them inside the save,
// the loss `como` happens: the server stops or the network is cut; or the other writes the
// cover's DDT row, which the save holds, and the server gives up one of the two (this one,
// which waited first); or the save's own lock time-out (set beforehand) ends its wait. The
// other lets go with Suelta(); Vuelve() lets sessions in again.
class PerdidaEnLaEspera {
  public:
    PerdidaEnLaEspera(testsupport::TestDatabase& tdb, const std::string& proceso,
                      const std::string& toma, Perdida como)
        : como_(como) {
        namespace proc = testsupport::process;
        if (como == Perdida::RedCortada) apartado_.emplace();  // before the other connects
        const std::string texto = tdb.ConnText() + "WSID=TK-OTRO;";
        otro_.emplace([texto, toma](proc::Child& yo) -> int {
            MarcaPropia::Quita();  // another workstation: nothing of this one's declaration
            auto c = ado::Connection::Create();
            c->Open(texto);
            c->BeginTrans();
            c->Execute(toma, nullptr, ado::adCmdText);
            yo.Send("tomado");
            std::string orden = yo.Receive(std::chrono::seconds(60));
            if (orden == "cruza") {
                try {
                    c->Execute(
                        std::string("UPDATE DDT SET LDDTNOMFOD = LDDTNOMFOD WHERE IDDT = '") +
                            kNuevo + "'",
                        nullptr, ado::adCmdText | ado::adExecuteNoRecords);
                    yo.Send("cruzado");
                } catch (const rt::Error& e) {
                    yo.Send("rehusado: " + e.Description());
                }
                orden = yo.Receive(std::chrono::seconds(60));
            }
            try {
                c->RollbackTrans();
            } catch (const rt::Error&) {
                // its session ended with the server
            }
            yo.Send("suelto");
            return 0;
        });
        EXPECT_EQ(otro_->Receive(), "tomado");
        hilo_ = std::thread([this, proceso] {
            const testsupport::PgServer& s = testsupport::SharedPgServer();
            for (int i = 0; i < 3000; ++i) {
                if (s.Admin("SELECT count(*) FROM pg_stat_activity WHERE pid = " + proceso +
                            " AND wait_event_type = 'Lock'") == "1") {
                    esperaba_ = true;
                    if (como_ == Perdida::ServidorParado) caida_.emplace();
                    if (como_ == Perdida::RedCortada) apartado_->Aparta();
                    if (como_ == Perdida::Interbloqueo) otro_->Send("cruza");
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~PerdidaEnLaEspera() {
        Suelta();
        Vuelve();
    }
    // Waits for the moment; whether the save waited for the other's rows.
    bool Esperaba() {
        if (hilo_.joinable()) hilo_.join();
        return esperaba_;
    }
    // The other workstation lets go of its rows: what its write of the opposite order got.
    std::string Suelta() {
        Esperaba();
        if (!otro_) return "";
        std::string cruce;
        if (como_ == Perdida::Interbloqueo && esperaba_) cruce = otro_->Receive();
        otro_->Send("suelta");
        EXPECT_EQ(otro_->Receive(), "suelto");
        EXPECT_EQ(otro_->Wait(), 0);
        otro_.reset();
        return cruce;
    }
    void Vuelve() {
        if (caida_) caida_->Vuelve();
        if (apartado_) apartado_->Vuelve();
    }

  private:
    Perdida como_;
    std::optional<coretest::Apartado> apartado_;
    std::optional<coretest::BaseCaida> caida_;
    std::optional<testsupport::process::Child> otro_;
    std::thread hilo_;
    std::atomic<bool> esperaba_{false};
};

// `boton` pressed while the loss `como` happens as the save waits for the rows `toma` holds:
// whether the press left the form open and enabled with no error out of the gesture, and the
// one box it showed in the program's words with what to check (`pista`); the record cleared.
void PulsaConPerdida(testsupport::ScriptedHost& host, testsupport::TestDatabase& tdb, FCaratula& f,
                     forms::CommandButton& boton, const std::string& proceso,
                     const std::string& toma, Perdida como, const std::string& pista) {
    {
        PerdidaEnLaEspera perdida(tdb, proceso, toma, como);
        host.Answer(forms::Answer::OK);
        EXPECT_NO_THROW(boton.UserClick());
        EXPECT_TRUE(perdida.Esperaba());
        if (como == Perdida::Interbloqueo) EXPECT_EQ(perdida.Suelta(), "cruzado");
    }
    EXPECT_TRUE(f.IsLoaded() && f.Visible() && f.Enabled());
    ASSERT_EQ(host.Boxes().size(), 1u) << Junta(host.BoxTexts());
    const std::string& caja = host.LastBox().prompt;
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_EQ(caja.rfind("Error: ", 0), 0u) << caja;
    EXPECT_NE(caja.find(pista), std::string::npos) << caja;
    host.ClearRecord();
}

// The server or the network lost, a deadlock or a lock's wait given up, inside the
// transaction of "Aceptar" or "Almacenar" of the stored cover, while its writer waits for a
// row another workstation holds: the program goes on, one box in the program's words with
// what to check, nothing written, the form open with what the broker typed; once the server
// is back the next press stores it. Before, the fatal data-access error ended the program
// and the typed cover was lost.
TEST_F(ModificarEnElServidor, AServerOrLockLostInsideTheSaveKeepsTheFormAndTheNextPressStores) {
    Guarda();
    Fijos();
    // The writer waits for the cover's row; in the deadlock and the time-out, for the item's
    // freight, after it has written the cover's row.
    const auto toma = [](Perdida como) {
        const bool item = como == Perdida::Interbloqueo || como == Perdida::EsperaVencida;
        return std::string("SELECT IDDT FROM ") + (item ? "ART" : "DDT") +
               " WITH (UPDLOCK) WHERE IDDT = '" + kNuevo + "'";
    };
    const auto pista = [](Perdida como) {
        const std::string ya = " La base de datos no lo hizo a tiempo u otro puesto usaba";
        return como == Perdida::Interbloqueo    ? "deadlock victim. Rerun the transaction." + ya
               : como == Perdida::EsperaVencida ? "Timeout expired." + ya
                                                : std::string("SRV de la configuración");
    };
    const rt::Variant nombre = tdb.Scalar("SELECT LDDTNOMIOE FROM DDT WHERE IDDT = ?", {kNuevo});
    for (const bool almacenar : {false, true})
        for (const Perdida como : {Perdida::ServidorParado, Perdida::RedCortada,
                                   Perdida::Interbloqueo, Perdida::EsperaVencida}) {
            // The deadlock and the time-out reach "Almacenar" alone: one press for each way.
            if (!almacenar && (como == Perdida::Interbloqueo || como == Perdida::EsperaVencida))
                continue;
            SCOPED_TRACE(std::string(almacenar ? "Almacenar, " : "Aceptar, ") + Nombre(como));
            // The cover as stored, and an item's freight share the writer sets again.
            tdb.Exec("UPDATE DDT SET NDDTIMMIOE = ?, LDDTNOMIOE = ? WHERE IDDT = ?",
                     {kCuitImp, nombre, kNuevo});
            tdb.Exec("UPDATE ART SET MARTFLE = 1 WHERE IDDT = ?", {kNuevo});
            envios.clear();
            host.ClearRecord();
            const std::string proceso = Proceso();
            bool guardada = false;
            Abre([&](FCaratula& f) {
                forms::CommandButton& boton = almacenar ? f.BAlmacenar : f.BOk;
                OtroImportador(f);
                if (como == Perdida::EsperaVencida) db->ExecuteSQL("SET lock_timeout = 300");
                Globales::gPacOri = "S";  // the certification done before
                PulsaConPerdida(host, tdb, f, boton, proceso, toma(como), como, pista(como));
                if (como == Perdida::EsperaVencida) db->ExecuteSQL("SET lock_timeout = 0");
                EXPECT_EQ(Globales::gPacOri, "S");  // nothing invalidated: it still stands
                EXPECT_EQ(f.AcNddtimmioe.Text(), "20333333334");
                EXPECT_EQ(
                    tdb.Scalar("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?", {kNuevo}).ToString(),
                    kCuitImp);
                EXPECT_TRUE(envios.empty());
                if (!f.IsLoaded() || !f.Visible()) return;
                boton.UserClick();
                guardada = !f.IsLoaded() || !f.Visible();
            });
            EXPECT_TRUE(guardada);
            EXPECT_TRUE(host.Boxes().empty()) << Junta(host.BoxTexts());
            EXPECT_EQ(tdb.Scalar("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?", {kNuevo}).ToString(),
                      "20333333334");
            EXPECT_EQ(envios.size(), almacenar ? 0u : 1u);
            EXPECT_EQ(Globales::gPacOri, "N");
            if (almacenar) Globales::gIddt = kNuevo;  // Store ended it: opened again
        }
}

// A new cover's OK with the server stopped or the network cut while its writer waits for
// the key another workstation is writing: one box, nothing written, the form open with what
// the broker typed and its number, which the next OK once the server is back stores. Before,
// the program ended, and the number with it.
TEST_F(ModificarEnElServidor, AServerLostInsideANewCoversOkKeepsItsFormAndNumber) {
    const std::string toma =
        std::string("INSERT INTO DDT (IDDT, IDDTEXT) VALUES ('") + kNuevo + "', '" + kNuevo + "')";
    for (const Perdida como : {Perdida::ServidorParado, Perdida::RedCortada}) {
        SCOPED_TRACE(Nombre(como));
        host.ClearRecord();
        envios.clear();
        const std::string proceso = Proceso();
        bool guardada = false;
        NuevaCaratula([&](FCaratula& f) {
            Encabezado(f);
            ASSERT_TRUE(Escribe(f.AcLddtnomfod, "COMPRADOR OHARA"));
            ASSERT_EQ(f.LaIddtextDesc.Caption(), kNuevo);
            PulsaConPerdida(host, tdb, f, f.BOk, proceso, toma, como, "SRV de la configuración");
            EXPECT_EQ(f.AcLddtnomfod.Text(), "COMPRADOR OHARA");
            EXPECT_EQ(f.LaIddtextDesc.Caption(), kNuevo);
            EXPECT_EQ(tdb.Count("DDT"), 0);
            EXPECT_TRUE(envios.empty());
            if (!f.IsLoaded() || !f.Visible()) return;
            f.BOk.UserClick();
            guardada = !f.IsLoaded();
        });
        EXPECT_TRUE(guardada);
        EXPECT_TRUE(host.Boxes().empty()) << Junta(host.BoxTexts());
        EXPECT_EQ(Columnas(tdb, kNuevo, {"LDDTNOMFOD", "CDDTTEKALID"}),
                  (std::map<std::string, std::string>{{"LDDTNOMFOD", "COMPRADOR OHARA"},
                                                      {"CDDTTEKALID", caratulatest::kTekalId}}));
        EXPECT_EQ(envios.size(), 1u);
        // The next round's cover is new again.
        tdb.Exec("DELETE FROM DDT");
        tdb.Exec("DELETE FROM TPR");
        BCompartido::UnlockDDT(kNuevo);
        Globales::gIddt.clear();
    }
}

// The read of the cover ("Modificar Destinación") that meets the server away raises it to the
// command's box, and the declaration stays open; once the server is back the cover reads.
// Before, the read ended the program with "Error Fatal de Acceso a Datos".
TEST_F(ModificarEnElServidor, TheCoversReadWithTheServerAwayLeavesItToTheCommandsBox) {
    Guarda();
    FCaratula f;
    f.Load();
    f.LaIddtextDesc.SetCaption(kNuevo);
    bool todo = true;
    coretest::LanzaSinServidor(host, [&] { CaratulaDb::ObtieneCaratula(f, todo); });
    EXPECT_EQ(Globales::gIddt, kNuevo);
    CaratulaDb::ObtieneCaratula(f, todo);
    EXPECT_EQ(f.AcNddtimmioe.Text(), kCuitImp);
    f.Unload();
}

// The database out of reach when OK is clicked, with a field still to be checked against it:
// the check's error is shown in the program's box with what to check, the cover stays open
// and the main window keeps the declaration in its title; once the server is back, the next
// OK checks the field and stores.
TEST_F(ModificarEnElServidor, ADatabaseOutOfReachAtOkShowsWhatToCheckAndTheNextOkStores) {
    Guarda();
    Fijos();
    // The sale condition is checked against its table, as the interface group's check does.
    tdb.Insert(
        "INC",
        {{"CINC", "FOB"}, {"DINCEFF", rt::Date(2000, 1, 1)}, {"DINCFIN", rt::Date(3001, 1, 1)}});
    in.Instala(later::LeeArchivo::ValidaCddtincote,
               [this](const std::string& v, bool& cancel, ICaratula*, std::string&) {
                   ado::RecordsetPtr rs;
                   std::string fecha;
                   cancel = !db->ValidaRef("INC", "CINC", v, fecha, "DINCEFF", "DINCFIN", rs);
               });
    const std::string titulo = FMain::Principal().Caption();
    ASSERT_NE(titulo.find(kNuevo), std::string::npos) << titulo;
    Abre([&](FCaratula& f) {
        OtroImportador(f);
        f.AcCddtincote.SetFocus();
        f.AcCddtincote.SetText("FOB");
        {
            coretest::BaseCaida caida;
            host.Answer(forms::Answer::OK);
            EXPECT_NO_THROW(f.BOk.UserClick());
            EXPECT_TRUE(f.Visible());
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_EQ(host.LastBox().title, "VOR - Error");
            EXPECT_EQ(host.LastBox().prompt.rfind("Error: ", 0), 0u) << host.LastBox().prompt;
            EXPECT_NE(host.LastBox().prompt.find("cannot be reached"), std::string::npos)
                << host.LastBox().prompt;
            EXPECT_NE(host.LastBox().prompt.find("Revise el valor SRV de la configuración"),
                      std::string::npos)
                << host.LastBox().prompt;
            EXPECT_EQ(FMain::Principal().Caption(), titulo);
        }
        ComoEstaba();
        f.BOk.UserClick();
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_EQ(FMain::Principal().Caption(), titulo);
    Guardado();
}

// Every cover field whose check reads the database, with the database out of reach when OK is
// clicked from it: the program's box with what to check (never the last-resort one), the
// cover stays open with nothing stored; the broker can leave the field while the check cannot
// run, OK checks it again (one box each time), and once the server is back the next OK stores.
// A field, the text typed in it and, where OK needs it, the other field of its pair.
struct CampoConBase {
    const char *campo, *texto, *otro = "", *otroTexto = "";
};

class ConValidadoresQueLeen : public ModificarEnElServidor {
  protected:
    // The checks read the database as the interface group's do (a parameter lookup).
    void ValidadoresQueLeen() {
        using namespace later::LeeArchivo;
        auto lee = [this] { return db->NatPtr("TABON", "S") == 1; };
        for (ValidaCodigo* e :
             {&ValidaCddtiva, &ValidaCddtpaidst, &ValidaCddtBurdst, &ValidaCddtdevfob,
              &ValidaCddtdevfle, &ValidaCddtdevass, &ValidaCddtincote, &ValidaCddtfacpag})
            in.Instala(*e, [lee](const std::string&, bool& cancel, ICaratula*, std::string&) {
                cancel = !lee();
            });
        for (ValidaMontoMoneda* e : {&ValidaMddtfob, &ValidaMddtfle})
            in.Instala(*e, [lee](const rt::Variant&, bool& cancel, ICaratula* f, dorquin::Dorquin*,
                                 dorquin::Dorquin*, std::string&) {
                cancel = !lee();
                f->Montos_Porcent();
            });
        for (ValidaValor* e : {&ValidaMddtass, &ValidaDddtdjv})
            in.Instala(*e, [lee](const rt::Variant&, bool& cancel, ICaratula*, std::string&) {
                cancel = !lee();
            });
        for (ValidaMonto* e : {&ValidaPorcen, &ValidaAjuInc, &ValidaAjuDed})
            in.Instala(*e,
                       [lee](const rt::Variant&, bool& cancel, ICaratula*) { cancel = !lee(); });
        in.Instala(ValidaQddtregsus, [lee](const rt::Variant&, std::string&) { return lee(); });
        in.Instala(ValidaIdal, [lee](std::string&, bool& cancel, ICaratula*, std::string&) {
            cancel = !lee();
        });
        in.Instala(ValidaNddtimmioe, [lee](std::string& cuit, bool& cancel, bool&, std::string&,
                                           std::string&, ICaratula* f, std::string&, bool&) {
            cancel = !lee();
            f->gDDTModif = true;
            f->Etiqueta("LaLddtnomioeDesc").SetCaption("IMPORTADORA " + cuit);
        });
    }
    void UnaCajaConLaPista() { coretest::UnaCajaConLaPista(host); }
    // The currency the amounts are typed in.
    void Dolar() {
        tdb.Insert("DEV", {{"CDEV", "DOL"},
                           {"LDEV", "DOLAR"},
                           {"DDEVEFF", rt::Date(2000, 1, 1)},
                           {"DDEVFIN", rt::Date(3001, 1, 1)}});
    }
};

class CampoSinBase : public ConValidadoresQueLeen,
                     public ::testing::WithParamInterface<CampoConBase> {};

// The importer retyped as it stood (its check has nothing new to ask) and left with Tab while
// the server is out of reach: the electronic-invoice switch that leaving decides cannot be, so
// the gesture stops in the field with one box; the next gesture goes where the broker went,
// with no box of a field he never touched, and OK once the server is back closes the cover as
// the same gestures do with the server up.
TEST_F(ConValidadoresQueLeen, LeavingTheImporterWithTheServerAwayStopsWhereTheBrokerIs) {
    Guarda();
    Fijos();
    ValidadoresQueLeen();
    struct Final {
        std::vector<std::string> focos;
        bool guardado = false;
        std::string importador;
        size_t envios = 0;
    };
    const auto gestos = [&](bool fuera) {
        Final r;
        envios.clear();
        Abre([&](FCaratula& f) {
            f.AcNddtimmioe.SetTypeUse(CK_TypeUse::TObligatory);
            ASSERT_TRUE(Escribe(f.AcNddtimmioe, kCuitImp));  // checked once, server up
            f.AcNddtimmioe.SetFocus();
            f.AcNddtimmioe.CajaText().SetText("");
            f.AcNddtimmioe.CajaText().SetText(kCuitImp);
            host.ClearRecord();
            std::optional<coretest::BaseCaida> caida;
            if (fuera) caida.emplace();
            f.UserPressKey(forms::key::Tab);
            if (fuera) {
                UnaCajaConLaPista();
                EXPECT_EQ(f.ActiveControl(), &f.AcNddtimmioe) << f.ActiveControl()->Name();
            }
            r.focos.push_back(f.ActiveControl()->Name());
            EXPECT_TRUE(f.AcMddtfle.CajaText().UserClick());
            EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
            r.focos.push_back(f.ActiveControl()->Name());
            caida.reset();
            f.BOk.UserClick();
            EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
            r.guardado = !f.Visible();
        });
        r.importador = tdb.Scalar("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?", {kNuevo}).ToString();
        r.envios = envios.size();
        return r;
    };
    const Final conServidor = gestos(false);
    EXPECT_TRUE(conServidor.guardado);
    const Final sinServidor = gestos(true);
    EXPECT_EQ(sinServidor.focos, (std::vector<std::string>{"AcNddtimmioe", "AcMddtfle"}));
    EXPECT_EQ(conServidor.focos[1], "AcMddtfle");
    EXPECT_TRUE(sinServidor.guardado);
    EXPECT_EQ(sinServidor.importador, conServidor.importador);
    EXPECT_EQ(sinServidor.envios, conServidor.envios);
}

TEST_P(CampoSinBase, OkFromTheFieldShowsWhatToCheckAndTheNextOkOnceBackStores) {
    const CampoConBase& p = GetParam();
    const std::string nombre = p.campo;
    Guarda();
    Fijos();
    Dolar();
    ValidadoresQueLeen();
    Abre([&](FCaratula& f) {
        // The importer's own row types the other importer with the server out of reach.
        if (nombre == "AcNddtimmioe")
            f.AcNddtimmioe.SetTypeUse(CK_TypeUse::TObligatory);
        else
            OtroImportador(f);
        if (*p.otro) f.Control(p.otro).SetText(p.otroTexto);
        dorquin::Dorquin& campo = f.Control(nombre);
        if (campo.TypeUse() != CK_TypeUse::TObligatory) campo.SetTypeUse(CK_TypeUse::TOptional);
        ASSERT_TRUE(campo.CanReachFocus()) << nombre;
        campo.SetFocus();
        campo.SetText(p.texto);
        {
            coretest::BaseCaida caida;
            host.Answer(forms::Answer::OK);
            EXPECT_NO_THROW(f.BOk.UserClick());
            EXPECT_TRUE(f.Visible());
            UnaCajaConLaPista();
            EXPECT_EQ(f.ActiveControl(), &campo);
            // The broker leaves the field: no second box.
            f.UserPressKey(forms::key::Tab);
            EXPECT_NE(f.ActiveControl(), &campo);
            EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
            // OK checks it again: one box again, nothing stored.
            host.Answer(forms::Answer::OK);
            EXPECT_NO_THROW(f.BOk.UserClick());
            EXPECT_TRUE(f.Visible());
            UnaCajaConLaPista();
        }
        ComoEstaba();
        f.BOk.UserClick();
        EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
        EXPECT_FALSE(f.Visible());
    });
    Guardado();
}

INSTANTIATE_TEST_SUITE_P(
    Campos, CampoSinBase,
    ::testing::Values(CampoConBase{"AcNddtimmioe", "20333333334"}, CampoConBase{"AcCddtiva", "5"},
                      CampoConBase{"AcCddtpaidst", "AR"}, CampoConBase{"AcCddtBurdst", "001"},
                      CampoConBase{"AcCddtdevfob", "DOL", "AcMddtfob", "100"},
                      CampoConBase{"AcMddtfob", "100", "AcCddtdevfob", "DOL"},
                      CampoConBase{"AcCddtdevfle", "DOL", "AcMddtfle", "10"},
                      CampoConBase{"AcMddtfle", "10", "AcCddtdevfle", "DOL"},
                      CampoConBase{"AcCddtdevass", "DOL", "AcMddtass", "1"},
                      CampoConBase{"AcMddtass", "1", "AcCddtdevass", "DOL"},
                      CampoConBase{"AcPorcen", "1"}, CampoConBase{"AcAjuinc", "1"},
                      CampoConBase{"AcAjuDed", "1"}, CampoConBase{"AcCddtfacpag", "S"},
                      CampoConBase{"AcCddtincote", "FOB"}),
    [](const auto& info) { return std::string(info.param.campo); });

// The insurance amount and its percentage, whose checks write each other (FOB 1000 and
// freight 100, all in one currency): one typed while the server is out of reach and left,
// at its second leaving, for the other, which the broker leaves as it was or types over.
// Once the server is back, OK stores the insurance amount the same typing stores with the
// server up: the one written from the field typed last.
struct SeguroDejado {
    const char *campo, *texto, *otro, *otroTexto;
    const char* seguro;  // MDDTASS stored
};
const SeguroDejado kSegurosDejados[] = {
    {"AcMddtass", "22", "AcPorcen", "", "22"},
    {"AcMddtass", "22", "AcPorcen", "5", "55"},
    {"AcPorcen", "3", "AcMddtass", "", "33"},
    {"AcPorcen", "3", "AcMddtass", "40", "40"},
};

TEST_F(ConValidadoresQueLeen, TheInsuranceTypedWhileAwayIsStoredAsWithTheServerUp) {
    Guarda();
    Dolar();
    ValidadoresQueLeen();
    // The percentage's check gives the insurance amount, as the interface group's does.
    in.Instala(later::LeeArchivo::ValidaPorcen,
               [this](const rt::Variant&, bool& cancel, ICaratula* f) {
                   cancel = db->NatPtr("TABON", "S") != 1;
                   if (!cancel) f->Montos_Porcent();
               });
    const auto teclea = [&](const SeguroDejado& c, bool fuera) {
        tdb.Exec("UPDATE DDT SET MDDTASS = NULL WHERE IDDT = ?", {kNuevo});
        host.ClearRecord();
        Abre([&](FCaratula& f) {
            for (const auto& [campo, texto] : {std::pair{&f.AcCddtdevfob, "DOL"},
                                               {&f.AcMddtfob, "1000"},
                                               {&f.AcCddtdevfle, "DOL"},
                                               {&f.AcMddtfle, "100"},
                                               {&f.AcCddtdevass, "DOL"}})
                ASSERT_TRUE(Escribe(*campo, texto)) << campo->Name();
            dorquin::Dorquin& campo = f.Control(c.campo);
            dorquin::Dorquin& otro = f.Control(c.otro);
            for (dorquin::Dorquin* d : {&campo, &otro}) d->SetTypeUse(CK_TypeUse::TOptional);
            std::optional<coretest::BaseCaida> caida;
            if (fuera) caida.emplace();
            campo.SetFocus();
            campo.SetText(c.texto);
            for (int vez = fuera ? 2 : 1; vez > 0; --vez) otro.CajaText().UserClick();
            ASSERT_EQ(f.ActiveControl(), &otro);
            if (*c.otroTexto) otro.SetText(c.otroTexto);
            caida.reset();
            host.ClearRecord();
            f.BOk.UserClick();
            EXPECT_TRUE(host.Boxes().empty()) << host.BoxTexts().front();
            EXPECT_FALSE(f.Visible());
        });
        return tdb.Scalar("SELECT MDDTASS FROM DDT WHERE IDDT = ?", {kNuevo});
    };
    for (const SeguroDejado& c : kSegurosDejados) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto + ", then " + c.otro + " [" +
                     c.otroTexto + "]");
        const rt::Variant conServidor = teclea(c, false);
        EXPECT_EQ(conServidor, rt::Decimal::Parse(c.seguro));
        EXPECT_EQ(teclea(c, true), conServidor);
    }
}

TEST_P(Modificar, TheLoaderFillsTheListsAndThePercentage) {
    Guarda();
    db->ExecuteSQL(
        "UPDATE DDT SET CDDTDEVFOB = 'DOL', CDDTDEVFLE = 'DOL', CDDTDEVASS = 'DOL', "
        "MDDTFOB = 1000, MDDTFLE = 0, MDDTASS = 200 WHERE IDDT = ?",
        {kNuevo});
    tdb.Insert(
        "CPL",
        {{"ICPL", kNuevo}, {"NART", "0000"}, {"CCPL", "A1"}, {"MCPL", "X"}, {"ICPLDIF", "S"}});
    tdb.Insert("TRC", {{"IDDT", kNuevo},
                       {"CTRCTIPDOC", "CUIT"},
                       {"CTRCNUMDOC", "20444444445"},
                       {"LTRCNOMBRE", "TERCERO"},
                       {"LTRCDOMIC", "CALLE 1"}});
    db->ExecuteSQL("UPDATE TPR SET MTPRAJUINC = 0 WHERE IDDT = ?", {kNuevo});
    Abre([](FCaratula& f) {
        EXPECT_EQ(f.AcPorcen.Value().ToDecimal(), rt::Decimal(20));
        EXPECT_EQ(f.AcPorcen.TypeUse(), CK_TypeUse::TObligatory);
        EXPECT_EQ(f.AcAjuinc.Value().ToDecimal(), rt::Decimal(0));
        EXPECT_TRUE(f.AcAjuDed.Text().empty());
        ASSERT_EQ(f.lstInfo.ItemCount(), 1);
        EXPECT_EQ(f.lstInfo.Item(1).SubItem(1), "X");
        EXPECT_EQ(f.lstInfo.Item(1).Tag(), "S");
        ASSERT_EQ(f.lstTrf.ItemCount(), 1);
        EXPECT_EQ(f.lstTrf.SelectedItem(), &f.lstTrf.Item(1));
        EXPECT_EQ(f.lstTrf.Item(1).SubItem(3), "CALLE 1");
        f.BCancel.UserClick();
    });
}

// Lines the server holds after the others (moved to another declaration and back) come
// back in the order they were stored, as on the embedded file.
TEST_P(Modificar, TheCoversListsComeInTheOrderTheyWereStoredAfterARowIsRewritten) {
    Guarda();
    for (const char* c : {"A1", "A2"})
        tdb.Insert(
            "CPL",
            {{"ICPL", kNuevo}, {"NART", "0000"}, {"CCPL", c}, {"MCPL", "X"}, {"ICPLDIF", "S"}});
    for (const char* n : {"T1", "T2"})
        tdb.Insert("TRC", {{"IDDT", kNuevo},
                           {"CTRCTIPDOC", "CUIT"},
                           {"CTRCNUMDOC", "20444444445"},
                           {"LTRCNOMBRE", n},
                           {"LTRCDOMIC", "CALLE 1"}});
    tdb.Exec("UPDATE CPL SET ICPL = 'OTRA' WHERE CCPL = 'A1'");
    tdb.Exec("UPDATE CPL SET ICPL = ? WHERE ICPL = 'OTRA'", {kNuevo});
    tdb.Exec("UPDATE TRC SET IDDT = 'OTRA' WHERE LTRCNOMBRE = 'T1'");
    tdb.Exec("UPDATE TRC SET IDDT = ? WHERE IDDT = 'OTRA'", {kNuevo});
    Abre([](FCaratula& f) {
        ASSERT_EQ(f.lstInfo.ItemCount(), 2);
        EXPECT_EQ(f.lstInfo.Item(1).Text() + " " + f.lstInfo.Item(2).Text(), "A1 A2");
        ASSERT_EQ(f.lstTrf.ItemCount(), 2);
        EXPECT_EQ(f.lstTrf.Item(1).SubItem(2) + " " + f.lstTrf.Item(2).SubItem(2), "T1 T2");
        f.BCancel.UserClick();
    });
}

TEST_P(Modificar, ADestinationTypeNoLongerValidClosesTheCoverBeforeItShows) {
    Globales::gIddt = "24001XX99000001Q";
    FCaratula::SetModo(1);
    FCaratula::InitForm();
    EXPECT_EQ(Textos(), std::vector<std::string>{"410 - Mensaje 410"});
    EXPECT_TRUE(Globales::gIddt.empty());
    EXPECT_EQ(FCaratula::Actual(), nullptr);
}

// ---- The tabs' refusals ----

TEST_P(Caratula, LeavingATabValidatesItsFieldsAndAFailureBringsItBack) {
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        f.TInfo().SetTab(4);
        f.AcTipo.SetFocus();
        f.AcTipo.SetText("CUIT");
        f.AcNumero.SetFocus();
        f.AcNumero.SetText("123");
        f.AcNombre.SetFocus();
        host.ClearRecord();
        EXPECT_EQ(host.Boxes().size(), 0u);
        f.TInfo().SetTab(1);
        EXPECT_EQ(Textos(), std::vector<std::string>{"2003 - Mensaje 2003"});
        EXPECT_EQ(f.TInfo().Tab(), 4);
        EXPECT_EQ(f.ActiveControl(), &f.AcNumero);
        // Leaving the amounts tab validates nothing.
        host.ClearRecord();
        f.AcNumero.SetText("");
        f.AcNumero.SetIsTextOk(true);
        f.TInfo().SetTab(1);
        f.TInfo().SetTab(0);
        EXPECT_TRUE(host.Boxes().empty());
        f.BCancel.UserClick();
    });
}

TEST_P(Caratula, ComplementaryInformationRefusesEmptyFieldsAndAsksBeforeOverwriting) {
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        f.TInfo().SetTab(2);
        f.BInsertar.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "2202 - Mensaje 2202");
        f.gDDTModif = false;
        Dato(f, "A1", "UNO");
        f.BInsertar.UserClick();
        Dato(f, "A1", "DOS");
        f.gICPLDIFF = "S";
        host.Answer(forms::Answer::No);
        f.BInsertar.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "Código ya ingresado. ¿Desea sobreescribirlo?");
        EXPECT_EQ(host.LastBox().buttons, forms::mb::YesNo);
        EXPECT_TRUE(host.LastBox().systemModal);
        EXPECT_EQ(f.lstInfo.Item(1).SubItem(1), "UNO");
        EXPECT_TRUE(f.AcCzcp.Text().empty());
        EXPECT_TRUE(f.gDDTModif);
        Dato(f, "A1", "DOS");
        f.gICPLDIFF = "S";
        host.Answer(forms::Answer::Yes);
        f.BInsertar.UserClick();
        ASSERT_EQ(f.lstInfo.ItemCount(), 1);
        EXPECT_EQ(f.lstInfo.Item(1).SubItem(1), "DOS");
        EXPECT_EQ(f.lstInfo.Item(1).Tag(), "S");
        f.BCancel.UserClick();
    });
}

TEST_P(Caratula, InvoiceReferencesAreCheckedForTheirFormat) {
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        db->ExecuteSQL("DELETE FROM ERR WHERE NUMERO = 9212");
        struct Caso {
            const char* ref;
            bool ok;
            std::string titulo, texto;
        } casos[] = {
            {"0001-00000001", true, "", ""},
            {"1-1", false, "Formato Erróneo", "Formato Correcto 1234-12345678\rFactura: 1-1"},
            {"00A1-00000001", false, "",
             "814 - Mensaje 814\rFormato Correcto 1234-12345678\rFactura: 00A1-00000001"},
            {"0001 00000001", false, "",
             "814 - Mensaje 814\rFormato Correcto 1234-12345678\rFactura: 0001 00000001"},
            {"0001- 0000001", false, "",
             "814 - Mensaje 814\r     Factura Ingresada: 0001- 0000001\r     Formato Correcto: "
             "0001-00000001"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.ref);
            host.ClearRecord();
            EXPECT_EQ(f.Valido_formato(c.ref), c.ok);
            if (c.ok) {
                EXPECT_TRUE(host.Boxes().empty());
                continue;
            }
            ASSERT_EQ(host.Boxes().size(), 1u);
            EXPECT_EQ(host.LastBox().prompt, c.texto);
            if (!c.titulo.empty()) {
                EXPECT_EQ(host.LastBox().title, c.titulo);
            }
        }
        f.BCancel.UserClick();
    });
}

TEST_P(Caratula, ThePresenceFieldNeedsTheImporterFirst) {
    NuevaCaratula([this](FCaratula& f) {
        ASSERT_TRUE(Escribe(f.AcIsta, "IC04"));
        int tecla = 'S';
        f.acPresencia.OnKeyPress(tecla);
        EXPECT_EQ(tecla, 0);
        EXPECT_EQ(host.LastBox().prompt, "Debe Completar el Cuit Antes de Continuar");
        f.BCancel.UserClick();
    });
}

TEST_P(Caratula, ThirdPartiesRefuseADuplicateAndTheImporterItself) {
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        f.TInfo().SetTab(4);
        forms::ListItem& fila = f.lstTrf.AddItem("CUIT");
        fila.SetSubItem(1, "20444444445");
        f.AcTipo.SetText("CUIT");
        f.AcNumero.SetText("20444444445");
        f.BInsTrc.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "9045 - Mensaje 9045");
        EXPECT_EQ(f.lstTrf.ItemCount(), 1);
        // The importer among the third parties stops the save with 2005.
        fila.SetSubItem(2, kCuitImp);
        EXPECT_FALSE(f.ValidaTerceros());
        f.BCancel.UserClick();
    });
}

// A number refused while its type was missing, emptied when the empty type is left, and
// typed again after the type is checked again, as typed the first time.
TEST_P(Caratula, AThirdPartysRefusedNumberTypedAgainIsCheckedAgain) {
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        f.TInfo().SetTab(4);
        const auto teclea = [](dorquin::Dorquin& campo, const std::string& texto) {
            campo.CajaText().SetText(texto);
            bool cancel = false;
            campo.OnValidate(cancel);
            return !cancel;
        };
        host.ClearRecord();
        EXPECT_FALSE(teclea(f.AcNumero, "20444444446"));
        EXPECT_EQ(Textos(), std::vector<std::string>{"2020 - Mensaje 2020"});
        EXPECT_TRUE(teclea(f.AcTipo, ""));
        EXPECT_TRUE(f.AcNumero.Text().empty());
        EXPECT_TRUE(teclea(f.AcTipo, "CUIT"));
        host.ClearRecord();
        EXPECT_FALSE(teclea(f.AcNumero, "20444444446"));
        EXPECT_EQ(Textos(), std::vector<std::string>{"2003 - Mensaje 2003"});
        f.BCancel.UserClick();
    });
}

TEST_P(Caratula, TheSaleAbroadDatumDecidesARegisteredCuitsInvoices) {
    Ptr("FACTELECNF", 1, "IC04", "4");
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        struct Caso {
            const char* valor;  // nullptr: no line
            bool ok;
            bool factElect;
            std::string caja;
        } casos[] = {
            {"SI", true, true, ""},
            {"NO", true, false, ""},
            {"TAL VEZ", false, true, "Venta al Exterior Solamente Puede Ingresar Si o No"},
            {nullptr, false, true, "10671 - Mensaje 10671"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.valor ? c.valor : "(none)");
            host.ClearRecord();
            f.lstInfo.Clear();
            if (c.valor) f.lstInfo.AddItem("VENTAALEXTERIOR").SetSubItem(1, c.valor);
            caratula::gFactElect = true;
            EXPECT_EQ(f.CUIt_Inscriptos(), c.ok);
            EXPECT_EQ(caratula::gFactElect, c.factElect);
            if (c.caja.empty())
                EXPECT_TRUE(host.Boxes().empty());
            else
                EXPECT_EQ(host.LastBox().prompt, c.caja);
        }
        EXPECT_TRUE(f.TieneMensaje);
        EXPECT_EQ(f.TInfo().Tab(), 2);
        // While the message stands the format check is silent and false.
        host.ClearRecord();
        EXPECT_FALSE(f.Valido_formato("0001-00000001"));
        EXPECT_TRUE(host.Boxes().empty());
        f.BCancel.UserClick();
    });
}

TEST_P(Caratula, TheElectronicInvoiceDecisionTables) {
    // Group, decision code, destination country → switch afterwards.
    struct Caso {
        const char* grupo;
        const char* codigo;
        const char* pais;
        bool factElect;
    } casos[] = {
        {"FACTELECNF", "1", "", false},   {"FACTELECNF", "2", "", true},
        {"FACTELECNF", "3", "250", true}, {"FACTELECNF", "3", "203", false},
        {"FACTELECNF", "9", "", true},    {"FACTELECNI", "1", "", false},
        {"FACTELECNI", "9", "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.grupo) + " " + c.codigo + " " + c.pais);
        db->ExecuteSQL(
            "DELETE FROM PTR WHERE CTPT IN ('FACTELECNF', 'FACTELECNI') AND "
            "CPTRNAT = 'IC04'");
        Ptr(c.grupo, 1, "IC04", c.codigo);
        NuevaCaratula([&](FCaratula& f) {
            Encabezado(f);
            f.AcCddtpaidst.SetTypeUse(CK_TypeUse::TOptional);
            f.AcCddtpaidst.SetText(c.pais);
            caratula::gFactElect = true;
            const bool ok =
                std::string(c.grupo) == "FACTELECNF" ? f.CUIt_Inscriptos() : f.CUIt_No_Inscripto();
            EXPECT_TRUE(ok);
            EXPECT_EQ(caratula::gFactElect, c.factElect);
            f.BCancel.UserClick();
        });
    }
}

TEKAL_ON_BOTH_ENGINES(Caratula);
TEKAL_ON_BOTH_ENGINES(Modificar);

}  // namespace
