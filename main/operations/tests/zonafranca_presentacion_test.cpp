// The presentation and annulment screens driven as the broker does, over the scripted host,
// against the test customs server on loopback: the golden requests, the boxes of each
// refusal, and the states the forms keep.
#include <gtest/gtest.h>

#include "core/later/frmDecOfic.h"
#include "operations/ZonaFranca.h"
#include "operations/frmAnuDdt.h"
#include "operations/frmPreDdt.h"
#include "operations/tests/zonafranca_puesto.h"

namespace {

using zftest::ConLetra;
using zftest::FilasLista;
using zftest::kDdt1;
using zftest::kRechazo;
using zftest::kVencida;
using zftest::Lineas;

// Title and bar that open a recorded error box; the tests append the text they expect.
const std::string kErr = "Sistema Informático Novra - Error|";

// Drives the presentation window as a user would and names the two states it switches between, so
// that the tests can check many controls in one step.
class PresentacionBase : public zftest::Puesto {
  protected:
    using zftest::Puesto::Puesto;
    // The window is modal, so the call that shows it does not return until it closes. The action
    // is therefore registered first, by form name, and runs from inside that call; the form is not
    // to be used after Abre returns.
    void Abre(std::function<void(frmPreDdt&)> accion) {
        host.OnModal("frmPreDdt", [accion](forms::Form& f) {
            auto& p = static_cast<frmPreDdt&>(f);
            accion(p);
            // Leaves by the exit button unless the action has closed the window already. A failed
            // ASSERT in an action returns only from the action, so this still runs.
            if (p.IsLoaded()) p.BPrezfSalir.UserClick();
        });
        later::ZonaFranca::MuestraPresentacion(owner);
    }
    // Enters the identifier and accepts it. It reports nothing itself: the caller tells success
    // from refusal by the state of the form and the recorded boxes.
    static void Lee(frmPreDdt& f, const std::string& id) {
        f.adECdec.SetText(id);
        f.BPrezfAceptar.UserClick();
    }
    // After a good read the identifier is locked and the data and both act buttons are open. A
    // presented declaration meets neither this nor EnEntrada, because BPrezfPresentar is then off
    // while the data stay visible.
    static bool EnLectura(frmPreDdt& f) {
        return !f.SFgeneral.Enabled() && f.SFdespacho.Visible() && f.SFdespacho.Enabled() &&
               f.SFpaginas.Visible() && f.LAestadodesc.Visible() && f.BPrezfPresentar.Enabled() &&
               f.BPrezfRecomenzar.Enabled();
    }
    static bool EnEntrada(frmPreDdt& f) {
        return f.SFgeneral.Enabled() && !f.SFdespacho.Visible() && !f.SFpaginas.Visible() &&
               !f.LAestadodesc.Visible() && !f.BPrezfPresentar.Enabled() &&
               !f.BPrezfRecomenzar.Enabled() && f.BPrezfAceptar.Enabled();
    }
};
class Presentacion : public testsupport::OnEngine<PresentacionBase> {};

// The reference REF-0001 comes back with the read and has to be sent again with the act, so a
// correct request shows that the form kept it.
TEST_P(Presentacion, ReadShowsTheDeclarationAndPresentingSendsItsDocuments) {
    Abre([&](frmPreDdt& f) {
        EXPECT_EQ(f.Caption(), "Zona Franca (Presentación)");
        EXPECT_EQ(f.adECdec.TypeUse(), dorquin::CK_TypeUse::TObligatory);
        EXPECT_TRUE(EnEntrada(f));
        Lee(f, kDdt1);
        ASSERT_TRUE(EnLectura(f)) << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_EQ(f.LAestadodesc.Caption(), "PENDIENTE DE PRESENTACION");
        EXPECT_EQ(f.LAimpdesc.Caption(), "30700000008");
        EXPECT_EQ(f.LAimpodesc.Caption(), "ZONA FRANCA LA PLATA SA");
        EXPECT_EQ(f.LAdecdesc.Caption(), Globales::gCuit);
        EXPECT_EQ(f.LAdeclarantedesc.Caption(), "PEREZ JUAN");
        EXPECT_EQ(f.LAdestdesc.Caption(), "ZFE1");
        EXPECT_EQ(f.LAdestinaciondesc.Caption(), "ENTRADA A ZONA FRANCA");
        EXPECT_EQ(f.STpaginas.Tab(), 0);
        // Units by their abbreviation ("99" has none); field 2 of an item is not shown.
        EXPECT_EQ(FilasLista(f.LVItem),
                  (std::vector<std::string>{"1|8471.30.12.000B|84713012|L1|UNI|10",
                                            "2|0101.21.00.000Q|01012100|L2||3"}));
        EXPECT_EQ(FilasLista(f.LVDoc), (std::vector<std::string>{"1|FACTURA|F-0001-00001234|S|S|H1",
                                                                 "2|CONOCIMIENTO|BL-778|S|N|H2"}));
        EXPECT_TRUE(Cajas().empty());

        f.BPrezfPresentar.UserClick();
        EXPECT_EQ(Cajas(), std::vector<std::string>{"VOR|Declaración Presentada"});
        EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
        EXPECT_EQ(f.LAestadodesc.Caption(), "PRESENTADA");
        EXPECT_FALSE(f.BPrezfPresentar.Enabled());
        EXPECT_TRUE(f.BPrezfRecomenzar.Enabled());
    });
    EXPECT_EQ(Pedidos("sd_infpre"),
              (std::vector<testsupport::Pedido>{{{kDdt1, Globales::gCuit, "17122026"}}}));
    // Each document row is sent with its last column first and without its number: the row
    // 1|FACTURA|F-0001-00001234|S|S|H1 becomes H1, FACTURA, F-0001-00001234, S, S. The line "FIN"
    // closes the list. Comparing the whole vector also shows that the act was sent once.
    EXPECT_EQ(Pedidos("sd_actpre"),
              (std::vector<testsupport::Pedido>{{{kDdt1, "REF-0001", Globales::gCuit, "17122026"},
                                                 {"H1", "FACTURA", "F-0001-00001234", "S", "S"},
                                                 {"H2", "CONOCIMIENTO", "BL-778", "S", "N"},
                                                 {"FIN"}}}));
}

TEST_P(Presentacion, AnExpiredDeclarationWarnsAndAnEmptyFirstItemSendsNoDocuments) {
    Abre([&](frmPreDdt& f) {
        Lee(f, kVencida);
        EXPECT_EQ(Cajas(), std::vector<std::string>{
                               "Sistema Informático Novra - Advertencia|9135 - Mensaje 9135"});
        ASSERT_TRUE(EnLectura(f));
        EXPECT_EQ(f.LVDoc.ItemCount(), 2);
        f.BPrezfPresentar.UserClick();
        EXPECT_EQ(Cajas().back(), "VOR|Declaración Presentada");
    });
    ASSERT_EQ(Pedidos("sd_actpre").size(), 1u);
    EXPECT_EQ(Pedidos("sd_actpre")[0],
              (testsupport::Pedido{{kVencida, "REF-0002", Globales::gCuit, "17122026"}, {"FIN"}}));
}

// A refusal by the server leaves the form as the read set it: the data stay on screen, the caption
// stays pending and the same form can send the act again without a new read.
TEST_P(Presentacion, ARefusedPresentationKeepsTheReadState) {
    Abre([&](frmPreDdt& f) {
        Lee(f, kRechazo);
        EXPECT_TRUE(Cajas().empty());  // "vencido" in lower case warns of nothing
        ASSERT_TRUE(EnLectura(f));
        f.BPrezfPresentar.UserClick();
        EXPECT_EQ(Cajas(), std::vector<std::string>{kErr + "Faltan documentos obligatorios"});
        EXPECT_TRUE(EnLectura(f));
        EXPECT_EQ(f.LAestadodesc.Caption(), "PENDIENTE DE PRESENTACION");
        // Tried again, now accepted.
        zf.Respuesta("sd_actpre", {{"OK"}});
        // The scripted reply has replaced the fixture's refusal, so the second click succeeds on
        // the data read before.
        f.BPrezfPresentar.UserClick();
        EXPECT_EQ(Cajas().back(), "VOR|Declaración Presentada");
    });
    ASSERT_EQ(Pedidos("sd_actpre").size(), 2u);
    EXPECT_EQ(Pedidos("sd_actpre")[0].size(), 2u);  // line 0 and "FIN": no documents
}

// The cases run from the identifier check to the status and then the content of the reply; none
// may leave data on screen.
TEST_P(Presentacion, RefusedIdentifiersAndRepliesLeaveTheEntryState) {
    struct Caso {
        std::string id;
        Lineas respuesta;  // empty: the fixture's
        std::string caja;
    };
    // The first four stop at the identifier check and the last three reach the service, which is
    // why three requests are expected at the end. An "OK" with no further line gives 9134; one
    // that stops after the next line ends in Error: -10.
    const std::vector<Caso> casos = {
        {kDdt1.substr(0, 15) + "@", {}, kErr + "402 - Mensaje 402"},
        {ConLetra("26001XXXX000001"), {}, kErr + "401 - Mensaje 401"},
        {ConLetra("26001ZFS1000001"), {}, kErr + "9132 - Mensaje 9132"},
        {ConLetra("26002ZFE1000001"), {}, kErr + "610 - Mensaje 610"},
        {ConLetra("26001ZFE1000099"), {}, kErr + "Declaracion inexistente"},
        {kDdt1, {{"OK"}}, kErr + "9134 - Mensaje 9134"},
        {kDdt1, {{"OK"}, {"REF", "C", "N", "", "", "E"}}, "VOR - Error|Error: -10"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id + " " + c.caja);
        host.ClearRecord();
        // An empty reply selects the fixture's, so each row states its own source and none depends
        // on the row before.
        zf.Respuesta("sd_infpre", c.respuesta);
        Abre([&](frmPreDdt& f) {
            Lee(f, c.id);
            ASSERT_EQ(Cajas().size(), 1u);
            // Only the start is compared, so a box may go on after the text given, as long as it
            // is the only one.
            EXPECT_EQ(Cajas()[0].substr(0, c.caja.size()), c.caja);
            EXPECT_TRUE(EnEntrada(f));
            EXPECT_EQ(f.LAimpdesc.Caption(), "");
            EXPECT_EQ(f.LVItem.ItemCount(), 0);
        });
    }
    // The identifier checks sent nothing.
    EXPECT_EQ(Pedidos("sd_infpre").size(), 3u);
}

TEST_P(Presentacion, RecomenzarEmptiesEverythingAndThePickerFillsTheIdentifier) {
    std::string elegida;
    int consultas = 0;
    // Both replacements hold references to locals of the test: changing elegida later changes what
    // the picker returns, and TearDown removes them before another test can call them.
    instalados.Instala(later::frmDecOfic::InitFormHastaLibre, [&](forms::Form&) { ++consultas; });
    instalados.Instala(later::frmDecOfic::gDeclaracion, [&] { return elegida; });
    Abre([&](frmPreDdt& f) {
        Lee(f, kDdt1);
        ASSERT_TRUE(EnLectura(f));
        f.BPrezfRecomenzar.UserClick();
        EXPECT_TRUE(EnEntrada(f));
        EXPECT_EQ(f.adECdec.Text(), "");
        EXPECT_EQ(f.adECdec.TypeUse(), dorquin::CK_TypeUse::TObligatory);
        EXPECT_EQ(f.LAimpdesc.Caption(), "");
        EXPECT_EQ(f.LVItem.ItemCount() + f.LVDoc.ItemCount(), 0);

        f.adECdec.SetText("ALGO");
        f.adECdec.BotonLista().UserClick();  // nothing chosen: emptied
        EXPECT_EQ(f.adECdec.Text(), "");
        elegida = kVencida;
        f.adECdec.BotonLista().UserClick();
        EXPECT_EQ(f.adECdec.Text(), kVencida);
        f.BPrezfAceptar.UserClick();
        EXPECT_TRUE(EnLectura(f));
    });
    EXPECT_EQ(consultas, 2);
}

// The annulment window driven in the same way as the presentation one, with its own form type and
// buttons.
class AnulacionBase : public zftest::Puesto {
  protected:
    using zftest::Puesto::Puesto;
    void Abre(std::function<void(frmAnuDdt&)> accion) {
        host.OnModal("frmAnuDdt", [accion](forms::Form& f) {
            auto& a = static_cast<frmAnuDdt&>(f);
            accion(a);
            if (a.IsLoaded()) a.BAnuzfSalir.UserClick();
        });
        later::ZonaFranca::MuestraAnulacion(owner);
    }
    static void Lee(frmAnuDdt& f, const std::string& id) {
        f.adECdec.SetText(id);
        f.BAnuzfAceptar.UserClick();
    }
    // Here the read state also makes the motive obligatory; that is what stops an annulment with
    // the field left blank.
    static bool EnLectura(frmAnuDdt& f) {
        return !f.fraSFgeneral.Enabled() && f.SFdespacho.Visible() && f.SFdespacho.Enabled() &&
               f.LAestadodesc.Visible() && f.BAnuZFAnular.Enabled() &&
               f.BAnuzfRecomenzar.Enabled() &&
               f.adECmotivo.TypeUse() == dorquin::CK_TypeUse::TObligatory;
    }
};
class Anulacion : public testsupport::OnEngine<AnulacionBase> {};

TEST_P(Anulacion, ReadShowsTheCommercialDataAndAnnullingSendsTheMotive) {
    Abre([&](frmAnuDdt& f) {
        EXPECT_EQ(f.Caption(), "Zona Franca (Anulación)");
        EXPECT_EQ(f.adECdec.TypeUse(), dorquin::CK_TypeUse::TObligatory);  // by the activation
        EXPECT_FALSE(f.BAnuZFAnular.Enabled());
        Lee(f, kDdt1);
        ASSERT_TRUE(EnLectura(f)) << (Cajas().empty() ? "" : Cajas().back());
        EXPECT_EQ(f.ActiveControl(), &f.adECmotivo);
        // Gathered into one list so that a value shown in the wrong label appears as a shift or
        // swap against the expected values, which follow the same order.
        const std::vector<std::string> valores = {
            f.LAimpdesc.Caption(),    f.LAimpodesc.Caption(),   f.LAdecdesc.Caption(),
            f.LAestadodesc.Caption(), f.LAitemdesc.Caption(),   f.LAprocdesc.Caption(),
            f.LAdepdesc.Caption(),    f.LAdepddesc.Caption(),   f.LAautdesc.Caption(),
            f.LAciedesc.Caption(),    f.LAdevfobdesc.Caption(), f.LAmonfobdesc.Caption(),
            f.LAdevfledesc.Caption(), f.LAmonfledesc.Caption(), f.LAdevsegdesc.Caption(),
            f.LAmonsegdesc.Caption(), f.LAvendesc.Caption(),    f.LAvenddesc.Caption(),
            f.LApagdesc.Caption(),    f.LAdestdesc.Caption(),   f.LAdestinaciondesc.Caption()};
        EXPECT_EQ(valores, (std::vector<std::string>{"30700000008",
                                                     "ZONA FRANCA LA PLATA SA",
                                                     Globales::gCuit,
                                                     "OFICIALIZADA",
                                                     "2",
                                                     "1",
                                                     "DEP01",
                                                     "DEPOSITO UNO",
                                                     "90",
                                                     "31/12/2026",
                                                     "DOL",
                                                     "1500.50",
                                                     "DOL",
                                                     "100.00",
                                                     "EUR",
                                                     "10.25",
                                                     "FOB",
                                                     "FRANCO A BORDO",
                                                     "CONTADO",
                                                     "ZFE1",
                                                     "ENTRADA A ZONA FRANCA"}));
        // An empty motive is refused by the field and nothing is sent.
        f.BAnuZFAnular.UserClick();
        EXPECT_EQ(Cajas().size(), 1u);
        EXPECT_TRUE(EnLectura(f));
        EXPECT_TRUE(Pedidos("sd_actanu").empty());
        host.ClearRecord();
        // UserType types into the form, not into a named field, so the motive needs the focus
        // first.
        f.adECmotivo.SetFocus();
        // Typed in lower case and sent as ERROR DE CARGA, so the capitals come from the field or
        // the form.
        f.UserType("error de carga");
        f.BAnuZFAnular.UserClick();
        // Success also comes in a box with the error title, so the title alone does not tell an
        // annulment from a refusal; the caption ANULADA does.
        EXPECT_EQ(Cajas(), std::vector<std::string>{kErr + "9138 - Mensaje 9138"});
        EXPECT_EQ(f.LAestadodesc.Caption(), "ANULADA");
        EXPECT_FALSE(f.SFdespacho.Enabled());
        EXPECT_FALSE(f.BAnuZFAnular.Enabled());
        EXPECT_EQ(f.ActiveControl(), &f.BAnuzfRecomenzar);

        f.BAnuzfRecomenzar.UserClick();
        EXPECT_TRUE(f.fraSFgeneral.Enabled());
        EXPECT_FALSE(f.SFdespacho.Visible());
        EXPECT_EQ(f.adECdec.Text() + f.adECmotivo.Text() + f.LAimpdesc.Caption(), "");
        EXPECT_FALSE(f.BAnuzfRecomenzar.Enabled());
        EXPECT_TRUE(f.BAnuzfAceptar.Enabled());
    });
    EXPECT_EQ(Pedidos("sd_infanu"),
              (std::vector<testsupport::Pedido>{{{kDdt1, Globales::gCuit, "17122026"}}}));
    EXPECT_EQ(Pedidos("sd_actanu"),
              (std::vector<testsupport::Pedido>{
                  {{kDdt1, "REF-A001", Globales::gCuit, "17122026", "ERROR DE CARGA"}}}));
}

TEST_P(Anulacion, ARefusedAnnulmentKeepsTheReadState) {
    Abre([&](frmAnuDdt& f) {
        Lee(f, kRechazo);
        ASSERT_TRUE(EnLectura(f));
        EXPECT_EQ(f.LAdepddesc.Caption(), "");  // a deposit of another office
        f.adECmotivo.SetFocus();
        f.UserType("MOTIVO");
        f.BAnuZFAnular.UserClick();
        EXPECT_EQ(Cajas(), std::vector<std::string>{kErr + "La declaracion tiene movimientos"});
        EXPECT_TRUE(EnLectura(f));
        EXPECT_EQ(f.LAestadodesc.Caption(), "OFICIALIZADA");
    });
}

TEST_P(Anulacion, FailedReadsStayInTheEntryState) {
    struct Caso {
        std::string id;
        Lineas respuesta;
        std::string caja;
    };
    // The first is stopped by the identifier check and the last by the server's status; the two
    // between pass the status and fail for lack of lines.
    const std::vector<Caso> casos = {
        {ConLetra("26001ZFS1000001"), {}, kErr + "9132 - Mensaje 9132"},
        {kDdt1, {{"OK"}}, kErr + "9134 - Mensaje 9134"},
        {kVencida, {}, "VOR - Error|Error: -10"},  // no line 2
        {ConLetra("26001ZFE1000099"), {}, kErr + "Declaracion inexistente"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        host.ClearRecord();
        zf.Respuesta("sd_infanu", c.respuesta);
        Abre([&](frmAnuDdt& f) {
            Lee(f, c.id);
            ASSERT_EQ(Cajas().size(), 1u);
            EXPECT_EQ(Cajas()[0].substr(0, c.caja.size()), c.caja);
            EXPECT_TRUE(f.fraSFgeneral.Enabled());
            EXPECT_FALSE(f.SFdespacho.Visible());
            EXPECT_TRUE(f.BAnuzfAceptar.Enabled());
            EXPECT_EQ(f.LAimpdesc.Caption(), "");
        });
    }
}

// Each fixture needs its own instantiation; without one, its TEST_P cases do not run.
TEKAL_ON_BOTH_ENGINES(Presentacion);
TEKAL_ON_BOTH_ENGINES(Anulacion);

}  // namespace
