// The general budget's totals and lists, "&Ok" and "&Almacenar".
#include <string>

#include "budget/BPrgn.h"
#include "budget/CLitMen.h"
#include "budget/frmPresupGral.h"
#include "budget/frmPresupGralComun.h"
#include "core/BMain.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/UtilFnc.h"
#include "core/later/TekalOfic.h"
#include "declaration/BCompartido.h"
#include "declaration/CaratulaDb.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "server/TekalSrvDb.h"
#include "tariff/CalculaCotiz.h"

namespace budget {

using namespace presupgral;

namespace {

constexpr forms::Color kRojo = 192;
constexpr forms::Color kVerde = 32768;

std::vector<std::pair<std::string, std::string>> Pares(const std::shared_ptr<melquin::IVars>& v) {
    std::vector<std::pair<std::string, std::string>> r;
    if (!v) return r;
    // Indexes start at 0 and the order of the source is kept. A missing name or value becomes an
    // empty string, so the writers get a pair for each entry, and a null list gives no pairs.
    for (int32_t i = 0; i < v->Count(); ++i) {
        auto e = v->Item(rt::Variant(i));
        r.emplace_back(e->Name().value_or(""), e->Value().value_or(""));
    }
    return r;
}

}  // namespace

// ---- Totals -----------------------------------------------------------------------------

bool frmPresupGral::ArmaPresupuesto() {
    // The totals are built in order: get the concepts, by calculation in mode 0 or from storage
    // otherwise; show and add them up; convert the amount to pay; then append the total rows. A
    // false result from one of the checked steps ends the method before the total rows are added.
    rt::Decimal sumaPag, sumaGar;
    CLitMen lista;
    if (gModo == 0) {
        // The stored liquidation is dropped next: the budget counts as not done until an
        // accepted upload.
        CaratulaDb::ActualizaPresupDDT(UtilFnc::NzStr(gRsDDT().Value("IDDT")), false);
        if (!BCompartido::PresupuestarGral(lista, *this, vistaLQA)) return false;
    } else {
        if (!lista.Carga(Globales::gIddt, "*")) return false;
        // Guarantee amounts are registered per motive here because this branch loads the concepts
        // instead of calculating them.
        RegistraMotivosGar(lista);
    }
    if (!lista.HayLiquidacion()) {
        for (lista.PrimerConcepto(); !lista.FinLiquidacion(); lista.AvanzaConcepto())
            MuestraConcepto(lista, sumaPag, sumaGar);
        // Only a freshly calculated list is written out; in the other mode it was just loaded
        // under the current id.
        if (gModo == 0) lista.ToArchivoLit(UtilFnc::NzStr(gRsDDT().Value("IDDT")));
    }
    const std::string fecha = Db().OperDate();
    const std::string& impExp = Globales::gCstaImpExp;
    std::string error;
    // The rate for the operation date is obtained before either conversion of the amount to pay.
    if (!CalculaCotiz::CotizacionLiq(fecha, impExp, error)) return false;
    if (!CalculaCotiz::ConvLocal(sumaPag, gTotPagLoc, impExp, error)) return false;
    // The dollar total is worked out only when payment in dollars is possible; otherwise
    // gTotPagDol is not touched here.
    if (gPosdol == Globales::gCodSi) {
        if (!CruceExpo::CotizacionDolar(fecha, impExp, error)) return false;
        if (!CalculaCotiz::ConvDolar(sumaPag, gTotPagDol, fecha, impExp, error)) return false;
    }
    gTotPag = sumaPag;
    FilaPunto(LvLiqGen);
    FilaTotal(LvLiqGen, "TOTAL a Pagar", sumaPag, kRojo);
    gTotGar = sumaGar;
    FilaTotal(LvLiqGen, "TOTAL a Garantizar", sumaGar, kVerde);
    MuestraBeneficios();
    SetMousePointer(forms::MousePointer::Default);
    return true;
}

void frmPresupGral::MuestraConcepto(CLitMen& lista, rt::Decimal& sumaPag, rt::Decimal& sumaGar) {
    std::string tax, tipo, motivo;
    rt::Decimal monto, saldo, boc;
    rt::Date vence;
    lista.GetConceptos(tax, tipo, monto, saldo, boc, vence, motivo);
    const std::string desc = Db().NatLNat("CODTAX", rt::RTrim(tax));
    // A concept with a blank type gets no row and, matching neither letter below, counts in no
    // total.
    if (!rt::Trim(tipo).empty()) {
        // A code without a description still gets its row, so its amount does not vanish from the
        // list.
        forms::ListItem& f = LvLiqGen.AddItem(desc.empty() ? "Sin descripción" : desc);
        f.SetSubItem(1, Miles(monto));
        f.SetSubItem(2, tipo);
        f.SetSubItem(3, Db().NatLNat("MOTGAR", rt::RTrim(motivo)));
    }
    // Other types are listed but not added. Concepts of 100 "P", 40 "G" and 5 of another type give
    // 100 to pay and 40 to guarantee.
    if (tipo == "P")
        sumaPag += monto;
    else if (tipo == "G")
        sumaGar += monto;
}

void frmPresupGral::RegistraMotivosGar(CLitMen& lista) {
    for (lista.PrimerConcepto(); !lista.FinLiquidacion(); lista.AvanzaConcepto()) {
        std::string tax, tipo, motivo;
        rt::Decimal monto, saldo, boc;
        rt::Date vence;
        lista.GetConceptos(tax, tipo, monto, saldo, boc, vence, motivo);
        // Only concepts of the guarantee type feed the per-motive amounts, which the guarantees
        // tab draws on and gives back to when a line is edited.
        if (rt::RTrim(tipo) == gTiptaxGCodigo) BPrgn::AcumulaMotMem(rt::RTrim(motivo), monto);
    }
    // The walk has run the list to its end, so it is put back on the first concept for the caller.
    lista.PrimerConcepto();
}

void frmPresupGral::MuestraBeneficios() {
    // Cleared before the mode test, so the other mode shows an empty list rather than rows from an
    // earlier budget.
    LvBen.Clear();
    if (gModo != 0) return;
    rt::Decimal suma;
    // Runs for both queries below. It captures suma by reference, so the final total covers the
    // two tables together; each query must take the id as its single parameter.
    const auto filas = [&](const char* sql, const char* colTax, const char* colMonto) {
        ado::RecordsetPtr rs;
        Db().GetRs(sql, {rt::Variant(Globales::gIddt)}, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string tax = UtilFnc::NzStr(rs->Value(colTax));
            const rt::Decimal monto = UtilFnc::NzDec(rs->Value(colMonto));
            forms::ListItem& f = LvBen.AddItem(tax);
            f.SetSubItem(1, Miles(monto));
            f.SetSubItem(2, BMain::DescImpuesto(tax));
            suma += monto;
        }
        rs->Close();
    };
    filas("SELECT CBNFTAX, MBNF FROM BNF WHERE IBNF = ? AND NART = '0000' ORDER BY rowid",
          "CBNFTAX", "MBNF");
    filas("SELECT CDBKTAX, MDBKTAX FROM DBK WHERE IDBK = ? AND NDBKARTE = '0000' ORDER BY rowid",
          "CDBKTAX", "MDBKTAX");

    FilaPunto(LvBen);
    // Added even when neither query returned rows, in which case it shows 0.00.
    FilaTotal(LvBen, "TOTAL", suma, kVerde);
}

// ---- What the writers read --------------------------------------------------------------

BPresGralDb::EstadoPresup frmPresupGral::Estado() {
    // Gathers what the writers need in one place. The totals are copied now, but the lists are
    // passed as pointers to the form's own controls, so the result must not outlive the form and
    // the writers see the rows present when they run.
    BPresGralDb::EstadoPresup e;
    e.iddtext = Globales::gIddt;
    // The record supplies the id and the holder only in mode 0 and when it is set; otherwise both
    // come from the values kept outside it.
    if (gModo == 0 && gRsDDTSet) {
        e.iddt = UtilFnc::NzStr(gRsDDTSet->Value("IDDT"));
        e.nddtimmioe = UtilFnc::NzStr(gRsDDTSet->Value("NDDTIMMIOE"));
    } else {
        e.iddt = Globales::gIddt;
        e.nddtimmioe = gCuitImpExp;
    }
    e.gTotPag = gTotPag;
    e.gTotGar = gTotGar;
    e.gTipcmaDol = gTipcmaDol;
    e.LvSubCta = &LvSubCta;
    e.LVGar = &LVGar;
    e.LstCertInsp = &LstCertInspLista;
    e.lstDVD = &vistaLQA.lstDVD;
    e.rSuf = Pares(AraGral->RSuf());
    e.rInfCom = Pares(AraGral->RInfCom());
    e.rMsgs = Pares(AraGral->RMsgs());
    if (gAraCallRecord) {
        e.cArtCirvis = gAraCallRecord->CArtCirvis;
        e.cArtRegla = gAraCallRecord->CArtRegla;
        e.mDdtBasImp = gAraCallRecord->MDdtBasImp;
        // The FOB total is looked up only when the answer asks for an inspection certificate. The
        // variant starts as a decimal zero, so there is a usable number before the call.
        if (gAraCallRecord->CertifInsp) {
            rt::Variant total(rt::Decimal{});
            BCompartido::TotalFobDolar(e.iddt, total);
            e.mDdtSen = UtilFnc::NzDec(total);
        }
        // A borrowed pointer: gAraCallRecord keeps ownership and must stay alive while the state
        // is in use.
        e.gAraCall = gAraCallRecord.get();
    }
    return e;
}

// ---- "&Ok" and "&Almacenar" -------------------------------------------------------------

void frmPresupGral::GrabaCaratula(const BPresGralDb::EstadoPresup& e) {
    // The old results are deleted before the new ones are written, so the order matters. The
    // amounts and certificates below are saved whatever the flag says. Both callers wrap this
    // method in a transaction, so a failure midway leaves nothing confirmed.
    if (gVedidozFlag) {
        BPresGralDb::BorraCplCaratula(e);
        BPresGralDb::GrabaResultadosCaratula(e);
    }
    BPresGralDb::ActualizaMontosDDT(e);
    BPresGralDb::GrabaCertInsp(e);
}

void frmPresupGral::BOk_Click() {
    SetMousePointer(forms::MousePointer::Hourglass);
    const auto normal = [this] { SetMousePointer(forms::MousePointer::Default); };
    try {
        // These checks come before any write or disabling of the form, so a refusal leaves only
        // the pointer to restore.
        if (gVedidozFlag) {
            if (!gOkLQA) {
                normal();
                Catalogo::MsgError(2200);
                return;
            }
            if (gAraCallRecord && gAraCallRecord->CertifInsp && LstCertInspLista.ItemCount() == 0) {
                normal();
                Catalogo::MsgError(232);
                return;
            }
        }
        // A copy is kept because gIddt is cleared once a payment is accepted.
        const std::string id = Globales::gIddt;
        BPresGralDb::EstadoPresup e = Estado();
        if (gModo == 1) {
            {
                // The inner block ends the transaction before the server call, so the database is
                // not held open while waiting, and what is sent has already been confirmed.
                CDataBase::Transaccion tx(Db());
                BPresGralDb::GrabaLPP(e);
                BPresGralDb::GrabaLGP(e);
                tx.Confirma();
            }
            Habilita(false);
            BPresCar.SetEnabled(false);
            if (TekalSrvDb::EnviaPago(id)) {
                forms::MsgBox("Pago Registrado sobre la liquidacion " + id, forms::mb::Information,
                              Globales::kTitulo);
                // Local data for the liquidation is dropped only after the server accepted the
                // payment, and the global id is cleared after that.
                ItemDb::BorraDatosLiq(id);
                Globales::gIddt.clear();
                gOk = true;
                FinPresGral();
                normal();
                Unload();
                return;
            }
            Habilita(true);
            // The payment lines were confirmed before sending, so a refusal cannot be undone by
            // leaving the transaction; BorraPagos is called for the id instead, and the form stays
            // open.
            later::TekalOfic::BorraPagos(id);
        } else {
            Habilita(false);
            {
                // Every writer or none: what the upload sends is stored whole.
                CDataBase::Transaccion tx(Db());
                BPresGralDb::GrabaLPP(e);
                BPresGralDb::GrabaLGP(e);
                BPresGralDb::GrabaLIQ(e);
                BPresGralDb::GrabaCotizTPR(e, UtilFnc::NzDec(CalculaCotiz::GetCotLiq()));
                GrabaCaratula(e);
                tx.Confirma();
            }
            std::string errText;
            const std::string idRed = FMain::Principal().TekalSp().IdRed();
            const bool enviado =
                later::TekalOfic::EnviarSegmento(id, "0000", 4, idRed, errText, false, false);
            // Stored for both outcomes. ArmaPresupuesto sets this mark to false when it
            // recalculates, and only an accepted upload sets it to true.
            CaratulaDb::ActualizaPresupDDT(e.iddt, enviado);
            Habilita(true);
            if (enviado) {
                gOk = true;
                FinPresGral();
                normal();
                Hide();
                return;
            }
        }
    } catch (const rt::Error& err) {
        normal();
        // An exception can arrive while the form is disabled for sending, so it is enabled again
        // here whatever step failed.
        Habilita(true);
        Frontera::MuestraError(err);
        return;
    }
    normal();
}

void frmPresupGral::BAlacenar_Click() {
    try {
        // Saves only the header part that BOk_Click also writes, without payment or guarantee
        // lines and without sending. gOk is not set, and the checks made by BOk_Click are not
        // applied.
        BPresGralDb::EstadoPresup e = Estado();
        {
            CDataBase::Transaccion tx(Db());
            GrabaCaratula(e);
            tx.Confirma();
        }
        FinPresGral();
        Hide();
    } catch (const rt::Error& err) {
        Frontera::MuestraError(err);
    }
}

}  // namespace budget
