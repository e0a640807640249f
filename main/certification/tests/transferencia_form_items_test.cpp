// The item part of the transfer form in the scripted host: moving between the items of the
// answer, adding certificate lines through the line check, removing them, the refusal text
// of a line, the two queries, and the plain failure while the certificate services are not
// installed.
#include <gtest/gtest.h>

#include "certification/tests/transferencia_form_fixture.h"

namespace {

using namespace trftest;

const std::string kErrCatItems = "Sistema Informático Novra - Error|";

class TransferenciaItems : public testsupport::OnEngine<TransferenciaForm> {};

TEST_P(TransferenciaItems, TheItemButtonsMoveToTheNeighbourInTheAnswer) {
    Servicios();
    Abre([&](FTrfDec& f) {
        // Items 0001 and 0003: no item 0002, and none out of reach.
        Lee(f, kSalto);
        EXPECT_EQ(Item(f), "0001|8471.30.12.000M|07|5,00|5,00|-|sig");
        // The empty list cannot be left.
        f.BItemSig.UserClick();
        EXPECT_EQ(Cajas(), std::vector<std::string>{kErrCatItems + "152 - Mensaje 152"});
        EXPECT_EQ(f.LaNartext.Caption(), "0001");
        EXPECT_EQ(f.ActiveControl(), &f.lVCtc());

        Inserta(f, kCtc1, "1");
        f.BItemSig.UserClick();
        EXPECT_EQ(Item(f), "0003|3902.10.00.000K|01|7,50|7,50|ant|-");
        EXPECT_TRUE(Lineas(f).empty());
        Inserta(f, kCtc2, "5");
        f.BItmAnt.UserClick();
        // The item's lines come back verified: no check is asked for them.
        EXPECT_EQ(Item(f), "0001|8471.30.12.000M|07|5,00|5,00|-|sig");
        EXPECT_EQ(Lineas(f), std::vector<std::string>{std::string(kCtc1) + "/1/3/0/S"});
        // A number no item carries changes nothing.
        f.MuestraItem("0002");
        EXPECT_EQ(f.LaNartext.Caption(), "0001");
        f.MuestraItem("0003");
        EXPECT_EQ(Item(f), "0003|3902.10.00.000K|01|7,50|7,50|ant|-");
        f.MuestraItem("0001");
        EXPECT_EQ(Cajas().size(), 1u);

        f.BOk.UserClick();
        EXPECT_EQ(Cajas().back(), "VOR|La declaracion fue centralizada exitosamente");
    });
    EXPECT_EQ(listasVerificadas, 0);
    // The items in the order their lines were last stored.
    EXPECT_EQ(Pedidos("sd_ctrfddt"),
              (std::vector<testsupport::Pedido>{{{kSalto, Globales::gCuit},
                                                 {"0003", kCtc2, "3", "5", "0"},
                                                 {"0001", kCtc1, "3", "1", "0"}}}));
}

TEST_P(TransferenciaItems, ALineIsAddedOnlyWhenFilledNewAndVerified) {
    Servicios();
    motivos[std::string(kCtc2) + "/7"] = "Linea de insumo inexistente";
    struct Caso {
        std::string ictc, linea, caja;
        bool foco;  // the focus goes to the certificate field
    };
    const std::vector<Caso> casos = {
        {"", "1", kErrCatItems + "2002 - Mensaje 2002", true},
        {kCtc1, "", kErrCatItems + "2002 - Mensaje 2002", true},
        {kCtc1, "01", kErrCatItems + "2001 - Mensaje 2001", false},
        {kCtcCaido, "1", std::string(kTitulo1091) + "|Servicio de verificacion no disponible",
         false},
        {kCtc2, "7", std::string(kTitulo1091) + "|Linea de insumo inexistente", false},
    };
    Abre([&](FTrfDec& f) {
        Lee(f, kTres);
        Inserta(f, kCtc1, "1");
        const std::vector<std::string> antes = Lineas(f);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.ictc + "/" + c.linea);
            host.ClearRecord();
            f.BOk.SetFocus();
            Inserta(f, c.ictc, c.linea);
            EXPECT_EQ(Cajas(), std::vector<std::string>{c.caja});
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
            EXPECT_EQ(f.ActiveControl() == &f.AcICtc, c.foco);
            EXPECT_EQ(Lineas(f), antes);
        }
    });
    // The empty fields and the line already listed never reach the check.
    EXPECT_EQ(verificadas.size(), 3u);
}

