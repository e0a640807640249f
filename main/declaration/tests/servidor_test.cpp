// The cover's checks on the test customs server over loopback: third parties
// ("sd_ipr"), electronic invoices ("sd_FactElect"), complementary data ("sd_ctrl_kgrp")
// and the referenced declaration ("sd_ddt").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declaration/FCaratula.h"
#include "declaration/tests/caratula_puesto.h"

namespace {

using caratulatest::kNuevo;
using dorquin::CK_TypeUse;

// The cover's checks that ask the test customs server.
class CaratulaServicios : public testsupport::OnEngine<caratulatest::Caratula> {};

// A reply line of "sd_ipr": the name in field 5, the address in 6, the state in 7.
std::vector<std::string> Persona(const std::string& estado) {
    // Fields count from 0: the name is the sixth entry and the state the eighth. Only the state
    // varies, so the tests tell an accepted person from a refused one by that letter alone.
    return {"", "N", "", "", "", "PERSONA SA", "CALLE 2", estado, "", "S"};
}

TEST_P(CaratulaServicios, ThirdPartiesAreCheckedOnTheServer) {
    // A reply is scripted for a whole list of arguments, here the number and the office. An Ok
    // without rows stands for a number that is not registered, which the check lets through; a row
    // with state B is refused.
    servicios.Responde("sd_ipr", {"20444444445", "001"}, testsupport::Ok({Persona("A")}));
    servicios.Responde("sd_ipr", {"20555555556", "001"}, testsupport::Ok());
    servicios.Responde("sd_ipr", {"20666666667", "001"}, testsupport::Ok({Persona("B")}));
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        struct Caso {
            const char* numero;
            bool ok;
            std::vector<std::string> cajas;
        } casos[] = {
            {"20444444445", true, {}},                        // found, active
            {"20555555556", true, {}},                        // not registered (422)
            {"20666666667", false, {"420 - Mensaje 420"}},    // a state not accepted
            {"20444444446", false, {"2003 - Mensaje 2003"}},  // not a CUIT
            {caratulatest::kCuitImp, false, {"2005 - Mensaje 2005"}},
        };
        // The number 20444444446 fails on its check digit: the weighted sum of the first ten
        // digits is 138, 138 mod 11 is 6, and 11 - 6 gives 5, the ending of the first case, not 6.
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.numero);
            // The record is emptied for each case, so Textos gives just the boxes of that case.
            host.ClearRecord();
            f.lstTrf.Clear();
            // The row's text is the document type; the number, name and address follow as
            // sub-items 1 to 3.
            forms::ListItem& fila = f.lstTrf.AddItem("CUIT");
            fila.SetSubItem(1, c.numero);
            fila.SetSubItem(2, "NOMBRE");
            fila.SetSubItem(3, "DOMICILIO");
            EXPECT_EQ(f.ValidarCuentaTerceros(), c.ok);
            EXPECT_EQ(Textos(), c.cajas);
        }
        // A row of another document type passes without a lookup.
        f.lstTrf.Clear();
        f.lstTrf.AddItem("DNI").SetSubItem(1, "123");
        // The requests of the cases above are already on record, so the count is compared before
        // and after instead of with zero.
        const size_t antes = servicios.Pedidos("sd_ipr").size();
        EXPECT_TRUE(f.ValidarCuentaTerceros());
        EXPECT_EQ(servicios.Pedidos("sd_ipr").size(), antes);
        f.BCancel.UserClick();
    });
}

TEST_P(CaratulaServicios, TheNumberOfAThirdPartyFillsNameAndAddress) {
    servicios.Responde("sd_ipr", {"20444444445", "001"}, testsupport::Ok({Persona("A")}));
    NuevaCaratula([](FCaratula& f) {
        Encabezado(f);
        f.TInfo().SetTab(4);
        // The type goes in before the number, because a number without a type is refused with
        // message 2020, as the next test shows.
        ASSERT_TRUE(Escribe(f.AcTipo, "CUIT"));
        ASSERT_TRUE(Escribe(f.AcNumero, "20444444445"));
        EXPECT_EQ(f.AcNombre.Text(), "PERSONA SA");
        EXPECT_EQ(f.AcDomicilio.Text(), "CALLE 2");
        EXPECT_EQ(f.AcNombre.TypeUse(), CK_TypeUse::TStriking);
        // Inserting moves the entry into the list, with the name in sub-item 2, and empties the
        // type for the next one.
        f.BInsTrc.UserClick();
        ASSERT_EQ(f.lstTrf.ItemCount(), 1);
        EXPECT_EQ(f.lstTrf.Item(1).SubItem(2), "PERSONA SA");
        EXPECT_TRUE(f.AcTipo.Text().empty());
        f.BCancel.UserClick();
    });
}

