// The referenced-declaration validator, and the importer validator against the test
// customs server over loopback.
#include <gtest/gtest.h>

#include "core/Catalogo.h"
#include "core/later/LeeArchivo.h"
#include "forms/host.h"
#include "interface/tests/fixture.h"
#include "testsupport/customs_services.h"

namespace interfacetest {
namespace {

using dorquin::CK_TypeUse;
using testsupport::Ok;

// The rows differ in one respect each, so that an identifier fails on a single check: IC04 is in
// force with D2, OT01 has D1, NU01 has a null indicator, and EX01 has the accepted indicator but
// ends today.
class IdalBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        Globales::gAduanaActual = "888";
        Ptr("ESN", 1, "D1");
        Ptr("ESN", 2, "D2");
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta, {{"ISTA", "IC04"}, {"CSTADEPALM", "D2"}});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHoy, {{"ISTA", "EX01"}, {"CSTADEPALM", "D2"}});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta, {{"ISTA", "OT01"}, {"CSTADEPALM", "D1"}});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta,
             {{"ISTA", "NU01"}, {"CSTADEPALM", rt::Null}});
        // Replaces the lookup of linked offices: 888, the current office, is linked to 777 and to
        // nothing else, so 777 is accepted and 666 is refused.
        instalaciones.Instala(later::LeeArchivo::EsAduanaVinculada,
                              [](const std::string& propia, const std::string& otra) {
                                  return propia == "888" && otra == "777";
                              });
    }
    // Appends the right check character to the fifteen before it, such as 99777IC04000001, so that
    // a case gets past the 402 check and reaches the office, type or storage check it is meant
    // for.
    static std::string ConLetra(const std::string& quince) {
        return quince + Catalogo::LetraControl(quince);
    }
};

class Idal : public testsupport::OnEngine<IdalBase> {};

TEST_P(Idal, TheCheckCharacterTheOfficeTheTypeAndItsStorageIndicator) {
    // The first six cases concern the identifier's own form: a right character, a wrong one, lower
    // case, one character too many, "@" in place of the letter, and a sequence one digit short.
    // The others carry a valid character and fail later: 9106 for an office that is not linked,
    // 410 for a type not in force, 9076 for a storage indicator other than D2.
    struct Caso {
        std::string idal;
        int numero;  // 0: accepted
    } casos[] = {
        {"99888IC04000001G", 0},
        {"99888IC04000001H", 402},
        {"99888ic04000001g", 402},
        {"99888IC04000001GX", 402},
        {"99888IC04000001@", 402},
        {"99888IC0400001G", 402},
        {ConLetra("99777IC04000001"), 0},
        {ConLetra("99666IC04000001"), 9106},
        {ConLetra("99888EX01000001"), 410},
        {ConLetra("99888OT01000001"), 9076},
        {ConLetra("99888NU01000001"), 9076},
    };
    for (Caso& c : casos) {
        SCOPED_TRACE(c.idal);
        // Without a form, "0" in the message asks for the refusal's text back; an accepted
        // identifier leaves the "0" as it was.
        bool cancel = false;
        std::string mensaje = "0";
        LeeArchivo::ValidaIdal(c.idal, cancel, nullptr, mensaje);
        EXPECT_EQ(cancel, c.numero != 0);
        EXPECT_EQ(mensaje, c.numero
                               ? std::to_string(c.numero) + " - Mensaje " + std::to_string(c.numero)
                               : "0");
        // `cancel` starts as true here to prove that the validator clears it on acceptance and
        // does not merely leave it alone. With a form the refusal is shown as a box, and the cover
        // is marked as modified whatever the result.
        cancel = true;
        caratula.gDDTModif = false;
        mensaje.clear();
        LeeArchivo::ValidaIdal(c.idal, cancel, &caratula, mensaje);
        EXPECT_EQ(cancel, c.numero != 0);
        EXPECT_TRUE(caratula.gDDTModif);
        EXPECT_EQ(Cajas(), c.numero ? std::vector<std::string>{CajaError(c.numero)}
                                    : std::vector<std::string>{});
        host.ClearRecord();
    }
}

class ImportadorBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        Ptr("ETAIPR", 1, "AC", "ACTIVO");
        Ptr("ETAIPR", 2, "BA", "BAJA");
        Ptr("CONTRI", 1, "RI", "INSCRIPTO");
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta, {{"ISTA", "IC04"}, {"CSTAGOPER", "N"}});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta, {{"ISTA", "GO01"}, {"CSTAGOPER", "S"}});
        Persona("30111111118", "N", "AC", "", "S");
    }
    // The parameters are named after their index in the reply: f1 and f8 are a flag and the date
    // that goes with it, f7 is the person's state and f9 tells whether the person belongs to the
    // operator group. The answer is tied to office 001.
    void Persona(const char* cuit, const char* f1, const char* f7, const char* f8, const char* f9) {
        servicios.Responde("sd_ipr", {cuit, "001"},
                           Ok({{"0", f1, "2", "3", "4", "PEREZ SA", "CALLE 1", f7, f8, f9}}));
    }
    struct Resultado {
        bool cancel = false;
        std::string nombre, mensaje;
    };
    // `conForm` and the cover pointer always go together here. Without a form, a message of "0"
    // asks for the refusal's number back; callers that use the form pass an empty message and look
    // at the boxes. The pointer check runs after every call, so a refusal that left the hourglass
    // on would fail too.
    Resultado Valida(std::string cuit, bool conForm, std::string tipo = "IC04",
                     std::string mensaje = "0") {
        Resultado r;
        r.mensaje = std::move(mensaje);
        bool sinUso = false;
        LeeArchivo::ValidaNddtimmioe(cuit, r.cancel, conForm, tipo, r.nombre,
                                     conForm ? &caratula : nullptr, r.mensaje, sinUso);
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
        return r;
    }
};

class Importador : public testsupport::OnEngine<ImportadorBase> {};

TEST_P(Importador, AKnownPersonIsShownOnTheFormAndNamedToTheReader) {
    Resultado r = Valida("30111111118", false);
    EXPECT_FALSE(r.cancel);
    EXPECT_EQ(r.nombre, "PEREZ SA");
    EXPECT_EQ(r.mensaje, "0");
    // One request per validation, carrying the number and the current office; a second one would
    // mean a needless trip to the server.
    auto pedidos = servicios.Pedidos("sd_ipr");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].at(0), (std::vector<std::string>{"30111111118", "001"}));

    r = Valida("30111111118", true, "IC04", "");
    EXPECT_FALSE(r.cancel);
    // With a form the name goes to the cover's label, and the name handed back to the reader stays
    // empty.
    EXPECT_EQ(r.nombre, "");
    EXPECT_EQ(caratula.Etiqueta("LaLddtnomioeDesc").Caption(), "PEREZ SA");
    EXPECT_EQ(caratula.gLiprdir, "CALLE 1");
    EXPECT_EQ(caratula.gCtproca, "N");
    EXPECT_TRUE(caratula.gDDTModif);
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(servicios.Pedidos("sd_ctrvrs").empty()) << "no VAT control without CTRLIVA";
}

