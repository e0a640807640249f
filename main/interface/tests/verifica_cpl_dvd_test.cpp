// The checks of one CPL block and one DVD block, as exact sequences of error rows.
#include <gtest/gtest.h>

#include "core/UtilFnc.h"
#include "interface/Comun.h"
#include "interface/tests/fixture.h"
#include "interface/tests/staging.h"

namespace interfacetest {
namespace {

using CplDvdFilas = std::vector<std::string>;
using CplDvdCampos = std::vector<std::pair<std::string, std::string>>;

const std::string kCplDvdFuente = "-9999|Verificación de Documentos.|";

class CplDvdBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        Mensajes({1064, 2000});
        const auto zcp = [this](const char* codigo, const char* nivel, rt::Variant tipo,
                                rt::Date desde, rt::Date hasta) {
            Fila("ZCP", "DZCPINI", "DZCPFIN", desde, hasta,
                 {{"CZCP", codigo}, {"IZCPIG", nivel}, {"CZCPTYP", tipo}});
        };
        zcp("GN", "G", "N", kDesde, kHasta);
        zcp("IN", "I", "N", kDesde, kHasta);
        zcp("GD", "G", "D", kDesde, kHasta);
        zcp("GX", "G", "X", kDesde, kHasta);
        zcp("NU", "G", rt::Variant(), kDesde, kHasta);
        zcp("FIN", "G", "X", kDesde, kHoy);
        zcp("INI", "G", "X", kHoy, kHasta);
        Fila("DOC", "DDOCINI", "DDOCFIN", kDesde, kHasta, {{"CDOC", "FACT"}});
        Fila("DOC", "DDOCINI", "DDOCFIN", kDesde, kHoy, {{"CDOC", "VIEJO"}});
        LeeArchivo::CreaRsArchivo(rs);
    }
    // Stages the block (block 3 of the item) beside a neighbour block the filter hides,
    // filters to it as the phases do and runs the check.
    CplDvdFilas Verifica(const char* tabla, int item, const CplDvdCampos& campos, bool& limpio) {
        for (const auto& [campo, valor] : campos) Registro(rs, tabla, campo, valor, 3, item);
        Registro(rs, tabla, "CCPL", "otro", 4, item);
        const std::string filtro = std::string("TABLA = '") + tabla +
                                   "' AND ITEM = " + std::to_string(item) + " AND BLOQUE = 3";
        rs->SetFilter(filtro);
        limpio =
            std::string(tabla) == "CPL" ? LeeArchivo::VerificaCPL(rs) : LeeArchivo::VerificaDVD(rs);
        EXPECT_EQ(rs->Filter().ToString(), filtro) << "the filter stays";
        const CplDvdFilas r = ErroresComo({"ERRNRO", "SOURCE", "DESC", "NART"});
        LeeArchivo::LiberaErrores();
        return r;
    }
    // "value@block@item" of a staged field, "-" when absent.
    std::string Staged(const char* tabla, const char* campo) {
        std::string r = "-";
        for (const auto& x : LeeArchivo::detail::Registros(rs))
            if (x.tabla == tabla && x.campo == campo && x.bloque == 3)
                r = x.valor + "@" + std::to_string(x.bloque) + "@" + std::to_string(x.item);
        return r;
    }

    ado::RecordsetPtr rs;
};

class CplDvd : public testsupport::OnEngine<CplDvdBase> {};