TEST_P(CaratulaServicios, TabThroughTheThirdPartiesFieldsAsTheUserDoes) {
    servicios.Responde("sd_ipr", {"20444444445", "001"}, testsupport::Ok({Persona("A")}));
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        f.TInfo().SetTab(4);
        f.AcTipo.SetFocus();
        // Boxes shown while the header was filled must not count in the checks below.
        host.ClearRecord();
        // Both left empty: the number sends the focus back to the type, once.
        f.UserPressKey(forms::key::Tab);
        EXPECT_EQ(f.ActiveControl(), &f.AcNumero);
        f.UserPressKey(forms::key::Tab);
        EXPECT_EQ(f.ActiveControl(), &f.AcTipo);
        EXPECT_EQ(Textos(), std::vector<std::string>{});
        // A number typed before the type: back to the type, the number refused.
        f.AcNumero.SetFocus();
        // The keys go to the control with the focus, so the order of the focus checks decides
        // which field each text lands in.
        f.UserType("20555555556");
        f.UserPressKey(forms::key::Tab);
        EXPECT_EQ(f.ActiveControl(), &f.AcTipo);
        EXPECT_EQ(Textos(), std::vector<std::string>{"2020 - Mensaje 2020"});
        // The refusal comes before any lookup: without a type the server is not asked.
        EXPECT_TRUE(servicios.Pedidos("sd_ipr").empty());
        // The type, then a known number: name and address filled, the focus on Insert.
        host.ClearRecord();
        // The refused number is emptied by hand while the focus stays on the type, which is where
        // CUIT is then typed.
        f.AcNumero.SetText("");
        f.UserType("CUIT");
        f.UserPressKey(forms::key::Tab);
        EXPECT_EQ(f.ActiveControl(), &f.AcNumero);
        f.UserType("20444444445");
        f.UserPressKey(forms::key::Tab);
        EXPECT_EQ(f.ActiveControl(), &f.BInsTrc);
        EXPECT_EQ(f.AcNombre.Text(), "PERSONA SA");
        // Leaving the number field costs one request, no more.
        EXPECT_EQ(servicios.Pedidos("sd_ipr").size(), 1u);
        // Space presses the button that has the focus, so this also proves that Tab left it on
        // Insert.
        f.UserPressKey(forms::key::Space);
        ASSERT_EQ(f.lstTrf.ItemCount(), 1);
        EXPECT_EQ(f.lstTrf.Item(1).SubItem(1), "20444444445");
        EXPECT_EQ(Textos(), std::vector<std::string>{});
        f.BCancel.UserClick();
    });
}

TEST_P(CaratulaServicios, ElectronicInvoicesAreAskedOfTheServer) {
    // The invoice is split at its dash: 0001-00000001 is asked as 0001 and 00000001, followed by
    // the importer's number.
    servicios.Responde("sd_FactElect", {"0001", "00000001", caratulatest::kCuitImp},
                       testsupport::Ok());
    servicios.Responde("sd_FactElect", {"0001", "00000002", caratulatest::kCuitImp},
                       testsupport::Err("FACTURA INEXISTENTE"));
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        caratula::gFactElect = true;
        f.lstFact.AddItem("0001-00000001");
        EXPECT_TRUE(f.valido_formato_y_servicio());
        EXPECT_TRUE(host.Boxes().empty());
        // The accepted invoice stays in the list, so one bad invoice among good ones is enough to
        // refuse the cover.
        f.lstFact.AddItem("0001-00000002");
        EXPECT_FALSE(f.valido_formato_y_servicio());
        // The server's own text becomes the prompt, while the program's message 21 goes to the
        // title.
        EXPECT_EQ(host.LastBox().prompt, "FACTURA INEXISTENTE");
        EXPECT_EQ(host.LastBox().title, "21 - Mensaje 21");
        // Off, nothing is asked.
        const size_t pedidos = servicios.Pedidos("sd_FactElect").size();
        caratula::gFactElect = false;
        EXPECT_TRUE(f.valido_formato_y_servicio());
        EXPECT_EQ(servicios.Pedidos("sd_FactElect").size(), pedidos);
        // A server that cannot be reached refuses the invoice.
        caratula::gFactElect = true;
        f.lstFact.Clear();
        f.lstFact.AddItem("0001-00000001");
        // The invoice is the one accepted at the start, so the refusal can only come from the
        // stopped server.
        server.Stop();
        host.ClearRecord();
        EXPECT_FALSE(f.valido_formato_y_servicio());
        EXPECT_FALSE(host.Boxes().empty());
        f.BCancel.UserClick();
    });
}

