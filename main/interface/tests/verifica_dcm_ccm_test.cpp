// The checks of the cover's DCM and CCM blocks, as golden sequences of error rows.
#include <gtest/gtest.h>

#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "interface/tests/fixture.h"
#include "interface/tests/staging.h"

namespace interfacetest {
namespace {

using Filas = std::vector<std::string>;

// Fixture shared by the DCM and CCM tests. Verifica stages a block, runs its check and hands back
// what Errores drained from the shared error rows; Dcm and Ccm build the expected rows in the same
// "number|source|description|item" form, so a test compares two lists where order counts.
class DcmCcmBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        // Unit "07" runs to kHasta and is accepted, while "08" ends on kHoy and
        // EachDcmRuleOnItsOwn expects it refused: a unit whose end date is kHoy no longer counts
        // as valid.
        Fila("UMM", "DUMMEFF", "DUMMFIN", kDesde, kHasta, {{"CUMMUNTMSR", "07"}});
        Fila("UMM", "DUMMEFF", "DUMMFIN", kDesde, kHoy, {{"CUMMUNTMSR", "08"}});
        Ptr("CCMLST", 1, "C1", "Codigo uno");
        Ptr("CCMLST", 2, "C2", "Codigo dos");
        // Only "BR" has a description. The empty text for any other country is what leads to error
        // 9159.
        instalaciones.Instala(later::BatchFnc::DescPaisMercosur, [](const std::string& pais) {
            return pais == "BR" ? std::string("BRASIL") : std::string();
        });
        // The text written into e on a refusal becomes the start of the row's description, as in
        // "Formato PAC. Campo CIDCM, valor = XX9".
        instalaciones.Instala(later::BatchFnc::ValidaFormatoPACMercosur,
                              [](const std::string& numero, const std::string&, std::string& e) {
                                  if (numero.rfind("BR", 0) == 0) return true;
                                  e = "Formato PAC";
                                  return false;
                              });
    }
    // Stages one block (block 3 of item 0) and a neighbour the filter hides, filters to
    // the block as the cover phase does and runs the check.
    Filas Verifica(const char* tabla, std::vector<std::pair<std::string, std::string>> campos,
                   bool& limpio) {
        // Done on each call, so a test can stage several blocks in turn without rows of the
        // previous one being counted.
        LeeArchivo::CreaRsArchivo(rs);
        for (const auto& [campo, valor] : campos) Registro(rs, tabla, campo, valor, 3);
        // If the check dropped or widened the filter, this row would raise the record count by one
        // and its IDDT would add a 9187 row.
        Registro(rs, tabla, "IDDT", "x", 4);
        rs->SetFilter(std::string("TABLA = '") + tabla + "' AND ITEM = 0 AND BLOQUE = 3");
        limpio =
            std::string(tabla) == "DCM" ? LeeArchivo::VerificaDCM(rs) : LeeArchivo::VerificaCCM(rs);
        EXPECT_EQ(rs->RecordCount(), static_cast<long>(campos.size())) << "the filter stays";
        // An empty block has no current record to read.
        if (!campos.empty()) {
            EXPECT_EQ(UtilFnc::NzStr(rs->Value("CAMPO")), campos.front().first)
                << "left on the block's first record";
        }
        return Errores();
    }
    // "number|source|description|item" of each error row.
    Filas Errores() {
        const Filas r = ErroresComo({"ERRNRO", "SOURCE", "DESC", "NART"});
        // Releasing the rows after copying them lets the next Verifica of the same test start with
        // no errors.
        LeeArchivo::LiberaErrores();
        return r;
    }
    static std::string M(int n) { return std::to_string(n) + " - Mensaje " + std::to_string(n); }
    // Number 0 stands for a row added without a number, which is stored as -9999. Dcm(9184,
    // M(9184)) gives "9184|9183 - Mensaje 9183|9184 - Mensaje 9184|0".
    static std::string Dcm(int n, const std::string& desc) {
        return (n ? std::to_string(n) : "-9999") + "|" + M(9183) + "|" + desc + "|0";
    }
    static std::string Ccm(int n, const std::string& desc) {
        return (n ? std::to_string(n) : "-9999") + "|" + M(9192) + "|" + desc + "|0";
    }
    ado::RecordsetPtr rs;
};

