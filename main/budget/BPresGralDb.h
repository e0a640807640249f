#pragma once
// BPresGralDb: the general budget's checks, set-up and writers. The writers read what the
// general budget form has computed and collected through EstadoPresup; each runs in one
// transaction (joining the caller's, so a sequence of writers can be made all or nothing).
#include <string>
#include <utility>
#include <vector>

#include "ado/recordset.h"
#include "rt/decimal.h"
#include "rt/variant.h"

namespace forms {
class Form;
class ListView;
}  // namespace forms

namespace items {
struct CAraCallCampos;
}

namespace budget::BPresGralDb {

// ---- Checks
// The declaration checks before the budget opens; their message shown. False: do not open.
bool ChequeaPrgn(const std::string& iddt, bool& vedidoz);
// Whether the cover row lets the declaration count as ready; false after its message.
bool VerifDDTPrgn(const std::string& iddt);
// The tenth digit of a certificate number (10 digits, no separators) checks the first nine.
bool DigitoCertInsp(const std::string& numero);
// Whether a line of the certificate list has exactly "1" in its value column.
bool HayCertInspValor(const forms::ListView& lstCertInsp);

// ---- Set-up and clean-up
struct Parametros {
    std::string gTipcmaDol;    // PTR TIPCMA 1
    std::string gTiptaxG;      // PTR TIPTAX 1
    std::string gPosdol;       // PTR POSDOL 1
    ado::RecordsetPtr gRsDDT;  // mode 0: the cover row, updatable
};
// The form's parameters and (mode 0) its cover row; a POSDOL that is neither yes nor no,
// or a missing cover row, is a fatal data error over the owner. A guarantee-motive file
// left by an earlier budget is deleted first.
Parametros InitPresGral(int16_t gModo, const std::string& iddtext, forms::Form* owner);
// Deletes MOTMEM.LOG and closes the cover row (mode 0).
void FinPresGral(int16_t gModo, ado::RecordsetPtr& gRsDDT);

// ---- Writers
using Variables = std::vector<std::pair<std::string, std::string>>;  // name, value

// What the writers read of the form.
struct EstadoPresup {
    std::string iddtext;     // the current declaration id
    std::string iddt;        // the cover row's IDDT
    std::string nddtimmioe;  // the cover row's importer or exporter
    rt::Decimal gTotPag, gTotGar;
    std::string gTipcmaDol;
    const forms::ListView* LvSubCta = nullptr;
    const forms::ListView* LVGar = nullptr;
    const forms::ListView* LstCertInsp = nullptr;
    const forms::ListView* lstDVD = nullptr;  // the cover-budget view's documents
    // The cover tariff call's results.
    Variables rSuf, rInfCom, rMsgs;
    std::string cArtCirvis, cArtRegla;
    rt::Decimal mDdtBasImp;
    rt::Decimal mDdtSen;  // the verified items' FOB total when a certificate is required, else 0
    // The cover's tariff item: its marks, rules and declarant messages.
    items::CAraCallCampos* gAraCall = nullptr;
};

void GrabaLPP(const EstadoPresup& e);
void GrabaLGP(const EstadoPresup& e);
void GrabaLIQ(const EstadoPresup& e);
// The liquidation-currency rate into TPR (a row added when there is none).
void GrabaCotizTPR(const EstadoPresup& e, const rt::Decimal& cotizacion);
// The cover's CPL rows of kinds "S" and "D" removed.
void BorraCplCaratula(const EstadoPresup& e);
void GrabaInfCplCaratula(const EstadoPresup& e);
void GrabaDocsCaratula(const EstadoPresup& e);
void GrabaMensajesDDT(const EstadoPresup& e);
// The three above, then the cover's marks, rules and declarant messages at item "0000";
// a refused marks check stores neither rules nor messages (the rest stays).
void GrabaResultadosCaratula(const EstadoPresup& e);
void ActualizaMontosDDT(const EstadoPresup& e);
void GrabaCertInsp(const EstadoPresup& e);

}  // namespace budget::BPresGralDb
