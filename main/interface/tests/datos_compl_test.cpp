// The complementary-information validators and the numbers written with a mask.
#include <gtest/gtest.h>

#include "core/later/LeeArchivo.h"
#include "interface/Install.h"
#include "interface/tests/fixture.h"

namespace interfacetest {
namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;

TEST(EsNumeroValido, TheTableOfBothMasks) {
    // The mask decides only which character is the decimal separator; grouping is refused by both.
    // Hence 1,234 fails under the first mask but passes under the second, where it reads as 1.234
    // with three decimals. A trailing separator of either kind passes under both masks, outer
    // blanks are ignored, and a leading minus is accepted but a plus is not.
    struct Caso {
        const char* texto;
        bool coma;   // "#,##0.0"
        bool punto;  // "#.##0,0"
    } casos[] = {
        {"1234.5", true, false},
        {"1234.50", true, false},
        {"12.0", true, false},
        {"1234,5", false, true},
        {"1234,50", false, true},
        {"12.", true, true},
        {"007", true, true},
        {" 42 ", true, true},
        {"-0.5", true, false},
        {"1,234.5", false, false},
        {"1.234,5", false, false},
        {"1,234", false, true},
        {"5,", true, true},
        {"12.3.4", false, false},
        {"1-2", false, false},
        {"+5", false, false},
        {"1e3", false, false},
        {"", false, false},
        {"-", false, false},
        {".", false, false},
        {"12345678901234.5", true, false},   // 15 significant digits
        {"1234567890123456", false, false},  // 16
        {"0.000000000000001", true, false},  // leading zeros are not significant
    };
    for (const Caso& c : casos) {
        // The brackets make outer blanks and the empty text visible in a failure message.
        EXPECT_EQ(LeeArchivo::EsNumeroValido(c.texto, "#,##0.0"), c.coma) << "[" << c.texto << "]";
        EXPECT_EQ(LeeArchivo::EsNumeroValido(c.texto, "#.##0,0"), c.punto) << "[" << c.texto << "]";
    }
    EXPECT_FALSE(LeeArchivo::EsNumeroValido("12", "#,#")) << "a mask too short is no mask";
}

TEST(Install, PutsEveryValidatorAndTheCoresNumberTestInItsEntry) {
    namespace l = later::LeeArchivo;
    // The entries have different signatures, so they are listed through their common base, which
    // is enough to ask for availability and name.
    const std::vector<later::EntradaBase*> entradas = {
        &l::EsNumeroValido,   &l::ValidaAjuDed,     &l::ValidaAjuInc,     &l::ValidaPorcen,
        &l::ValidaCddtBurdst, &l::ValidaCddtdevass, &l::ValidaCddtdevfle, &l::ValidaCddtdevfob,
        &l::ValidaCddtincote, &l::ValidaCddtiva,    &l::ValidaCddtpaidst, &l::ValidaCddtmot,
        &l::ValidaDddtdjv,    &l::ValidaMddtass,    &l::ValidaMddtfle,    &l::ValidaMddtfob,
        &l::ValidaIsta,       &l::ValidaIdal,       &l::ValidaNddtimmioe, &l::ValidaCzcp,
        &l::ValidaMcpl};
    // The reader and its routines that other groups call.
    const std::vector<later::EntradaBase*> lector = {&l::LecturaArchivo,
                                                     &l::EsAduanaVinculada,
                                                     &l::FormateaNroInscripcion,
                                                     &l::ValidaFormatoNroInscripcion,
                                                     &l::ValidaCmotaut,
                                                     &l::ValidaQddtregsus,
                                                     &l::CallCtrVrs,
                                                     &l::ValidaCddtfacpag,
                                                     &l::VerificaItems};
    interface::Install();
    for (const later::EntradaBase* e : entradas) EXPECT_TRUE(e->Disponible()) << e->Nombre();
    for (const later::EntradaBase* e : lector) EXPECT_TRUE(e->Disponible()) << e->Nombre();
    // Called through the entries, to show that they lead to working routines and are not merely
    // filled. The two results match the table of the masks above.
    EXPECT_FALSE(l::EsNumeroValido("1.234,5", "#.##0,0"));
    EXPECT_TRUE(l::EsNumeroValido("1234,5", "#.##0,0"));
    std::string numero = "3001234567";
    // The entry must hand its argument on by reference: the caller's own string is the one that
    // changes.
    l::FormateaNroInscripcion(numero);
    EXPECT_EQ(numero, "300-123456-7");
    // The entries are shared by the whole program, so what Install put there would outlast this
    // test. The number test and the entries of the second list are set back to null.
    l::EsNumeroValido.Install(nullptr);
    l::LecturaArchivo.Install(nullptr);
    l::EsAduanaVinculada.Install(nullptr);
    l::FormateaNroInscripcion.Install(nullptr);
    l::ValidaFormatoNroInscripcion.Install(nullptr);
    l::ValidaCmotaut.Install(nullptr);
    l::ValidaQddtregsus.Install(nullptr);
    l::CallCtrVrs.Install(nullptr);
    l::ValidaCddtfacpag.Install(nullptr);
    l::VerificaItems.Install(nullptr);
}

// Adds complementary-data codes of each kind to the base fixture, along with codes that must be
// refused, and a helper that runs ValidaCzcp and gathers everything it returns.
class DatosComplBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        // Gives the kinds their TIPO rows. X1 below has kind ZZZ, which gets no such row, and so
        // tests the fallback.
        for (auto [opcion, codigo] : {std::pair{1, "NUM"}, {2, "TXT"}, {3, "BOO"}, {4, "FEC"}})
            Ptr("TIPO", opcion, codigo);
        Zcp("N1", "NUM", "#,##0.00");
        Zcp("N2", "NUM", rt::Null);
        Zcp("T1", "TXT", rt::Null);
        Zcp("B1", "BOO", rt::Null);
        Zcp("D1", "FEC", rt::Null);
        Zcp("X1", "ZZZ", rt::Null);
        Zcp("IT", "TXT", rt::Null, "I");
        Fila("ZCP", "DZCPINI", "DZCPFIN", kDesde, kHoy,
             {{"CZCP", "VE"}, {"CZCPTYP", "TXT"}, {"IZCPIG", "G"}});
    }
    // IZCPDIF is built from the code, so that finding DIFN1 on the form later proves that N1's own
    // row was read.
    void Zcp(const char* codigo, const char* tipo, rt::Variant mascara, const char* nivel = "G") {
        Fila("ZCP", "DZCPINI", "DZCPFIN", kDesde, kHasta,
             {{"CZCP", codigo},
              {"CZCPTYP", tipo},
              {"CZCPMASCAR", mascara},
              {"IZCPIG", nivel},
              {"IZCPDIF", std::string("DIF") + codigo}});
    }
    // The -1 values are no valid results here. Where one is still present after the call, the
    // validator did not write that argument.
    struct Clase {
        bool cancel = false;
        std::string letra, mensaje;
        int32_t tipo = -1;
        int16_t largo = -1;
    };
    // The default "0" asks for an error's text back in mensaje. With an empty mensaje and a form,
    // the error is shown in a box instead.
    Clase Codigo(std::string codigo, ICaratula* form, std::string mensaje = "0") {
        Clase c;
        c.mensaje = std::move(mensaje);
        LeeArchivo::ValidaCzcp(codigo, c.cancel, form, c.letra, c.tipo, c.largo, c.mensaje);
        return c;
    }
    // The control that ValidaCzcp prepares when it gets the form. It can be bound here because
    // caratula belongs to the base and is built before this member.
    dorquin::Dorquin& valor = caratula.Control("AcMcpl");
};

