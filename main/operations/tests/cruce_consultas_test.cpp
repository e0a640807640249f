// The export cross-check driven as the broker does, over the scripted host, against the
// test customs server on loopback: the query chain and its golden requests, the status
// table of every query, and what each tab shows.
#include <gtest/gtest.h>

#include <functional>

#include "core/later/frmDecOfic.h"
#include "operations/frmCruceExpo.h"
#include "operations/tests/cruce_expo_valores.h"
#include "operations/tests/cruce_puesto.h"

namespace {

using crucetest::FilasLista;
using crucetest::kExpo;
using crucetest::kImpo;
using crucetest::kProc3;
using crucetest::kSegunda;
using crucetest::Lineas;

// Drives the export cross-check screen, where one click on the show button sends a chain of
// numbered "consra" queries whose replies fill labels, lists and tabs. Tests can replace the reply
// to a query by its number and key, open the screen with Abre, start the chain with Muestra and
// compare what is shown, the boxes and the ordered list of queries sent. Replies and recorded
// boxes outlive one opening, so cases in a loop restore the server first and clear the boxes where
// they are checked. The screen's clock is fixed for the whole fixture, since the delay it shows
// can run to today.
const std::string kSistema = "Sistema Informático Novra";

// The main line of the fixture's kExpo with some fields changed.
std::vector<std::string> PrincipalExpo(const std::map<int, std::string>& cambios = {}) {
    // Thirty fields, 0 to 29. The tests below lean on these: 0 the state, 4 the broker's CUIT, 5
    // the procedure, 7 the second declaration, 10 and 11 the package marks, 13 and 15 the dates of
    // the lapse, 16 the circuit asked with query "14".
    std::vector<std::string> l = {"OFI",         "X1",         "30500000009", "EXPORTADORA SA",
                                  "20123456789", "P1",         "05/03/2005",  "",
                                  "06/03/2005",  "07/03/2005", "S",           "S",
                                  "08/03/2005",  "01/03/2005", "N",           "15/03/2005",
                                  "V",           "R1",         "VER",         "S",
                                  "N",           "S",          "09/03/2005",  "RUTA 1",
                                  "K1",          "X25",        "DOL",         "PAG",
                                  "NO SE LEE",   "11/03/2005"};
    // Replaces fields by index with no range check, so a key must lie between 0 and 29.
    for (const auto& [k, v] : cambios) l[k] = v;
    return l;
}

class CruceBase : public crucetest::PuestoCruce {
  protected:
    using crucetest::PuestoCruce::PuestoCruce;
    void SetUp() override {
        PuestoCruce::SetUp();
        // `Hoy` is static, shared by all screens of the process. The lapse cases count on
        // 20/03/2005.
        frmCruceExpo::Hoy = [] { return rt::Date(2005, 3, 20); };
    }
    void TearDown() override {
        // Put back because a fixed date left here would reach the tests that run afterwards.
        frmCruceExpo::Hoy = [] { return rt::Date::Today(); };
        PuestoCruce::TearDown();
    }
    // Opens the screen from the main window's entry and runs `accion` on it.
    void Abre(const std::function<void(frmCruceExpo&)>& accion) {
        // Registered before the modal opening below, which returns once the screen has closed.
        host.OnModal("frmCruceExpo", [accion](forms::Form& f) {
            auto& c = static_cast<frmCruceExpo&>(f);
            accion(c);
            // Needed when the action leaves the screen open, for the modal call would not return
            // otherwise.
            if (c.IsLoaded()) c.SCSalir.UserClick();
        });
        later::Exportacion::frmCruceExpo(owner);
    }
    static void Muestra(frmCruceExpo& f, const std::string& id) {
        // The focus starts in the field so that the click on the button leaves it and so validates
        // the text; a refused identifier then stops the click.
        f.EcDeclaracion.SetFocus();
        f.EcDeclaracion.SetText(id);
        f.SCMostrarDatos.UserClick();
    }
    static bool Mostrada(frmCruceExpo& f) {
        // Both conditions count: a successful chain shows the tabs and also locks the entry frame,
        // and a reset undoes the two together.
        return f.STDeclaracion.Visible() && !f.SFDeclaracion.Enabled();
    }
    void Principal(const std::vector<std::string>& linea, const std::string& id = kExpo) {
        cruce.Respuesta("consra", "24/" + id, {{"OK"}, linea});
    }
};
class Cruce : public testsupport::OnEngine<CruceBase> {};

TEST_P(Cruce, AnExportShowsEveryTabFromTheChainOfQueries) {
    Abre([&](frmCruceExpo& f) {
        EXPECT_EQ(f.Caption(), "Cruce de Exportación");
        EXPECT_EQ(f.ScaleWidth(), 9045);
        EXPECT_EQ(f.ScaleHeight(), 7545);
        EXPECT_EQ(f.BorderStyle(), forms::FormBorder::FixedSingle);
        EXPECT_FALSE(f.STDeclaracion.Visible());
        Muestra(f, kExpo);
        // An ASSERT, so that a broken chain does not bury its cause under dozens of label
        // failures; the last box is printed to help find it.
        ASSERT_TRUE(Mostrada(f)) << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_TRUE(Cajas().empty());
        EXPECT_EQ(f.STDeclaracion.Tab(), 0);
        for (int t = 0; t < 8; ++t) EXPECT_TRUE(f.STDeclaracion.TabEnabled(t)) << t;
        EXPECT_EQ(f.IdOficial(), "K1");
        EXPECT_EQ(f.ClaveContenedor(), "K1");
        // The main values: 29 fields, field 28 never read.
        EXPECT_EQ(f.Principal()[28], "");
        EXPECT_EQ(f.Principal()[29], "11/03/2005");

        // The expected label texts live in a shared helper as pairs of label and value; the
        // label's name is streamed to tell which one failed.
        for (const auto& [l, v] : crucetest::ValoresExpo(f))
            EXPECT_EQ(l->Caption(), v) << l->Name();
        EXPECT_TRUE(f.LARamo.Visible());
        EXPECT_TRUE(f.LACanal.Visible());

        // FilasLista joins the cells of a row with "|", so one string compares the whole row.
        EXPECT_EQ(FilasLista(f.GMotivos), (std::vector<std::string>{"M1|MOTIVO UNO"}));
        EXPECT_EQ(FilasLista(f.GDocumentos),
                  (std::vector<std::string>{"FACTURA|SI", "CONOCIMIENTO|NO"}));
        EXPECT_EQ(FilasLista(f.GItems), (std::vector<std::string>{"1|S", "2|N"}));
        EXPECT_EQ(FilasLista(f.GManifiestos),
                  (std::vector<std::string>{"CIA|T1|MAN1|EST|04/03/2005"}));
        // "37": a line of no container is ignored; of two equal containers only the first
        // gets the value.
        EXPECT_EQ(FilasLista(f.GContenedores),
                  (std::vector<std::string>{"CONT1|SI|3|900|M1", "CONT2|NO|1|300|M2",
                                            "CONT1|SI|9|999|"}));
        EXPECT_EQ(FilasLista(f.GHisItem), (std::vector<std::string>{"1|S"}));
        EXPECT_EQ(FilasLista(f.GHiscont), (std::vector<std::string>{"CONT1|S|3|900"}));
    });
    // The key changes along the chain: the typed identifier for "24", "35" and "32", "K1" for the
    // run from "27" to "25", "B1" for "33" and "34", and for "14" the "V" of the main line. The
    // order is part of the check.
    EXPECT_EQ(cruce.Consultas(),
              (std::vector<std::string>{"24/" + kExpo, "35/" + kExpo, "27/K1", "26/K1", "28/K1",
                                        "29/K1", "31/K1", "37/K1", "30/K1", "25/K1", "32/" + kExpo,
                                        "33/B1", "34/B1", "14/V"}));
    // The golden request: two lines of one field each.
    EXPECT_EQ(cruce.Pedidos("consra")[0], (testsupport::Pedido{{"24"}, {kExpo}}));
    // Index 7 is the eighth query of the list above. A query added earlier in the chain would
    // shift it.
    EXPECT_EQ(cruce.Pedidos("consra")[7], (testsupport::Pedido{{"37"}, {"K1"}}));
}

TEST_P(Cruce, ProcedureThreeInStateTwoShowsItsDatesAndKeysItsContainersByTheSecondDeclaration) {
    Abre([&](frmCruceExpo& f) {
        Muestra(f, kProc3);
        ASSERT_TRUE(Mostrada(f)) << (Cajas().empty() ? "" : Cajas().back());
        // Containers are keyed here by the second declaration instead of "K2". In the list below
        // "31" goes out with that key, while "37" keeps "K2".
        EXPECT_EQ(f.ClaveContenedor(), kSegunda);
        EXPECT_EQ(f.LAcddteta.Caption(), "EMBARCADA");
        EXPECT_EQ(f.LAnddtimmoie.Caption(), "30-50000000-9");
        EXPECT_EQ(f.LAcddtagr.Caption(), "20-12345678-9");
        EXPECT_EQ(f.LAddtoficia.Caption(), "01/02/2005");  // query "36" of field 7
        EXPECT_EQ(f.LAdddtpost.Caption(), "12/03/2005");
        // These must be blank and not merely hidden: the loop checks their text, filled or not by
        // the replies.
        for (forms::Label* l : {&f.LAdddtpresen, &f.LARamo, &f.LACanal, &f.LabulConf,
                                &f.LAdddtcruser, &f.LaLapso, &f.LaMontosRein, &f.LAddeocre})
            EXPECT_EQ(l->Caption(), "") << l->Name();
        // "37" answers "!OK": the containers keep an empty "Manifestado".
        EXPECT_EQ(FilasLista(f.GContenedores), (std::vector<std::string>{"CONT9|SI|1|100|"}));
        // Tab 6 stays open because a container came back; the other tabs from 2 to 7 have nothing
        // to show and are disabled.
        EXPECT_TRUE(f.STDeclaracion.TabEnabled(6));
        for (int t : {2, 3, 4, 5, 7}) EXPECT_FALSE(f.STDeclaracion.TabEnabled(t)) << t;
    });
    // "27" answering "OK" alone goes on; "32" without data sends neither "33" nor "34".
    EXPECT_EQ(cruce.Consultas(),
              (std::vector<std::string>{"24/" + kProc3, "35/" + kProc3, "27/K2", "26/K2", "28/K2",
                                        "29/K2", "31/" + kSegunda, "37/K2", "30/K2", "25/K2",
                                        "32/" + kProc3, "36/" + kSegunda}));
}

TEST_P(Cruce, StateTwoOfAnotherProcedureHidesRamoAndCircuit) {
    // The state changes while the procedure stays "P1". The ramo and circuit labels are hidden,
    // but the presentation date, field 8 of the main line, is still shown, unlike under procedure
    // three.
    Principal(PrincipalExpo({{0, "EMB"}}));
    Abre([&](frmCruceExpo& f) {
        Muestra(f, kExpo);
        ASSERT_TRUE(Mostrada(f));
        EXPECT_FALSE(f.LARamo.Visible());
        EXPECT_FALSE(f.LACanal.Visible());
        EXPECT_EQ(f.LAdddtpresen.Caption(), "06/03/2005");
    });
}

// Every query under each status: whether the sequence goes on (the tabs shown) and, when
// it ends, that it ends at that query.
TEST_P(Cruce, TheStatusTableOfEveryQuery) {
    // Five status lines, told apart by text and by number of fields: "!OK" alone and "!OK" with a
    // second field are different answers.
    const Lineas okSolo = {{"OK"}}, noOk = {{"!OK"}}, noOkMas = {{"!OK", "x"}},
                 err = {{"ERR", "falla"}}, vacio = {{""}};
    struct Consulta {
        std::string numero, clave;
        bool okSolo, noOk;  // goes on under "OK" alone and under "!OK" alone
    };
    // "24" is the one query that ends the chain under both statuses. "27" goes on under "OK" alone
    // and ends under "!OK" alone; the rest do the opposite, taking "!OK" as no data and "OK"
    // without data lines as an end.
    const std::vector<Consulta> consultas = {
        {"24", kExpo, false, false}, {"35", kExpo, false, true}, {"27", "K1", true, false},
        {"26", "K1", false, true},   {"28", "K1", false, true},  {"29", "K1", false, true},
        {"31", "K1", false, true},   {"37", "K1", false, true},  {"30", "K1", false, true},
        {"25", "K1", false, true},   {"32", kExpo, false, true}, {"33", "B1", false, true},
        {"34", "B1", false, true}};
    for (const Consulta& c : consultas) {
        // For "27" the sense is turned round: "!OK" with more fields, "ERR" and an empty status
        // let the chain go on, while they end it at the other queries.
        const bool inversa = c.numero == "27";
        const std::vector<std::pair<Lineas, bool>> estados = {{okSolo, c.okSolo},
                                                              {noOk, c.noOk},
                                                              {noOkMas, inversa},
                                                              {err, inversa},
                                                              {vacio, inversa}};
        for (const auto& [respuesta, sigue] : estados) {
            SCOPED_TRACE(c.numero + " " + respuesta[0][0] + std::to_string(respuesta[0].size()));
            cruce.Restablece();
            host.ClearRecord();
            cruce.Respuesta("consra", c.numero + "/" + c.clave, respuesta);
            // `sigue` is a structured binding, which before C++20 a lambda cannot capture by
            // reference, so it is copied under its own name.
            Abre([&, sigue = sigue](frmCruceExpo& f) {
                Muestra(f, kExpo);
                EXPECT_EQ(Mostrada(f), sigue);
                // The chain ends in silence under these statuses, so no box is expected either
                // way. The text streamed is evaluated on failure only, when the list is not empty.
                EXPECT_TRUE(Cajas().empty()) << Cajas().front();
            });
            const auto enviadas = cruce.Consultas();
            if (!sigue) EXPECT_EQ(enviadas.back(), c.numero + "/" + c.clave);
            // "31" without data sends no "37".
            if (c.numero == "31" && respuesta == noOk)
                EXPECT_EQ(std::count(enviadas.begin(), enviadas.end(), "37/K1"), 0);
        }
    }
}

TEST_P(Cruce, AMainReplyOfAnotherBrokerOrTooShortEndsTheSequence) {
    // A trailing space, one changed character and an empty text: the comparison with the connected
    // broker is exact, with no trimming.
    for (const std::string& cuit :
         {std::string("20123456789 "), std::string("2012345678X"), std::string("")}) {
        SCOPED_TRACE("[" + cuit + "]");
        host.ClearRecord();
        cruce.Restablece();
        Principal(PrincipalExpo({{4, cuit}}));
        Abre([&](frmCruceExpo& f) {
            Muestra(f, kExpo);
            EXPECT_FALSE(Mostrada(f));
        });
        EXPECT_EQ(
            Cajas(),
            std::vector<std::string>{
                kSistema + "|El CUIT del despachante, no pertenece al despachante de conexión."});
        // The main query alone was sent, so the broker is checked before the rest of the chain.
        EXPECT_EQ(cruce.Consultas().size(), 1u);
    }
    // 29 fields: the buffer's error, nothing more.
    host.ClearRecord();
    cruce.Restablece();
    std::vector<std::string> corta = PrincipalExpo();
    // Drops field 29, the last one read. Field 28 is skipped by the screen, so the error comes
    // after field 27 has been stored.
    corta.pop_back();
    Principal(corta);
    Abre([&](frmCruceExpo& f) {
        Muestra(f, kExpo);
        EXPECT_FALSE(Mostrada(f));
        EXPECT_EQ(f.Principal()[27], "PAG");  // what was read before stays
    });
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, kSistema);
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(cruce.Consultas().size(), 1u);
}