TEST_P(TransferenciaItems, SelectedLinesAreRemovedAndARefusalIsShownOnDoubleClick) {
    Servicios();
    Abre([&](FTrfDec& f) {
        Lee(f, kTres);
        for (const char* linea : {"1", "2", "3", "4"}) Inserta(f, kCtc1, linea);
        forms::ListView& lista = f.lVCtc();
        lista.UserClickItem(lista.Item(1));
        lista.UserClickItem(lista.Item(3), forms::shift::Ctrl);
        f.BDelCtc.UserClick();
        EXPECT_EQ(Lineas(f), (std::vector<std::string>{std::string(kCtc1) + "/2/3/0/S",
                                                       std::string(kCtc1) + "/4/3/0/S"}));
        lista.UserClickItem(lista.Item(2));
        f.UserKeyDown(forms::key::Delete);
        EXPECT_EQ(Lineas(f), std::vector<std::string>{std::string(kCtc1) + "/2/3/0/S"});

        // A line without a refusal shows nothing; one with it shows its text.
        lista.UserDblClickItem(lista.Item(1));
        EXPECT_TRUE(Cajas().empty());
        lista.Item(1).SetSubItem(certification::TrfCtc::kSubItemError, "Certificado vencido");
        lista.UserDblClickItem(lista.Item(1));
        EXPECT_EQ(Cajas(), std::vector<std::string>{std::string(kCtc1) + "|Certificado vencido"});
        EXPECT_EQ(host.LastBox().icon, forms::mb::Exclamation);
    });
}

TEST_P(TransferenciaItems, TheQueriesFillTheirFields) {
    Servicios();
    Abre([&](FTrfDec& f) {
        declaracionElegida = kTres;
        f.AcIddtext.AccionBoton();
        EXPECT_EQ(f.AcIddtext.Text(), kTres);
        // Nothing picked: the field is emptied.
        declaracionElegida.clear();
        f.AcIddtext.AccionBoton();
        EXPECT_EQ(f.AcIddtext.Text(), "");
        EXPECT_EQ(consultasDdt, 2);

        Lee(f, kTres);
        ctcElegido = kCtc2;
        f.AcICtc.AccionBoton();
        EXPECT_EQ(f.AcICtc.Text(), kCtc2);
        // Nothing picked: the field keeps its value.
        ctcElegido.clear();
        f.AcICtc.AccionBoton();
        EXPECT_EQ(f.AcICtc.Text(), kCtc2);
        EXPECT_EQ(consultasCtc, (std::vector<std::string>{"", ""}));
    });
}

TEST_P(TransferenciaItems, WithoutTheCertificateServicesTheItemCommandsFailPlainly) {
    // The program installs them: taken out here, as in a build without them.
    in.Instala(later::CtcFnc::VerificaCtc, nullptr);
    in.Instala(later::CtcFnc::CreaRsVerCtc, nullptr);
    Abre([&](FTrfDec& f) {
        Lee(f, kSalto);
        ASSERT_TRUE(f.FItem.Visible());
        Inserta(f, kCtc1, "1");
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().title, "VOR - Error");
        EXPECT_EQ(host.LastBox().prompt.rfind("Error: [429] - ", 0), 0u) << host.LastBox().prompt;
        EXPECT_TRUE(Lineas(f).empty());

        // A line given by other means still cannot be left unchecked.
        forms::ListItem& l = f.lVCtc().AddItem(kCtc1);
        l.SetSubItem(1, "1");
        l.SetTag("S");
        host.ClearRecord();
        f.BItemSig.UserClick();
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt.rfind("Error: [429] - ", 0), 0u) << host.LastBox().prompt;
        EXPECT_EQ(f.LaNartext.Caption(), "0001");
    });
}

TEKAL_ON_BOTH_ENGINES(TransferenciaItems);

}  // namespace
