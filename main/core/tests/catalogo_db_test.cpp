// The catalogue routines over the database: messages and their boxes, the service host,
// destination-type attributes, document codes and declaration deletion.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "core/BCompartido.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/testing/base_caida.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "core/testing/lanza_sin_servidor.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "testsupport/otro_puesto.h"
#include "testsupport/scripted_host.h"

namespace {

using coretest::CoreDb;

class CatalogoDb : public testsupport::OnEngine<CoreDb> {};

class MensajesBase : public CoreDb {
  protected:
    using CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        tdb.Insert("ERR", {{"NUMERO", 1234}, {"MENSAJE", "Valor FOB inválido"}});
    }
};

class Mensajes : public testsupport::OnEngine<MensajesBase> {};

TEST_P(Mensajes, GetErrMsgWithSuffixBareTextAndMissingNumber) {
    std::string sufijo = " (DDT.MDDTFOB)";
    std::string bare = "sin tocar";
    EXPECT_EQ(Catalogo::GetErrMsg(1234, sufijo, &bare), "1234 - Valor FOB inválido (DDT.MDDTFOB)");
    EXPECT_EQ(bare, "Valor FOB inválido");
    EXPECT_EQ(sufijo, " (DDT.MDDTFOB)");
    std::string vacio;
    EXPECT_EQ(Catalogo::GetErrMsg(1234, vacio), "1234 - Valor FOB inválido");

    sufijo = " [sd_cansal]";
    bare = "sin tocar";
    // A number the office's table lacks keeps the program's own words after it.
    EXPECT_EQ(Catalogo::GetErrMsg(4321, sufijo, &bare),
              "No existe mensaje de error(4321) [sd_cansal]");
    EXPECT_EQ(sufijo, "");
    EXPECT_EQ(bare, "sin tocar");
    EXPECT_EQ(Catalogo::GetMensaje(1234), "Valor FOB inválido");
    EXPECT_EQ(Catalogo::GetMensaje(4321), "No existe mensaje de error(4321)");
}

TEST_P(Mensajes, ErrorAndWarningBoxes) {
    testsupport::ScriptedHost host;
    std::string sufijo = " (DDT.MDDTFOB)";
    Catalogo::MsgError(1234, sufijo);
    Catalogo::MsgAdvertencia(4321, sufijo);
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].prompt, "1234 - Valor FOB inválido (DDT.MDDTFOB)");
    EXPECT_EQ(host.Boxes()[0].icon, forms::mb::Critical);
    EXPECT_EQ(host.Boxes()[0].title, "Sistema Informático Novra - Error");
    EXPECT_EQ(host.Boxes()[1].prompt, "No existe mensaje de error(4321) (DDT.MDDTFOB)");
    EXPECT_EQ(host.Boxes()[1].icon, forms::mb::Information);
    EXPECT_EQ(host.Boxes()[1].title, "Sistema Informático Novra - Advertencia");
    EXPECT_EQ(sufijo, "");
}

TEST_P(Mensajes, UnreachableDatabaseStillShowsABox) {
    testsupport::ScriptedHost host;
    db->Disconnect();
    std::string sufijo;
    const std::string t = Catalogo::GetErrMsg(1234, sufijo);
    EXPECT_EQ(t.rfind("Error: ", 0), 0u) << t;
    Catalogo::MsgError(1234);
    EXPECT_EQ(host.LastBox().prompt, t);
    EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra - Error");
    EXPECT_THROW(Catalogo::GetMensaje(1234), rt::Error);
}

// The server stopped: the message reads raise its error (the caller's action shows it once,
// with what to check) instead of showing it as the message; back, each gives its message.
class MensajesSinServidor : public testsupport::ServerOnly<MensajesBase> {};