TEST_P(Cruce, TheLapseOfDelay) {
    struct Caso {
        std::string reintegro, f13, f15, lapso;
    };
    // With a refund date of 10/03/2005, a field 15 later than it gives the days between them: 15 -
    // 10 = 5. Otherwise field 13, when present, is subtracted from the refund date: 10 - 1 = 9, or
    // 10 - 12 = -2. With neither usable the count runs to today: 20 - 10 = 10. Without a refund
    // date the label stays empty.
    for (const Caso& c : {Caso{"10/03/2005", "01/03/2005", "15/03/2005", "5"},
                          Caso{"10/03/2005", "01/03/2005", "", "9"},
                          Caso{"10/03/2005", "", "", "10"},  // to today, 20/03/2005
                          Caso{"10/03/2005", "", "05/03/2005", "10"},
                          Caso{"10/03/2005", "12/03/2005", "05/03/2005", "-2"},
                          Caso{"", "01/03/2005", "15/03/2005", ""}}) {
        SCOPED_TRACE(c.reintegro + " " + c.f13 + " " + c.f15);
        cruce.Restablece();
        Principal(PrincipalExpo({{13, c.f13}, {15, c.f15}}));
        // The refund date travels in field 1 of the data line of query "35".
        cruce.Respuesta("consra", "35/" + kExpo, {{"OK"}, {"R0", c.reintegro}});
        Abre([&](frmCruceExpo& f) {
            Muestra(f, kExpo);
            ASSERT_TRUE(Mostrada(f));
            EXPECT_EQ(f.LaLapso.Caption(), c.lapso);
        });
    }
}