TEST_P(Importador, TheRefusalsHandTheirNumberBackWithoutTheForm) {
    Persona("30000000001", "N", "BA", "", "S");
    Persona("30000000002", "S", "AC", "16/03/2006", "S");  // 364 days before
    Persona("30000000003", "S", "AC", "15/03/2006", "S");  // 365 days before
    Persona("30000000004", "N", "AC", "", "N");            // outside the operator group
    // 30999999999 has no answer on the server, hence 422. The flagged pair marks the limit of one
    // year: with today at 15/03/2007, 16/03/2006 is 364 days back and still refused, while
    // 15/03/2006 is 365 days back and accepted. The last number is outside the operator group,
    // which matters for GO01, whose CSTAGOPER is "S", and not for IC04.
    struct Caso {
        const char* cuit;
        const char* tipo;
        int numero;  // 0 accepted
    } casos[] = {
        {"30999999999", "IC04", 422}, {"30000000001", "IC04", 420}, {"30000000002", "IC04", 421},
        {"30000000003", "IC04", 0},   {"30000000004", "IC04", 0},   {"30000000004", "GO01", 412},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cuit) + " " + c.tipo);
        Resultado r = Valida(c.cuit, false, c.tipo);
        EXPECT_EQ(r.cancel, c.numero != 0);
        EXPECT_EQ(r.mensaje, c.numero ? std::to_string(c.numero) : "0");
        EXPECT_TRUE(host.Boxes().empty());

        // A marker caption, so that the checks below can tell a label left alone by a refusal from
        // one that was rewritten.
        caratula.Etiqueta("LaLddtnomioeDesc").SetCaption("ANTERIOR");
        r = Valida(c.cuit, true, c.tipo, "");
        EXPECT_EQ(r.cancel, c.numero != 0);
        EXPECT_EQ(r.mensaje, "");
        if (c.numero == 422) {
            // For an unknown person message 34 is the title of the box and 422 its text, unlike
            // the other refusals, which use the common error box.
            EXPECT_EQ(Cajas(), std::vector<std::string>{"34 - Mensaje 34|422 - Mensaje 422"});
        } else if (c.numero) {
            EXPECT_EQ(Cajas(), std::vector<std::string>{CajaError(c.numero)});
            EXPECT_EQ(caratula.Etiqueta("LaLddtnomioeDesc").Caption(), "ANTERIOR");
        } else {
            EXPECT_TRUE(host.Boxes().empty());
        }
        host.ClearRecord();
    }
}

TEST_P(Importador, WithTheVatControlTheServerGivesTheVatCondition) {
    // This parameter switches the VAT request on; without it sd_ctrvrs is not called, as the first
    // test of this suite checks.
    Ptr("CTRLIVA", 1, "S");
    dorquin::Dorquin& iva = caratula.Control("AcCddtiva");
    servicios.Responde("sd_ctrvrs", {"30111111118"}, Ok({{"RI", "1"}}));
    Resultado r = Valida("30111111118", true, "IC04", "");
    EXPECT_FALSE(r.cancel);
    EXPECT_EQ(iva.TypeUse(), CK_TypeUse::TStriking);
    EXPECT_EQ(iva.Text(), "RI");
    EXPECT_EQ(servicios.Pedidos("sd_ctrvrs").at(0).at(0), std::vector<std::string>{"30111111118"});

    // A condition that is no code of CONTRI: 2020.
    servicios.Responde("sd_ctrvrs", {"30111111118"}, Ok({{"XX", "1"}}));
    // The first validation left "RI" in the control. Emptying it first means that the empty text
    // checked below shows the refused "XX" was not stored.
    iva.SetText("");
    bool cancel = false;
    std::string cuit = "30111111118", tipo = "IC04", nombre, mensaje;
    bool conForm = true, sinUso = false;
    LeeArchivo::ValidaNddtimmioe(cuit, cancel, conForm, tipo, nombre, &caratula, mensaje, sinUso);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(Cajas(), std::vector<std::string>{CajaError(2020)});
    EXPECT_EQ(iva.TypeUse(), CK_TypeUse::TObligatory);
    EXPECT_EQ(iva.Text(), "");
    host.ClearRecord();

    // The server does not know the VAT condition: its box, refused.
    servicios.Responde("sd_ctrvrs", {"30111111118"}, Ok());
    // The server answers, but without a row. That gives a box with 2100 as title and 77 as text,
    // not the 2020 of an unknown code.
    r = Valida("30111111118", true, "IC04", "");
    EXPECT_TRUE(r.cancel);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"2100 - Mensaje 2100|77 - Mensaje 77"});
}

}  // namespace
TEKAL_ON_BOTH_ENGINES(Idal);
TEKAL_ON_BOTH_ENGINES(Importador);

}  // namespace interfacetest
