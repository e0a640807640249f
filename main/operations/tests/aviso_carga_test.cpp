// The cargo notice driven as the broker does, over the scripted host, against the test
// customs server on loopback: the golden look-up and registration, and the exact box of
// every refusal.
#include <gtest/gtest.h>

#include <functional>

#include "core/Catalogo.h"
#include "core/later/frmDecOfic.h"
#include "core/testing/lanza_sin_servidor.h"
#include "operations/frmAvCarga.h"
#include "operations/tests/cruce_puesto.h"

namespace {

using crucetest::kExpo;
using crucetest::kNoAviso;
using crucetest::kProc3;
using crucetest::Lineas;

// Drives the cargo notice form through a scripted host and checks what it shows, the boxes it
// raises and the requests the test server received. A test hands Abre an action; Abre opens the
// form, runs the action on it and closes it if the action did not. Inside, Escribe and Completa
// fill and validate the fields, and the buttons are clicked as a user would. The host's record and
// the server's canned replies outlive one opening, so loops clear both before each case. Box texts
// are compared as "title|text", of which this constant is the first half.
const std::string kErr = "Sistema Informático Novra - Error|";

class AvisoBase : public crucetest::PuestoCruce {
  protected:
    using crucetest::PuestoCruce::PuestoCruce;
    // The action is registered before the form is opened, because the opening call is modal: it
    // returns when the form has closed, too late to act on it.
    void Abre(const std::function<void(frmAvCarga&)>& accion) {
        host.OnModal("frmAvCarga", [accion](forms::Form& f) {
            auto& a = static_cast<frmAvCarga&>(f);
            accion(a);
            // An action that registered or cancelled has closed the form already; otherwise
            // Cancelar ends the modal call.
            if (a.IsLoaded()) a.BCancel.UserClick();
        });
        later::Exportacion::frmAvCarga(owner);
    }
    // Types into a field and validates it as leaving it does: true when it accepts the text.
    static bool Escribe(dorquin::Dorquin& campo, const std::string& texto) {
        // Setting the text alone validates nothing, hence the explicit call. The result is
        // inverted: `cancel` true means refused.
        campo.SetText(texto);
        bool cancel = false;
        campo.NewValidate(cancel);
        return !cancel;
    }
    // A declaration found and a whole notice typed.
    static void Completa(frmAvCarga& f, const std::string& id = kExpo,
                         const std::string& obs = "") {
        // The identifier comes first because validating it runs the look-up. A failed ASSERT
        // returns from this helper alone, and the caller's action goes on with a half-filled form.
        ASSERT_TRUE(Escribe(f.dqnIddt, id));
        ASSERT_TRUE(Escribe(f.AdCalle, "SAN MARTIN"));
        ASSERT_TRUE(Escribe(f.AdNroPta, "1234"));
        ASSERT_TRUE(Escribe(f.AdLocalidad, "LA PLATA"));
        ASSERT_TRUE(Escribe(f.AdTelefono, "4555-1234"));
        // Must lie in the accepted window, which for the fixture's operation date of 17/12/2026
        // ends on 15/01/2027.
        ASSERT_TRUE(Escribe(f.adFecha, "20/12/2026"));
        ASSERT_TRUE(Escribe(f.AdHora, "07:05"));
        f.AdObvs.SetText(obs);
    }
};
class Aviso : public testsupport::OnEngine<AvisoBase> {};

TEST_P(Aviso, TheLookUpShowsTheDeclarationAndOkRegistersTheNotice) {
    bool cerrado = false;
    Abre([&](frmAvCarga& f) {
        EXPECT_EQ(f.Caption(), "Aviso de Carga");
        // The broker's data is there before a declaration is typed, so it does not depend on the
        // look-up.
        EXPECT_EQ(f.LaDespIden.Caption(), "20123456789");
        EXPECT_EQ(f.LaDespDesc.Caption(), "PEREZ JUAN");
        Completa(f);
        EXPECT_EQ(f.LaImpoIden.Caption(), "30500000009");
        EXPECT_EQ(f.LaImpoDesc.Caption(), "EXPORTADORA SA");
        EXPECT_EQ(f.LaFoFi.Caption(), "05/03/2005");
        EXPECT_EQ(f.LaDepoIden.Caption(), "DEP01");
        EXPECT_EQ(f.LaDepoDesc.Caption(), "DEPOSITO UNO");
        EXPECT_EQ(f.gpRamo, "R1");
        EXPECT_EQ(f.gpCDdtCirvis, "C1");
        // The look-up was silent, so the one box compared after the form closes comes from the
        // registration.
        EXPECT_TRUE(Cajas().empty());
        f.BOk.UserClick();
        // Taken inside the action, while the reference to the form is still good; after Abre it
        // may not be used.
        cerrado = !f.IsLoaded();
    });
    EXPECT_TRUE(cerrado);
    EXPECT_EQ(Cajas(), std::vector<std::string>{
                           "VOR|Se ha generado el Identificador de Aviso De Carga: AV-0001"});
    EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    // Comparing the whole list also proves that one look-up was sent for the entire notice,
    // although OK was clicked after it.
    EXPECT_EQ(cruce.Pedidos("sd_acar"), (std::vector<testsupport::Pedido>{{{kExpo, "001"}}}));
    // Thirteen fields: no observations.
    EXPECT_EQ(cruce.Pedidos("sd_avc"),
              (std::vector<testsupport::Pedido>{
                  {{"001", kExpo, "30500000009", "20123456789", "DEP01", "20/12/2026", "07:05",
                    "R1", "C1", "SAN MARTIN", "1234", "LA PLATA", "4555-1234"}}}));
}

TEST_P(Aviso, WithoutDepositItSendsProcedureTwoAndObservationsMakeFourteenFields) {
    Abre([&](frmAvCarga& f) {
        Completa(f, kProc3, "FRAGIL");
        EXPECT_EQ(f.LaDepoIden.Caption(), "P2");
        EXPECT_EQ(f.LaDepoDesc.Caption(), "DEPOSITO FISCAL");
        f.BOk.UserClick();
    });
    // An ASSERT, because the next line indexes the first request and would read past an empty
    // list.
    ASSERT_EQ(cruce.Pedidos("sd_avc").size(), 1u);
    const std::vector<std::string> linea = cruce.Pedidos("sd_avc")[0][0];
    ASSERT_EQ(linea.size(), 14u);
    // Field 4 is the deposit's place, "DEP01" in the golden request above. The observations come
    // last, at index 13, and are what makes the count 14.
    EXPECT_EQ(linea[4], "P2");
    EXPECT_EQ(linea[7], "R2");
    EXPECT_EQ(linea[13], "FRAGIL");
}

TEST_P(Aviso, TheIdentifierAndTheLookUpRefuseWithTheirBoxes) {
    // Fifteen characters plus their own computed control letter: the letter is right, so the
    // refusal must come from a later rule (9106) and not from the letter's (402).
    const std::string conLetra = [] {
        const std::string q = "26002EC01000001";
        return q + Catalogo::LetraControl(q);
    }();
    auto linea2 = [](std::vector<std::string> campos) -> Lineas {
        return {{"OK"}, {"-"}, std::move(campos)};
    };
    struct Caso {
        std::string id;
        Lineas respuesta;  // empty: the fixture's
        std::string caja;
        // Whether the look-up is sent at all: the first three identifiers are refused before it.
        bool consulta;
    };
    // The last four rows spoil one field of the data line each: an empty field 0 gives 8014, an
    // empty 6 gives 8016, an empty 7 gives 8017, and the state "ANU" in field 3 gives 9134.
    const std::vector<Caso> casos = {
        {kExpo.substr(0, 15), {}, kErr + "7031 - Mensaje 7031", false},
        {kExpo.substr(0, 15) + "A", {}, kErr + "402 - Mensaje 402", false},
        {conLetra, {}, "Reimpresión de Declaraciones|9106 - Mensaje 9106", false},
        {kNoAviso, {}, "VOR|8013 - Mensaje 8013", true},
        {kExpo, {{"OK"}, {"NOBUR"}}, "VOR|9106 - Mensaje 9106", true},
        {kExpo, linea2({"", "05/03/2005", "X", "OFI", "D", "T", "R", "C"}),
         "VOR|8014 - Mensaje 8014", true},
        {kExpo, linea2({"305", "05/03/2005", "X", "OFI", "D", "T", "", "C"}),
         "VOR|8016 - Mensaje 8016", true},
        {kExpo, linea2({"305", "05/03/2005", "X", "OFI", "D", "T", "R9", ""}),
         "VOR|8017 - Mensaje 8017", true},
        {kExpo, linea2({"305", "05/03/2005", "X", "ANU", "D", "T", "R9", "C9"}),
         "Error|9134 - Mensaje 9134", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id + " " + c.caja);
        host.ClearRecord();
        // Restored before the case's own reply is set; the other way round the reset would drop
        // it.
        cruce.Restablece();
        if (!c.respuesta.empty()) cruce.Respuesta("sd_acar", c.respuesta);
        Abre([&](frmAvCarga& f) {
            EXPECT_FALSE(Escribe(f.dqnIddt, c.id));
            EXPECT_EQ(Cajas(), std::vector<std::string>{c.caja});
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
            EXPECT_EQ(f.LaImpoIden.Caption(), "");  // a failed look-up shows nothing
            // The ramo is kept once read, even when a later step refuses.
            if (c.caja.find("8017") != std::string::npos) EXPECT_EQ(f.gpRamo, "R9");
        });
        EXPECT_EQ(cruce.Pedidos("sd_acar").size(), c.consulta ? 1u : 0u);
    }
    // A refused call is reported by the service call.
    host.ClearRecord();
    cruce.Restablece();
    Abre([&](frmAvCarga& f) {
        EXPECT_FALSE(Escribe(f.dqnIddt, crucetest::kSegunda));
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, "Declaracion inexistente");
    });
}