TEST_P(Cruce, BultosConformesAndTheRefundAmount) {
    struct Bultos {
        std::string p, c, texto;
    };
    // An "N" in either field gives "NO", even beside an "S". Without an "N" one "S" is enough for
    // "SI", and other values, "X" or empty, show nothing.
    for (const Bultos& b : {Bultos{"S", "", "SI"}, Bultos{"S", "S", "SI"}, Bultos{"", "S", "SI"},
                            Bultos{"S", "N", "NO"}, Bultos{"N", "S", "NO"}, Bultos{"N", "", "NO"},
                            Bultos{"", "", ""}, Bultos{"X", "X", ""}}) {
        SCOPED_TRACE(b.p + "/" + b.c);
        cruce.Restablece();
        Principal(PrincipalExpo({{10, b.p}, {11, b.c}}));
        Abre([&](frmCruceExpo& f) {
            Muestra(f, kExpo);
            EXPECT_EQ(f.LabulConf.Caption(), b.texto);
        });
    }
    // The amount is read with a decimal point and written with a decimal comma. Reading stops at
    // the first character that is no part of a number, so "12,5" gives 12, but spaces are skipped:
    // " 1 234.5" gives 1.234,50. Text without a number counts as zero, and 0.125 rounds up to
    // 0,13.
    for (const auto& [texto, monto] :
         std::vector<std::pair<std::string, std::string>>{{"1234.56", "1.234,56"},
                                                          {"", "0,00"},
                                                          {"12,5", "12,00"},
                                                          {" 1 234.5", "1.234,50"},
                                                          {"0.125", "0,13"},
                                                          {"ABC", "0,00"}}) {
        SCOPED_TRACE(texto);
        cruce.Restablece();
        cruce.Respuesta("consra", "27/K1", {{"OK"}, {texto}});
        Abre([&, monto = monto](frmCruceExpo& f) {
            Muestra(f, kExpo);
            EXPECT_EQ(f.LaMontosRein.Caption(), monto);
        });
    }
}

