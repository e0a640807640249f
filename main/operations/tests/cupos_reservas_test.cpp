// The quota reservation query driven as the broker does, over the scripted host, against
// "sd_conscupres" and the importer look-up "sd_ipr" on the test customs server.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/later/Exportacion.h"
#include "core/later/frmConPosAra.h"
#include "core/testing/instalaciones.h"
#include "forms/form.h"
#include "operations/frmConsResCupos.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_cupos.h"

namespace {

// Both reservations loaded in SetUp carry this importer, and it is the one "sd_ipr" is scripted to
// answer; a test that needs an unknown importer types another number.
constexpr const char* kImportadorRes = "30500000007";

// Each test passes a part to AbreReservas, which opens the real screen through its later:: entry
// and runs the part while the screen is modal. The screen's queries go to the test server, where
// `consulta` answers them and keeps the requests, so a test reads the list and labels inside the
// part and checks requests and message boxes after it.
class ReservaDeCuposBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        // The text that AnAnswerWithoutLinesShows74AndEmptiesTheList expects after the number 74.
        tdb.Insert("ERR", {{"NUMERO", 74}, {"MENSAJE", "No hay reservas"}});
        Globales::gDescHabil = "DESPACHANTE DE PRUEBA";
        instaladas.Instala(later::Exportacion::frmConsResCupos, frmConsResCupos::Abre);
        // Stands in for the position picker: it records the text it was handed and answers with
        // whatever `elegida` holds at that moment, so a test can change the choice while the
        // screen is open.
        instaladas.Instala(later::frmConPosAra::EligePosicion,
                           [this](forms::Form&, const std::string& actual) {
                               posicionesPedidas.push_back(actual);
                               return elegida;
                           });
        // The sixth field is the one the screen shows as the importer's name; the single letters
        // fill the other places, so a look-up reading the wrong field would show a letter.
        servicios.Responde("sd_ipr", {kImportadorRes, "001"},
                           testsupport::Ok({{"a", "b", "c", "d", "e", "EXPORTADORA DEL SUR SA", "g",
                                             "h", "i", "j"}}));
        // The order matters: the screen lists them reversed, so ACE20 is expected first and ACE18
        // second.
        consulta.Reservas({{"ACE18", "Vinos", kImportadorRes, "0402.21.10.000L", "10", "01/06/2026",
                            "10:00", "30"},
                           {"ACE20", "Lácteos", kImportadorRes, "0401.10.00.000K", "5",
                            "02/06/2026", "11:00", "15"}});
    }
    void TearDown() override {
        // The picker routine holds this fixture's address, so the entries are taken out while the
        // fixture still exists.
        instaladas.Quita();
        servertest::Servidor::TearDown();
    }
    // The handler has to be registered before the entry is called, because the screen opens
    // modally and `accion` runs during that call. By the time AbreReservas returns the part has
    // finished, so locals it filled by reference can be checked.
    void AbreReservas(std::function<void(frmConsResCupos&)> accion) {
        host.OnModal("frmConsResCupos", [accion](forms::Form& f) {
            auto& r = static_cast<frmConsResCupos&>(f);
            accion(r);
            // A part may close the screen itself, so the exit button is pressed only on a screen
            // that is still loaded and visible.
            if (r.IsLoaded() && r.Visible()) r.cmdExit.UserClick();
        });
        later::Exportacion::frmConsResCupos(principal);
    }
    // Items and their subitems count from 1. A row is the item's text plus seven subitems joined
    // by bars, eight columns in all, as in
    // "ACE20|Lácteos|30500000007|0401.10.00.000K|5|02/06/2026|11:00|15".
    static std::vector<std::string> FilasRes(forms::ListView& l) {
        std::vector<std::string> r;
        for (int i = 1; i <= l.ItemCount(); ++i) {
            std::string fila = l.Item(i).Text();
            for (int c = 1; c <= 7; ++c) fila += "|" + l.Item(i).SubItem(c);
            r.push_back(fila);
        }
        return r;
    }

    coretest::Instalaciones instaladas;
    forms::Form principal{"FMain"};
    testsupport::ConsultaCupos consulta{server};
    // What the picker answers next; empty stands for closing it without a choice.
    std::string elegida;
    std::vector<std::string> posicionesPedidas;
};
class ReservaDeCupos : public testsupport::OnEngine<ReservaDeCuposBase> {};

