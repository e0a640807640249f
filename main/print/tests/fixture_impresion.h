#pragma once
// The print group's test declaration: a database with the program's yes and no codes, an
// office and a destination type valid at the operation date, and (CargaDeclaracion) one
// declaration of two items with rows in every table a complementary section reads.
//
//   class MiTest : public impresiontest::ImpresionDb {};
//   TEST_F(MiTest, ...) { CargaDeclaracion(); ... }
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "print/CImp.h"
#include "rt/date.h"
#include "rt/decimal.h"

namespace impresiontest {

// The declaration: its internal key, its stored identifier, the operation date.
inline constexpr const char* kIddt = "D000000000000001";
inline constexpr const char* kIddtext = "24001IC04000123@";
inline constexpr const char* kFecha = "15/03/2024";
// BUR "001" and STA "IC04" valid at kFecha (the headers' c1 and c149); IC04 names agency
// "ORG1", so a cancelled declaration of that type is left out of the cancellations.
inline constexpr const char* kAduana = "ADUANA DE PRUEBA";
inline constexpr const char* kDestinacion = "IMPORTACION A CONSUMO";

inline rt::Variant Dec(const char* texto) {
    return rt::Variant(rt::Decimal::Parse(texto));
}

// The values of a field list, in order.
inline std::vector<std::string> Valores(const print::CColImp& col) {
    std::vector<std::string> r;
    for (const auto& imp : col.ColItems()) r.push_back(imp->Valor);
    return r;
}

class ImpresionDb : public coretest::CoreDb {
  protected:
    coretest::PuestoPrueba puesto;
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        db->SetOperDate(kFecha);
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCancelar = false;
        tdb.Insert("BUR", {{"CBUR", "001"},
                           {"LBUR", kAduana},
                           {"DBUREFF", rt::Date::Parse("01/01/2020")},
                           {"DBURFIN", rt::Date::Parse("01/01/2030")}});
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"LSTA", kDestinacion},
                           {"CSTAENT", "S"},
                           {"CSTAORG", "ORG1"},
                           {"DSTAEFF", rt::Date::Parse("01/01/2020")},
                           {"DSTAFIN", rt::Date::Parse("01/01/2030")}});
        tdb.Insert("ORG", {{"CAGE", "ORG1"}, {"LAGE", "ORGANISMO UNO"}});
    }
    void TearDown() override {
        Globales::Reinicia();
        CoreDb::TearDown();
    }

    // The declaration's DDT row alone.
    void Ddt(const char* iddt = kIddt, const char* iddtext = kIddtext,
             rt::Variant idal = rt::Null) {
        tdb.Insert("DDT", {{"IDDT", iddt},
                           {"IDDTEXT", iddtext},
                           {"ISTA", "IC04"},
                           {"CDDTBUR", "001"},
                           {"CDDTIMPEXP", "I"},
                           {"CDDTSTUDEV", "V"},
                           {"IDAL", idal}});
    }
    // An item of the declaration (not split, no list, no advance declaration).
    void Art(const char* nart, const char* nartext, const char* iddt = kIddt) {
        tdb.Insert("ART", {{"IDDT", iddt},
                           {"NART", nart},
                           {"NARTEXT", nartext},
                           {"IESPNCE", "8471.30.12.000A"},
                           {"CARTSBITEM", "N"}});
    }
    // A subitem of few lines: no brand, no code; suffixes as given (Null for none).
    void Sbt(const char* nart, const std::string& isbt, rt::Variant sufijos = rt::Null) {
        tdb.Insert("SBT", {{"IDDT", kIddt},
                           {"NART", nart},
                           {"ISBT", isbt},
                           {"MSBTFOB", Dec("10")},
                           {"QSBTUNTDCL", Dec("1")},
                           {"MSBTUNITAR", Dec("10")},
                           {"CSBTSVL", sufijos}});
    }

    // The whole declaration: items "0001" (split into two subitems, with a list, an
    // advance declaration and two quotas) and "0002" (not split), with rows in SBT, SVL,
    // DCN, AFI, ICT, CPL, DCP, CID, DSN, RTL, TRC, CIB, DIB, JRD, LQA, LIT, MMC, DCM, CCM.
    void CargaDeclaracion() {
        Ddt(kIddt, kIddtext, "23001IC04000099K");
        tdb.Insert("ART", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"NARTEXT", "0001"},
                           {"IESPNCE", "8471.30.12.000A"},
                           {"CARTSBITEM", "S"},
                           {"LISTA", "L1"},
                           {"IDDTAPU", "23001EC01000777M"},
                           {"NARTCUPO", "CUP1"},
                           {"CARTCUPO", "AC1"},
                           {"NARTOCUPO", "CUP2"},
                           {"CARTOCUPO", "AC2"}});
        tdb.Insert("ART", {{"IDDT", kIddt},
                           {"NART", "0002"},
                           {"NARTEXT", "0002"},
                           {"IESPNCE", "8471.41.00.000B"},
                           {"CARTSBITEM", "N"}});

        // Subitems of item 0001; item 0002 is not split, so its row prints nothing.
        tdb.Insert("SBT", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"ISBT", "0001"},
                           {"MSBTFOB", Dec("1234.5")},
                           {"QSBTUNTDCL", Dec("10")},
                           {"MSBTUNITAR", Dec("123.45")},
                           {"QSBTDE", Dec("12.5")},
                           {"LSBTMARCA", "ACME X1 v2"},
                           {"CSBTCODEAN", "7790001000011"},
                           {"CSBTSVL", "ZA01-BB00-CC11-DD22"}});
        tdb.Insert("SBT", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"ISBT", "0002"},
                           {"MSBTFOB", Dec("50")},
                           {"QSBTUNTDCL", Dec("2")},
                           {"MSBTUNITAR", Dec("25")}});
        tdb.Insert("SBT",
                   {{"IDDT", kIddt}, {"NART", "0002"}, {"ISBT", "0001"}, {"MSBTFOB", Dec("1")}});
        tdb.Insert("SVL", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"CSVLSVL", "ZA99"},
                           {"LSVLSVL", "Zona\r\nalta\n"}});
        tdb.Insert(
            "SVL",
            {{"IDDT", kIddt}, {"NART", "0001"}, {"CSVLSVL", "CC11"}, {"LSVLSVL", "Color celeste"}});

        // Cancellations of item 0001: one with a certificate, one of a type that names
        // an agency (left out), one with blanks and Nulls.
        tdb.Insert("DCN", {{"IDCN", kIddt},
                           {"NDCNART", "0001"},
                           {"IDCNAPU", "23001EC01000555K"},
                           {"IDCNESPNCE", "8471.30.12.000A"},
                           {"NDCNARTAPU", "1"},
                           {"NDCNSBTAPU", "2"},
                           {"QDCNAPU", Dec("1234.5")},
                           {"CDCNRESOL", "0,5"},
                           {"NDCNORDEN", Dec("3")},
                           {"CDCNEXPAPU", "EXP-1"},
                           {"IDCNCTC", "CTC000000001"},
                           {"NDCNVER", int16_t(2)}});
        tdb.Insert("DCN", {{"IDCN", kIddt},
                           {"NDCNART", "0001"},
                           {"IDCNAPU", "23001IC04000556L"},
                           {"IDCNESPNCE", "8471.30.12.000A"},
                           {"NDCNARTAPU", "1"},
                           {"NDCNSBTAPU", "0"},
                           {"QDCNAPU", Dec("1")}});
        tdb.Insert("DCN", {{"IDCN", kIddt},
                           {"NDCNART", "0001"},
                           {"IDCNAPU", "23001EC01000557"},
                           {"IDCNESPNCE", "  "},
                           {"NDCNARTAPU", "12"},
                           {"NDCNSBTAPU", "0"},
                           {"QDCNAPU", Dec("7")}});
        // Inputs bought locally: item 0001 after its cancellations, item 0002 alone.
        tdb.Insert("AFI", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"CAFIPARA", "8471.30"},
                           {"IAFIDOC", "FAC-0001-00001234"},
                           {"CAFICVEN", "20123456789"},
                           {"QAFICANC", Dec("12.5")}});
        tdb.Insert("AFI", {{"IDDT", kIddt},
                           {"NART", "0002"},
                           {"IAFIDOC", "REM-9"},
                           {"CAFICVEN", "27000000001"},
                           {"QAFICANC", Dec("3")}});

        // Catalogued information of item 0001 (a value over 80 characters).
        tdb.Insert("ICT", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"ISBT", "0001"},
                           {"CCTG", "COLOR"},
                           {"CICT", "ROJO"}});
        tdb.Insert("ICT", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"ISBT", "0001"},
                           {"CCTG", "ANCHO"},
                           {"CICT", std::string(75, 'A') + "BCDEFGHIJ"}});
        tdb.Insert("ICT", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"ISBT", "0002"},
                           {"CCTG", "MODELO"},
                           {"CICT", "X1"}});

        // Complementary information: declaration and item rows; "OCULTO" is not printed.
        Ptr("NOIMPRICPL", 1, "OC", "OCULTO");
        for (const auto& [nart, ccpl, mcpl] :
             {std::tuple<const char*, const char*, std::string>{"0000", "CODDECL", "VALOR DECL"},
              {"0000", "OCULTO", "NO SE VE"},
              {"0002", "CODITEM2", "V2"},
              {"0001", "CODIGO-LARGO-20CHAR", std::string(40, 'X')}})
            tdb.Insert("CPL", {{"ICPL", kIddt}, {"NART", nart}, {"CCPL", ccpl}, {"MCPL", mcpl}});

        // Quotas of item 0001 and its certificates.
        tdb.Insert("DCP", {{"IDDT", kIddt}, {"CCUP", "CUP1"}, {"CCUPDESC", "Cupo uno"}});
        tdb.Insert("DCP", {{"IDDT", kIddt}, {"CCUP", "CUP2"}, {"CCUPDESC", std::string(80, 'Q')}});
        tdb.Insert("CID", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"IETI", "CTC20240000001"},
                           {"NIIMORDEN", int16_t(1)},
                           {"NETIVER", int16_t(3)}});
        tdb.Insert("CID", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"IETI", "CTC20240000000"},
                           {"NIIMORDEN", int16_t(1)}});

        // Descriptions and labels: item 0002 its own (two blocks, 150 characters);
        // item 0001 per subitem (its own "0000" row is not printed).
        tdb.Insert("DSN", {{"IDDT", kIddt},
                           {"NART", "0002"},
                           {"ISBT", "0000"},
                           {"NDSNBLQ", int16_t(2)},
                           {"CDSNDSC", std::string(20, 'B')}});
        tdb.Insert("DSN", {{"IDDT", kIddt},
                           {"NART", "0002"},
                           {"ISBT", "0000"},
                           {"NDSNBLQ", int16_t(1)},
                           {"CDSNDSC", std::string(130, 'A')}});
        tdb.Insert("RTL", {{"IDDT", kIddt},
                           {"NART", "0002"},
                           {"ISBT", "0000"},
                           {"CRTLROT", "R01"},
                           {"CRTLVALOR", "ROTULO X"}});
        tdb.Insert("DSN", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"ISBT", "0000"},
                           {"NDSNBLQ", int16_t(1)},
                           {"CDSNDSC", "NO SE IMPRIME"}});
        tdb.Insert("DSN", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"ISBT", "0002"},
                           {"NDSNBLQ", int16_t(1)},
                           {"CDSNDSC", "Subitem dos"}});
        tdb.Insert("RTL", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"ISBT", "0001"},
                           {"CRTLROT", "R02"},
                           {"CRTLVALOR", ""}});

        // Third parties, gross income and PAC/origin rows.
        tdb.Insert("TRC", {{"IDDT", kIddt},
                           {"CTRCTIPDOC", "CUIT"},
                           {"CTRCNUMDOC", "20123456789"},
                           {"LTRCNOMBRE", "PEREZ JUAN"},
                           {"LTRCDOMIC", "CALLE 1 123"}});
        tdb.Insert("CIB", {{"IDDT", kIddt},
                           {"CCIBSTUIB", "S"},
                           {"CCIBEXENTO", "N"},
                           {"CCIBINSCON", "S"},
                           {"CCIBNUMINS", "9011234567"}});
        tdb.Insert(
            "DIB",
            {{"IDDT", kIddt}, {"CDIBJURIS", "901"}, {"QDIBCOEFIC", Dec("0.25")}, {"CDIBVEN", "S"}});
        tdb.Insert("JRD", {{"CJRD", "901"},
                           {"LJRDDESC", "BUENOS AIRES"},
                           {"CJRDTAX", "IB901"},
                           {"QJRDALILOC", Dec("3.5")},
                           {"QJRDALINOLOC", Dec("2.5")},
                           {"DJRDEFF", rt::Date::Parse("01/01/2020")},
                           {"DJRDFIN", rt::Date::Parse("01/01/2030")}});
        tdb.Insert(
            "LQA",
            {{"ILIQ", kIddt}, {"NART", "0001"}, {"CLQATAX", "IB901"}, {"QLQACOEFIC", Dec("3.5")}});
        tdb.Insert("LIT", {{"ILIQ", kIddt}, {"CLITTAX", "IB901"}, {"MLIT", Dec("1234.5")}});
        tdb.Insert("MMC",
                   {{"IDDT", kIddt}, {"NART", "0001"}, {"MARCA", "CCPAC"}, {"VALOR", Dec("1")}});
        tdb.Insert("DCM", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"CIDCM", "24001IC04000001A"},
                           {"CDCMNART", "0001"},
                           {"CDCMPAYPAC", "076"},
                           {"CDCMUNTEST", "01"},
                           {"QDCMUNTEST", Dec("5")}});
        tdb.Insert("CCM", {{"IDDT", kIddt},
                           {"NART", "0001"},
                           {"CCCM", "EXP"},
                           {"MCCM", "VAL"},
                           {"CCCMNART", "0001"}});
    }

    // The rows of IMP as "sheet|form|box|value", in sheet, form and box order.
    std::vector<std::string> FilasImp(const std::string& donde = "1 = 1") {
        std::vector<std::string> r;
        auto rs = tdb.Query("SELECT nro_hoja, tipo, NRO_CAMPO, valor FROM IMP WHERE " + donde +
                            " ORDER BY nro_hoja, tipo, length(NRO_CAMPO), NRO_CAMPO");
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("nro_hoja").ToString() + "|" + rs->Value("tipo").ToString() +
                        "|" + rs->Value("NRO_CAMPO").ToString() + "|" +
                        rs->Value("valor").ToString());
        return r;
    }
};

}  // namespace impresiontest