TEST_P(CplDvd, ComplementaryInformationBlocks) {
    const std::string tipo =
        kCplDvdFuente +
        "El campo MCPL de la tabla CPL, contiene un tipo de dato erroneo., campo = MCPL|";
    struct Caso {
        int item;
        CplDvdCampos campos;
        CplDvdFilas filas;
        std::string mcpl;  // the staged MCPL after the check
    } casos[] = {
        // An item-level code is refused on the cover and taken under an item.
        {0,
         {{"ICPLDIF", "D"}, {"CCPL", "IN"}, {"MCPL", "5"}},
         {kCplDvdFuente + "2000 - Mensaje 2000 ( IN ), campo = CCPL|0"},
         "5@3@0"},
        {7, {{"ICPLDIF", "D"}, {"CCPL", "IN"}, {"MCPL", "5"}}, {}, "5@3@7"},
        // "S" checks no code.
        {0, {{"ICPLDIF", "S"}, {"CCPL", "NADA"}, {"MCPL", "x"}}, {}, "x@3@0"},
        // A number is kept with the decimal comma; a date is no number.
        {0, {{"ICPLDIF", "D"}, {"CCPL", "GN"}, {"MCPL", "12.50"}}, {}, "12,50@3@0"},
        {0,
         {{"ICPLDIF", "D"}, {"CCPL", "GN"}, {"MCPL", "01/02/2024"}},
         {tipo + "0"},
         "01/02/2024@3@0"},
        {0, {{"ICPLDIF", "D"}, {"CCPL", "GD"}, {"MCPL", "01/02/2024"}}, {}, "01/02/2024@3@0"},
        {0, {{"ICPLDIF", "D"}, {"CCPL", "GD"}, {"MCPL", "TEXTO"}}, {tipo + "0"}, "TEXTO@3@0"},
        // "X" and a Null type take anything, the empty value too.
        {0, {{"ICPLDIF", "D"}, {"CCPL", "GX"}, {"MCPL", "1.5"}}, {}, "1,5@3@0"},
        {0,
         {{"ICPLDIF", "D"}, {"CCPL", "GX"}, {"MCPL", ""}},
         {kCplDvdFuente + "Falta el campo MCPL en la tabla CPL., campo = MCPL|0"},
         "@3@0"},
        {0, {{"ICPLDIF", "D"}, {"CCPL", "NU"}, {"MCPL", "abc"}}, {}, "abc@3@0"},
        // A wrong kind with code and value: only that row, without item.
        {0,
         {{"ICPLDIF", "Z"}, {"CCPL", "GN"}, {"MCPL", "1"}},
         {kCplDvdFuente + "Error en la información complementaria., campo = ICPLDIF|"},
         "1@3@0"},
        {0,
         {{"ICPLDIF", "Z"}, {"MCPL", "1"}},
         {kCplDvdFuente + "Falta el campo CCPL en la tabla CPL., campo = CCPL|0"},
         "1@3@0"},
        {0,
         {{"ICPLDIF", ""}, {"CCPL", "GN"}, {"MCPL", "1"}},
         {kCplDvdFuente + "Falta el campo ICPLDIF en la tabla CPL., campo = ICPLDIF|0",
          kCplDvdFuente + "Error en la información complementaria., campo = ICPLDIF|"},
         "1@3@0"},
        // Nothing given: the three in order.
        {0,
         {{"OTRO", "1"}},
         {kCplDvdFuente + "Falta el campo ICPLDIF en la tabla CPL., campo = ICPLDIF|0",
          kCplDvdFuente + "Falta el campo CCPL en la tabla CPL., campo = CCPL|0",
          kCplDvdFuente + "Falta el campo MCPL en la tabla CPL., campo = MCPL|0"},
         "-"},
        // The last line of a field counts; the validity ends the day before its end.
        {0, {{"ICPLDIF", "S"}, {"ICPLDIF", "D"}, {"CCPL", "INI"}, {"MCPL", "a"}}, {}, "a@3@0"},
        {0,
         {{"ICPLDIF", "D"}, {"CCPL", "FIN"}, {"MCPL", "a"}},
         {kCplDvdFuente + "2000 - Mensaje 2000 ( FIN ), campo = CCPL|0"},
         "a@3@0"},
        // A code is never part of the statement.
        {0,
         {{"ICPLDIF", "D"}, {"CCPL", "GX' OR '1'='1"}, {"MCPL", "a"}},
         {kCplDvdFuente + "2000 - Mensaje 2000 ( GX' OR '1'='1 ), campo = CCPL|0"},
         "a@3@0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(c.campos) + " item " + std::to_string(c.item));
        LeeArchivo::CreaRsArchivo(rs);
        bool limpio = false;
        EXPECT_EQ(Verifica("CPL", c.item, c.campos, limpio), c.filas);
        EXPECT_EQ(limpio, c.filas.empty());
        EXPECT_EQ(Staged("CPL", "MCPL"), c.mcpl);
    }
}

TEST_P(CplDvd, DocumentBlocks) {
    const std::string ref = "Falta el campo LDVDREFDOC en la tabla DVD. Ítem Nº ";
    struct Caso {
        int item;
        CplDvdCampos campos;
        CplDvdFilas filas;
        bool limpio;
        std::string indicador;  // the staged CDVDPRSDOC after the check
        bool correcciones;
    } casos[] = {
        {0,
         {{"CDVDDOC", "FACT"}, {"CDVDPRSDOC", "S"}, {"LDVDREFDOC", "A-1"}},
         {},
         true,
         "S@3@0",
         false},
        // A missing indicator follows the reference, in the same block and item.
        {0, {{"CDVDDOC", "FACT"}, {"LDVDREFDOC", "A-1"}}, {}, true, "S@3@0", false},
        {5, {{"CDVDDOC", "FACT"}}, {}, true, "N@3@5", false},
        {0,
         {{"CDVDDOC", "FACT"}, {"CDVDPRSDOC", "N"}, {"LDVDREFDOC", "A-1"}},
         {kCplDvdFuente +
          "El indicador de presencia es 'N' pero existe la referncia del documento. Ítem Nº 0000, "
          "campo = LDVDREFDOC|0000"},
         false,
         "N@3@0",
         false},
        // Another indicator is a warning only.
        {0,
         {{"CDVDDOC", "FACT"}, {"CDVDPRSDOC", "Q"}},
         {kCplDvdFuente +
          "El indicador de presencia inválido. Ítem Nº 0000, campo = CDVDPRSDOC|0000"},
         true,
         "Q@3@0",
         true},
        // An unknown or expired code, then the missing reference.
        {0,
         {{"CDVDDOC", "VIEJO"}, {"CDVDPRSDOC", "S"}},
         {kCplDvdFuente + "1064 - Mensaje 1064 ( VIEJO ), campo = CDVDDOC|0000",
          kCplDvdFuente + ref + "0000, campo = LDVDREFDOC|0000"},
         false,
         "S@3@0",
         false},
        {3,
         {{"CDVDPRSDOC", "S"}, {"LDVDREFDOC", "A-1"}},
         {kCplDvdFuente + "Falta el campo CDVDDOC en la tabla DVD., campo = CDVDDOC|0003"},
         false,
         "S@3@3",
         false},
        {12,
         {{"CDVDDOC", "NO"}, {"CDVDPRSDOC", "S"}, {"LDVDREFDOC", ""}},
         {kCplDvdFuente + "1064 - Mensaje 1064 ( NO ), campo = CDVDDOC|0012",
          kCplDvdFuente + ref + "0012, campo = LDVDREFDOC|0012"},
         false,
         "S@3@12",
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(c.campos) + " item " + std::to_string(c.item));
        LeeArchivo::CreaRsArchivo(rs);
        LeeArchivo::Run().conCorrecciones = false;
        bool limpio = !c.limpio;
        EXPECT_EQ(Verifica("DVD", c.item, c.campos, limpio), c.filas);
        EXPECT_EQ(limpio, c.limpio);
        EXPECT_EQ(Staged("DVD", "CDVDPRSDOC"), c.indicador);
        EXPECT_EQ(LeeArchivo::Run().conCorrecciones, c.correcciones);
    }
}

}  // namespace
TEKAL_ON_BOTH_ENGINES(CplDvd);

}  // namespace interfacetest