TEST_F(MensajesSinServidor, TheMessageReadsRaiseTheServerOutOfReachAndReadAgainOnceBack) {
    testsupport::ScriptedHost host;
    const std::vector<std::pair<const char*, std::function<void()>>> lecturas = {
        {"GetErrMsg",
         [] {
             std::string s;
             Catalogo::GetErrMsg(1234, s);
         }},
        {"MsgError", [] { Catalogo::MsgError(1234); }},
        {"MsgAdvertencia", [] { Catalogo::MsgAdvertencia(1234); }},
    };
    for (const auto& [nombre, lectura] : lecturas) {
        SCOPED_TRACE(nombre);
        coretest::LanzaSinServidor(host, lectura);
    }
    std::string sufijo = " (DDT.MDDTFOB)";
    EXPECT_EQ(Catalogo::GetErrMsg(1234, sufijo), "1234 - Valor FOB inválido (DDT.MDDTFOB)");
    Catalogo::MsgError(1234);
    Catalogo::MsgAdvertencia(1234);
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].prompt, "1234 - Valor FOB inválido");
    EXPECT_EQ(host.Boxes()[1].prompt, "1234 - Valor FOB inválido");
}

// The server stopped: the delete's own box says what to check, and it is the one box of the
// outage in the broker's gesture (a step after it that meets it too shows none); his next
// gesture tells it again.
TEST_F(MensajesSinServidor, TheDeletesBoxSaysWhatToCheckAndIsTheGesturesOnlyOne) {
    testsupport::ScriptedHost host;
    forms::Form ventana("frmVentana");
    auto& boton = ventana.Add<forms::CommandButton>("cmdBorrar", {0, 0, 1200, 400});
    boton.OnClick.Connect([] {
        EXPECT_FALSE(Catalogo::BorraDetallado("26001IC04000123@", ""));
        try {
            Catalogo::GetMensaje(1234);
            ADD_FAILURE() << "the message was read without the server";
        } catch (const rt::Error& e) {
            Frontera::MuestraError(e);
        }
    });
    ventana.Show(forms::ShowMode::Modeless);
    coretest::BaseCaida caida;
    for (int gesto = 1; gesto <= 2; ++gesto) {
        SCOPED_TRACE(gesto);
        host.ClearRecord();
        ASSERT_TRUE(boton.UserClick());
        ASSERT_EQ(host.Boxes().size(), 1u) << testing::PrintToString(host.BoxTexts());
        EXPECT_EQ(host.LastBox().title, "VOR");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        EXPECT_EQ(host.LastBox().prompt.rfind("-2147467259 - ", 0), 0u) << host.LastBox().prompt;
        EXPECT_NE(host.LastBox().prompt.find(" Revise el valor SRV de la configuración"),
                  std::string::npos)
            << host.LastBox().prompt;
    }
    caida.Vuelve();
    ventana.Unload();
}

class SrvHostBase : public CoreDb {
  protected:
    using CoreDb::CoreDb;
    void Srv(const char* nodo, const char* servicio, const char* host, const char* instancia,
             const char* puerto) {
        tdb.Insert("SRV", {{"MAINHOST", nodo},
                           {"SERVICE", servicio},
                           {"SRVHOST", host},
                           {"INSTANCE", instancia},
                           {"PORT", puerto}});
    }
    bool Busca(const char* servicio, std::string modo = "") {
        host = ws = port = "";
        return Catalogo::GetSrvHost(servicio, host, ws, port, modo_ = modo);
    }
    void TearDown() override {
        Globales::gNodoActual.clear();
        CoreDb::TearDown();
    }
    std::string host, ws, port, modo_;
};

class SrvHost : public testsupport::OnEngine<SrvHostBase> {};

TEST_P(SrvHost, OwnRowBeatsDefaultInEitherOrder) {
    Globales::gNodoActual = "NODO1";
    Srv("NODO1", "DEFAULT", "general", "INST", "1000");
    Srv("NODO1", "sd_uno", " propio ", "", " 2000 ");
    Srv("NODO1", "sd_dos", "dos", "  ", "3000");
    Srv("NODO1", "default", "ultimo", "FIN", "4000");
    Srv("NODO2", "sd_tres", "otro", "X", "1");
    ASSERT_TRUE(Busca("sd_uno"));  // own row after a DEFAULT row
    EXPECT_EQ(host, "propio");
    EXPECT_EQ(ws, "PRUEBA");  // empty instance
    EXPECT_EQ(port, "2000");
    ASSERT_TRUE(Busca("sd_dos"));
    EXPECT_EQ(ws, "  ");            // only host and port are trimmed
    ASSERT_TRUE(Busca("sd_tres"));  // another node's row does not count
    EXPECT_EQ(host, "ultimo");      // the later DEFAULT row replaces the earlier one
    EXPECT_EQ(ws, "FIN");
    ASSERT_TRUE(Busca("SD_UNO"));  // the service name's case counts
    EXPECT_EQ(host, "ultimo");
}