TEST_P(Cruce, PackagesContainersAndShortListLines) {
    struct Caso {
        std::string numero;
        Lineas respuesta;
        bool sigue, pestana;
    };
    // For "28", two data lines or one with its four fields empty leave the tab off without ending
    // the chain, and a single filled field turns it on. For "30", the second line lacks its fifth
    // field: the first row has already opened the tab when the error ends the chain.
    const std::vector<Caso> casos = {
        {"28", {{"OK"}, {"1", "2", "3", "4"}, {"5", "6", "7", "8"}}, true, false},
        {"28", {{"OK"}, {"", "", "", ""}}, true, false},
        {"28", {{"OK"}, {"", "", "", "9"}}, true, true},
        {"30",
         {{"OK"}, {"CIA", "T1", "MAN1", "EST", "F"}, {"CIA", "T2", "MAN2", "EST"}},
         false,
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero + " " + std::to_string(c.respuesta.size()));
        cruce.Restablece();
        host.ClearRecord();
        cruce.Respuesta("consra", c.numero + "/K1", c.respuesta);
        Abre([&](frmCruceExpo& f) {
            Muestra(f, kExpo);
            EXPECT_EQ(Mostrada(f), c.sigue);
            // The packages of "28" belong to tab 2 and the manifests of "30" to tab 5.
            const int pestana = c.numero == "28" ? 2 : 5;
            EXPECT_EQ(f.STDeclaracion.TabEnabled(pestana), c.pestana);
            // A size of 3 is the status plus two data lines, the case in which no package figure
            // may be shown.
            if (c.numero == "28" && c.respuesta.size() == 3)
                EXPECT_EQ(f.Laqbulcancum.Caption(), "");
        });
        // A chain ended by the short line shows one box, while the cases that go on show none.
        EXPECT_EQ(host.Boxes().size(), c.sigue ? 0u : 1u);
    }
}

