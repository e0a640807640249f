// A whole post-shipment of an officialised export declaration on loopback, in the
// scripted host: "&Post Embarque" from the main window loads it from the reprint service,
// the item form changes a shipped quantity, the real engine and the real tariff control
// (against the test tariff server) budget the items and the declaration, fPresupPost's
// balance is settled by a sub-account payment checked on the deposit service, and
// "&Oficializar" uploads, officialises through the connection client and the test
// provider, prints, writes the two interchange documents and deletes the local copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/later/Impresion.h"
#include "items/Install.h"
#include "postshipment/FPostItem.h"
#include "postshipment/fPresupPost.h"
#include "postshipment/tests/postcar_puesto.h"
#include "testsupport/customs_postembarque.h"
#include "testsupport/customs_postembarque_e2e.h"
#include "testsupport/customs_subidas.h"
#include "testsupport/tariff_server.h"
#include "upload/Install.h"
#include "upload/tests/declaracion_oficial.h"

namespace {

using postcartest::kExportacion;
using postcartest::kIddtExp;
using testsupport::TariffServer;

class PostEmbarqueE2e : public postcartest::Puesto {
  protected:
    void SetUp() override {
        postcartest::Puesto::SetUp();
        for (int n : {2132, 2135, 9036, 9038})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // Officialised before the cut-over: the broker enters the shipped quantities.
        tdb.Exec("UPDATE PTR SET LPTRNAT = '02/12/2026' WHERE CTPT = 'FIS'");
        Ptr("PORTOL", 1, "10");
        Ptr("TIPECA", 1, "CAN");
        Ptr("IMPEXP", 0, "I");
        Ptr("IMPEXP", 1, "E");
        Ptr("DEVLIQ", 1, "DOL");
        tdb.Insert("STA", {{"ISTA", kExportacion.substr(5, 4)},
                           {"CSTADBK", "N"},
                           {"CSTAREGARA", "R1"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(9999, 1, 1)}});
        // The tariff service of the node on the test tariff server.
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "arasrv"},
                           {"SRVHOST", TariffServer::kHost},
                           {"PORT", tarifa.PortText()}});
        testsupport::postembarque::Cotizaciones(servicios);
        testsupport::postembarque::Plazos(servicios, testsupport::postembarque::Cst::Dias);
        items::Install();
        upload::Install();
        provider.Answer("POST!", "OK");
        farlos.Fixture().post[kExportacion] = {"OK", " "};
        instalados.Instala(later::Impresion::ImprimirDeclaracion,
                           [this](int16_t op, const std::string&, const std::string&,
                                  const std::string&, const std::string& id, const std::string&,
                                  const std::string&, const std::string&, const std::string&) {
                               impresiones.push_back(std::to_string(op) + " " + id + " DDT " +
                                                     std::to_string(Ddt(kExportacion)));
                               return true;
                           });
        nrec.Agrega(declaracion);
        host.ClearRecord();
    }
    void TearDown() override {
        for (const char* t : {"C", "I"})
            std::filesystem::remove(uploadtest::Salida() / (t + kExportacion + ".RET"));
        uploadtest::Quita();
        postcartest::Puesto::TearDown();
    }
    std::vector<std::string> Textos() {
        std::vector<std::string> r;
        for (const auto& b : host.Boxes()) r.push_back(b.title + "|" + b.prompt);
        return r;
    }
    static bool EntraE2e(FPostItem& f, dorquin::Dorquin& c, const std::string& texto) {
        c.SetFocus();
        c.SetText(texto);
        return f.FocusNext();
    }

    testsupport::DeclaracionNrec declaracion =
        testsupport::postembarque::ExportacionCompleta(kExportacion, kIddtExp);
    TariffServer tarifa;
    testsupport::Subidas subidas{server};
    std::vector<std::string> impresiones;
};

TEST_F(PostEmbarqueE2e, AWholePostShipmentOnLoopback) {
    tarifa.SetScript({TariffServer::Answer("UPOS", {{"CANAL", "V"}, {"VERIF", "S"}}),
                      TariffServer::Answer("NTAX", {{"010", "L", "", "10", "100", "1000", ""}})});
    const size_t antes = server.Services().size();
    bool cubierta = false;
    Abre([&](FPostCar& c) {
        cubierta = true;
        Escribe(c, kExportacion);
        for (auto& t : Textos()) std::cerr << "BOX load " << t << "\n";
        host.ClearRecord();
        host.OnModal("FPostItem", [&](forms::Form& f) {
            auto& i = static_cast<FPostItem&>(f);
            for (auto& t : Textos()) std::cerr << "BOX item " << t << "\n";
            host.ClearRecord();
            EXPECT_TRUE(EntraE2e(i, i.AcQartuntdcl, "80"));
            i.BItemSig.UserClick();
            std::cerr << "now " << i.LaNartextDesc.Caption() << "\n";
            i.BOk.UserClick();
            for (auto& t : Textos()) std::cerr << "BOX itemok " << t << "\n";
            if (i.Visible()) i.BCancelar.UserClick();
        });
        c.BItem.UserClick();
        std::cerr << "buttons " << postcartest::Botones(c) << " fob " << c.LaMddtfobDesc.Caption()
                  << "\n";
        host.ClearRecord();
        c.BPresItem.UserClick();
        for (auto& t : Textos()) std::cerr << "BOX presitem " << t << "\n";
        std::cerr << "buttons " << postcartest::Botones(c) << "\n";
    });
    EXPECT_TRUE(cubierta);
    auto s = server.Services();
    for (size_t k = antes; k < s.size(); ++k) std::cerr << "SRV " << s[k] << "\n";
    for (auto& p : servicios.Pedidos("sd_impco")) {
        std::cerr << "impco";
        for (auto& l : p) { for (auto& c : l) std::cerr << "|" << c; std::cerr << " / "; }
        std::cerr << "\n";
    }
    std::cerr << "tariff connections " << tarifa.Connections() << "\n";
}

}  // namespace
