// The drawback benefit entry driven as the broker does, over the scripted host, against
// "sd_ingdbk" on the test customs server: the check when the field is left, the
// registration, the refusals and the picker.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/later/Exportacion.h"
#include "core/later/frmDecOfic.h"
#include "core/testing/instalaciones.h"
#include "forms/form.h"
#include "operations/frmIngDbk.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_ingdbk.h"

namespace {

// The identifier that SetUp makes known to the service; the tests script their refusals for this
// same one.
constexpr const char* kDecBenef = "24001EC01000123K";
// In the order of the screen's four labels. Datos() is compared with the whole vector, so a text
// in the wrong label fails as well as a wrong text.
const std::vector<std::string> kDatosBenef = {"30500000007", "EXPORTADORA DEL SUR SA", "OFIC",
                                              "10/06/2026"};

// A test passes its part to AbreBenef, which runs it with the identifier field focused. Leaving
// that field sends a "VAL" request that fills the labels, and cmdAceptar then sends "INS", which
// closes the screen when accepted. `ingdbk` scripts both answers and records the requests.
class IngresoVentajaBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        instaladas.Instala(later::Exportacion::frmIngDbk, frmIngDbk::Abre);
        // Makes the check succeed by default, so a test scripts just the answer it wants to
        // differ.
        ingdbk.Declaracion(kDecBenef, kDatosBenef);
    }
    void TearDown() override {
        instaladas.Quita();
        servertest::Servidor::TearDown();
    }
    // Opens the screen over a main window and runs the broker's part in it; the screen is
    // left with "&Salir" when the part leaves it open.
    void AbreBenef(std::function<void(frmIngDbk&)> accion) {
        host.OnModal("frmIngDbk", [this, accion](forms::Form& f) {
            auto& d = static_cast<frmIngDbk&>(f);
            // UserType writes into the focused control, so the parts can type the identifier
            // straight away.
            d.DqnDec.SetFocus();
            accion(d);
            // Read before the clean-up click below, so true means that the part closed the screen,
            // as a registration does, and not that AbreBenef did.
            cerrada = !d.Visible();
            if (d.IsLoaded() && d.Visible()) d.cmdSalir.UserClick();
        });
        later::Exportacion::frmIngDbk(principal);
    }
    static std::vector<std::string> Datos(frmIngDbk& f) {
        std::vector<std::string> r;
        for (forms::Label* l : f.lblDatos) r.push_back(l->Caption());
        return r;
    }
    // The actions of the requests received, in order.
    std::vector<std::string> Acciones() const {
        std::vector<std::string> r;
        // The action is the fourth field of a request's first line. A shorter line gives "" and so
        // shows up as a difference in the comparison instead of an out-of-range read.
        for (const auto& p : ingdbk.Pedidos()) r.push_back(p[0].size() > 3 ? p[0][3] : "");
        return r;
    }

    coretest::Instalaciones instaladas;
    forms::Form principal{"FMain"};
    testsupport::IngresoDbk ingdbk{server};
    // Rewritten at every opening, so in a loop it tells about the latest one.
    bool cerrada = false;
};
class IngresoVentaja : public testsupport::OnEngine<IngresoVentajaBase> {};

TEST_P(IngresoVentaja, CheckShowsTheDeclarationAndAceptarRegistersIt) {
    std::vector<std::string> datos;
    AbreBenef([&](frmIngDbk& f) {
        // The blanks around the identifier must not reach the service: the request below is
        // expected with the bare identifier.
        f.UserType(std::string("  ") + kDecBenef + " ");
        // One click causes two requests: the field is left, which sends "VAL", and then the button
        // sends "INS".
        f.cmdAceptar.UserClick();
        // The registration has already closed the screen, but the form object lasts while the part
        // runs, so its captions can still be read.
        datos = Datos(f);
    });
    EXPECT_EQ(datos, kDatosBenef);
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(Acciones(), (std::vector<std::string>{"VAL", "INS"}));
    EXPECT_EQ(ingdbk.Pedidos()[0][0],
              (std::vector<std::string>{kDecBenef, "001", "20123456789", "VAL"}));
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"VOR|La ventaja fue Insertada"}));
    // Cajas() carries title and text without the icon, so the icon is checked on the recorded box
    // itself.
    EXPECT_EQ(host.Boxes().back().icon, forms::mb::Exclamation);
}

TEST_P(IngresoVentaja, TypingAfterACheckEmptiesTheLabels) {
    std::vector<std::string> despues;
    AbreBenef([&](frmIngDbk& f) {
        f.UserType(kDecBenef);
        // Moving the focus runs the check without registering, which leaves the screen open with
        // its labels filled.
        f.cmdAceptar.SetFocus();
        EXPECT_EQ(Datos(f), kDatosBenef);
        f.DqnDec.SetFocus();
        // A single key is enough: the labels must not go on describing a declaration that is no
        // longer the one in the field.
        f.UserType("X");
        despues = Datos(f);
    });
    EXPECT_EQ(despues, (std::vector<std::string>(4, "")));
}