class DatosCompl : public testsupport::OnEngine<DatosComplBase> {};

TEST_P(DatosCompl, TheCodeGivesTheKindOfItsValue) {
    struct Caso {
        const char* codigo;
        const char* letra;
        int32_t tipo;
        // X1's unknown kind is not refused but treated as text of length 1.
        int16_t largo;
    } casos[] = {{"N1", "N", 7, 13},
                 {"D1", "D", 5, 0},
                 {"T1", "T", 0, 40},
                 {"B1", "B", 0, 1},
                 {"X1", "T", 0, 1}};
    for (const Caso& k : casos) {
        const Clase c = Codigo(k.codigo, nullptr);
        EXPECT_FALSE(c.cancel) << k.codigo;
        // Joined into one string so that a failure shows letter, type and length together.
        EXPECT_EQ(
            c.letra + "/" + std::to_string(c.tipo) + "/" + std::to_string(c.largo),
            std::string(k.letra) + "/" + std::to_string(k.tipo) + "/" + std::to_string(k.largo));
    }
    // Wrong level, ended period and unknown code all give the same message 300, so the text does
    // not tell them apart.
    for (const char* codigo : {"IT", "VE", "NO"}) {
        const Clase c = Codigo(codigo, nullptr);
        EXPECT_TRUE(c.cancel) << codigo;
        EXPECT_EQ(c.mensaje, "300 - Mensaje 300") << codigo;
    }
    Codigo("NO", &caratula, "");
    EXPECT_EQ(Cajas(), std::vector<std::string>{CajaError(300)});
    // A refused code also leaves the form marked as modified.
    EXPECT_TRUE(caratula.gDDTModif);
}