TEST_P(SrvHost, OwnRowFirstStopsTheWalk) {
    Globales::gNodoActual = "NODO1";
    Srv("NODO1", "sd_uno", "propio", "I", "1");
    Srv("NODO1", "DEFAULT", "general", "G", "2");
    ASSERT_TRUE(Busca("sd_uno"));
    EXPECT_EQ(host, "propio");
}

TEST_P(SrvHost, RowsChangedAfterALookupAreSeenByTheNextOne) {
    // The rows are kept between lookups: each kind of change must still show.
    Globales::gNodoActual = "NODO1";
    Srv("NODO1", "sd_uno", "primero", "I", "1");
    Srv("NODO2", "sd_uno", "nodo2", "I", "1");
    ASSERT_TRUE(Busca("sd_uno"));
    EXPECT_EQ(host, "primero");
    db->ExecuteSQL("UPDATE SRV SET SRVHOST = 'propio' WHERE MAINHOST = 'NODO1'");
    ASSERT_TRUE(Busca("sd_uno"));  // a write of the program's own connection
    EXPECT_EQ(host, "propio");
    tdb.Exec("UPDATE SRV SET SRVHOST = 'otro' WHERE MAINHOST = 'NODO1'", {});
    ASSERT_TRUE(Busca("sd_uno"));  // a commit of another connection
    EXPECT_EQ(host, "otro");
    Globales::gNodoActual = "NODO2";
    ASSERT_TRUE(Busca("sd_uno"));  // another node
    EXPECT_EQ(host, "nodo2");
    tdb.Exec("DELETE FROM SRV", {});
    EXPECT_FALSE(Busca("sd_uno", "0"));
    EXPECT_EQ(modo_, "14");
}

TEST_P(SrvHost, FailuresShownOrWrittenAsFourteen) {
    testsupport::ScriptedHost sh;
    Globales::gNodoActual = "NODO1";
    Srv("NODO1", "sd_vacio", "   ", "I", "1");
    Srv("NODO1", "DEFAULT", "general", "G", "2");
    EXPECT_FALSE(Busca("sd_vacio", "x"));  // own row without a host fails despite DEFAULT
    EXPECT_EQ(modo_, "14");
    EXPECT_TRUE(sh.Boxes().empty());
    Globales::gNodoActual.clear();  // not connected: no row matches
    EXPECT_FALSE(Busca("sd_uno"));
    EXPECT_EQ(sh.LastBox().prompt, "No existen datos en la tabla SRV");
    EXPECT_EQ(sh.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(sh.LastBox().title, "Sistema Informático Novra");
    db->Disconnect();
    EXPECT_FALSE(Busca("sd_uno", "y"));
    EXPECT_EQ(modo_, "14");
    EXPECT_FALSE(Busca("sd_uno"));
    EXPECT_EQ(sh.LastBox().prompt.rfind("Error: ", 0), 0u);
    EXPECT_EQ(sh.LastBox().title, "VOR - Error");
}

class AtributosBase : public CoreDb {
  protected:
    using CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        Ptr("ESN", 3, "SUS");
        Ptr("ESN", 1, "E1");
        Ptr("TIPEMS", 1, "T1");
        Ptr("TIPEMS", 2, "T2");
        Ptr("TIPEMS", 3, "T3");
        Ptr("QITEMC", 1, "Q1");
        Ptr("ELECAN", 2, "EL2");
    }
    void Sta(const char* tipo, std::initializer_list<std::pair<std::string_view, rt::Variant>> cols,
             rt::Date hasta = rt::Date(3001, 1, 1)) {
        std::string cols1 = "ISTA, DSTAEFF, DSTAFIN";
        std::string marks = "?, ?, ?";
        std::vector<rt::Variant> vals = {rt::Variant(tipo), rt::Variant(rt::Date(2000, 1, 1)),
                                         rt::Variant(hasta)};
        for (const auto& [c, v] : cols) {
            cols1 += ", " + std::string(c);
            marks += ", ?";
            vals.push_back(v);
        }
        tdb.Exec("INSERT INTO STA (" + cols1 + ") VALUES (" + marks + ")", vals);
    }
};

