// The cover-field validators of codes, amounts and dates, with the test cover sheet (the
// boxes the user reads) and without it (the message handed back).
#include <gtest/gtest.h>

#include <functional>

#include "dorquin/dorquin.h"
#include "interface/tests/fixture.h"

namespace interfacetest {
namespace {

using dorquin::CK_TypeUse;
using Validador = std::function<void(const std::string&, bool&, ICaratula*, std::string&)>;

// One row per code validator. numero is the error number expected on refusal, and the test builds
// both the message text and the box from it; 2020 also marks the row whose codes come from CONTRI
// and not from a dated table.
struct CasoCodigo {
    const char* nombre;
    Validador valida;
    int numero;
};

// Adapts ValidaCddtmot, which has an extra term argument, to the shared Validador signature. The
// term is dropped here; its value is checked in the motive tests.
void Motivo(const std::string& v, bool& c, ICaratula* f, std::string& m) {
    int16_t plazo = -1;
    LeeArchivo::ValidaCddtmot(v, c, plazo, f, m);
}

// The three currency validators share number 500 and read the same DEV rows, so SCOPED_TRACE with
// the name is what tells their failures apart.
const CasoCodigo kCodigos[] = {
    {"ValidaCddtBurdst", LeeArchivo::ValidaCddtBurdst, 430},
    {"ValidaCddtdevass", LeeArchivo::ValidaCddtdevass, 500},
    {"ValidaCddtdevfle", LeeArchivo::ValidaCddtdevfle, 500},
    {"ValidaCddtdevfob", LeeArchivo::ValidaCddtdevfob, 500},
    {"ValidaCddtincote", LeeArchivo::ValidaCddtincote, 470},
    {"ValidaCddtpaidst", LeeArchivo::ValidaCddtpaidst, 440},
    {"ValidaCddtiva", LeeArchivo::ValidaCddtiva, 2020},
    {"ValidaCddtmot", Motivo, 450},
};

class ValidadoresBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        Globales::gTipoDest = "IC04";
        // The declaration's side has to match CMOTIMPEXP of the motive rows below, otherwise even
        // "OK" would be refused as a motive.
        Globales::gCstaImpExp = "I";
        Ptr("IMPEXP", 0, "I", "IMPORTACION");
        Ptr("IMPEXP", 1, "E", "EXPORTACION");
        Ptr("CONTRI", 1, "RI", "INSCRIPTO");
        // For each table: a valid code, one whose validity ends today and one that
        // starts today.
        for (auto [codigo, desde, hasta] :
             {std::tuple{"OK", kDesde, kHasta}, std::tuple{"VEN", kDesde, kHoy},
              std::tuple{"NUE", kHoy, kHasta}}) {
            // The validity window includes its first day and excludes its last: with the operation
            // date at kHoy, "NUE" (from kHoy) is accepted and "VEN" (until kHoy) is refused.
            Fila("BUR", "DBUREFF", "DBURFIN", desde, hasta, {{"CBUR", codigo}});
            Fila("DEV", "DDEVEFF", "DDEVFIN", desde, hasta, {{"CDEV", codigo}});
            Fila("INC", "DINCEFF", "DINCFIN", desde, hasta, {{"CINC", codigo}});
            Fila("PAY", "DPAYEFF", "DPAYFIN", desde, hasta, {{"CPAY", codigo}});
            // Motive rows also carry a side and a term; the 30 is what later tests expect back in
            // plazo and plazoMotivo.
            Fila("MOT", "DMOTEFF", "DMOTFIN", desde, hasta,
                 {{"CMOTMOT", codigo}, {"CMOTIMPEXP", "I"}, {"NMOTPLA", 30}});
        }
        // Gives the VAT condition a "NUE" code too, so that the shared acceptance loop can use it
        // for every validator. "VEN" is left out of CONTRI, which is why that step is skipped for
        // 2020.
        Ptr("CONTRI", 2, "NUE", "NUEVO");
    }
};

class Validadores : public testsupport::OnEngine<ValidadoresBase> {};