TEST_P(IngresoVentaja, RefusedChecksKeepTheFocusAndRegisterNothing) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<std::string>> respuesta;
        std::string caja;
    };
    const std::string titulo = "Ingreso Ventaja Draw - Back|";
    // An "OK" status is not enough for the check. With exactly two lines the second is shown as
    // the message, so {"OK"}, {"Declaración anulada"} is a refusal with that text; one or three
    // lines give message 16 even under "OK", as does a five-line answer whose status is empty or
    // "!OK".
    const Caso casos[] = {
        {"a two-line answer", {{"OK"}, {"Declaración anulada"}}, titulo + "Declaración anulada"},
        {"a refused status",
         {{"!OK", "no"}, {"a"}, {"b"}, {"c"}, {"d"}},
         titulo + "16 - Mensaje 16"},
        {"an empty status", {{""}, {"a"}, {"b"}, {"c"}, {"d"}}, titulo + "16 - Mensaje 16"},
        {"three lines", {{"OK"}, {"a"}, {"b"}}, titulo + "16 - Mensaje 16"},
        {"one line", {{"OK"}}, titulo + "16 - Mensaje 16"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Boxes add up over the cases, and each case expects exactly one.
        host.ClearRecord();
        ingdbk.Responde(kDecBenef, "VAL", c.respuesta);
        // The request record is not emptied between cases, so the growth is compared and not the
        // total.
        const size_t antes = ingdbk.Pedidos().size();
        bool foco = false;
        AbreBenef([&](frmIngDbk& f) {
            f.UserType(kDecBenef);
            // The click fails because the field refuses to lose the focus, which is also why no
            // "INS" follows.
            EXPECT_FALSE(f.cmdAceptar.UserClick());
            foco = f.ActiveControl() == &f.DqnDec;
            EXPECT_EQ(Datos(f), (std::vector<std::string>(4, "")));
        });
        EXPECT_TRUE(foco);
        EXPECT_EQ(Cajas(), (std::vector<std::string>{c.caja}));
        EXPECT_EQ(ingdbk.Pedidos().size(), antes + 1) << "only the check";
    }
}

TEST_P(IngresoVentaja, RegistrationRefusalsAndRegistrations) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<std::string>> respuesta;
        // `registrada` means that the screen closes by itself; `vaciada` means that a refusal also
        // empties the identifier and its labels.
        bool registrada, vaciada;
        std::string caja;
    };
    const std::string titulo = "Ingreso Ventaja Draw - Back|";
    // The line count is read differently from the check's. Two lines are again a refusal with
    // their own text, here under "OK", but one or three lines under "OK" count as registered. Only
    // the two-line refusal empties the screen; a bad status leaves it as typed.
    const Caso casos[] = {
        {"a two-line answer",
         {{"OK"}, {"Ya tiene la ventaja"}},
         false,
         true,
         titulo + "Ya tiene la ventaja"},
        {"a refused status", {{"!OK"}, {"x"}}, false, false, titulo + "16 - Mensaje 16"},
        {"an empty status", {{""}}, false, false, titulo + "16 - Mensaje 16"},
        {"one line", {{"OK"}}, true, false, "VOR|La ventaja fue Insertada"},
        {"three lines", {{"OK"}, {"a"}, {"b"}}, true, false, "VOR|La ventaja fue Insertada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        // Only the "INS" answer changes; the check still succeeds with SetUp's data, so the labels
        // are full when the registration is refused.
        ingdbk.Responde(kDecBenef, "INS", c.respuesta);
        std::string texto;
        std::vector<std::string> datos;
        AbreBenef([&](frmIngDbk& f) {
            f.UserType(kDecBenef);
            f.cmdAceptar.UserClick();
            texto = f.DqnDec.Text();
            datos = Datos(f);
        });
        EXPECT_EQ(cerrada, c.registrada);
        EXPECT_EQ(Cajas(), (std::vector<std::string>{c.caja}));
        // After a registration the screen is closed and its contents are not compared.
        if (!c.registrada) {
            EXPECT_EQ(texto, c.vaciada ? "" : kDecBenef);
            EXPECT_EQ(datos, c.vaciada ? std::vector<std::string>(4, "") : kDatosBenef);
        }
    }
}

TEST_P(IngresoVentaja, SalirLeavesAFailingFieldWithoutAsking) {
    // The check would fail if it ran, so a silent exit shows that this button does not trigger it;
    // the empty request list below confirms it.
    ingdbk.Rechaza(kDecBenef, "Declaración anulada");
    AbreBenef([&](frmIngDbk& f) {
        f.UserType(kDecBenef);
        EXPECT_TRUE(f.cmdSalir.UserClick());
        EXPECT_FALSE(f.Visible());
    });
    EXPECT_TRUE(ingdbk.Pedidos().empty());
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(IngresoVentaja, ThePickerPutsTheChosenIdentifierOrNone) {
    coretest::Instalaciones in;
    std::string elegida = kDecBenef;
    // The opening routine has nothing to do here: the choice is read afterwards through
    // gDeclaracion, from the local that the test changes between presses.
    in.Instala(later::frmDecOfic::InitForm, [](forms::Form&) {});
    in.Instala(later::frmDecOfic::gDeclaracion, [&elegida] { return elegida; });
    std::vector<std::string> textos;
    AbreBenef([&](frmIngDbk& f) {
        f.DqnDec.BotonLista().UserClick();
        textos.push_back(f.DqnDec.Text());
        // An empty choice clears the field, unlike the position picker of the quota screen, where
        // it leaves the text as it was.
        elegida.clear();
        f.DqnDec.BotonLista().UserClick();
        textos.push_back(f.DqnDec.Text());
    });
    EXPECT_EQ(textos, (std::vector<std::string>{kDecBenef, ""}));
}

// Instantiates the suite for the two engines; a new TEST_P of this suite is covered without
// another line.
TEKAL_ON_BOTH_ENGINES(IngresoVentaja);

}  // namespace