class Atributos : public testsupport::OnEngine<AtributosBase> {};

TEST_P(Atributos, Suspensiva) {
    Sta("IS01", {{"CSTASUSPEN", "SUS"}});
    Sta("IS02", {{"CSTASUSTRS", "SUS"}});
    Sta("ZF02", {{"CSTAREGZF", "S"}, {"CSTATIPZF", "T2"}});
    Sta("ZF01", {{"CSTAREGZF", "S"}, {"CSTATIPZF", "T1"}, {"CSTASAL", "S"}});
    Sta("ZF09", {{"CSTAREGZF", "S"}, {"CSTATIPZF", "T1"}});
    Sta("VIEJ", {{"CSTASUSPEN", "SUS"}}, rt::Date(2001, 1, 1));
    struct Case {
        const char* tipo;
        bool conSalida, expected;
    };
    const Case cases[] = {
        {"IS01", false, true}, {"IS02", false, true}, {"ZF02", false, true}, {"ZF01", false, false},
        {"ZF01", true, true},  {"ZF09", true, false}, {"VIEJ", true, false}, {"NADA", true, false},
    };
    for (const auto& c : cases) {
        std::string fecha = "15/03/2004";
        EXPECT_EQ(Catalogo::StaSuspensiva(fecha, c.tipo, c.conSalida), c.expected)
            << c.tipo << " " << c.conSalida;
    }
    std::string vacia;
    Catalogo::StaSuspensiva(vacia, "IS01", false);
    EXPECT_EQ(vacia, "30/12/3000");
}

TEST_P(Atributos, YesFlagsAndOptionCodes) {
    Sta("IC04", {{"CSTARCTC", "S "},
                 {"CSTAFAC", "S  "},
                 {"CSTATIT", "N"},
                 {"CSTAQITEMC", "Q1"},
                 {"CSTAECNC", "EL2"},
                 {"CSTADBK", "E1"}});
    Sta("IC05", {{"CSTARCTC", "S"}});
    std::string f = "15/03/2004";
    EXPECT_FALSE(Catalogo::StaRctc(f, "IC04"));  // a blank after the code: no trimming
    EXPECT_TRUE(Catalogo::StaRctc(f, "IC05"));
    EXPECT_TRUE(Catalogo::StaFac("IC04", f));  // trimmed before translating
    EXPECT_FALSE(Catalogo::StaTit("IC04", f));
    EXPECT_FALSE(Catalogo::StaFac("IC05", f));  // Null column
    EXPECT_TRUE(Catalogo::StaQItemc(f, "IC04", 1));
    EXPECT_FALSE(Catalogo::StaQItemc(f, "IC04", 7));  // an option the group lacks
    EXPECT_TRUE(Catalogo::StaEcnc(f, "IC04", 2));
    EXPECT_FALSE(Catalogo::StaEcnc(f, "IC05", 2));
    EXPECT_TRUE(Catalogo::StaDbk("IC04", f, 1));
    EXPECT_FALSE(Catalogo::StaDbk("IC04", f, 3));
    EXPECT_FALSE(Catalogo::StaDbk("IC05", f, 1));
}

TEST_P(CatalogoDb, DocumentCodesValidAtTheOperationDate) {
    Ptr("CODDOC", 1, "FAC");
    Ptr("CODDOC", 2, "MAN");
    tdb.Insert("DOC", {{"CDOC", "001"},
                       {"CDOCINT", "FAC"},
                       {"DDOCINI", rt::Date(2000, 1, 1)},
                       {"DDOCFIN", rt::Date(3001, 1, 1)}});
    tdb.Insert("DOC", {{"CDOC", "002"},
                       {"CDOCINT", "MAN"},
                       {"DDOCINI", rt::Date(2000, 1, 1)},
                       {"DDOCFIN", rt::Date(2004, 1, 1)}});
    db->SetOperDate("15/03/2004");
    EXPECT_EQ(Catalogo::CodDoc1(), "001");
    EXPECT_EQ(Catalogo::CodDoc2(), "");  // expired
    EXPECT_EQ(Catalogo::GetCodDoc(4), "");
    EXPECT_EQ(db->OperDate(), "15/03/2004");
}

