// Every place the program writes a text into a column, with the longest text it lets through
// there, against the column's declared width read from the real schema on each engine. A
// statement's parameter stores a longer text whole, but a record set's field (the
// retrieval's blocks, a declaration's lock) refuses it: a value that goes in by one route
// then cannot come back by the other. The test lists every column narrower than what is let
// into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ado/connection.h"
#include "retrieval/Mapas.h"
#include "rt/text.h"
#include "testsupport/test_database.h"

namespace {

using testsupport::TestDatabase;

// One place: where the text comes from, the longest it lets through (a number of
// characters, or the width of the reference column its check looks the value up in) and
// the column it is written into, "TABLE.COLUMN".
struct Lugar {
    std::string donde;
    long maximo = 0;
    std::string columna;
    std::string segun = {};  // the reference column whose values alone are let through
};

// The entry fields of the forms that store a declaration, with their maximum lengths, and
// the interface file's fields that have a limit of their own (every other field of the file
// is refused when longer than its column: LeeArchivo's check of the values).
const std::vector<Lugar>& Campos() {
    static const std::vector<Lugar> campos = {
        // The cover sheet (declaration/FCaratulaUsos.cpp, SetFormatos).
        {"FCaratula AcCddtBurdst", 3, "DDT.CDDTBURDST"},
        {"FCaratula AcCddtiva", 1, "DDT.CDDTIVA"},
        {"FCaratula AcCddtmot", 11, "DDT.CDDTMOT"},
        {"FCaratula AcCddtpaidst", 3, "DDT.CDDTPAIDST"},
        {"FCaratula AcIdal", 16, "DDT.IDAL"},
        {"FCaratula AcIsta", 4, "DDT.ISTA"},
        {"FCaratula AcLddtnomfod", 50, "DDT.LDDTNOMFOD"},
        {"FCaratula AcNddtimmioe", 11, "DDT.NDDTIMMIOE"},
        {"FCaratula AcNddtnumcvt", 12, "DDT.NDDTNUMCVT"},
        {"FCaratula AcCddtdevfob", 3, "DDT.CDDTDEVFOB"},
        {"FCaratula AcCddtdevfle", 3, "DDT.CDDTDEVFLE"},
        {"FCaratula AcCddtdevass", 3, "DDT.CDDTDEVASS"},
        {"FCaratula AcCddtfacpag", 1, "DDT.CDDTFACPAG"},
        {"FCaratula AcCddtincote", 4, "DDT.CDDTINCOTE"},
        {"FCaratula AcReferencia (invoices)", 30, "DVD.LDVDREFDOC"},
        {"FCaratula AcTipo (third parties)", 4, "TRC.CTRCTIPDOC"},
        {"FCaratula AcNumero (third parties)", 12, "TRC.CTRCNUMDOC"},
        {"FCaratula AcNombre (third parties)", 30, "TRC.LTRCNOMBRE"},
        {"FCaratula AcDomicilio (third parties)", 50, "TRC.LTRCDOMIC"},
        {"FCaratula AcCzcp", 16, "CPL.CCPL"},
        {"FCaratula AcMcpl", 40, "CPL.MCPL"},
        // The packages form (packages/FBultos.cpp).
        {"FBultos AcSrvIdso", 16, "DDT.IDSO"},
        {"FBultos AcCddtpfxtit", 5, "DDT.CDDTPFXTIT"},
        {"FBultos AcCddtcrpzn1", 18, "DDT.CDDTCRPZN1"},
        {"FBultos AcCddtdep", 3, "DDT.CDDTDEP"},
        {"FBultos AcCddtmrqnum", 35, "DDT.CDDTMRQNUM"},
        {"FBultos AcCddttransp", 11, "DDT.CDDTTRANSP"},
        {"FBultos AcCddtmdetrn", 1, "DDT.CDDTMDETRN"},
        {"FBultos AcNddtimmtrn", 20, "DDT.NDDTIMMTRN"},
        {"FBultos AcCddtpaytrn", 3, "DDT.CDDTPAYTRN"},
        {"FBultos AcCbulnatemb", 2, "BUL.CBULNATEMB"},
        {"FBultos AcCbulext", 1, "BUL.CBULEXT"},
        {"FBultos AcLbulnumcls", 100, "BUL.LBULNUMCLS"},
        // The item form (items/FItemCarga.cpp, SetFormatos, and its checks).
        {"FItem AcCarttyp", 1, "ART.CARTTYP"},
        {"FItem AcIespnce", 16, "ART.IESPNCE"},
        {"FItem AcIespnalgat (Naladisa 10 or Gatt 11 characters)", 11, "ART.IESPNALGAT"},
        {"FItem AcLista (a list of LST)", 0, "ART.LISTA", "LST.CODLISTA"},
        {"FItem AcCartuso", 1, "ART.CARTUSO"},
        {"FItem AcCartpayori", 3, "ART.CARTPAYORI"},
        {"FItem AcCartpayprc", 3, "ART.CARTPAYPRC"},
        {"FItem AcCartuntofi", 3, "ART.CARTUNTOFI"},
        {"FItem AcCartuntdcl", 2, "ART.CARTUNTDCL"},
        {"FItem AcCVen (advantages)", 20, "SRG.CSRG"},
        {"FItem AcCzcp", 16, "CPL.CCPL"},
        {"FItem acIddtApu (cancellations)", 16, "DCN.IDCNAPU"},
        {"FItem dqnExpte (cancellations)", 14, "DCN.CDCNEXPAPU"},
        {"FItem AcCtc (certificates)", 14, "CID.IETI"},
        {"FItemCtc AcIafidoc", 39, "AFI.IAFIDOC"},
        {"FItemCtc AcCaficVen", 11, "AFI.CAFICVEN"},
        {"FPostItemInsumos AcIafidoc", 39, "AFI.IAFIDOC"},
        {"FPostItemInsumos AcCaficVen", 11, "AFI.CAFICVEN"},
        {"FItemInfAd AcMcpl (a text code)", 40, "CPL.MCPL"},
        {"frmBatchDocs dqnRef", 39, "DVD.LDVDREFDOC"},
        {"FDescItem acCodRotulo", 14, "RTL.CRTLROT"},
        {"FDescItem acValRotulo", 50, "RTL.CRTLVALOR"},
        // The PAC/origin form (certification/FPacOri.cpp): export documents and PAC/ROM.
        {"FPacOri AcCodigo", 5, "CCM.CCCM"},
        {"FPacOri AcValor", 40, "CCM.MCCM"},
        {"FPacOri AcItemDE", 18, "CCM.CCCMNART"},
        {"FPacOri destination (PAC/ROM)", 16, "DCM.CIDCM"},
        {"FPacOri item (PAC/ROM)", 18, "DCM.CDCMNART"},
        // Gross income (declaration/FIngBrutos.cpp) and the general budget's guarantee.
        {"FIngBrutos AcCcibnumins", 12, "CIB.CCIBNUMINS"},
        {"FIngBrutos AcCdibjuris", 3, "DIB.CDIBJURIS"},
        {"frmPresupGral AcCLGPGAR", 12, "LGP.CLGPGAR"},
        {"fPresupPost AcCLGPGAR", 12, "LGP.CLGPGAR"},
        // The provisional certificates (certification/frmCtc.cpp).
        {"frmCtc AcCuit", 11, "KETI.KCETIIMPEXP"},
        {"frmCtc AcIespnce", 10, "KETI.KCETINCM"},
        {"frmCtc AcClaseCert", 3, "KETI.KCETICLASE"},
        {"frmCtc AcKcetiunivta", 2, "KETI.KCETIUNIVTA"},
        {"frmCtc AcDocInicio", 39, "KETI.KCETIDITR"},
        {"frmCtc AcDictamen", 39, "KETI.KCETDTCN"},
        {"frmCtc AcKciimncm", 10, "KIIM.KCIIMNCM"},
        {"frmCtc AcKciimumm", 2, "KIIM.KCIIMUMM"},
        // The interface file: a text complementary datum (LeeArchivo ValidaMcpl).
        {"interface file CPL value of a text code", 40, "CPL.MCPL"},
    };
    return campos;
}

std::string Mayus(const std::string& s) {
    return rt::UCase(s);
}

// The declared width of every text column, "TABLE.COLUMN" in upper case, as the catalogue
// of the engine reports it.
std::map<std::string, long> Anchos(TestDatabase& db) {
    std::map<std::string, long> out;
    for (auto rs = db.Query("SELECT TABLE_NAME, COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM"
                            " INFORMATION_SCHEMA.COLUMNS WHERE CHARACTER_MAXIMUM_LENGTH > 0");
         !rs->Eof(); rs->MoveNext())
        out[Mayus(rs->Value("TABLE_NAME").ToString() + "." + rs->Value("COLUMN_NAME").ToString())] =
            rs->Value("CHARACTER_MAXIMUM_LENGTH").ToLong();
    return out;
}

bool TerminaEn(const std::string& s, const std::string& fin) {
    return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

// Every place: the fields above; the installation identifier into each column that keeps
// it; and the retrieval's blocks, written through a record set, which bring back what the
// fields stored (the upload sends what the local columns hold).
std::vector<Lugar> Lugares(const std::map<std::string, long>& anchos) {
    std::vector<Lugar> out = Campos();
    for (const auto& [columna, ancho] : anchos)
        if (TerminaEn(columna, ".TEKALID") || TerminaEn(columna, ".CDDTTEKALID"))
            out.push_back(
                {"the installation identifier (WSID)", ado::kWorkstationIdLength, columna});
    for (const Reimpresion::Mapa& m : Reimpresion::Mapas())
        for (const Reimpresion::Columna& c : m.columnas) {
            const std::string columna = Mayus(std::string(m.tabla) + "." + c.nombre);
            for (const Lugar& l : Campos())
                if (Mayus(l.columna) == columna)
                    out.push_back(
                        {std::string("retrieval block ") + m.tabla + " (record set) of " + l.donde,
                         l.maximo, columna, l.segun});
        }
    return out;
}

class AnchoDeColumnas : public testsupport::DbEngineTest {};

TEST_P(AnchoDeColumnas, EveryColumnIsAtLeastAsWideAsWhatTheProgramLetsIntoIt) {
    TestDatabase db(GetParam());
    const std::map<std::string, long> anchos = Anchos(db);
    auto ancho = [&](const std::string& columna) {
        const auto it = anchos.find(Mayus(columna));
        return it == anchos.end() ? -1L : it->second;
    };
    std::vector<std::string> estrechas;
    for (const Lugar& l : Lugares(anchos)) {
        SCOPED_TRACE(l.donde);
        const long maximo = l.segun.empty() ? l.maximo : ancho(l.segun);
        const long tiene = ancho(l.columna);
        ASSERT_GT(maximo, 0) << "no text column " << l.segun;
        ASSERT_GT(tiene, 0) << "no text column " << l.columna;
        if (tiene < maximo)
            estrechas.push_back(l.columna + " varchar(" + std::to_string(tiene) + ") < " +
                                std::to_string(maximo) + ": " + l.donde);
    }
    std::sort(estrechas.begin(), estrechas.end());
    EXPECT_EQ(estrechas, std::vector<std::string>{});
}

TEKAL_ON_BOTH_ENGINES(AnchoDeColumnas);

}  // namespace
