// The nomenclature query against the test customs server: the code and date rules, the
// search and its answer file, the entries' texts and value suffixes in the viewer, and
// the file gone once the query is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "budget/Install.h"
#include "budget/frmConPosAra.h"
#include "core/later/frmConPosAra.h"
#include "forms/form.h"
#include "items/frmDescrip.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_nomenclador.h"
#include "testsupport/customs_sufijos.h"

namespace {

using dorquin::CK_TypeUse;

// Binary mode keeps the golden file's line ends as stored, since the viewer text is compared with
// it byte by byte.
std::string Lee(const std::string& nombre) {
    std::ifstream in(std::string(BUDGET_GOLDEN) + "/" + nombre, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ConPosAraBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    // The operation date is set before the query form loads; the searches below send it as
    // 20240315 without a date being typed.
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("15/03/2024");
        // The texts repeat their numbers, so a message box shows which rule refused the input.
        for (int n : {1065, 9145, 9146, 9147, 9148, 9149})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        testsupport::sufijos::Responde(servicios);
        consulta.Load();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove(budget::frmConPosAra::RutaTmp(), ec);
        servertest::Servidor::TearDown();
    }

    // The code typed and "&Buscar" pressed.
    void Busca(const std::string& codigo) {
        consulta.dqnCod.SetText(codigo);
        consulta.cmdAcept_Click();
    }
    std::vector<std::pair<std::string, std::string>> Filas() const {
        std::vector<std::pair<std::string, std::string>> r;
        for (int i = 1; i <= consulta.lstDesc.ItemCount(); ++i)
            r.emplace_back(consulta.lstDesc.Item(i).Text(), consulta.lstDesc.Item(i).SubItem(1));
        return r;
    }
    // Double click on the row with that code; the viewer's text ("" when it did not open).
    std::string Abre(const std::string& codigo) {
        std::string texto;
        // The handler has to be in place before BuscaDescSuf opens the modal viewer; it reads the
        // text first and then presses OK to close it.
        host.OnModal("frmDescrip", [&](forms::Form& f) {
            auto& visor = static_cast<frmDescrip&>(f);
            texto = visor.txtDescrip.Text();
            visor.cmdOk.UserClick();
        });
        consulta.lstDesc.SetSelectedItem(consulta.lstDesc.FindItem(codigo));
        consulta.BuscaDescSuf();
        return texto;
    }

    testsupport::Nomenclador nomenclador{server};
    budget::frmConPosAra consulta;
};

class ConPosAra : public testsupport::OnEngine<ConPosAraBase> {};

// The rules go by length and position. 4 characters are too few and 15 too many (9146), which also
// excludes a suffix letter after a full code. A wrong sign at the first, second or third separator
// gives 9147, 9148 or 9149, and a letter where a digit belongs gives 9145.
TEST_P(ConPosAra, ElCodigoSigueSuFormato) {
    const std::pair<const char*, int> casos[] = {
        {"0101.1", 0},
        {"0101.10.00.100", 0},
        {"0101.10.00", 0},
        {"0101.10.0", 0},
        {"0101", 9146},
        {"0101.10.00.100A", 9146},
        {"0101-10", 9147},
        {"0101.1A", 9145},
        {"01A1.1", 9145},
        {"0101.10:00", 9148},
        {"0101.1A.00", 9145},
        {"0101.10.00:100", 9149},
        {"0101.10.0A.100", 9145},
        {"0101.10.00.10A", 9145},
    };
    for (const auto& [codigo, mensaje] : casos) {
        // Cleared per case, so the box count belongs to this code alone.
        host.ClearRecord();
        consulta.dqnCod.SetText(codigo);
        bool cancel = false;
        consulta.dqnCod_ValidateText(cancel);
        EXPECT_EQ(cancel, mensaje != 0) << codigo;
        if (mensaje == 0) {
            EXPECT_TRUE(host.Boxes().empty()) << codigo;
        } else {
            ASSERT_EQ(host.Boxes().size(), 1u) << codigo;
            EXPECT_EQ(host.LastBox().prompt,
                      std::to_string(mensaje) + " - Mensaje " + std::to_string(mensaje))
                << codigo;
        }
    }
}

// The limit is the operation date itself: 15/03/2024 passes and the day before is refused.
TEST_P(ConPosAra, LaFechaNoEsAnteriorALaDeOperacion) {
    const std::pair<const char*, bool> casos[] = {
        {"14/03/2024", true}, {"15/03/2024", false}, {"02/01/2025", false}};
    for (const auto& [fecha, rechazada] : casos) {
        host.ClearRecord();
        consulta.dqnFecha.SetText(fecha);
        bool cancel = false;
        consulta.dqnFecha_ValidateText(cancel);
        EXPECT_EQ(cancel, rechazada) << fecha;
        EXPECT_EQ(host.Boxes().size(), rechazada ? 1u : 0u) << fecha;
    }
}

// A row with a blank code continues the text of the entry above it. The answer file and cmdBorrar
// go together: both are there once a search has found something.
TEST_P(ConPosAra, LaBusquedaListaLasEntradasConSusRenglones) {
    EXPECT_FALSE(consulta.cmdBorrar.Enabled());
    Busca("0101.2");
    EXPECT_TRUE(host.Boxes().empty());
    const std::vector<std::pair<std::string, std::string>> esperadas = {
        {"0101.2", "Caballos:"},
        {"0101.21.00.000A", "Reproductores de raza pura"},
        {"0101.29.00.000B", "Los demás"},
        {" ", "de carrera o de tiro"}};
    EXPECT_EQ(Filas(), esperadas);
    EXPECT_TRUE(std::filesystem::exists(budget::frmConPosAra::RutaTmp()));
    EXPECT_TRUE(consulta.cmdBorrar.Enabled());
    const auto pedidos = nomenclador.Pedidos("sa_cons");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0][0], (std::vector<std::string>{"0101.2", "20240315"}));

    // A further search shows only its own entries.
    Busca("8471.3");
    const std::vector<std::pair<std::string, std::string>> otras = {
        {"8471.30.12.000M", "Máquinas portátiles"},
        {" ", "de peso inferior o igual a 10 kg"},
        {"8471.30.9", "Sin textos"}};
    EXPECT_EQ(Filas(), otras);
}