class BorradoBase : public CoreDb {
  protected:
    using CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        for (const char* id : {"D1", "D2"}) Declaracion(id);
    }
    // A cover and four rows of the declaration, held by `titular` (nullptr: free).
    void Declaracion(const char* id, const char* titular = nullptr) {
        tdb.Insert("DDT",
                   {{"IDDT", id},
                    {"IDDTEXT", std::string("EXT") + id},
                    {"CDDTTEKALID", titular ? rt::Variant(titular) : rt::Variant(rt::Null)}});
        tdb.Insert("ART", {{"IDDT", id}, {"NART", "0001"}});
        tdb.Insert("CPL", {{"ICPL", id}});
        tdb.Insert("LIT", {{"ILIQ", id}});
        tdb.Insert("TDB", {{"ITDBIDDTE", id}});
    }
    long Filas(const char* id) {
        return tdb.Count("DDT", "IDDT = ?", {id}) + tdb.Count("ART", "IDDT = ?", {id}) +
               tdb.Count("CPL", "ICPL = ?", {id}) + tdb.Count("LIT", "ILIQ = ?", {id}) +
               tdb.Count("TDB", "ITDBIDDTE = ?", {id});
    }
};

class Borrado : public testsupport::OnEngine<BorradoBase> {};

TEST_P(Borrado, BorraDetalladoByInternalOrExternalIdentifier) {
    testsupport::ScriptedHost host;
    EXPECT_TRUE(Catalogo::BorraDetallado("", "D1"));
    EXPECT_EQ(Filas("D1"), 0);
    EXPECT_EQ(Filas("D2"), 5);
    EXPECT_FALSE(Catalogo::BorraDetallado("NOEXISTE", ""));
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(Catalogo::BorraDetallado("EXTD2", ""));
    EXPECT_EQ(Filas("D2"), 0);
}

// Another workstation's mark refuses the delete while that workstation is connected (on a
// database server), naming it; once it is gone, and on the file (one installation's, where
// another identifier's mark is this installation's from before), its mark is free.
TEST_P(Borrado, ADeclarationAnotherConnectedWorkstationHoldsIsRefusedNamingTheHolder) {
    coretest::PuestoPrueba puesto;
    testsupport::ScriptedHost host;
    testsupport::OtroPuesto otro(tdb, "TK-OTRO");
    const bool servidor = tdb.OnServer();
    struct Caso {
        const char* id;
        const char* titular;  // nullptr: nobody holds it
        bool porClave;
        bool borrada;
    };
    const Caso casos[] = {
        {"D3", nullptr, false, true},
        {"D4", coretest::kPuestoPrueba, true, true},
        {"D5", "TK-OTRO", false, !servidor},
        {"D6", "tk-otro", true, !servidor},  // the identifier as the server compares it
        {"D7", "TK-NADIE", false, true},     // nobody connected under it
    };
    const auto borra = [&](const Caso& c) {
        host.ClearRecord();
        const std::string externo = std::string("EXT") + c.id;
        EXPECT_EQ(Catalogo::BorraDetallado(externo, c.porClave ? c.id : ""), c.borrada);
        EXPECT_EQ(Filas(c.id), c.borrada ? 0 : 5);
        if (c.borrada) {
            EXPECT_TRUE(host.Boxes().empty());
            return;
        }
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt,
                  "La Destinación: " + externo +
                      " está siendo utilizada por otro usuario\r\nTekalID: " + c.titular +
                      "\r\nEl puesto " + c.titular + " la tiene abierta en este momento.");
        EXPECT_EQ(host.LastBox().title, "VOR");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        Declaracion(c.id, c.titular);
        borra(c);
    }
    EXPECT_EQ(Filas("D1") + Filas("D2"), 10);
    // The holder's process ends (a crash or a power loss): its marks are free.
    otro.Kill();
    for (const Caso& c : casos) {
        if (c.borrada) continue;
        SCOPED_TRACE(std::string(c.id) + " once its holder is gone");
        borra({c.id, c.titular, c.porClave, true});
    }
}

TEST_P(Borrado, InsideTheCallersTransactionARollBackKeepsEverything) {
    db->BeginTrans();
    EXPECT_TRUE(Catalogo::BorraDetallado("", "D1"));
    db->RollBackTrans();
    EXPECT_EQ(Filas("D1"), 5);
}