// The declaration's field with the server stopped raises the server's error and shows no box
// (the form shows it once and lets the field go at the next gesture); back, the rule answers.
class AvisoSinServidor : public testsupport::ServerOnly<AvisoBase> {};

TEST_F(AvisoSinServidor, TheDeclarationsCheckRaisesTheServerOutOfReachAndAnswersOnceBack) {
    // The right control letter replaced by "A", which the table above shows refused with 402 when
    // the server answers.
    const std::string sinLetra = kExpo.substr(0, 15) + "A";
    Abre([&](frmAvCarga& f) {
        f.dqnIddt.SetText(sinLetra);
        bool cancel = false;
        // The handler is called directly, so that the error reaches the helper. The second call,
        // with the server back, must give the ordinary refusal and not a remembered failure.
        coretest::LanzaSinServidor(host, [&] { f.dqnIddt_ValidateText(cancel); });
        f.dqnIddt_ValidateText(cancel);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(Cajas(), std::vector<std::string>{kErr + "402 - Mensaje 402"});
    });
    EXPECT_TRUE(cruce.Pedidos("sd_acar").empty());
}

TEST_P(Aviso, TheDateRunsFromTheOperationDateToTwentyNineDaysLater) {
    // Has to equal the operation date of the fixture: this day passes and the day before gives
    // 8000. Upwards, 29 days later (15/01/2027) is the last date accepted and 16/01/2027 the first
    // refused.
    const rt::Date hoy(2026, 12, 17);
    struct Caso {
        rt::Date fecha;
        std::string caja;  // "" accepted
    };
    const std::string lejana =
        "Sistema Informático Novra|Fecha inválida. No debe ser mayor a un mes desde el día de "
        "la fecha";
    Abre([&](frmAvCarga& f) {
        for (const Caso& c :
             {Caso{hoy, ""}, Caso{hoy.AddDays(29), ""}, Caso{hoy.AddDays(30), lejana},
              Caso{hoy.AddDays(-1), kErr + "8000 - Mensaje 8000"}}) {
            SCOPED_TRACE(c.fecha.ToDmy());
            host.ClearRecord();
            EXPECT_EQ(Escribe(f.adFecha, c.fecha.ToDmy()), c.caja.empty());
            EXPECT_EQ(Cajas(), c.caja.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.caja});
        }
    });
}