TEST_P(Validadores, EachCodeIsDecidedByItsRowAtTheOperationDate) {
    for (const CasoCodigo& c : kCodigos) {
        SCOPED_TRACE(c.nombre);
        const std::string texto =
            std::to_string(c.numero) + " - Mensaje " + std::to_string(c.numero);
        // Without a form: the placeholder comes back with the catalogue text.
        bool cancel = false;
        // A non-empty message argument asks for the text, an empty one asks for silence. "0"
        // stands for the first case, so XX on ValidaCddtBurdst must turn it into "430 - Mensaje
        // 430".
        std::string mensaje = "0";
        c.valida("XX", cancel, nullptr, mensaje);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(mensaje, texto);
        // An empty message argument: Cancel alone, nothing shown.
        cancel = false;
        mensaje.clear();
        c.valida("XX", cancel, nullptr, mensaje);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(mensaje, "");
        EXPECT_TRUE(host.Boxes().empty());
        // With the form: the box, and the cover marked as changed.
        cancel = false;
        // Reset on each pass, because the refusal of the previous validator left it true and would
        // hide one that fails to mark the cover.
        caratula.gDDTModif = false;
        c.valida("XX", cancel, &caratula, mensaje);
        EXPECT_TRUE(cancel);
        EXPECT_TRUE(caratula.gDDTModif);
        EXPECT_EQ(UltimaCaja(), CajaError(c.numero));
        EXPECT_EQ(mensaje, "");
        // Drops the box just checked; the next pass and the end of the test both expect an empty
        // record.
        host.ClearRecord();
        // Accepted without a form: Cancel as passed, the message untouched.
        for (const char* codigo : {"OK", "NUE"}) {
            // "OK" is not a CONTRI code, so the VAT row swaps in "RI" from SetUp; "NUE" serves
            // both kinds.
            if (c.numero == 2020 && std::string(codigo) == "OK") codigo = "RI";
            cancel = false;
            mensaje = "0";
            c.valida(codigo, cancel, nullptr, mensaje);
            EXPECT_FALSE(cancel) << codigo;
            EXPECT_EQ(mensaje, "0");
        }
        if (c.numero != 2020) {  // the VAT condition has no validity dates
            cancel = false;
            c.valida("VEN", cancel, nullptr, mensaje);
            EXPECT_TRUE(cancel) << "a row ending on the operation date is not valid";
        }
    }
    EXPECT_TRUE(host.Boxes().empty());
}

// Cancel goes in as true to separate two behaviours on acceptance: the motive and the country
// write false, while the incoterm validator leaves the caller's value alone.
TEST_P(Validadores, TheMotiveAndTheCountrySetCancelThemselvesTheOthersLeaveIt) {
    std::string mensaje;
    bool cancel = true;
    int16_t plazo = -1;
    LeeArchivo::ValidaCddtmot("OK", cancel, plazo, nullptr, mensaje);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(plazo, -1) << "without a form the term is not written";
    LeeArchivo::ValidaCddtmot("OK", cancel, plazo, &caratula, mensaje);
    EXPECT_EQ(plazo, 30);
    cancel = true;
    LeeArchivo::ValidaCddtpaidst("OK", cancel, nullptr, mensaje);
    EXPECT_FALSE(cancel);
    cancel = true;
    LeeArchivo::ValidaCddtincote("OK", cancel, nullptr, mensaje);
    EXPECT_TRUE(cancel);
}

TEST_P(Validadores, AMotiveOfTheOtherSideIsRefused) {
    Fila("MOT", "DMOTEFF", "DMOTFIN", kDesde, kHasta,
         {{"CMOTMOT", "EXP"}, {"CMOTIMPEXP", "E"}, {"NMOTPLA", rt::Null}});
    Fila("MOT", "DMOTEFF", "DMOTFIN", kDesde, kHasta,
         {{"CMOTMOT", "AMB"}, {"CMOTIMPEXP", "E"}, {"NMOTPLA", 5}});
    // Same code as the row before but for side I. With the side at "I" the term must be 7; a
    // lookup by code alone could return the 5 of the E row.
    Fila("MOT", "DMOTEFF", "DMOTFIN", kDesde, kHasta,
         {{"CMOTMOT", "AMB"}, {"CMOTIMPEXP", "I"}, {"NMOTPLA", 7}});
    bool cancel = false;
    int16_t plazo = -1;
    std::string mensaje = "0";
    LeeArchivo::ValidaCddtmot("EXP", cancel, plazo, nullptr, mensaje);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(mensaje, "450 - Mensaje 450");
    // A code of both sides: the row of the declaration's side decides.
    LeeArchivo::ValidaCddtmot("AMB", cancel, plazo, &caratula, mensaje);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(plazo, 7);
    // Switching the side makes the code refused above acceptable, so the refusal came from the
    // side and not from the code or its dates.
    Globales::gCstaImpExp = "E";
    // plazo still holds 7 from the previous call, so the 0 below shows that the Null term was
    // really written.
    LeeArchivo::ValidaCddtmot("EXP", cancel, plazo, &caratula, mensaje);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(plazo, 0) << "a Null term reads as 0";
}

