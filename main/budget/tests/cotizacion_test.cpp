// The held exchange rates across the connection sequence, on the test customs server's
// "sd_impco": a rate held before a connection is asked for again at the new operation
// date, and a disconnection drops it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMain.h"
#include "core/later/Telecarga.h"
#include "core/testing/instalaciones.h"
#include "server/Secuencia.h"
#include "server/tests/servidor.h"
#include "tariff/CalculaCotiz.h"
#include "tariff/Install.h"

namespace {

class CotizacionesBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        tariff::Install();
        Ptr("DEVLIQ", 1, "DOL");
        Ptr("DEVLOC", 1, "PES");
        servicios.Responde("sd_impco", {"DOL", "PES"}, testsupport::Ok({{"95000.00", "950"}}));
        inst.Instala(later::Telecarga::Telecargar, [this] {
            db->SetOperDate("18/12/2026");
            return true;
        });
    }
    void TearDown() override {
        inst.Quita();
        CalculaCotiz::LimpiaCotizaciones();
        FMain::Reinicia();
        servertest::Servidor::TearDown();
    }
    // Converts 1 into local currency; the date of each "sd_impco" request so far.
    std::vector<std::string> Convierte() {
        rt::Decimal r;
        std::string error = "0";
        EXPECT_TRUE(CalculaCotiz::ConvLocal(rt::Decimal(1), r, "I", error)) << error;
        EXPECT_EQ(r, rt::Decimal(950));
        std::vector<std::string> fechas;
        for (const auto& pedido : servicios.Pedidos("sd_impco")) fechas.push_back(pedido[0][2]);
        return fechas;
    }

    coretest::Instalaciones inst;
};

class Cotizaciones : public testsupport::OnEngine<CotizacionesBase> {};

TEST_P(Cotizaciones, ConnectionAndDisconnectionDropTheHeldRates) {
    db->SetOperDate("17/12/2026");
    EXPECT_EQ(Convierte(), (std::vector<std::string>{"17/12/2026"}));
    EXPECT_EQ(Convierte().size(), 1u);  // held

    Secuencia::ConectarTekal();
    EXPECT_TRUE(CalculaCotiz::GetCotLiq().IsEmpty());
    EXPECT_EQ(Convierte(), (std::vector<std::string>{"17/12/2026", "18/12/2026"}));

    ASSERT_FALSE(CalculaCotiz::GetCotLiq().IsEmpty());
    Secuencia::MnuDescon_Click();
    EXPECT_TRUE(CalculaCotiz::GetCotLiq().IsEmpty());
}

TEKAL_ON_BOTH_ENGINES(Cotizaciones);

}  // namespace