TEST_P(ReservaDeCupos, EmptyFieldsAskForTheBrokersReservationsShownReversed) {
    std::vector<std::string> filas;
    AbreReservas([&](frmConsResCupos& f) {
        f.cmdCons.UserClick();
        filas = FilasRes(f.lstRes);
    });
    // First request, first line: position and importer go out empty, and the third field is filled
    // although nothing was typed. Using at(0) makes a query that was not sent fail the test
    // instead of reading past the end.
    EXPECT_EQ(consulta.Pedidos("sd_conscupres").at(0)[0],
              (std::vector<std::string>{"", "", "20123456789"}));
    EXPECT_EQ(filas, (std::vector<std::string>{std::string("ACE20|Lácteos|") + kImportadorRes +
                                                   "|0401.10.00.000K|5|02/06/2026|11:00|15",
                                               std::string("ACE18|Vinos|") + kImportadorRes +
                                                   "|0402.21.10.000L|10|01/06/2026|10:00|30"}));
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(ReservaDeCupos, ImporterIsLookedUpAndAnUnknownOneRefused) {
    std::string nombre, vacio, despues;
    bool foco = false;
    AbreReservas([&](frmConsResCupos& f) {
        f.AcNddtimmioe.SetFocus();
        f.UserType(kImportadorRes);
        // The click takes the focus out of the importer field, which runs the look-up before the
        // query goes out.
        f.cmdCons.UserClick();
        nombre = f.LaLddtnomioeDesc.Caption();
        f.AcNddtimmioe.SetFocus();
        // An emptied field may be left without a message, and the name found before must go from
        // the label.
        f.AcNddtimmioe.SetText("");
        f.cmdCons.SetFocus();
        vacio = f.LaLddtnomioeDesc.Caption();
        f.AcNddtimmioe.SetFocus();
        f.UserType("20999999990");
        // The look-up refuses this number, so the field keeps the focus and the click does not get
        // through.
        EXPECT_FALSE(f.cmdCons.UserClick());
        foco = f.ActiveControl() == &f.AcNddtimmioe;
        despues = f.LaLddtnomioeDesc.Caption();
    });
    EXPECT_EQ(nombre, "EXPORTADORA DEL SUR SA");
    EXPECT_EQ(vacio, "");
    EXPECT_EQ(consulta.Pedidos("sd_conscupres").at(0)[0],
              (std::vector<std::string>{"", kImportadorRes, "20123456789"}));
    EXPECT_TRUE(foco);
    EXPECT_EQ(despues, "");
    // Cajas() gives a box as title, bar, text: this is one box titled with message 34 and showing
    // 422. Being the sole entry, it also shows that the known importer and the empty field raised
    // none.
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"34 - Mensaje 34|422 - Mensaje 422"}));
}

TEST_P(ReservaDeCupos, ThePickerSetsThePositionOnlyWhenOneIsChosen) {
    std::vector<std::string> textos;
    AbreReservas([&](frmConsResCupos& f) {
        f.AcIespnce.SetFocus();
        f.UserType("0402");
        f.AcIespnce.BotonLista().UserClick();
        textos.push_back(f.AcIespnce.Text());
        // Changed with the screen still open. The first press got an empty answer and left "0402"
        // in place, which is why the second press hands the picker "0402" again.
        elegida = "0402.21.10.000L";
        f.AcIespnce.BotonLista().UserClick();
        textos.push_back(f.AcIespnce.Text());
    });
    EXPECT_EQ(posicionesPedidas, (std::vector<std::string>{"0402", "0402"}));
    EXPECT_EQ(textos, (std::vector<std::string>{"0402", "0402.21.10.000L"}));
}

TEST_P(ReservaDeCupos, AnAnswerWithoutLinesShows74AndEmptiesTheList) {
    std::vector<std::string> antes, despues;
    AbreReservas([&](frmConsResCupos& f) {
        f.cmdCons.UserClick();
        antes = FilasRes(f.lstRes);
        // The same screen asks twice: with two rows listed first, an empty list afterwards shows
        // that the second answer cleared it.
        consulta.Reservas({});
        f.cmdCons.UserClick();
        despues = FilasRes(f.lstRes);
    });
    EXPECT_EQ(antes.size(), 2u);
    EXPECT_TRUE(despues.empty());
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"Servicio Manifiesto|74 - No hay reservas"}));
}

TEST_P(ReservaDeCupos, ErrorsAreTitledWithTheApplicationTitle) {
    AbreReservas([&](frmConsResCupos& f) {
        // No service buffer can be made: the importer's look-up and the query fail.
        later::NewSrvBuf.Install(nullptr);
        f.AcNddtimmioe.SetFocus();
        f.UserType(kImportadorRes);
        f.cmdCons.UserClick();
    });
    // Expected twice, once from leaving the importer field and once from the query. The failed
    // look-up therefore does not hold the focus as an unknown importer does, and the click still
    // goes through.
    const std::string caja = "VOR|Error: 429 (SrvBuf is not available in this build)";
    EXPECT_EQ(Cajas(), (std::vector<std::string>{caja, caja}));
}

// TEST_P bodies run only for an instantiated suite, so without this line the tests above would not
// run on either engine.
TEKAL_ON_BOTH_ENGINES(ReservaDeCupos);

}  // namespace
