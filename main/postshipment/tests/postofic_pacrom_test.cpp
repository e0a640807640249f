// "Certificacion PAC/ROM" of the post-shipment cover with the real certification form on
// a workstation logged on by card: the form opens over the cover on its declaration's
// DCM lines, its "sd_pac" calls reach the test customs server, and its flag decides
// whether the cover goes on to the general budget; the officialisation's PAC/ROM upload
// then carries the lines as the form rewrote them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "certification/FPostPac.h"
#include "certification/Install.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/later/FPostPac.h"
#include "core/later/TekalOfic.h"
#include "declaration/BCompartido.h"
#include "postshipment/FPostCar.h"
#include "postshipment/Install.h"
#include "rt/format.h"
#include "testsupport/customs_pac.h"
#include "testsupport/customs_subidas.h"
#include "upload/tests/puesto_oficial.h"

namespace {

using certification::FPostPac;
using uploadtest::kIddt;

class PacRomPostBase : public uploadtest::PuestoOficial {
  protected:
    using uploadtest::PuestoOficial::PuestoOficial;
    void SetUp() override {
        uploadtest::PuestoOficial::SetUp();
        for (int n : {2002, 9182})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("STADDT", 1, "V");
        Globales::gCodValido = "V";
        uploadtest::Declaracion(tdb, servertest::kCuitTarjeta, "30999999994", "O'Brien", 2);
        tdb.Exec("UPDATE ART SET QARTUNTEST = 10, CARTUNTEST = '07', IESPNCE = '0201.10.00'");
        // Item 1 is a ROM certification with two lines; item 2 has none.
        tdb.Insert("MMC", {{"IDDT", kIddt}, {"NART", "0001"}, {"MARCA", "CCROM"}, {"VALOR", 1}});
        Linea("D1", 6);
        Linea("D2", 4);
        instalados.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        postshipment::Install();
        certification::Install();
        f.Load();
        f.gIddt = kIddt;
        f.AcIddtext.SetText(kIddt);
        Globales::gIddt = kIddt;
        host.ClearRecord();
    }
    void TearDown() override {
        if (f.IsLoaded()) f.Unload();
        later::FPostPac::InitForm.Install(nullptr);
        uploadtest::PuestoOficial::TearDown();
    }
    void Linea(const char* destino, int cantidad) {
        tdb.Insert("DCM", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"CIDCM", destino},
                           {"CDCMNART", "1"},
                           {"CDCMPAYPAC", "221"},
                           {"DESARROLLO", int16_t(1)},
                           {"CDCMUNTEST", "07"},
                           {"QDCMUNTEST", cantidad}});
    }
    // The line of that destination taken out by a double click and inserted again with
    // another quantity.
    static void Cambia(FPostPac& p, const std::string& destino, const std::string& cantidad) {
        for (int i = 1; i <= p.LstPAC.ItemCount(); ++i)
            if (p.LstPAC.Item(i).SubItem(1) == destino) {
                p.LstPAC.UserDblClickItem(p.LstPAC.Item(i));
                p.AcCEst.SetText(cantidad);
                p.aceptarPAC.UserClick();
                return;
            }
        ADD_FAILURE() << "no line " << destino;
    }
    std::string Estado() {
        return tdb.Scalar("SELECT COALESCE(CDDTSTUSGG, '') FROM DDT WHERE IDDT = ?", {kIddt})
            .ToString();
    }
    std::vector<std::string> Cantidades() {
        std::vector<std::string> r;
        auto rs =
            tdb.Query("SELECT CIDCM, QDCMUNTEST FROM DCM WHERE IDDT = ? ORDER BY CIDCM", {kIddt});
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("CIDCM").ToString() + " " +
                        rt::FormatInvariant(rs->Value("QDCMUNTEST").ToDecimal()));
        return r;
    }

    testsupport::SdPac sdpac{server};
    testsupport::Subidas subidas{server};
    FPostCar f;
};

class PacRomPost : public testsupport::OnEngine<PacRomPostBase> {};

TEST_P(PacRomPost, TheRealFormsFlagDecidesWhetherTheCoverGoesOn) {
    const struct {
        const char* nombre;
        std::function<void(FPostPac&)> broker;
        bool sigue;
        std::vector<std::string> dcm;
    } casos[] = {
        {"refused by its check, then closed",
         [](FPostPac& p) {
             Cambia(p, "D1", "5");
             p.AceptarForm.UserClick();
             EXPECT_TRUE(p.Visible());
             p.UserClose();
         },
         false,
         {"D1 6", "D2 4"}},
        {"cancelled after edits",
         [](FPostPac& p) {
             Cambia(p, "D1", "5");
             Cambia(p, "D2", "5");
             p.CancelarForm.UserClick();
         },
         false,
         {"D1 6", "D2 4"}},
        {"accepted",
         [](FPostPac& p) {
             Cambia(p, "D1", "5");
             Cambia(p, "D2", "5");
             p.AceptarForm.UserClick();
         },
         true,
         {"D1 5", "D2 5"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        int abierta = 0;
        host.OnModal("FPostPac", [&](forms::Form& form) {
            ++abierta;
            EXPECT_EQ(form.Owner(), &f);
            auto& p = static_cast<FPostPac&>(form);
            EXPECT_EQ(p.LstPAC.ItemCount(), 2);
            c.broker(p);
        });
        f.BItem.SetEnabled(true);
        f.BPacRom.SetEnabled(true);
        f.BPacRom.UserClick();
        EXPECT_EQ(abierta, 1);
        EXPECT_EQ(Estado(), c.sigue ? "V" : "");
        EXPECT_EQ(f.BPresGral.Enabled(), c.sigue);
        EXPECT_EQ(f.BPacRom.Enabled(), !c.sigue);
        EXPECT_FALSE(f.BItem.Enabled());
        EXPECT_EQ(Cantidades(), c.dcm);
    }
    // Each insertion went to the server as a ROM line of the cover's declaration.
    const auto pedidos = sdpac.Pedidos();
    ASSERT_EQ(pedidos.size(), 5u);
    for (const auto& p : pedidos) {
        EXPECT_EQ(p.at(0).at(6), "CCROM");
        EXPECT_EQ(p.at(0).at(12), kIddt);
    }
    // The officialisation's PAC/ROM upload sends the rewritten lines.
    ASSERT_TRUE(later::TekalOfic::EnviarPACPost());
    const auto subidos = subidas.Recibidas("so_art_c");
    ASSERT_EQ(subidos.size(), 1u);
    std::vector<std::string> filas;
    for (const auto& fila : subidos[0].Bloque("DCM").filas) {
        std::string t;
        for (const auto& campo : fila) t += campo + "|";
        filas.push_back(t);
    }
    // In the list's order, DESARROLLO 2 for the ROM item.
    EXPECT_EQ(filas, (std::vector<std::string>{std::string(kIddt) + "|0001|D1|1|221|2|07|5.00|",
                                               std::string(kIddt) + "|0001|D2|1|221|2|07|5.00|"}));
}

TEKAL_ON_BOTH_ENGINES(PacRomPost);

}  // namespace