TEST_P(CaratulaServicios, ComplementaryDataOfDatocompAreCheckedOnTheServer) {
    Ptr("DATOCOMP", 1, "D1", "A1");
    // G7 is put in the row's LPTRORI so that it can be recognised as the third argument of the
    // request.
    db->ExecuteSQL("UPDATE PTR SET LPTRORI = 'G7' WHERE CTPT = 'DATOCOMP'");
    servicios.Responde("sd_ctrl_kgrp", {"A1", "MALO", "G7", "15/03/2024"},
                       testsupport::Err("DATO RECHAZADO"));
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        f.lstInfo.AddItem("A1").SetSubItem(1, "BUENO");
        // B2 has no DATOCOMP row, so it passes without a request to the server.
        f.lstInfo.AddItem("B2").SetSubItem(1, "LIBRE");
        EXPECT_TRUE(f.ValidaDatosComp());
        // Two rows now hold the rejected value, which shows that the check goes on after the first
        // failure.
        f.lstInfo.Item(1).SetSubItem(1, "MALO");
        f.lstInfo.AddItem("A1").SetSubItem(1, "MALO");
        EXPECT_FALSE(f.ValidaDatosComp());
        // Every failing datum shows its own message.
        EXPECT_EQ(Textos(), (std::vector<std::string>{"DATO RECHAZADO", "DATO RECHAZADO"}));
        const auto pedidos = servicios.Pedidos("sd_ctrl_kgrp");
        // The first validation asks once, for BUENO, and the second twice, once for each MALO. The
        // B2 row adds nothing in either, which makes 3.
        ASSERT_EQ(pedidos.size(), 3u);
        EXPECT_EQ(pedidos[0][0], (std::vector<std::string>{"A1", "BUENO", "G7", "15/03/2024"}));
        f.BCancel.UserClick();
    });
}

TEST_P(CaratulaServicios, TheReferencedDeclarationIsAskedOfTheServer) {
    tdb.Insert("STA", {{"ISTA", "DA01"},
                       {"LSTA", "DEPOSITO"},
                       {"DSTAEFF", rt::Date(2000, 1, 1)},
                       {"DSTAFIN", rt::Date(3001, 1, 1)},
                       {"CSTADEPALM", "S"}});
    // The two scripted replies differ in what blocks the reference: ANU in the second field leads
    // to message 484, and CANCELADA in the fourth to 485. The third number of the cases has no
    // scripted reply and must give 482.
    servicios.Responde("sd_ddt", {"24001DA01000001X"},
                       testsupport::Ok({{"DA01", "ANU", "", "", "", "", "", "", ""}}));
    servicios.Responde("sd_ddt", {"24001DA01000002Y"},
                       testsupport::Ok({{"DA01", "OFI", "", "CANCELADA", "", "", "", "", ""}}));
    NuevaCaratula([this](FCaratula& f) {
        Encabezado(f);
        f.AcIdal.SetTypeUse(CK_TypeUse::TOptional);
        struct Caso {
            const char* idal;
            std::string caja;
        } casos[] = {{"24001DA01000001X", "484 - Mensaje 484"},
                     {"24001DA01000002Y", "485 - Mensaje 485"},
                     {"24001DA01000003Z", "Mensaje 482"}};
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.idal);
            host.ClearRecord();
            f.AcIdal.SetText(c.idal);
            // The check is reached through OK, the way a user would save the cover, and not by
            // calling a validation method.
            f.BOk.UserClick();
            // LastBox is read next, so an empty record has to end the callback here.
            ASSERT_FALSE(host.Boxes().empty());
            // The text is searched for within the prompt, which may hold more than the message.
            EXPECT_NE(host.LastBox().prompt.find(c.caja), std::string::npos)
                << host.LastBox().prompt;
            // A refused reference must leave no declaration stored.
            EXPECT_EQ(tdb.Count("DDT"), 0);
        }
        f.BCancel.UserClick();
    });
}

TEKAL_ON_BOTH_ENGINES(CaratulaServicios);

}  // namespace
