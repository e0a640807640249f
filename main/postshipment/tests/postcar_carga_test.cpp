// The post-shipment cover's load, driven as the broker does from the main window over
// the scripted host, against the test customs server's reprint service: the refusals
// and their messages, the deadline warning, the officialisation cut, a declaration
// without items, a copy locked by another installation, and what a load shows.
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/later/FPostCar.h"
#include "postshipment/tests/postcar_puesto.h"

namespace {

using postcartest::Botones;
using postcartest::ConLetra;
using postcartest::kExportacion;
using postcartest::kIddtExp;

class CargaPost;

struct CasoCarga {
    const char* nombre;
    std::function<void(CargaPost&, testsupport::DeclaracionNrec&)> prepara;
    std::string id;  // empty: the export declaration's
    std::vector<std::string> cajas;
    long pedidos;         // "sd_nrec" requests
    bool aceptado;        // the id field is no longer enterable
    std::string botones;  // enabled after the load
    long copias;          // DDT rows of the id while the form is open
    long trasCancelar;    // and after "&Cancelar"
    std::string estado = "";  // the status text left
};
void PrintTo(const CasoCarga& c, std::ostream* os) {
    *os << c.nombre;
}

class CargaPost : public postcartest::Puesto {
  public:
    testsupport::Reimpresiones& Nrec() { return nrec; }
    testsupport::TestDatabase& Tdb() { return tdb; }

    // Runs a case and compares everything it shows and leaves.
    void Corre(const CasoCarga& c) {
        SCOPED_TRACE(c.nombre);
        testsupport::DeclaracionNrec d = exportacion;
        if (c.prepara) c.prepara(*this, d);
        if (!d.iddtext.empty()) nrec.Agrega(d);
        const std::string id = c.id.empty() ? kExportacion : c.id;
        const size_t antes = nrec.Pedidos().size();
        host.ClearRecord();
        bool aceptado = false;
        std::string botones;
        long copias = -1;
        std::vector<std::string> cajas;
        Abre([&](FPostCar& f) {
            Escribe(f, id);
            cajas = Cajas();
            aceptado = f.AcIddtext.TypeUse() == dorquin::CK_TypeUse::TStriking;
            botones = Botones(f);
            copias = Ddt(id);
            EXPECT_EQ(f.LaMensajeDesc.Caption(), c.estado);
        });
        EXPECT_EQ(cajas, c.cajas);
        EXPECT_EQ(static_cast<long>(nrec.Pedidos().size() - antes), c.pedidos);
        EXPECT_EQ(aceptado, c.aceptado);
        EXPECT_EQ(botones, c.botones);
        EXPECT_EQ(copias, c.copias);
        EXPECT_EQ(Ddt(id), c.trasCancelar);
        EXPECT_TRUE(Globales::gIddt.empty());
    }
};

const std::string kError = "Sistema Informático Novra - Error|";

// A header reply naming another identifier: the retrieval stores it under that one.
void OtroIdentificador(CargaPost& p, testsupport::DeclaracionNrec&) {
    const auto& layout = testsupport::LayoutNrec("DDT");
    size_t pos = 0;
    while (layout[pos] != "IDDTEXT") ++pos;
    p.Nrec().Altera([pos](const std::vector<std::string>& pedido, testsupport::FilasNrec& r) {
        if (pedido.empty() || pedido[0] != "DDT") return;
        for (auto& fila : r)
            if (fila.size() > pos && fila[pos] == kExportacion)
                fila[pos] = ConLetra("26001EC01000999");
    });
}

std::function<void(CargaPost&, testsupport::DeclaracionNrec&)> Cambia(const char* columna,
                                                                             const char* valor) {
    return [columna, valor](CargaPost&, testsupport::DeclaracionNrec& d) {
        d.tablas["DDT"][0][columna] = valor;
    };
}

// A served declaration costs five requests: the header, two items, their sub-items.
const CasoCarga kCasos[] = {
    {"WrongCheckLetter", nullptr, "26001EC01000123A", {kError + "402 - Mensaje 402"}, 0, false,
     "BItem BCancel", 0, 0},
    {"AnotherOfficeAsksNothingOfTheServer", nullptr, ConLetra("26002EC01000123"),
     {kError + "9106 - Mensaje 9106"}, 0, false, "BItem BCancel", 0, 0},
    {"RetrievalRefused",
     [](CargaPost&, testsupport::DeclaracionNrec& d) { d.iddtext.clear(); }, "",
     {"Servicio de Reimpresión de Declaraciones|[1] - Reimpresion() - Declaracion inexistente"},
     1, false, "BItem BCancel", 0, 0},
    {"NoDdtRowAfterTheRetrieval", OtroIdentificador, "", {kError + "9079 - Mensaje 9079"}, 5,
     false, "BItem BCancel", 0, 0},
    {"TermPassedWarnsAndGoesOn", Cambia("DDDTCUMPLI", "01/12/2026"), "",
     {"Sistema Informático Novra - Advertencia|9035 - Mensaje 9035"}, 5, true, "BItem BCancel",
     1, 0},
    {"Officialised27March1995", Cambia("DDDTOFICIA", "27/03/1995"), "",
     {kError + "9002 - Mensaje 9002"}, 5, false, "BItem BCancel", 1, 0},
    {"Officialised28March1995Loads", Cambia("DDDTOFICIA", "28/03/1995"), "", {}, 5, true,
     "BItem BCancel", 1, 0},
    {"NoItems", [](CargaPost&, testsupport::DeclaracionNrec& d) { d.tablas.erase("ART"); },
     "", {kError + "1068 - Mensaje 1068"}, 1, false, "BItem BCancel", 1, 0, "Leyendo Archivos"},
    {"CopyHeldByAnotherInstallationIsKept",
     [](CargaPost& p, testsupport::DeclaracionNrec&) {
         p.Tdb().Insert("DDT", {{"IDDT", "LOCAL0000000001"},
                              {"IDDTEXT", kExportacion},
                              {"CDDTTEKALID", "TK-9999"}});
     },
     "",
     {"VOR|La Destinación: " + kExportacion +
      " está siendo utilizada por otro usuario\r\nTekalID: TK-9999"},
     0, false, "BItem BCancel", 1, 1},
};

class CasosCarga : public CargaPost, public ::testing::WithParamInterface<CasoCarga> {};

TEST_P(CasosCarga, ShowsAndLeavesWhatTheBrokerExpects) {
    Corre(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Carga, CasosCarga, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoCarga>& i) {
                             return std::string(i.param.nombre);
                         });

}  // namespace
