// The item store: the ART row of the item shown and the writers of its dependent tables,
// all in one transaction, so that a failure leaves the item's rows as they were (a new
// item leaves none).
#include <optional>
#include <string>

#include "core/CDataBase.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "forms/host.h"
#include "items/BCompartido.h"
#include "items/BatchFnc.h"
#include "items/FItem.h"
#include "items/ItemDb.h"
#include "rt/error.h"

namespace BCompartido {

// Returns true whenever the call comes back, so callers learn of a failed delete by the exception
// ExecSP raises. The parameter list is cleared first because it is kept on the shared database
// object between calls.
bool BorraComplement(const std::string& iddt, const std::string& nart) {
    CDataBase& db = Globales::DataBase();
    db.ClearParamSP();
    db.AddParamSP("RETURN_VALUE", 3, 4, 0, {});
    db.AddParamSP("@NART_1", 200, 1, 4, rt::Variant(nart));
    db.AddParamSP("@IDDT_2", 200, 1, 16, rt::Variant(iddt));
    db.ExecSP("sp_BorraComplement");
    return true;
}

}  // namespace BCompartido

namespace items {
namespace {

// With gModo at 0 Actualiza_ART adds a row and at 2 GuardaItem hands over to BorraItem. Any other
// value is saved as a change to a row that must already exist.
constexpr int32_t kModoAlta = 0;
constexpr int32_t kModoBaja = 2;

// Null for an empty text or "0" (no EAN code, no quota, no agreement).
rt::Variant NuloSiVacio(const std::string& texto) {
    // The comparison is with the exact text: "0" and "" become Null, while "00" or "0.0" would be
    // stored as they are.
    if (texto.empty() || texto == "0") return rt::Variant(rt::Null);
    return rt::Variant(texto);
}

// Fills ART's link columns: the current gIddt when the item has dependent lines, Null when it has
// none.
rt::Variant IddtSi(bool hay) {
    return hay ? rt::Variant(Globales::gIddt) : rt::Variant(rt::Null);
}

}  // namespace

// True means that the rows were confirmed, or in delete mode that BorraItem said so. A false with
// errorDeBase also false is a refusal or an error of another kind. The pointer may be null.
bool FItem::GuardaItem(const std::function<bool()>& resultados, bool* errorDeBase) {
    // Declared outside the try so that it outlives it: the catch can end it early, and the results
    // step still runs inside it.
    std::optional<CDataBase::Transaccion> tx;
    if (errorDeBase) *errorDeBase = false;
    try {
        // Leaves before a transaction is opened here and without calling resultados, but an error
        // thrown by BorraItem still reaches the catch below.
        if (gModo == kModoBaja) return BorraItem();
        // The cache may be asked of the server: brought up to date before the writes.
        if (gAraCall.PosTieneSuf) {
            std::string err;
            if (!ItemDb::ActualizaSUFVAL(AcIespnce.Value().ToString(), err)) return false;
        }
        // Opened after the suffix cache is refreshed, so a later failure of the writers does not
        // undo that refresh.
        tx.emplace(Globales::DataBase());
        if (!EscribeItem()) return false;
    } catch (const rt::Error& e) {
        // The transaction ends before the error is shown, so it is not held open while the message
        // waits for the user.
        tx.reset();
        if (errorDeBase) *errorDeBase = BatchFnc::EsErrorDeBase(e);
        Frontera::MuestraErrorNumero(e);
        return false;
    }
    // Runs with the rows written but not yet confirmed, so a false here discards them too. An
    // empty function is skipped. It stands outside the try: its exceptions go to the caller, and
    // unwinding drops the transaction.
    if (resultados && !resultados()) return false;
    tx->Confirma();
    return true;
}

// Must run inside GuardaItem's transaction: the first writer to answer false stops the chain, and
// the rows already written are undone only because the caller then does not confirm.
bool FItem::EscribeItem() {
    const std::string& iddt = Globales::gIddt;
    ItemEnMemoria& m = gAraCall;
    // Comes before the writers, which insert the dependent rows afresh; run after them, it would
    // work on the rows just stored.
    BCompartido::BorraComplement(iddt, m.Nart);
    if (!Actualiza_ART()) return false;
    for (const auto* escritor : {&later::FItem::Actualiza_SRG, &later::FItem::Actualiza_CPL})
        if (!(*escritor)(*this)) return false;
    if (!later::BatchFnc::Actualiza_DSC(m)) return false;
    for (const auto* escritor : {&later::BatchFnc::Actualiza_DCN, &later::BatchFnc::Actualiza_CID,
                                 &later::BatchFnc::Actualiza_AFI, &later::BatchFnc::Actualiza_RTL,
                                 &later::BatchFnc::Actualiza_DSN})
        if (!(*escritor)(*this)) return false;
    if (m.PosTieneSuf && !later::BatchFnc::Actualiza_SVL(iddt, m.Nart)) return false;
    if (LVSItem.ItemCount() > 0 && !later::FItem::Actualiza_SBT(*this)) return false;
    // The item's own suffixes are stored with its EAN code unless CArtSBItem holds gCodSi. When
    // the step does not apply it counts as a success and the chain goes on.
    if (!m.SufijosIng.empty() && m.CArtSBItem != Globales::gCodSi &&
        !later::BatchFnc::Actualiza_SBT_ITEM(iddt, m.Nart, m.SufijosIng,
                                             dqnCodEAN.Value().ToString()))
        return false;
    if (!later::CMarcarDesp::ActualizaMarcas(m, m.Iddt, m.Nart)) return false;
    if (!later::CMarcarDesp::ActualizaReglas(m, m.Iddt, m.Nart)) return false;
    if (!later::CMsgDesp::ActualizaMsgs(m, m.Iddt, m.Nart)) return false;
    if (!later::CAraCall::ActualizarModelos(m)) return false;

    // Catalogued by its own EAN code, else by every sub-item's.
    m.CArtCatal = !dqnCodEAN.Value().ToString().empty() || later::FItem::SbtWhitCodEan(*this);
    // With no EAN code on the item, an empty sub-item list gives gCodNo, and so do three sub-items
    // of which one lacks a code. The CRC is then stored as Null.
    const rt::Variant catal(m.CArtCatal ? Globales::gCodSi : Globales::gCodNo);
    const rt::Variant crc =
        m.CArtCatal ? rt::Variant(gCatalogo->GetCrc("")) : rt::Variant(rt::Null);
    // Needs the ART row that Actualiza_ART has written above; for a new item there would be
    // nothing to update before that.
    Globales::DataBase().ExecuteSQL(
        "UPDATE ART SET CARTCATAL = ?, CARTCRC = ? WHERE IDDT = ? AND NART = ?",
        {catal, crc, rt::Variant(iddt), rt::Variant(m.Nart)});

    return later::BatchFnc::Actualiza_DCP(m.Iddt, m.CupoL, m.DescCupoL, m.CupoV, m.DescCupoV);
}

// One editable recordset serves both modes: a new item adds a row to it, a changed one edits the
// row found. A change to a row that is no longer there answers false without writing.
bool FItem::Actualiza_ART() {
    return rt::Extending("FItem.Actualiza_ART", [&] {
        CDataBase& db = Globales::DataBase();
        ItemEnMemoria& m = gAraCall;
        ado::RecordsetPtr rs;
        const bool existe =
            db.GetRs("SELECT * FROM ART WHERE IDDT = ? AND NART = ?", {Globales::gIddt, m.Nart}, rs,
                     CDataBase::kCmdText, CDataBase::kRsReadWrite);
        if (gModo == kModoAlta)
            rs->AddNew();
        else if (!existe)
            return false;
        ado::Recordset& r = *rs;
        try {
            const rt::Variant invalido(Globales::gCodInvalido);
            r.SetValue("NARTEXT", AcNartext.Text());
            r.SetValue("CARTTYP", AcCarttyp.Value());
            // Must precede CalcMomentoImponible, which receives just the item in memory and would
            // otherwise work with the previous type.
            m.Carttyp = AcCarttyp.Value().ToString();
            later::CAraCall::CalcMomentoImponible(m);
            r.SetValue("NARTPRDFIN", AcNartprdfin.Text().empty()
                                         ? rt::Variant(rt::Null)
                                         : rt::Variant(AcNartprdfin.Text()));
            r.SetValue("IESPNCE", AcIespnce.Value());
            r.SetValue("IESPNALGAT", AcIespnalgat.Value());
            r.SetValue("LISTA", AcLista.Value());
            // This column and CARTSTUDEV go back to the invalid code on each save, whatever was
            // stored before.
            r.SetValue("CARTETA", invalido);
            r.SetValue("CARTUSO", AcCartuso.Value());
            r.SetValue("QARTKGRNET", AcQartkgrnet.Value());
            r.SetValue("CARTPAYORI", AcCartpayori.Value());
            r.SetValue("CARTPAYPRC", AcCartpayprc.Value());
            r.SetValue("CARTUNTDCL", AcCartuntdcl.Value());
            r.SetValue("QARTUNTDCL", AcQartuntdcl.Value());
            r.SetValue("QARTUNTEST", AcQartuntest.Value());
            r.SetValue("MARTFOB", AcMartfob.Value());
            r.SetValue("MARTASS", AcMartass.Value());
            r.SetValue("MARTFLE", AcMartfle.Value());
            r.SetValue("MARTAJUDED", AcMartjuded.Value());
            r.SetValue("MARTAJUINC", AcMartajuinc.Value());
            r.SetValue("MARTUNITAR", AcMartunitar.Value());
            r.SetValue("MARTPREOFI", AcMartpreofi.Value());
            r.SetValue("CARTUNTOFI", AcCartuntofi.Value());
            r.SetValue("MARTCOEFIC", AcMartcoefic.Value());
            r.SetValue("MARTINSTMP", AcMartinstmp.Value());
            r.SetValue("MARTINSCON", AcMartinscon.Value());
            // With an entered quantity of 10, an item without sub-items stores 10 and one with two
            // sub-items stores 0.
            r.SetValue("QARTUNTDSP", LVSItem.ItemCount() > 0 ? rt::Variant(rt::Decimal(0))
                                                             : AcQartuntdcl.Value());
            r.SetValue("CARTUNTEST", LaCartuntestDesc.Caption());
            r.SetValue("CARTSTUDEV", invalido);
            r.SetValue("CARTUNDE", LaCartundeDesc.Caption());
            r.SetValue("QARTDE", AcQartunde.Value());
            // Gets the row while it is still being edited, so what it sets goes out in the same
            // UpdateBatch.
            later::BatchFnc::ActualizaResultadosART(m, r);
            // Documents and benefits are counted in memory, the other two in the form's lists.
            // Those lists must therefore be filled before saving, or their links would be stored
            // as Null.
            r.SetValue("IDVD", IddtSi(later::CAraCall::DocumentosCount(m) > 0));
            r.SetValue("ICPL", IddtSi(LVInfAd.ItemCount() > 0));
            r.SetValue("IBNF", IddtSi(later::CAraCall::BeneficiosCount(m) > 0));
            r.SetValue("ISRG", IddtSi(LVVen.ItemCount() > 0));
            r.SetValue("CARTPAGREG", acCartPagReg.Value());
            r.SetValue("CARTCALDST", acCartCalDst.Value());
            r.SetValue("CARTCODEAN", NuloSiVacio(dqnCodEAN.Value().ToString()));
            r.SetValue("NARTCUPO", NuloSiVacio(m.CupoV));
            r.SetValue("CARTCUPO", NuloSiVacio(m.CodAcuV));
            r.SetValue("NARTOCUPO", NuloSiVacio(m.CupoL));
            r.SetValue("CARTOCUPO", NuloSiVacio(m.CodAcu));
            r.UpdateBatch();
        } catch (const rt::Error&) {
            // Drops the pending edit or added row from the recordset, then lets the error travel
            // on to GuardaItem, which ends the transaction.
            r.CancelBatch();
            throw;
        }
        r.Close();
        return true;
    });
}

}  // namespace items
