// A whole post-shipment of an officialised export declaration on loopback, in the
// scripted host, with the real components: "&Post Embarque" from the main window loads
// the declaration from the reprint service, the item form changes item 0001's shipped
// quantity (the items group's cancellation checks run on it), the real engine and the
// real tariff control (against the test tariff server, which prices only the amounts it
// expects) budget the items and the declaration, fPresupPost's balance is settled by a
// sub-account payment checked on the deposit service, and "&Oficializar" uploads,
// officialises through the connection client and the test provider, prints, writes the
// two interchange documents and deletes the local copy. Each step is checked as it ends;
// the services the servers saw and the boxes shown are checked in order at the end. An
// item budget stopped by the tariff server starts again on the same road.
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

using postcartest::Botones;
using postcartest::kExportacion;
using postcartest::kIddtExp;
using testsupport::TariffServer;
using Lista = std::vector<std::string>;

constexpr const char* kExportadorE2e = "30712345678";

class PostEmbarqueE2eBase : public postcartest::Puesto {
  protected:
    using postcartest::Puesto::Puesto;
    void SetUp() override {
        postcartest::Puesto::SetUp();
        for (int n : {2132, 2135, 9036, 9038, 4020, 4021, 4024, 4025, 4027, 4028, 4029, 5021, 7018})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // Officialised before the cut-over: the broker enters the shipped quantities.
        tdb.Exec("UPDATE PTR SET LPTRNAT = '02/12/2026' WHERE CTPT = 'FIS'");
        Ptr("PORTOL", 1, "10");
        Ptr("TIPECA", 1, "CAN");
        Ptr("IMPEXP", 0, "I");
        Ptr("IMPEXP", 1, "E");
        Ptr("DEVLIQ", 1, "DOL");
        Ptr("CODTAX", 15, "010", "DERECHOS DE EXPORTACION");
        // The general budget's codes: payment and guarantee kinds, currencies, deposits.
        Ptr("TIPTAX", 0, "P", "PAGO");
        Ptr("TIPTAX", 1, "G", "GARANTIA");
        Ptr("TIPCMA", 1, "DOL", "DOLARES");
        Ptr("TIPCMA", 2, "PES", "PESOS");
        Ptr("DEVLOC", 1, "PES", "PESOS");
        Ptr("DEVDOL", 1, "DOL", "DOLARES");
        Ptr("POSDOL", 1, "S");
        Ptr("ADUCEN", 0, "001");
        Ptr("PSTCTRL", 1, "N");
        tdb.Insert("MPA", {{"CMPA", "EF"},
                           {"LMPAABR", "EFECTIVO"},
                           {"DMPAEFF", rt::Date(2000, 1, 1)},
                           {"DMPAFIN", rt::Date(2100, 1, 1)}});
        tdb.Insert("STA", {{"ISTA", kExportacion.substr(5, 4)},
                           {"CSTADBK", "N"},
                           {"CSTAREGARA", "R1"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(9999, 1, 1)}});
        // The node's tariff service on the test tariff server.
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "arasrv"},
                           {"SRVHOST", TariffServer::kHost},
                           {"PORT", tarifa.PortText()}});
        // Rates (the balance shown in pesos at 1 000 the dollar) and the late-filing data.
        testsupport::postembarque::Cotizaciones(servicios);
        servicios.Responde("sd_impco", {"DOL", "PES"}, testsupport::Ok({{"100000.00", "1000"}}));
        testsupport::postembarque::Plazos(servicios, testsupport::postembarque::Cst::Dias);
        // The exporter's dollar deposit 26001DOLEF7 with 1 000 dollars left.
        servicios.Responde("sd_cma", {"26001DOLEF7", kExportadorE2e, Globales::gCuit},
                           testsupport::Ok({{kExportadorE2e, Globales::gCuit, "", "", "1000.00"}}));
        // The items group's checks, the upload group, the interchange writer's codes and
        // output folder, the provider's authorisation and post-shipment notice.
        items::Install();
        upload::Install();
        Ptr("PROCDDT", 2, "PR2");
        Ptr("ESTAAUX", 1, "AUX");
        uploadtest::Salida();
        provider.Answer("AUTO!", testsupport::FarloProvider::Ok({"AUT5"}));
        provider.Answer("POST!", "OK");
        farlos.Fixture().post[kExportacion] = {"OK", " "};
        // The print is a recording entry: it notes the operation and whether the local
        // copy is still there.
        instalados.Instala(later::Impresion::ImprimirDeclaracion,
                           [this](int16_t op, const std::string&, const std::string&,
                                  const std::string&, const std::string& id, const std::string&,
                                  const std::string&, const std::string&, const std::string&) {
                               impresiones.push_back(std::to_string(op) + " " + id + " DDT " +
                                                     std::to_string(Ddt(kExportacion)));
                               return true;
                           });
        // The tariff server prices only what it expects: item 0001 at its shipped FOB of
        // 800, item 0002 at 3 000, the declaration at its cover level; anything else is
        // answered STOP "Posicion sin tarifa".
        tarifa.SetPriced({kItem1, kItem2, kCaratula});
        nrec.Agrega(declaracion);
        host.ClearRecord();
    }
    void TearDown() override {
        for (const char* t : {"C", "I"})
            std::filesystem::remove(uploadtest::Salida() / (t + kExportacion + ".RET"));
        uploadtest::Quita();
        postcartest::Puesto::TearDown();
    }
    Lista CajasE2e() const { return host.BoxTexts(); }
    // The rows of a query on the declaration (its one parameter).
    Lista FilasE2e(const std::string& sql) { return postcartest::Filas(tdb, sql, {kIddtExp}); }
    static Lista FilasLista(forms::ListView& l, int columnas) {
        Lista r;
        for (int i = 1; i <= l.ItemCount(); ++i) {
            std::string f = l.Item(i).Text();
            for (int c = 1; c < columnas; ++c) f += "|" + l.Item(i).SubItem(c);
            r.push_back(f);
        }
        return r;
    }
    // Types into the form's field and leaves it; false when the field kept the focus.
    static bool TecleaE2e(forms::Form& f, dorquin::Dorquin& campo, const std::string& texto) {
        campo.SetFocus();
        f.UserType(texto);
        return f.FocusNext();
    }

    // The load from the reprint service, then the item form: item 0001 shipped 80 of its
    // 100 units, item 0002 left as it is, both accepted.
    void CargaYEmbarca(FPostCar& c) {
        Escribe(c, kExportacion);
        ASSERT_EQ(c.gIddt, kIddtExp);
        EXPECT_EQ(c.LaMddtfobDesc.Caption(), "4.000,00");
        EXPECT_EQ(Botones(c), "BItem BCancel");
        bool items = false;
        host.OnModal("FPostItem", [&](forms::Form& f) {
            auto& i = static_cast<FPostItem&>(f);
            items = true;
            ASSERT_EQ(i.LaNartextDesc.Caption(), "0001");
            EXPECT_EQ(i.AcQartuntdcl.Text(), "100,00");
            EXPECT_TRUE(TecleaE2e(i, i.AcQartuntdcl, "80"));
            i.BItemSig.UserClick();
            EXPECT_EQ(i.LaNartextDesc.Caption(), "0002");
            i.BOk.UserClick();
            EXPECT_FALSE(i.Visible());
        });
        c.BItem.UserClick();
        ASSERT_TRUE(items);
        EXPECT_EQ(c.LaMddtfobDesc.Caption(), "3.800,00");
        EXPECT_EQ(FilasE2e("SELECT NART, QARTUNTDCL, MARTFOB, CARTETA FROM ART WHERE IDDT = ? "
                           "ORDER BY NART"),
                  (Lista{"0001|80|800|V", "0002|5|3000|V"}));
        EXPECT_EQ(FilasE2e("SELECT MDDTFOB FROM DDT WHERE IDDT = ?"), (Lista{"3800"}));
        ASSERT_EQ(Botones(c), "BItem BPresItem BCancel");
    }

    const testsupport::PricedEntry kItem1{"MARTFOB",
                                          "800.00",
                                          {{"CANAL", "V"}, {"VERIF", "S"}},
                                          {{"010", "P", "", "10", "80", "800", ""}}};
    const testsupport::PricedEntry kItem2{"MARTFOB",
                                          "3000.00",
                                          {{"CANAL", "V"}, {"VERIF", "S"}},
                                          {{"010", "P", "", "10", "300", "3000", ""}}};
    const testsupport::PricedEntry kCaratula{"NIVEL", "C", {{"CANAL", "V"}, {"RGLID", "R7"}}, {}};
    testsupport::DeclaracionNrec declaracion =
        testsupport::postembarque::ExportacionCompleta(kExportacion, kIddtExp);
    TariffServer tarifa;
    testsupport::Subidas subidas{server};
    Lista impresiones;
};