// One row per amount validator. sufijo is the text appended after the catalogue message, in the
// box as well as in the returned message.
struct CasoMonto {
    const char* nombre;
    std::function<void(const rt::Variant&, bool&, ICaratula*, std::string&)> valida;
    int numero;
    const char* sufijo;
    bool cajaSinForm;  // shows its box even without a form
};

TEST_P(Validadores, AmountsAndTheirZeroAreRefusedAndTheSmallestStepIsAccepted) {
    // These validators take no message argument, so without a form a box is their only way to
    // report; hence cajaSinForm is true for them.
    auto sinMensaje = [](auto fn) {
        return [fn](const rt::Variant& v, bool& c, ICaratula* f, std::string&) { fn(v, c, f); };
    };
    // Passes null for the currency and amount controls: this test looks only at the refusal of
    // zero, and the clearing of an amount has its own test.
    auto conMonedas = [](auto fn) {
        return [fn](const rt::Variant& v, bool& c, ICaratula* f, std::string& m) {
            fn(v, c, f, nullptr, nullptr, m);
        };
    };
    const CasoMonto casos[] = {
        {"ValidaAjuDed", sinMensaje(LeeArchivo::ValidaAjuDed), 520, " (AJUDED)", true},
        {"ValidaAjuInc", sinMensaje(LeeArchivo::ValidaAjuInc), 520, " (AJUINC)", true},
        {"ValidaPorcen", sinMensaje(LeeArchivo::ValidaPorcen), 521, "", true},
        {"ValidaMddtass", LeeArchivo::ValidaMddtass, 520, " (DDT.MDDTASS)", false},
        {"ValidaMddtfle", conMonedas(LeeArchivo::ValidaMddtfle), 520, " (DDT.MDDTFLE)", false},
        {"ValidaMddtfob", conMonedas(LeeArchivo::ValidaMddtfob), 520, " (DDT.MDDTFOB)", false},
    };
    const rt::Variant cero(rt::Decimal(0));
    const rt::Variant centavo(rt::Decimal::FromParts(1, 2));
    for (const CasoMonto& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        bool cancel = false;
        std::string mensaje = "0";
        c.valida(cero, cancel, nullptr, mensaje);
        EXPECT_TRUE(cancel);
        if (c.cajaSinForm) {
            EXPECT_EQ(UltimaCaja(), CajaError(c.numero, c.sufijo));
        } else {
            EXPECT_TRUE(host.Boxes().empty());
            EXPECT_EQ(mensaje, std::to_string(c.numero) + " - Mensaje " + std::to_string(c.numero) +
                                   c.sufijo);
        }
        // Cleared so that the box checked next can only come from the call with the form.
        host.ClearRecord();
        cancel = false;
        c.valida(cero, cancel, &caratula, mensaje);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(UltimaCaja(), CajaError(c.numero, c.sufijo));
        // The casts give both list elements one type; a bare nullptr beside &caratula would not
        // deduce a common element type for the loop.
        for (ICaratula* f :
             {static_cast<ICaratula*>(nullptr), static_cast<ICaratula*>(&caratula)}) {
            cancel = false;
            c.valida(centavo, cancel, f, mensaje);
            EXPECT_FALSE(cancel);
        }
    }
}

// The limit itself is allowed: kHoy passes and the day after is refused with 460.
TEST_P(Validadores, TheSaleClosingDateMayNotBeLaterThanTheOperationDate) {
    bool cancel = false;
    std::string mensaje = "0";
    LeeArchivo::ValidaDddtdjv(rt::Variant(kHoy), cancel, nullptr, mensaje);
    EXPECT_FALSE(cancel);
    LeeArchivo::ValidaDddtdjv(rt::Variant(kManiana), cancel, nullptr, mensaje);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(mensaje, "460 - Mensaje 460");
    // Not connected: every earlier date passes.
    db->SetOperDate("30/12/3000");
    cancel = false;
    LeeArchivo::ValidaDddtdjv(rt::Variant(rt::Date(2999, 1, 1)), cancel, &caratula, mensaje);
    EXPECT_FALSE(cancel);
}

