// The transfer form driven as the broker does, over the scripted host, against the test
// customs server on loopback: the declaration fetched and sent (golden requests), the
// identifier's checks, the refusals of both services and the boxes the broker sees.
#include <gtest/gtest.h>

#include "certification/tests/transferencia_form_fixture.h"

namespace {

using namespace trftest;

// Boxes are compared as "title|prompt", so this holds the title and the bar; a numbered message
// follows as "152 - Mensaje 152".
const std::string kErrCat = "Sistema Informático Novra - Error|";
const std::string kTrf = std::string(kTitulo1096) + "|";

class TransferenciaEnvioBase : public TransferenciaForm {
  protected:
    using TransferenciaForm::TransferenciaForm;
    void SetUp() override {
        TransferenciaForm::SetUp();
        Servicios();
    }
    // The declaration part open, the item part hidden, nothing loaded.
    static bool SinDeclaracion(FTrfDec& f) {
        // The record set is checked along with the captions: a refused fetch must leave no items
        // behind, even where the form looks empty.
        return f.FIngDec.Enabled() && !f.FItem.Visible() && f.LaMensaje.Caption().empty() &&
               f.LaNddtimmioe.Caption().empty() && !f.Registros().gRsItems;
    }
};

class TransferenciaEnvio : public testsupport::OnEngine<TransferenciaEnvioBase> {};

// Follows one declaration of three items from fetch to sending. The version changes halfway, so
// the golden request shows that each line travels with the version its own check answered.
TEST_P(TransferenciaEnvio, ADeclarationIsFetchedGivenItsLinesItemByItemAndSent) {
    const bool abierta = Abre([&](FTrfDec& f) {
        EXPECT_EQ(f.Caption(), "Transferencia individual de delcaraciones al centralizador");
        EXPECT_FALSE(f.ControlBox());
        EXPECT_FALSE(f.Moveable());
        EXPECT_EQ(f.AcIddtext.TypeUse(), dorquin::CK_TypeUse::TObligatory);
        EXPECT_EQ(f.AcICtc.TypeUse(), dorquin::CK_TypeUse::TOptional);
        EXPECT_TRUE(SinDeclaracion(f));
        EXPECT_FALSE(f.BItmAnt.Enabled());
        EXPECT_FALSE(f.BItemSig.Enabled());
        EXPECT_TRUE(f.BOk.Enabled());

        Lee(f, kTres);
        // On failure the last box is printed, which tells why the declaration was not loaded.
        ASSERT_TRUE(f.FItem.Visible()) << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_FALSE(f.FIngDec.Enabled());
        EXPECT_EQ(f.LaNddtimmioe.Caption(), kImpExp);
        EXPECT_EQ(f.LaExp.Caption(), "IMPORTADORA DEL SUR SA");
        EXPECT_EQ(f.LaDddtoficia.Caption(), "15/03/2024");
        EXPECT_EQ(f.LaMensaje.Caption(), "");
        // Quantity and balance differ in this item (1.234,50 and 1.000,00), so showing one in the
        // place of the other would be noticed.
        EXPECT_EQ(Item(f), "0001|8471.30.12.000M|07|1.234,50|1.000,00|-|sig");

        Inserta(f, kCtc1, "1");
        EXPECT_EQ(Lineas(f), std::vector<std::string>{std::string(kCtc1) + "/1/3/0/S"});
        EXPECT_EQ(f.AcICtc.Text(), "");
        EXPECT_EQ(f.AcInsCtc.Text(), "");
        // Lines added from here on carry version 4; the one already listed keeps 3.
        version = 4;
        Inserta(f, kCtc2, "12");
        // Leaving the item stores its two lines in the records, which is why the list is empty for
        // item 0002 and both lines still appear in the request.
        f.BItemSig.UserClick();
        EXPECT_EQ(Item(f), "0002|3902.10.00.000K|01|10,00|2,25|ant|sig");
        EXPECT_TRUE(Lineas(f).empty());
        Inserta(f, kCtc2, "2");
        f.BItemSig.UserClick();
        // Quantities the server sent empty are shown as zero.
        EXPECT_EQ(Item(f), "0003|8471.30.12.000M|07|0,00|0,00|ant|-");
        Inserta(f, kCtc1, "3");
        EXPECT_TRUE(Cajas().empty());

        // Item 0003 is still shown and no button has left it, so its line reaches the request only
        // because the sending stores the current list first.
        f.BOk.UserClick();
        EXPECT_EQ(Cajas(),
                  std::vector<std::string>{"VOR|La declaracion fue centralizada exitosamente"});
        EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    });
    // The accepted sending closes the form by itself; Abre found nothing left to cancel.
    EXPECT_FALSE(abierta);
    const std::string cuit = Globales::gCuit;
    EXPECT_EQ(Pedidos("sd_gtrfddt"), (std::vector<testsupport::Pedido>{{{kTres, cuit}}}));
    // After the declaration and the CUIT, each row is item, certificate, version, line and
    // residue. Version comes before line here, the other way round from the list: "/12/4" there is
    // "4", "12" here.
    EXPECT_EQ(Pedidos("sd_ctrfddt"),
              (std::vector<testsupport::Pedido>{{{kTres, cuit},
                                                 {"0001", kCtc1, "3", "1", "0"},
                                                 {"0001", kCtc2, "4", "12", "0"},
                                                 {"0002", kCtc2, "4", "2", "0"},
                                                 {"0003", kCtc1, "4", "3", "0"}}}));
    // Each line checked with the declaration's importer and the item's position and unit,
    // its failure asked back as text.
    EXPECT_EQ(verificadas, (std::vector<std::string>{
                               std::string(kCtc1) + "/1|30500010912|8471.30.12.000M|07|0",
                               std::string(kCtc2) + "/12|30500010912|8471.30.12.000M|07|0",
                               std::string(kCtc2) + "/2|30500010912|3902.10.00.000K|01|0",
                               std::string(kCtc1) + "/3|30500010912|8471.30.12.000M|07|0"}));
    EXPECT_EQ(listasVerificadas, 0);
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
}

TEST_P(TransferenciaEnvio, OnlyAnOfficialisedDeclarationOfTheOfficePasses) {
    struct Caso {
        std::string id, caja;
    };
    // The first identifier is kTres with its last character replaced, "24001IC04000001@"; the
    // second belongs to office 002, while the broker is of office 001.
    const std::vector<Caso> casos = {
        {std::string(kTres).substr(0, 15) + "@", kErrCat + "402 - Mensaje 402"},
        {"24002IC04000001S", kErrCat + "9106 - Mensaje 9106"},
        {kTres, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        host.ClearRecord();
        Abre([&](FTrfDec& f) {
            f.AcIddtext.SetText(c.id);
            bool cancel = false;
            // The validation is called directly, so its cancel flag can be read: it must be set
            // exactly when a box is expected.
            f.AcIddtext.OnValidate(cancel);
            EXPECT_EQ(cancel, !c.caja.empty());
            EXPECT_EQ(Cajas(), c.caja.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.caja});
            // Ends only the steps of the accepted case; Abre then cancels the open form.
            if (c.caja.empty()) return;
            // "Aceptar" checks it again and asks nothing.
            host.ClearRecord();
            // RaiseClick runs the command without moving the focus, so the one box expected comes
            // from the command's own check and not from leaving the field.
            f.BInfo.RaiseClick();
            EXPECT_EQ(Cajas(), std::vector<std::string>{c.caja});
            EXPECT_TRUE(SinDeclaracion(f));
        });
    }
    // Holds for the accepted identifier too: validating it asks the server nothing, and "Aceptar"
    // was not pressed for it.
    EXPECT_TRUE(Pedidos("sd_gtrfddt").empty());
}

TEST_P(TransferenciaEnvio, ARefusedOrEmptyFetchLeavesTheDeclarationPartOpen) {
    struct Caso {
        std::string id, caja;
        bool caida = false;
    };
    const std::vector<Caso> casos = {
        {kInexistente, kTrf + "Declaracion inexistente"},
        // Only "OK" is success: an empty status refuses with its text.
        {kEnProceso, kTrf + "Declaracion en proceso de centralizacion"},
        {kSinItems, kTrf + "No se encontraron items para la destinacion"},
        {kTres, kTrf + "16 - Mensaje 16", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id + " " + c.caja);
        host.ClearRecord();
        testsupport::Faults f;
        // The count is set high so that repeated attempts at the fetch fail as well, not just the
        // first one.
        if (c.caida) f.dropFirst = 100;
        server.SetFaults(f);
        Abre([&](FTrfDec& f) {
            Lee(f, c.id);
            ASSERT_FALSE(Cajas().empty());
            EXPECT_EQ(Cajas().back(), c.caja);
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
            EXPECT_TRUE(SinDeclaracion(f));
            // The faults must go before the second try, or the case with the dropped connection
            // would fail again.
            server.SetFaults({});
            // The broker may try another declaration.
            host.ClearRecord();
            f.AcIddtext.SetText(kUno);
            f.BInfo.RaiseClick();
            EXPECT_TRUE(f.FItem.Visible());
            EXPECT_FALSE(f.FIngDec.Enabled());
        });
    }
}

TEST_P(TransferenciaEnvio, AnUnreadableItemIsShownAsAnErrorAndNothingIsLoaded) {
    // Status and header are in order, so the fetch counts as successful and the failure arises
    // while the item row is read. Error 13 is a type mismatch.
    trfddt.Respuesta("sd_gtrfddt", kTres,
                     {{"OK"}, {kImpExp, "X", "15/03/2024"}, {"1", "1", "P", "07", "1.234,5", "1"}});
    Abre([&](FTrfDec& f) {
        Lee(f, kTres);
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().title, "VOR");
        // rfind with position 0 tests for a prefix; the rest of the message is left open.
        EXPECT_EQ(host.LastBox().prompt.rfind("Error :13 - ", 0), 0u) << host.LastBox().prompt;
        EXPECT_EQ(f.LaMensaje.Caption(), "");
        EXPECT_FALSE(f.FItem.Visible());
        EXPECT_TRUE(f.FIngDec.Enabled());
    });
}