class DcmCcm : public testsupport::OnEngine<DcmCcmBase> {};

TEST_P(DcmCcm, ACleanDcmBlockRecordsNothing) {
    bool limpio = false;
    EXPECT_EQ(Verifica("DCM",
                       {{"NART", "0000"},
                        {"CIDCM", "BR123"},
                        {"CDCMNART", "1"},
                        {"CDCMPAYPAC", "BR"},
                        {"CDCMUNTEST", "07"},
                        {"QDCMUNTEST", "5"}},
                       limpio),
              Filas{});
    EXPECT_TRUE(limpio);
}

TEST_P(DcmCcm, ADcmBlockHoldingOnlyIddt) {
    // Starts true so that the final false can only come from the check.
    bool limpio = true;
    // Rows for the lines present come first: 9187 for each of the two IDDT lines, then 9188 for
    // DESARROLLO. One row per missing field follows, starting with 9189 for NART.
    EXPECT_EQ(Verifica("DCM", {{"IDDT", "x"}, {"IDDT", "y"}, {"DESARROLLO", "z"}}, limpio),
              (Filas{Dcm(9187, M(9187) + " DCM."), Dcm(9187, M(9187) + " DCM."),
                     Dcm(9188, M(9188) + " DCM."), Dcm(9189, M(9189) + " DCM."), Dcm(9184, M(9184)),
                     Dcm(9185, M(9185)), Dcm(9186, M(9186)),
                     Dcm(0, ". Campo CDCMUNTEST valor obligatorio."),
                     Dcm(0, ". Campo QDCMUNTEST valor obligatorio.")}));
    EXPECT_FALSE(limpio);
}

TEST_P(DcmCcm, EachDcmRuleOnItsOwn) {
    const std::vector<std::pair<std::string, std::string>> base = {
        {"NART", "0"},        {"CIDCM", "BR1"},     {"CDCMNART", "1"},
        {"CDCMPAYPAC", "BR"}, {"CDCMUNTEST", "07"}, {"QDCMUNTEST", "5"}};
    // One field of the clean block gets another value; empty filas means the value is accepted.
    // For CDCMUNTEST, "U7" is reported as a missing value, but "08" as an invalid one.
    struct Caso {
        const char* campo;
        const char* valor;
        Filas filas;
    } casos[] = {
        {"NART", "00", {}},
        {"NART", "0001", {Dcm(9190, M(9190) + " DCM.")}},
        {"NART", "A", {Dcm(9190, M(9190) + " DCM.")}},
        {"CDCMNART", "A1", {Dcm(9191, M(9191) + " Valor erroneo= A1")}},
        {"CDCMPAYPAC", "AR", {Dcm(9159, M(9159) + ". Campo = CDCMPAYPAC , valor erroneo = AR")}},
        {"CIDCM", "XX9", {Dcm(0, "Formato PAC. Campo CIDCM, valor = XX9")}},
        {"CDCMUNTEST", "U7", {Dcm(0, ". Campo CDCMUNTEST valor obligatorio.")}},
        {"CDCMUNTEST", "08", {Dcm(0, ". Campo CDCMUNTEST inválido.")}},
        {"QDCMUNTEST",
         "0",
         {Dcm(0,
              ". Campo QDCMUNTEST inválido, debe ser un número mayor que cero. Valor erroneo= 0")}},
        {"QDCMUNTEST",
         "-1",
         {Dcm(
             0,
             ". Campo QDCMUNTEST inválido, debe ser un número mayor que cero. Valor erroneo= -1")}},
    };
    for (const Caso& c : casos) {
        // A fresh copy keeps one case's value out of the next.
        auto campos = base;
        for (auto& [campo, valor] : campos)
            if (campo == c.campo) valor = c.valor;
        bool limpio = false;
        EXPECT_EQ(Verifica("DCM", campos, limpio), c.filas) << c.campo << "=" << c.valor;
        EXPECT_EQ(limpio, c.filas.empty());
    }
    // The last line of a field counts; a country that is no partner skips the format.
    bool limpio = false;
    // NART "0001" alone would give 9190, but the later "0" replaces it. CIDCM stands before
    // CDCMPAYPAC, so its format can be judged only once the country line has been read.
    EXPECT_EQ(Verifica("DCM",
                       {{"NART", "0001"},
                        {"NART", "0"},
                        {"CIDCM", "XX"},
                        {"CDCMNART", "1"},
                        {"CDCMPAYPAC", "AR"},
                        {"CDCMUNTEST", "07"},
                        {"QDCMUNTEST", "5"}},
                       limpio),
              Filas{Dcm(9159, M(9159) + ". Campo = CDCMPAYPAC , valor erroneo = AR")});
}