TEST_P(Cruce, ResetBlanksEverythingAndTheNextDeclarationShowsNothingOfThePrevious) {
    Abre([&](frmCruceExpo& f) {
        Muestra(f, kExpo);
        ASSERT_TRUE(Mostrada(f));
        f.SCReiniciar.UserClick();
        EXPECT_FALSE(f.STDeclaracion.Visible());
        EXPECT_TRUE(f.SFDeclaracion.Enabled());
        EXPECT_EQ(f.EcDeclaracion.Text(), "");
        EXPECT_EQ(f.LAcddteta.Caption(), "");
        EXPECT_EQ(f.LaMontosRein.Caption(), "");
        EXPECT_EQ(f.GContenedores.ItemCount(), 0);
        EXPECT_EQ(f.GHiscont.ItemCount(), 0);
        for (int t = 2; t < 8; ++t) EXPECT_FALSE(f.STDeclaracion.TabEnabled(t));
        // Read in the same open screen, not a new one, since that is where values of the first
        // export could linger. The labels and the list checked next are filled by the first
        // declaration and left empty by this one.
        Muestra(f, kProc3);
        ASSERT_TRUE(Mostrada(f));
        for (forms::Label* l : {&f.Laqbulcancum, &f.Ladjcuprecum, &f.LAddeocre, &f.LaMontosRein})
            EXPECT_EQ(l->Caption(), "") << l->Name();
        EXPECT_EQ(f.GHisItem.ItemCount(), 0);
    });
}