TEST_P(Validadores, AFreightCurrencyMakesTheFreightAmountObligatoryOnlyOnTheForm) {
    dorquin::Dorquin& flete = caratula.Control("AcMddtfle");
    flete.SetTypeUse(CK_TypeUse::TOptional);
    bool cancel = false;
    std::string mensaje;
    LeeArchivo::ValidaCddtdevfle("OK", cancel, nullptr, mensaje);
    EXPECT_EQ(flete.TypeUse(), CK_TypeUse::TOptional);
    LeeArchivo::ValidaCddtdevfle("XX", cancel, &caratula, mensaje);
    EXPECT_EQ(flete.TypeUse(), CK_TypeUse::TOptional) << "a refusal changes no control";
    // The refusal above left it true; it has to start false to show that acceptance does not
    // cancel.
    cancel = false;
    LeeArchivo::ValidaCddtdevfle("OK", cancel, &caratula, mensaje);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(flete.TypeUse(), CK_TypeUse::TObligatory);
}

// Covers what follows an accepted amount on the form. The currency control passed in decides
// whether the amount control is kept or emptied, and then the form's Montos_Porcent runs.
TEST_P(Validadores, AnAcceptedAmountClearsItselfWithoutCurrencyThenComputesTheInsurance) {
    dorquin::Dorquin& moneda = caratula.Control("AcCddtdevfle");
    dorquin::Dorquin& flete = caratula.Control("AcMddtfle");
    flete.SetText("10");
    moneda.SetText("DOL");
    bool cancel = false;
    std::string mensaje;
    const rt::Variant diez(rt::Decimal(10));
    LeeArchivo::ValidaMddtfle(diez, cancel, &caratula, &moneda, &flete, mensaje);
    EXPECT_EQ(flete.Text(), "10");
    moneda.SetText("");
    // The freight controls are handed to the FOB validator on purpose: it empties the amount
    // control it is given, here because the currency is now blank.
    LeeArchivo::ValidaMddtfob(diez, cancel, &caratula, &moneda, &flete, mensaje);
    EXPECT_EQ(flete.Text(), "");
    LeeArchivo::ValidaPorcen(diez, cancel, &caratula);
    LeeArchivo::ValidaPorcen(diez, cancel, nullptr);
    LeeArchivo::ValidaMddtfle(diez, cancel, nullptr, &moneda, &flete, mensaje);
    // Five accepted calls, three entries: freight, FOB and percentage with the form. The two calls
    // with a null form add none.
    EXPECT_EQ(caratula.llamadas,
              (std::vector<std::string>{"Montos_Porcent", "Montos_Porcent", "Montos_Porcent"}));
    EXPECT_FALSE(cancel);
}

// The destination office on the form: the transit term of an import, or the motive and
// the term set back.
class AduanaBase : public ValidadoresBase {
  protected:
    using ValidadoresBase::ValidadoresBase;
    void SetUp() override {
        ValidadoresBase::SetUp();
        Globales::gAduanaActual = "001";
        // All four offices are valid codes, so a refusal in these tests comes from the term lookup
        // and not from error 430.
        for (const char* codigo : {"001", "002", "003", "004"})
            Fila("BUR", "DBUREFF", "DBURFIN", kDesde, kHasta, {{"CBUR", codigo}});
        // Terms from office 001: 15 to 002, 0 to 003, and no row to 004. The last two must both
        // end in error 2222.
        tdb.Insert("PLZ", {{"CPLZBURREG", "001"}, {"CPLZBURDEST", "002"}, {"TPLZTRAS", 15}});
        tdb.Insert("PLZ", {{"CPLZBURREG", "001"}, {"CPLZBURDEST", "003"}, {"TPLZTRAS", 0}});
        // CSTAREGZF separates the two destination types: "N" for IC04, where the office affects
        // the term, and "S" for ZF01, where it changes nothing.
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta,
             {{"ISTA", "IC04"}, {"CSTAREGZF", "N"}, {"CSTAIMPEXP", "I"}});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta,
             {{"ISTA", "ZF01"}, {"CSTAREGZF", "S"}, {"CSTAIMPEXP", "I"}});
        // The starting text, usage and text flag all differ from what the tests expect after a
        // change, so an untouched control cannot pass for an updated one.
        plazo.SetText("99");
        plazo.SetTag("-10");  // the usage the destination type gave it: shown only
        plazo.SetTypeUse(CK_TypeUse::TOptional);
        plazo.SetIsTextOk(true);
    }
    // Runs the office validator with the form and a fresh Cancel, and returns that Cancel: true
    // means refused. The empty message leaves the boxes as the only report.
    bool Valida(const std::string& oficina) {
        bool cancel = false;
        std::string mensaje;
        LeeArchivo::ValidaCddtBurdst(oficina, cancel, &caratula, mensaje);
        return cancel;
    }
    // Both references are bound after the base class is constructed, so caratula already exists,
    // and before SetUp uses plazo.
    dorquin::Dorquin& plazo = caratula.Control("AcQddtregsus");
    dorquin::Dorquin& motivo = caratula.Control("AcCddtmot");
};