TEST_P(TransferenciaEnvio, SendingNeedsALineOnEveryItemAndARefusalKeepsTheLines) {
    Abre([&](FTrfDec& f) {
        // Nothing loaded: the empty list stops the sending (the command itself; a click
        // first checks the obligatory identifier the focus leaves).
        f.BOk.RaiseClick();
        EXPECT_EQ(Cajas(), std::vector<std::string>{kErrCat + "152 - Mensaje 152"});
        EXPECT_TRUE(SinDeclaracion(f));

        Lee(f, kTres);
        // Only item 0001 gets a line. The list shown is therefore not empty and passes the check
        // behind message 152, and it is the check over all the items that refuses.
        Inserta(f, kCtc1, "1");
        host.ClearRecord();
        f.BOk.UserClick();
        EXPECT_EQ(Cajas(), std::vector<std::string>{kTrf + "Existen Items sin informar CTC"});
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        EXPECT_EQ(f.ActiveControl(), &f.lVCtc());
        EXPECT_EQ(Lineas(f).size(), 1u);
    });
    // Both refusals are decided in the form, before any request goes out.
    EXPECT_TRUE(Pedidos("sd_ctrfddt").empty());

    struct Caso {
        std::string id, caja;
    };
    const std::vector<Caso> casos = {
        {kUno, kTrf + "El certificado no corresponde a la posicion del item"},
        {kNoOk, kTrf},  // "!OK" without a text
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        host.ClearRecord();
        const bool abierta = Abre([&](FTrfDec& f) {
            Lee(f, c.id);
            EXPECT_EQ(Item(f), "0001|8471.30.12.000M|07|1,00|1,00|-|-");
            // An item is loaded but its list is empty, which gives the same refusal as having no
            // declaration.
            f.BOk.UserClick();
            EXPECT_EQ(Cajas(), std::vector<std::string>{kErrCat + "152 - Mensaje 152"});
            Inserta(f, kCtc1, "1");
            host.ClearRecord();
            f.BOk.UserClick();
            EXPECT_EQ(Cajas(), std::vector<std::string>{c.caja});
            EXPECT_EQ(f.LaMensaje.Caption(), "");
            EXPECT_EQ(Lineas(f), std::vector<std::string>{std::string(kCtc1) + "/1/3/0/S"});
            // Accepted on the next try: the same lines go again.
            trfddt.Respuesta("sd_ctrfddt", c.id, {{"OK"}});
            host.ClearRecord();
            f.BOk.UserClick();
            EXPECT_EQ(Cajas(),
                      std::vector<std::string>{"VOR|La declaracion fue centralizada exitosamente"});
        });
        EXPECT_FALSE(abierta);
        const auto envios = Pedidos("sd_ctrfddt");
        // The two cases share the server, so the requests may include those of the case before;
        // only the last two are compared.
        ASSERT_GE(envios.size(), 2u);
        // Each press of the button stores the list again. Equal requests show that this replaces
        // the item's lines: if it added them, the second would carry the "0001" row twice.
        EXPECT_EQ(envios[envios.size() - 2], envios.back());
        EXPECT_EQ(envios.back(),
                  (testsupport::Pedido{{c.id, Globales::gCuit}, {"0001", kCtc1, "3", "1", "0"}}));
    }
}