// A search without entries reports the code in a box and leaves no rows, no file and cmdBorrar
// disabled.
TEST_P(ConPosAra, SinEntradasAvisaYNoEscribeElArchivo) {
    Busca("0202.1");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, "ERROR");
    EXPECT_EQ(host.LastBox().prompt, "La clave: 0202.1 no existe o se encuentra fuera de vigencia");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(consulta.lstDesc.ItemCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(budget::frmConPosAra::RutaTmp()));
    EXPECT_FALSE(consulta.cmdBorrar.Enabled());
}

// The chosen position keeps its last letter in gpPosAran, but the sd_vor request goes without it:
// 8471.30.12.000M is asked for as 8471.30.12.000.
TEST_P(ConPosAra, ElVisorMuestraTextosYSufijos) {
    Busca("8471.3");
    EXPECT_EQ(Abre("8471.30.12.000M"), Lee("visor-sufijos.txt"));
    EXPECT_EQ(consulta.gpPosAran, "8471.30.12.000M");
    const auto vor = nomenclador.Pedidos("sd_vor");
    ASSERT_EQ(vor.size(), 1u);
    EXPECT_EQ(vor[0][0], (std::vector<std::string>{"8471.30.12.000", "20240315"}));
}

// 0101.2 is a heading, not a full position: the viewer opens with its text, gpPosAran stays empty
// and no suffix values are requested.
TEST_P(ConPosAra, UnaPartidaPideLosSufijosALaPosicion) {
    Busca("0101.2");
    EXPECT_EQ(Abre("0101.2"), Lee("visor-solicitarlos.txt"));
    EXPECT_EQ(consulta.gpPosAran, "");
    EXPECT_TRUE(servicios.Pedidos("sg_sufval").empty());
}