TEST_P(Borrado, FailureIsShownAndGivesFalse) {
    testsupport::ScriptedHost host;
    db->Disconnect();
    EXPECT_FALSE(Catalogo::BorraDetallado("", "D1"));
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(host.LastBox().title, "VOR");
    EXPECT_NE(host.LastBox().prompt.find(" - "), std::string::npos);
}

// A gesture's delete of this workstation's copy that the database refuses while it answers
// (a lasting refusal): one box in the program's words saying what refused it (never that the
// database is away), then tried again once a minute, not at every use. Before, it was tried
// in a transaction of every use while the database answered, and its box said it would go
// once the database answered again.
TEST_P(Borrado, ARefusedOwedDeleteIsToldAsRefusedAndTriedAgainOnceAMinute) {
    coretest::PuestoPrueba puesto;
    testsupport::ScriptedHost host;
    CDataBase::AlVolver(BCompartido::BorraPendientes);  // as the program's start-up does
    const auto rechazo = std::chrono::steady_clock::now();
    auto ahora = rechazo;
    BCompartido::RelojDeDebidas([&] { return ahora; });
    struct Quita {
        ~Quita() {
            CDataBase::AlVolver(nullptr);
            BCompartido::RelojDeDebidas(nullptr);
        }
    } quita;
    Declaracion("D3", coretest::kPuestoPrueba);
    tdb.Refuse("DDT_NO_BORRA", "BEFORE DELETE", "DDT", "", "falla inyectada");

    BCompartido::BorraODebe("EXTD3", "D3");
    ASSERT_EQ(host.Boxes().size(), 1u);
    const auto caja = host.LastBox();
    EXPECT_EQ(caja.title, "VOR - Error");
    EXPECT_EQ(caja.prompt.rfind(std::string("Error: "), 0), 0u) << caja.prompt;
    EXPECT_NE(
        caja.prompt.find(std::string(BCompartido::kLaCopiaDe) + "EXTD3" + BCompartido::kRechazada),
        std::string::npos)
        << caja.prompt;
    EXPECT_NE(caja.prompt.find("falla inyectada"), std::string::npos) << caja.prompt;
    EXPECT_NE(caja.prompt.find(BCompartido::kSeIntentaraCadaMinuto), std::string::npos);
    EXPECT_EQ(caja.prompt.find("vuelva a responder"), std::string::npos) << caja.prompt;

    // Let through now, it is not tried within the minute, however many uses come.
    tdb.Unrefuse("DDT_NO_BORRA");
    ado::RecordsetPtr rs;
    for (int segundo : {0, 1, 2, 10, 30, 45, 58, 59}) {
        ahora = rechazo + std::chrono::seconds(segundo);
        db->GetRs("SELECT 1 FROM PRM", rs);
        db->GetRs("SELECT 1 FROM PRM", rs);
    }
    EXPECT_EQ(Filas("D3"), 5);
    ahora = rechazo + std::chrono::seconds(61);
    db->GetRs("SELECT 1 FROM PRM", rs);
    EXPECT_EQ(Filas("D3"), 0);
    EXPECT_EQ(Filas("D1") + Filas("D2"), 10);
    EXPECT_EQ(host.Boxes().size(), 1u);
    EXPECT_FALSE(BCompartido::BorraPendientes());  // nothing owed any more
}

TEST_P(Borrado, BorraRegistrosBindsTheValueAndChecksTheNames) {
    EXPECT_TRUE(Catalogo::BorraRegistros("ART", "IDDT", "D1"));
    EXPECT_EQ(tdb.Count("ART"), 1);
    EXPECT_TRUE(Catalogo::BorraRegistros("CPL", "ICPL", "x' OR '1'='1"));
    EXPECT_EQ(tdb.Count("CPL"), 2);
    EXPECT_THROW(Catalogo::BorraRegistros("CPL", "ICPL = ICPL OR 1", "x"), rt::Error);
    EXPECT_EQ(tdb.Count("CPL"), 2);
}

TEKAL_ON_BOTH_ENGINES(CatalogoDb);
TEKAL_ON_BOTH_ENGINES(Mensajes);
TEKAL_ON_BOTH_ENGINES(SrvHost);
TEKAL_ON_BOTH_ENGINES(Atributos);
TEKAL_ON_BOTH_ENGINES(Borrado);

}  // namespace