TEST_P(Cruce, TheFieldRefusesWhatIsNoExportPermit) {
    Abre([&](frmCruceExpo& f) {
        // A character that cannot end an identifier makes it invalid as such. The import further
        // down is well formed but of the wrong kind, and so gets the other text.
        Muestra(f, kExpo.substr(0, 15) + "@");
        EXPECT_EQ(Cajas(), std::vector<std::string>{
                               "VOR|La Declaración no es un permiso de embarque válido."});
        EXPECT_FALSE(f.STDeclaracion.Visible());
        host.ClearRecord();
        Muestra(f, kImpo);
        EXPECT_EQ(Cajas(),
                  std::vector<std::string>{"VOR|La Declaración no es un permiso de embarque de una "
                                           "exportación."});
        // With the wrong identifier still in the field, "&Reiniciar" validates it first.
        host.ClearRecord();
        f.SCReiniciar.UserClick();
        EXPECT_EQ(Cajas().size(), 1u);
        EXPECT_EQ(f.EcDeclaracion.Text(), kImpo);
        // "&Salir" closes without validating.
        host.ClearRecord();
        f.SCSalir.UserClick();
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_TRUE(Cajas().empty());
    });
    EXPECT_TRUE(cruce.Consultas().empty());
}

TEST_P(Cruce, AnEmptyFieldSendsTheMainQueryWithAnEmptyIdentifier) {
    Abre([&](frmCruceExpo& f) {
        Muestra(f, "");
        EXPECT_FALSE(Mostrada(f));
    });
    // An empty field passes the validation, so the main query goes out with nothing after the
    // slash, and the chain ends there.
    EXPECT_EQ(cruce.Consultas(), std::vector<std::string>{"24/"});
}