class Aduana : public testsupport::OnEngine<AduanaBase> {};

TEST_P(Aduana, AnImportToAnotherOfficeTakesItsTransitTerm) {
    EXPECT_FALSE(Valida("002"));
    EXPECT_EQ(plazo.TypeUse(), CK_TypeUse::TStriking);
    EXPECT_EQ(plazo.Value().ToLong(), 15);
    EXPECT_TRUE(host.Boxes().empty());

    EXPECT_TRUE(Valida("004")) << "no PLZ row";
    EXPECT_EQ(Cajas(), std::vector<std::string>{CajaError(2222)}) << "one box, from the lookup";
    // Cajas is compared as a whole list, so the first box must go before the second refusal is
    // counted.
    host.ClearRecord();
    EXPECT_TRUE(Valida("003")) << "a term of 0";
    EXPECT_EQ(Cajas(), std::vector<std::string>{CajaError(2222)});
    EXPECT_TRUE(caratula.llamadas.empty());
}

TEST_P(Aduana, TheCurrentOfficeSetsTheMotiveAndTheTermBack) {
    // No motive: the term is emptied and gets the destination type's usage again.
    EXPECT_FALSE(Valida("001"));
    EXPECT_EQ(plazo.Text(), "");
    // The usage comes back from the tag "-10" set in SetUp, replacing the TOptional set there.
    EXPECT_EQ(plazo.TypeUse(), CK_TypeUse::TStriking);
    EXPECT_FALSE(plazo.IsTextOk());
    EXPECT_TRUE(caratula.llamadas.empty());
    // A motive: validated again through its own event.
    motivo.SetText("OK");
    motivo.SetIsTextOk(true);
    EXPECT_FALSE(Valida("001"));
    EXPECT_EQ(caratula.llamadas, std::vector<std::string>{"AcCddtmot.ValidateText"});
    EXPECT_EQ(caratula.plazoMotivo, 30);
    // An export to another office is no transit either.
    Globales::gCstaImpExp = "E";
    // The "OK" motive exists only for side I, so the export needs a row of its own; its term of 3
    // also tells this run from the earlier 30.
    Fila("MOT", "DMOTEFF", "DMOTFIN", kDesde, kHasta,
         {{"CMOTMOT", "EX"}, {"CMOTIMPEXP", "E"}, {"NMOTPLA", 3}});
    motivo.SetText("EX");
    // A PLZ row with 15 exists for 002, but for an export it is not used: the motive is validated
    // again, which makes the second entry in llamadas.
    EXPECT_FALSE(Valida("002"));
    EXPECT_EQ(caratula.llamadas.size(), 2u);
    EXPECT_EQ(caratula.plazoMotivo, 3);
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Aduana, AFreeZoneTypeChangesNothingAndWithoutAFormNothingFollows) {
    Globales::gTipoDest = "ZF01";
    EXPECT_FALSE(Valida("002"));
    EXPECT_EQ(plazo.Text(), "99");
    EXPECT_EQ(plazo.TypeUse(), CK_TypeUse::TOptional);
    Globales::gTipoDest = "IC04";
    bool cancel = false;
    std::string mensaje = "0";
    // With the form, office 004 is refused for lack of a term; without it the code alone is
    // checked, so the same office passes and the controls stay as they were.
    LeeArchivo::ValidaCddtBurdst("004", cancel, nullptr, mensaje);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(plazo.Text(), "99");
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(caratula.llamadas.empty());
}

}  // namespace
// TEST_P bodies run only once their suite is instantiated with parameters, so each new fixture
// here needs its own line.
TEKAL_ON_BOTH_ENGINES(Validadores);
TEKAL_ON_BOTH_ENGINES(Aduana);

}  // namespace interfacetest