// The entry is in the list but has no texts, so a box takes the viewer's place.
TEST_P(ConPosAra, UnaClaveSinTextosNoAbreElVisor) {
    Busca("8471.3");
    host.ClearRecord();
    consulta.lstDesc.SetSelectedItem(consulta.lstDesc.FindItem("8471.30.9"));
    consulta.BuscaDescSuf();
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt,
              "La clave: 8471.30.9 no existe o se encuentra fuera de vigencia");
    EXPECT_EQ(host.LastBox().title, "ERROR");
}

// The row is added by hand, without a search, and its texts cannot be fetched. The position is
// kept all the same, which shows that gpPosAran does not depend on the texts arriving.
TEST_P(ConPosAra, UnaPosicionCompletaQuedaElegidaAunqueSusTextosFallen) {
    consulta.lstDesc.AddItem("0101.90.00.000D").SetSubItem(1, "Fuera de vigencia");
    consulta.lstDesc.SetSelectedItem(&consulta.lstDesc.Item(1));
    consulta.BuscaDescSuf();
    EXPECT_EQ(consulta.gpPosAran, "0101.90.00.000D");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, "ERROR");
}

TEST_P(ConPosAra, OrdenarLlevaLosRenglonesAUnExtremo) {
    Busca("0101.2");
    consulta.lstDesc.OnColumnClick(consulta.lstDesc.Column(1));
    std::vector<std::string> codigos;
    for (int i = 1; i <= consulta.lstDesc.ItemCount(); ++i)
        codigos.push_back(consulta.lstDesc.Item(i).Text());
    // A blank sorts before the digits, so continuation rows gather at one end. The test takes both
    // directions, as it does not fix which one a first click gives.
    std::vector<std::string> ascendente = {" ", "0101.2", "0101.21.00.000A", "0101.29.00.000B"};
    std::vector<std::string> descendente(ascendente.rbegin(), ascendente.rend());
    EXPECT_TRUE(codigos == ascendente || codigos == descendente);
}

// Starting over clears the results and the file but respects a date field set to TStriking: its
// value and mode stay, while the code is obligatory.
TEST_P(ConPosAra, RecomenzarVaciaYConservaLaFechaFija) {
    consulta.dqnFecha.SetTypeUse(CK_TypeUse::TStriking);
    Busca("0101.2");
    consulta.cmdBorrar_Click();
    EXPECT_EQ(consulta.lstDesc.ItemCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(budget::frmConPosAra::RutaTmp()));
    EXPECT_FALSE(consulta.cmdBorrar.Enabled());
    EXPECT_EQ(consulta.dqnFecha.Text(), "15/03/2024");
    EXPECT_EQ(consulta.dqnFecha.TypeUse(), CK_TypeUse::TStriking);
    EXPECT_EQ(consulta.dqnCod.TypeUse(), CK_TypeUse::TObligatory);
}

// Enters through later::frmConPosAra after Install. habia is read while the form is open, so the
// last check proves the file was removed on leaving rather than not written.
TEST_P(ConPosAra, SalirDesdeElMenuBorraElArchivo) {
    budget::Install();
    bool habia = false;
    host.OnModal("frmConPosAra", [&](forms::Form& f) {
        auto& c = static_cast<budget::frmConPosAra&>(f);
        EXPECT_EQ(c.Caption(), "Consulta del Nomenclador");
        c.dqnCod.SetText("0101.2");
        c.cmdAcept.UserClick();
        habia = std::filesystem::exists(budget::frmConPosAra::RutaTmp());
        c.cmdCancel.UserClick();
    });
    forms::Form principal("principal");
    later::frmConPosAra::InitForm(principal);
    EXPECT_TRUE(habia);
    EXPECT_FALSE(std::filesystem::exists(budget::frmConPosAra::RutaTmp()));
}

TEKAL_ON_BOTH_ENGINES(ConPosAra);

}  // namespace
