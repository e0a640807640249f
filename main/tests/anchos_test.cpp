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
#include "declaration/FCaratula.h"
#include "dorquin/dorquin.h"
#include "items/FItem.h"
#include "packages/FBultos.h"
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

// The fields of the other forms that store a declaration, with their maximum lengths.
const std::vector<Lugar> kOtrosCampos = {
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
    // The packages form's title identifier: prefix, number, blanks and the manifest
    // identifier right-aligned, 39 characters in all.
    {"FBultos title identifier (prefix, number, manifest)", 39, "DDT.ITIT"},
    // The interface file: a text complementary datum (LeeArchivo ValidaMcpl).
    {"interface file CPL value of a text code", 40, "CPL.MCPL"},
};

// Where each text field of a form read below goes: its column, and what its own check lets
// through when that is tighter than its maximum length (or its only bound: a field without
// a maximum length whose check takes only the values of a reference column).
struct Destino {
    std::string columna;
    std::string segun = {};
    long maximo = 0;  // the field's check's own bound; 0: its maximum length
};
using Destinos = std::map<std::string, Destino>;

const Destinos kCaratula = {
    {"AcCddtBurdst", {"DDT.CDDTBURDST"}},
    {"AcCddtiva", {"DDT.CDDTIVA"}},
    {"AcCddtmot", {"DDT.CDDTMOT"}},
    {"AcCddtpaidst", {"DDT.CDDTPAIDST"}},
    {"AcIdal", {"DDT.IDAL"}},
    {"AcIsta", {"DDT.ISTA"}},
    {"AcLddtnomfod", {"DDT.LDDTNOMFOD"}},
    {"AcNddtimmioe", {"DDT.NDDTIMMIOE"}},
    {"AcNddtnumcvt", {"DDT.NDDTNUMCVT"}},
    {"AcCddtdevfob", {"DDT.CDDTDEVFOB"}},
    {"AcCddtdevfle", {"DDT.CDDTDEVFLE"}},
    {"AcCddtdevass", {"DDT.CDDTDEVASS"}},
    {"AcCddtfacpag", {"DDT.CDDTFACPAG"}},
    {"AcCddtincote", {"DDT.CDDTINCOTE"}},
    {"AcOrganismo", {"DDT.CDDTORG"}},
    {"AcReferencia", {"DVD.LDVDREFDOC"}},  // the invoices
    {"acPresencia", {"DVD.CDVDPRSDOC"}},
    {"AcTipo", {"TRC.CTRCTIPDOC"}},  // the third parties
    {"AcNumero", {"TRC.CTRCNUMDOC"}},
    {"AcNombre", {"TRC.LTRCNOMBRE"}},
    {"AcDomicilio", {"TRC.LTRCDOMIC"}},
    {"AcCzcp", {"CPL.CCPL"}},
    {"AcMcpl", {"CPL.MCPL"}},
};

const Destinos kItem = {
    {"AcCarttyp", {"ART.CARTTYP"}},
    {"AcIespnce", {"ART.IESPNCE"}},
    {"AcIespnalgat", {"ART.IESPNALGAT", "", 11}},  // Naladisa 10 or Gatt 11 characters
    {"AcLista", {"ART.LISTA", "LST.CODLISTA"}},
    {"AcCartuso", {"ART.CARTUSO"}},
    {"AcCartpayori", {"ART.CARTPAYORI"}},
    {"AcCartpayprc", {"ART.CARTPAYPRC"}},
    {"acCartPagReg", {"ART.CARTPAGREG", "PTR.CPTRNAT"}},  // a code of group TABON
    {"acCartCalDst", {"ART.CARTCALDST", "PTR.CPTRNAT"}},
    {"AcCartuntofi", {"ART.CARTUNTOFI"}},
    {"AcCartuntdcl", {"ART.CARTUNTDCL"}},
    {"AcCtc", {"CID.IETI"}},
    {"AcCVen", {"SRG.CSRG"}},  // the advantages
    {"AcCzcp", {"CPL.CCPL"}},
    {"AcMcpl", {"CPL.MCPL", "", 40}},  // as the code's kind sets it: text up to 40
    {"acIddtApu", {"DCN.IDCNAPU"}},    // the cancellations
    {"dqnExpte", {"DCN.CDCNEXPAPU"}},
    {"dqnCertif", {"DCN.CDCNRESOL"}},
    {"AcICtc", {"CID.IETI"}},  // the certificates and their inputs bought locally
    {"AcIafidoc", {"AFI.IAFIDOC"}},
    {"AcCaficVen", {"AFI.CAFICVEN"}},
    {"ACNcm", {"AFI.CAFIPARA"}},
    {"dqnCodEAN", {"ART.CARTCODEAN"}},  // the product codes
    {"dqnCodEANSBT", {"SBT.CSBTCODEAN"}},
};