class PostEmbarqueE2e : public testsupport::OnEngine<PostEmbarqueE2eBase> {};

TEST_P(PostEmbarqueE2e, AWholePostShipmentOnLoopback) {
    const size_t desde = server.Seen().size();
    const size_t pedidosProveedor = provider.Requests().size();
    bool cubierta = false, presupuesto = false;
    Abre([&](FPostCar& c) {
        cubierta = true;
        // ---- The load and the item form ----
        CargaYEmbarca(c);
        if (HasFatalFailure()) return;

        // ---- The item budget: the engine and the tariff control per item ----
        c.BPresItem.UserClick();
        EXPECT_EQ(Botones(c), "BPacRom BCancel");
        EXPECT_EQ(c.LaMensajeDesc.Caption(), "");
        EXPECT_EQ(tarifa.Connections(), 2);
        // Each item's liquidation as the server priced it, the channel and check from its
        // answer, the unit price from the engine (800 / 80).
        EXPECT_EQ(FilasE2e("SELECT NART, CLQATAX, CLQATYP, MLQA, MLQABAS FROM LQA WHERE ILIQ = ? "
                           "ORDER BY NART"),
                  (Lista{"0001|010|P|80|800", "0002|010|P|300|3000"}));
        EXPECT_EQ(FilasE2e("SELECT NART, CARTCIRVIS, CARTVERIF, MARTUNITAR FROM ART WHERE IDDT = ? "
                           "ORDER BY NART"),
                  (Lista{"0001|V|S|10", "0002|V|S|600"}));
        EXPECT_EQ(FilasE2e("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"), (Lista{"V"}));

        // ---- PAC/ROM: no lines, so only the box ----
        c.BPacRom.UserClick();
        EXPECT_EQ(Botones(c), "BPresGral BCancel");

        // ---- The general budget: the difference settled by a dollar deposit ----
        host.OnModal("fPresupPost", [&](forms::Form& f) {
            auto& p = static_cast<fPresupPost&>(f);
            presupuesto = true;
            EXPECT_EQ(p.LaIddtextDesc.Caption(), kExportacion);
            // 80 + 300 of the new liquidation, 5 paid at the officialisation.
            EXPECT_EQ(FilasLista(p.LvLiqGen, 3),
                      (Lista{"DERECHOS DE EXPORTACION|380,00|P", ".||",
                             "TOTAL de la nueva liquidación |380,00|",
                             "Saldos a pagar por diferencia en la liquidación||",
                             "DERECHOS DE EXPORTACION|375,00|P", ".||", "TOTAL a Pagar|375,00|"}));
            EXPECT_EQ(p.LaSaldoPes.Caption(), "375.000,00");
            EXPECT_EQ(p.LaTotSubCta.Caption(), "375,00");
            EXPECT_FALSE(p.BOk.Enabled());
            ASSERT_TRUE(p.TPGral.UserSelectTab(1));
            for (auto [campo, texto] : {std::pair{&p.dqnYear, "26"},
                                        {&p.AcSubCta, "DOL"},
                                        {&p.dqnMedio, "EF"},
                                        {&p.dqnNro, "7"},
                                        {&p.dqnImporte, "375"}})
                EXPECT_TRUE(TecleaE2e(p, *campo, texto)) << campo->Name();
            EXPECT_TRUE(p.BInsSubCta.UserClick());
            EXPECT_EQ(FilasLista(p.LvSubCta, 6), (Lista{"26|DOL|EF|7|375,00|375,00"}));
            EXPECT_EQ(p.LaSaldoPes.Caption(), "0");
            EXPECT_EQ(p.LaTotSubCta.Caption(), "0");
            ASSERT_TRUE(p.BOk.Enabled());
            p.BOk.UserClick();
        });
        c.BPresGral.UserClick();
        ASSERT_TRUE(presupuesto);
        EXPECT_EQ(Botones(c), "BOfic BCancel");
        EXPECT_EQ(tarifa.Connections(), 3);
        EXPECT_EQ(FilasE2e("SELECT CLITTAX, CLITTYP, MLIT FROM LIT WHERE ILIQ = ?"),
                  (Lista{"010|P|380"}));
        EXPECT_EQ(FilasE2e("SELECT CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG, "
                           "MLPPIMPCON FROM LPP WHERE IDDT = ?"),
                  (Lista{"26|DOL|EF|7|375|375"}));
        EXPECT_EQ(FilasE2e("SELECT cddtcircar, cddtregla, CDDTSTUSGG FROM DDT WHERE IDDT = ?"),
                  (Lista{"V|R7|V"}));

        // ---- The officialisation ----
        c.BOfic.UserClick();
        EXPECT_FALSE(c.IsLoaded());
    });
    ASSERT_TRUE(cubierta);

    // The local copy is gone; the print saw it still there; the two documents written.
    EXPECT_EQ(Ddt(kExportacion), 0);
    EXPECT_EQ(tdb.Count("ART", "IDDT = ?", {kIddtExp}), 0);
    EXPECT_EQ(impresiones, (Lista{"5 " + kExportacion + " DDT 1"}));
    EXPECT_FALSE(uploadtest::Documento("C", kExportacion).empty());
    EXPECT_FALSE(uploadtest::Documento("I", kExportacion).empty());

    // Every box of the walk, in order.
    EXPECT_EQ(CajasE2e(),
              (Lista{"Sistema Novra|Recuerde ajustar las cancelaciones en caso de corresponder",
                     "Tekal Novra|No es necesario acceder a la opción Certificación PAC/ROM",
                     "Tekal Novra|Presupuesto Disponible"}));

    // What the test customs server saw, in order: the load, the engine's late-filing data
    // and rate, the balance's rate in pesos, the deposit, then the officialisation: the first
    // post-shipment call, the cover and the one item the engine listed as changed (its tables and
    // its cancellations), the second call.
    const Lista todos = server.Seen();
    EXPECT_EQ(
        Lista(todos.begin() + static_cast<long>(desde), todos.end()),
        (Lista{"sd_nrec", "sd_nrec", "sd_nrec", "sd_nrec", "sd_nrec", "sd_cst", "sd_impco",
               "sd_impco", "sd_cma", "sd_post", "so_ddt_c", "so_art_c", "so_art_c", "sd_post"}));
    // The load: the cover with flag "0" (the officialised declaration, no reprint), then
    // each item and its sub-items.
    Lista nrecs;
    for (const auto& p : nrec.Pedidos()) {
        std::string l;
        for (const std::string& c : p.at(0)) l += (l.empty() ? "" : "|") + c;
        nrecs.push_back(l);
    }
    EXPECT_EQ(nrecs, (Lista{"DDT|" + kExportacion + "|0000|0|" + servertest::kCuitTarjeta,
                            "ART|" + std::string(kIddtExp) + "|0001|0",
                            "SBT|" + std::string(kIddtExp) + "|0001",
                            "ART|" + std::string(kIddtExp) + "|0002|0",
                            "SBT|" + std::string(kIddtExp) + "|0002"}));
    Lista subidos;
    for (const auto& s : subidas.Recibidas("so_art_c")) subidos.push_back(s.lineas.at(0).at(3));
    // Only item 0001 changed (its quantity and FOB); 0002 is as the server holds it.
    EXPECT_EQ(subidos, (Lista{"0001", "0001"}));
    const auto post = farlos.Line0("sd_post");
    ASSERT_EQ(post.size(), 2u);
    EXPECT_EQ(post[0].at(0), kExportacion);
    EXPECT_EQ(post[0].at(2), "-1");
    EXPECT_EQ(post[1].at(2), "1");
    // The provider: each call authorised, the notice after the second.
    Lista proveedor;
    const auto pedidos = provider.Requests();
    for (size_t i = pedidosProveedor; i < pedidos.size(); ++i)
        proveedor.push_back(pedidos[i].substr(0, pedidos[i].find('!') + 1));
    EXPECT_EQ(proveedor, (Lista{"AUTO!", "AUTO!", "POST!"}));
    // The tariff server answered all three runs in full.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const auto sesion = tarifa.WaitSession(n);
        ASSERT_FALSE(sesion.sent.empty());
        EXPECT_EQ(sesion.sent.back().substr(0, 6), "TXT_OK");
        EXPECT_TRUE(sesion.endReceived);
    }
}