TEST_P(Aviso, OnlyTwoDigitHoursAColonAndTwoDigitMinutesPass) {
    Abre([&](frmAvCarga& f) {
        // "24:00" and "12:60" fail on range, the others on shape. "07:05 " shows that the text is
        // not trimmed, and an empty hour is refused with the same message.
        for (const auto& [hora, vale] : std::vector<std::pair<std::string, bool>>{{"07:05", true},
                                                                                  {"23:59", true},
                                                                                  {"00:00", true},
                                                                                  {"24:00", false},
                                                                                  {"12:60", false},
                                                                                  {"7:05", false},
                                                                                  {"0705", false},
                                                                                  {"12-30", false},
                                                                                  {"07:05 ", false},
                                                                                  {"AB:CD", false},
                                                                                  {"", false}}) {
            SCOPED_TRACE("[" + hora + "]");
            host.ClearRecord();
            f.AdHora.SetText(hora);
            bool cancel = false;
            f.AdHora_ValidateText(cancel);
            EXPECT_EQ(!cancel, vale);
            EXPECT_EQ(Cajas(), vale ? std::vector<std::string>{}
                                    : std::vector<std::string>{kErr + "8018 - Mensaje 8018"});
        }
    });
}

TEST_P(Aviso, EachRefusedRegistrationKeepsTheFormOpenWithTheFocusWhereItBelongs) {
    struct Caso {
        Lineas respuesta;
        int mensaje;
        bool enFecha;
    };
    // The refusal code travels in field 1 behind an "OK" status. An unknown code and a missing one
    // both end in 8023, and a bad date alone sends the focus to the date.
    for (const Caso& c :
         {Caso{{{"OK", "NOPRA"}}, 8019, false}, Caso{{{"OK", "NONUMEROSEC"}}, 8020, false},
          Caso{{{"OK", "MALFECHA"}}, 8021, true}, Caso{{{"OK", "NODDT"}}, 8022, false},
          Caso{{{"OK", "OTRO"}, {""}}, 8023, false}, Caso{{{"OK"}}, 8023, false}}) {
        SCOPED_TRACE(c.mensaje);
        host.ClearRecord();
        cruce.Restablece();
        cruce.Respuesta("sd_avc", c.respuesta);
        Abre([&](frmAvCarga& f) {
            Completa(f);
            // Drops whatever filling the form recorded, so that the boxes compared are those of
            // OK.
            host.ClearRecord();
            f.BOk.UserClick();
            EXPECT_TRUE(f.IsLoaded());
            const std::string n = std::to_string(c.mensaje);
            EXPECT_EQ(Cajas(), std::vector<std::string>{"VOR|" + n + " - Mensaje " + n});
            // The two controls have different types, so one pointer is cast to the common base for
            // the conditional to compile.
            EXPECT_EQ(f.ActiveControl(),
                      c.enFecha ? static_cast<forms::Control*>(&f.adFecha) : &f.BCancel);
            EXPECT_EQ(f.AdCalle.Text(), "SAN MARTIN");
        });
    }
    // A refused call (an empty status) is reported by the service call, the form open.
    host.ClearRecord();
    cruce.Restablece();
    cruce.Respuesta("sd_avc", {{"!OK"}});
    Abre([&](frmAvCarga& f) {
        Completa(f);
        host.ClearRecord();
        f.BOk.UserClick();
        EXPECT_TRUE(f.IsLoaded());
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, "15 - Mensaje 15");
    });
}