TEST_P(DatosCompl, OnTheFormTheCodePreparesTheValueControl) {
    Clase c = Codigo("N1", &caratula, "");
    EXPECT_EQ(valor.TypeMask(), CK_TIPOS::TDecimal);
    // N1's mask is #,##0.00. The expected 5 equals the length of its integer part with the comma
    // counted, and the 2 is its two decimals.
    EXPECT_EQ(valor.NIntegers(), 5);
    EXPECT_EQ(valor.NDecimals(), 2);
    EXPECT_EQ(valor.TypeOfList(), CK_List::TWithoutList);
    EXPECT_EQ(c.letra, "N");
    EXPECT_EQ(c.tipo, -1) << "type and length come back only without a form";
    EXPECT_EQ(caratula.gTipoMcpl, "N");
    EXPECT_EQ(caratula.gICPLDIFF, "DIFN1");
    Codigo("N2", &caratula, "");
    // N2 has no mask, so the defaults of 14 and 2 apply. The same control is prepared again for
    // each code, so these must also replace N1's 5.
    EXPECT_EQ(valor.NIntegers(), 14);
    EXPECT_EQ(valor.NDecimals(), 2);
    // Set to true first, so that the false expected below can only come from preparing the control
    // for D1.
    valor.SetIsTextOk(true);
    Codigo("D1", &caratula, "");
    EXPECT_EQ(valor.TypeMask(), CK_TIPOS::TDate);
    EXPECT_EQ(valor.TypeOfList(), CK_List::TAlmanac);
    EXPECT_FALSE(valor.IsTextOk());
    Codigo("B1", &caratula, "");
    EXPECT_EQ(valor.TypeMask(), CK_TIPOS::TText);
    EXPECT_EQ(valor.MaxLength(), 1);
    EXPECT_EQ(valor.TypeOfList(), CK_List::TValuesOfDB);
    EXPECT_EQ(caratula.gTipoMcpl, "B");
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(DatosCompl, TheValueByItsKind) {
    // Without a control, the letter picks the rule and largo is the limit. Dates need two-digit
    // days and months and must exist. The limit itself is allowed: 40 characters pass and 41 fail.
    // 12345678901.50 is a valid number but has 14 characters against 13. Yes/no values are S or N.
    struct Caso {
        const char* letra;
        int32_t tipo;
        int16_t largo;
        std::string valor;
        const char* error;  // nullptr: accepted
    } casos[] = {
        {"D", 5, 0, "01/03/2007", nullptr},
        {"D", 5, 0, "1/3/2007", "Valor del dato complementario, fecha no válida"},
        {"D", 5, 0, "31/02/2007", "Valor del dato complementario, fecha no válida"},
        {"T", 0, 40, std::string(40, 'a'), nullptr},
        {"T", 0, 40, std::string(41, 'a'),
         "Valor del dato complementario, tamaño del dato no válido"},
        {"N", 7, 13, "1234.5", nullptr},
        {"N", 7, 13, "1234,5", "Valor del dato complementario, dato no numérico"},
        {"N", 7, 13, "12345678901.50", "Valor del dato complementario, tamaño del dato no válido"},
        {"B", 0, 1, "S", nullptr},
        {"B", 0, 1, "N", nullptr},
        {"B", 0, 1, "X", "Valor del dato complementario, código inválido"},
    };
    // Not const, because ValidaMcpl can write to the text it is given, as the next test shows.
    for (Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        bool cancel = false;
        // An accepted value must leave this "0" untouched, which is what the last expectation
        // compares.
        std::string letra = c.letra, mensaje = "0";
        int32_t tipo = c.tipo;
        int16_t largo = c.largo;
        LeeArchivo::ValidaMcpl(nullptr, cancel, letra, c.valor, nullptr, tipo, largo, mensaje);
        EXPECT_EQ(cancel, c.error != nullptr);
        EXPECT_EQ(mensaje, c.error ? c.error : "0");
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(DatosCompl, WithTheValueControlOnlyTheYesNoRuleRunsAndShowsItsBox) {
    Codigo("B1", &caratula, "");
    // With a form the letter comes from its gTipoMcpl, so this Tag must be ignored. If it were
    // used, the letter would not come back as B.
    valor.SetTag("-10");  // the usage code the field rules keep there
    valor.SetText("X");
    bool cancel = false;
    std::string letra, texto, mensaje = "0";
    int32_t tipo = 0;
    int16_t largo = 0;
    LeeArchivo::ValidaMcpl(&valor, cancel, letra, texto, &caratula, tipo, largo, mensaje);
    EXPECT_TRUE(cancel);
    // Both arguments went in empty: the letter is filled from the form and the text from the
    // control. Unlike in the calls without a control, the error goes to a box although mensaje is
    // not empty.
    EXPECT_EQ(letra, "B");
    EXPECT_EQ(texto, "X");
    EXPECT_EQ(mensaje, "0");
    EXPECT_EQ(Cajas(),
              std::vector<std::string>{"Error|Valor del dato complementario, código inválido"});
    // Forgets the first box, so that the last comparison sees only those shown from here on.
    host.ClearRecord();
    // A long text is the control's own business here.
    Codigo("T1", &caratula, "");
    valor.SetText(std::string(60, 'a'));
    // Still true from the first call, so it is reset to make the next result meaningful.
    cancel = false;
    LeeArchivo::ValidaMcpl(&valor, cancel, letra, texto, &caratula, tipo, largo, mensaje);
    EXPECT_FALSE(cancel);
    // Without a form the letter is the control's Tag.
    valor.SetTag("B");
    valor.SetText("S");
    LeeArchivo::ValidaMcpl(&valor, cancel, letra, texto, nullptr, tipo, largo, mensaje);
    EXPECT_FALSE(cancel);
    // The S just accepted left cancel false, so the true below comes from Q alone.
    valor.SetText("Q");
    LeeArchivo::ValidaMcpl(&valor, cancel, letra, texto, nullptr, tipo, largo, mensaje);
    EXPECT_TRUE(cancel);
    // Exactly one box: neither the long text nor the S showed one.
    EXPECT_EQ(Cajas(),
              std::vector<std::string>{"Error|Valor del dato complementario, código inválido"});
}

}  // namespace
TEKAL_ON_BOTH_ENGINES(DatosCompl);

}  // namespace interfacetest