// The tariff server has no price for item 0002 yet: the run stops there with the
// server's text, item 0001's results stored; once the server prices it, the run started
// again completes and item 0001's rows are those of the first run.
TEST_P(PostEmbarqueE2e, AnItemBudgetStoppedByTheServerStartsAgain) {
    tarifa.SetPriced({kItem1, kCaratula});
    bool cubierta = false;
    Abre([&](FPostCar& c) {
        cubierta = true;
        CargaYEmbarca(c);
        if (HasFatalFailure()) return;
        host.ClearRecord();
        c.BPresItem.UserClick();
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        EXPECT_EQ(CajasE2e(), (Lista{"Sistema Informático Novra|Posicion sin tarifa"}));
        EXPECT_EQ(Botones(c), "BPresItem BCancel");
        EXPECT_EQ(c.LaMensajeDesc.Caption(), "");
        EXPECT_EQ(FilasE2e("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"), (Lista{"I"}));
        const std::string consulta =
            "SELECT NART, CLQATAX, CLQATYP, MLQA, MLQABAS FROM LQA WHERE ILIQ = ? ORDER BY NART";
        EXPECT_EQ(FilasE2e(consulta), (Lista{"0001|010|P|80|800"}));
        const std::string item1 = "SELECT * FROM ART WHERE IDDT = ? AND NART = '0001'";
        const Lista art1 = FilasE2e(item1);

        tarifa.SetPriced({kItem1, kItem2, kCaratula});
        host.ClearRecord();
        c.BPresItem.UserClick();
        EXPECT_TRUE(host.Boxes().empty()) << host.LastBox().prompt;
        EXPECT_EQ(Botones(c), "BPacRom BCancel");
        EXPECT_EQ(FilasE2e("SELECT CDDTSTUSGG FROM DDT WHERE IDDT = ?"), (Lista{"V"}));
        EXPECT_EQ(FilasE2e(consulta), (Lista{"0001|010|P|80|800", "0002|010|P|300|3000"}));
        EXPECT_EQ(FilasE2e(item1), art1);
        EXPECT_EQ(tarifa.Connections(), 4);
    });
    EXPECT_TRUE(cubierta);
}

TEKAL_ON_BOTH_ENGINES(PostEmbarqueE2e);

}  // namespace