TEST_P(Aviso, OkStopsAtTheFirstFieldMissingAndCancelClosesWithoutValidating) {
    Abre([&](frmAvCarga& f) {
        // With just the declaration filled, the street is the first field missing. The later ones
        // are empty too, yet a single box must appear.
        ASSERT_TRUE(Escribe(f.dqnIddt, kExpo));
        host.ClearRecord();
        f.BOk.UserClick();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.ActiveControl(), &f.AdCalle);
        EXPECT_EQ(host.Boxes().size(), 1u);
        // The empty street being left: Cancelar closes without a box.
        host.ClearRecord();
        f.BCancel.UserClick();
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_TRUE(Cajas().empty());
    });
    EXPECT_TRUE(cruce.Pedidos("sd_avc").empty());
}

TEST_P(Aviso, ThePickerPutsTheChosenIdentifierInTheField) {
    int consultas = 0;
    // Both entry points of the picker are replaced: the opening is counted and the choice is
    // fixed, so no picker window is needed.
    instalados.Instala(later::frmDecOfic::InitForm, [&](forms::Form&) { ++consultas; });
    instalados.Instala(later::frmDecOfic::gDeclaracion, [] { return kExpo; });
    Abre([&](frmAvCarga& f) {
        f.dqnIddt.OnClickButton();
        EXPECT_EQ(f.dqnIddt.Text(), kExpo);
    });
    EXPECT_EQ(consultas, 1);
}

// Instantiates the TEST_P cases, which would not run without it; AvisoSinServidor uses TEST_F and
// needs no entry here.
TEKAL_ON_BOTH_ENGINES(Aviso);

}  // namespace