const Destinos kBultos = {
    {"AcSrvIdso", {"DDT.IDSO"}},
    {"AcCddtpfxtit", {"DDT.CDDTPFXTIT"}},
    {"AcCddtcrpzn1", {"DDT.CDDTCRPZN1"}},
    {"AcCddtdep", {"DDT.CDDTDEP"}},
    {"AcCddtmrqnum", {"DDT.CDDTMRQNUM"}},
    {"AcCddttransp", {"DDT.CDDTTRANSP"}},
    {"AcCddtmdetrn", {"DDT.CDDTMDETRN"}},
    {"AcNddtimmtrn", {"DDT.NDDTIMMTRN"}},
    {"AcCddtpaytrn", {"DDT.CDDTPAYTRN"}},
    {"AcPresenciaDoc", {"DVD.CDVDPRSDOC"}},  // the yes or no code goes there
    {"AcCbulnatemb", {"BUL.CBULNATEMB"}},
    {"AcCbulext", {"BUL.CBULEXT"}},
    {"AcLbulnumcls", {"BUL.LBULNUMCLS"}},
};

// The text fields of a form as it formats them (each field's mask and maximum length): a
// place for each, by its row above; a text field without one fails the test, so a field
// added to the form comes into the table.
template <class Forma>
std::vector<Lugar> CamposDe(const std::string& nombre, const Destinos& destinos) {
    Forma f;
    f.SetFormatos();
    std::vector<Lugar> out;
    for (const forms::Control* c : f.Controls()) {
        const auto* d = dynamic_cast<const dorquin::Dorquin*>(c);
        if (!d || d->TypeMask() != dorquin::CK_TIPOS::TText) continue;
        const std::string donde = nombre + " " + d->Name();
        const auto it = destinos.find(d->Name());
        if (it == destinos.end()) {
            ADD_FAILURE() << donde << " (MaxLength " << d->MaxLength()
                          << ") writes into which column? Give it a row";
            continue;
        }
        const Destino& t = it->second;
        const long maximo = t.maximo ? t.maximo : d->MaxLength();
        if (maximo == 0 && t.segun.empty())
            ADD_FAILURE() << donde << " has no maximum length: any text goes into " << t.columna;
        out.push_back({donde, maximo, t.columna, t.segun});
    }
    return out;
}

// The forms read at run time, and the fields of the other forms that store a declaration
// with their maximum lengths; the interface file's fields that have a limit of their own
// (every other field of the file is refused when longer than its column: LeeArchivo's check
// of the values).
std::vector<Lugar> Campos() {
    std::vector<Lugar> out;
    for (const std::vector<Lugar>& forma :
         {CamposDe<FCaratula>("FCaratula", kCaratula), CamposDe<items::FItem>("FItem", kItem),
          CamposDe<packages::FBultos>("FBultos", kBultos)})
        out.insert(out.end(), forma.begin(), forma.end());
    out.insert(out.end(), kOtrosCampos.begin(), kOtrosCampos.end());
    return out;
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
    const std::vector<Lugar> campos = Campos();
    std::vector<Lugar> out = campos;
    for (const auto& [columna, ancho] : anchos)
        if (TerminaEn(columna, ".TEKALID") || TerminaEn(columna, ".CDDTTEKALID"))
            out.push_back(
                {"the installation identifier (WSID)", ado::kWorkstationIdLength, columna});
    for (const Reimpresion::Mapa& m : Reimpresion::Mapas())
        for (const Reimpresion::Columna& c : m.columnas) {
            const std::string columna = Mayus(std::string(m.tabla) + "." + c.nombre);
            for (const Lugar& l : campos)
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