TEST_P(TransferenciaEnvio, AFailedSendingIsToldAndTheFormStaysOpen) {
    Abre([&](FTrfDec& f) {
        Lee(f, kUno);
        Inserta(f, kCtc1, "1");
        testsupport::Faults caida;
        caida.dropFirst = 100;
        // Set once the declaration and its line are in, so that only the sending meets the dropped
        // connection.
        server.SetFaults(caida);
        host.ClearRecord();
        f.BOk.UserClick();
        ASSERT_FALSE(Cajas().empty());
        EXPECT_EQ(Cajas().back(), kTrf + "16 - Mensaje 16");
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.LaMensaje.Caption(), "");
        server.SetFaults({});
    });
}

TEST_P(TransferenciaEnvio, CancellingSendsNothing) {
    const bool abierta = Abre([&](FTrfDec& f) {
        Lee(f, kUno);
        Inserta(f, kCtc1, "1");
        // The steps cancel the form themselves, so Abre sees it closed and does not press the
        // button again.
        f.BCancelar.UserClick();
    });
    EXPECT_FALSE(abierta);
    EXPECT_TRUE(Pedidos("sd_ctrfddt").empty());
    // The next opening starts afresh.
    Abre([&](FTrfDec& f) {
        EXPECT_TRUE(SinDeclaracion(f));
        EXPECT_TRUE(Lineas(f).empty());
    });
}

// TEST_P bodies run only when the suite is instantiated, which this does for the engines.
TEKAL_ON_BOTH_ENGINES(TransferenciaEnvio);

}  // namespace