TEST_P(Cruce, ThePickerFillsTheFieldWithItsDateToUnchecked) {
    std::string elegida = kExpo;
    int consultas = 0;
    // This screen opens the picker through InitFormHastaLibre, and that is the entry to replace; a
    // hook on InitForm would not count its openings.
    instalados.Instala(later::frmDecOfic::InitFormHastaLibre, [&](forms::Form&) { ++consultas; });
    instalados.Instala(later::frmDecOfic::gDeclaracion, [&] { return elegida; });
    Abre([&](frmCruceExpo& f) {
        f.EcDeclaracion.OnClickButton();
        EXPECT_EQ(f.EcDeclaracion.Text(), kExpo);
        // The hook captured the variable by reference, so the next pick answers "", as when
        // nothing is chosen. The field must then be emptied and not keep the earlier identifier.
        elegida.clear();
        f.EcDeclaracion.OnClickButton();
        EXPECT_EQ(f.EcDeclaracion.Text(), "");
    });
    EXPECT_EQ(consultas, 2);
}

TEST_P(Cruce, QueriesFourteenAndThirtySixReportRefusalsAndShortReplies) {
    // "36" with only its status line: the buffer's error, an empty date.
    cruce.Respuesta("consra", "36/" + kSegunda, {{"OK"}});
    // "14" refused: the server's text, an empty circuit.
    cruce.Respuesta("consra", "14/V", {{"ERR", "Circuito inexistente"}});
    // Procedure "P3" with a second declaration in field 7 is what makes the screen send "36"; the
    // circuit query "14" still follows, so both replies set above are used.
    Principal(PrincipalExpo({{5, "P3"}, {7, kSegunda}}));
    Abre([&](frmCruceExpo& f) {
        Muestra(f, kExpo);
        // These two queries do not end the chain: the data is shown, with the value they were to
        // give left empty.
        ASSERT_TRUE(Mostrada(f));
        EXPECT_EQ(f.LAddtoficia.Caption(), "");
        EXPECT_EQ(f.LACanal.Caption(), "");
    });
    // The boxes come in the order of the queries: first the short reply to "36", then the refusal
    // of "14".
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].title, kSistema);
    EXPECT_EQ(Cajas()[1], kSistema + " - Error|Circuito inexistente");
}

TEST_P(Cruce, AFailedCallOfQueryThirtySixShowsASecondBoxAndAnEmptyDate) {
    cruce.Falla("consra", "36/" + kSegunda);
    Principal(PrincipalExpo({{5, "P3"}, {7, kSegunda}}));
    Abre([&](frmCruceExpo& f) {
        Muestra(f, kExpo);
        ASSERT_TRUE(Mostrada(f));
        EXPECT_EQ(f.LAddtoficia.Caption(), "");
    });
    // Box 0 belongs to the service call and box 1 to the screen, which names the declaration whose
    // date is missing. The tabs are shown all the same.
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[1].title, kSistema);
    EXPECT_EQ(host.Boxes()[1].prompt,
              "No se pudo obtener la fecha de oficialización de " + kSegunda);
    // The service call tried three times.
    const auto enviadas = cruce.Consultas();
    EXPECT_EQ(std::count(enviadas.begin(), enviadas.end(), "36/" + kSegunda), 3);
}

// A query whose call fails ends the sequence after the service call's own box.
TEST_P(Cruce, AFailedCallEndsTheSequenceWithTheServiceCallsBoxOnly) {
    // A query from the middle of the chain, so that the last line can tell that nothing was sent
    // after it.
    cruce.Falla("consra", "29/K1");
    Abre([&](frmCruceExpo& f) {
        Muestra(f, kExpo);
        EXPECT_FALSE(Mostrada(f));
    });
    EXPECT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(cruce.Consultas().back(), "29/K1");
}

// Runs the cases above on both engines; a TEST_P suite without this instantiation would not run.
TEKAL_ON_BOTH_ENGINES(Cruce);

}  // namespace