TEST_P(DcmCcm, CcmBlocks) {
    bool limpio = false;
    EXPECT_EQ(
        Verifica("CCM", {{"NART", "0"}, {"CCCM", "C2"}, {"MCCM", "7"}, {"CCCMNART", "1"}}, limpio),
        Filas{});
    EXPECT_TRUE(limpio);
    // "C9" is not in CCMLST (9195), and the absent MCCM and CCCMNART give one row each.
    EXPECT_EQ(Verifica("CCM", {{"NART", "0"}, {"CCCM", "C9"}}, limpio),
              (Filas{Ccm(9195, M(9195) + "Campo CCCM, valor =C9"), Ccm(9194, M(9194)),
                     Ccm(0, ". Campo CCCMNART obligatorio.")}));
    EXPECT_FALSE(limpio);
    EXPECT_EQ(Verifica("CCM", {{"IDDT", "x"}}, limpio),
              (Filas{Ccm(9187, M(9187) + " CCM."), Ccm(9189, M(9189) + " CCM."), Ccm(9193, M(9193)),
                     Ccm(9194, M(9194)), Ccm(0, ". Campo CCCMNART obligatorio.")}));
    // With the list empty, "C1", valid until now, gives the PTR select error instead of 9195. This
    // stays last because the codes are gone afterwards.
    tdb.Exec("DELETE FROM PTR WHERE ctpt = 'CCMLST'");
    EXPECT_EQ(Verifica("CCM", {{"NART", "0002"}, {"CCCM", "C1"}, {"MCCM", "7"}, {"CCCMNART", "1"}},
                       limpio),
              (Filas{Ccm(9190, M(9190) + " CCM."), Ccm(0, "Error al ejecutar Select en PTR")}));
}

TEST_P(DcmCcm, AgregaErrorNumbersAndItems) {
    // The arguments are item, source, number and description. A blank number is stored as -9999
    // and a blank item leaves both NART and NARTEXT Null.
    LeeArchivo::AgregaError("", "Archivo", "", "No se encuentra el archivo.");
    LeeArchivo::AgregaError("0001", "Otra", "12", std::string(300, 'x'));
    ado::RecordsetPtr& e = LeeArchivo::RsErrores();
    e->MoveFirst();
    EXPECT_EQ(e->Value("ERRNRO").ToLong(), -9999);
    EXPECT_TRUE(e->Value("NART").IsNull());
    EXPECT_TRUE(e->Value("NARTEXT").IsNull());
    e->MoveNext();
    EXPECT_EQ(e->Value("ERRNRO").ToLong(), 12);
    EXPECT_EQ(UtilFnc::NzStr(e->Value("NARTEXT")), "0001");
    EXPECT_EQ(UtilFnc::NzStr(e->Value("DESC")).size(), 300u) << "long descriptions are kept";
    // The name must match whole and in upper case: neither the prefix "CDDT" nor "cddtiva" passes.
    EXPECT_TRUE(LeeArchivo::EsCampoFijoDDT("CDDTIVA"));
    EXPECT_FALSE(LeeArchivo::EsCampoFijoDDT("CDDTBURDST"));
    EXPECT_FALSE(LeeArchivo::EsCampoFijoDDT("cddtiva"));
    EXPECT_FALSE(LeeArchivo::EsCampoFijoDDT("CDDT"));
}

}  // namespace
// TEST_P bodies run only once the suite is instantiated, here for both engines.
TEKAL_ON_BOTH_ENGINES(DcmCcm);

}  // namespace interfacetest
