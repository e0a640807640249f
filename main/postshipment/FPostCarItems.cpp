// FPostCar: the "&Items" button, the prorating of freight and insurance, the cover
// amounts and the rule that enables the step buttons.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/FPostItem.h"
#include "forms/host.h"
#include "postshipment/BPost.h"
#include "postshipment/FPostCar.h"
#include "rt/date.h"
#include "rt/error.h"

// Opens the items form after bringing the stored amounts up to date. When gMontosModif is set,
// freight and insurance are first spread over the ART rows and the totals written to DDT, so the
// form opens on the amounts now on the screen. HabilitaBotones runs once the form call returns,
// because the work on the items can change which steps are allowed.
void FPostCar::BItem_Click() {
    forms::Hourglass reloj;
    try {
        if (!gRsArt) {
            // The pointer goes back to normal before a message box or form appears, or the user
            // would face an hourglass while expected to answer.
            reloj.Normal();
            forms::MsgBox("Error: No hay ítems", forms::mb::Critical, Globales::kTitulo);
            return;
        }
        if (gMontosModif) {
            const rt::Decimal fob = Catalogo::ValorDecimal(LaMddtfobDesc.Caption());
            const rt::Decimal flete = Catalogo::ValorDecimal(dqnMddtFle.Text());
            const rt::Decimal seguro = Catalogo::ValorDecimal(dqnMddtAss.Text());
            ProrrateaItems(gIddt, fob, flete, seguro);
            ActualizaMontosDDT(gIddt, fob, flete, seguro);
        }
        reloj.Normal();
        later::FPostItem::InitForm(*this, gIddt, AcIddtext.Text(), gCddtcirvis,
                                   LaDddtoficiaDesc.Caption());
        HabilitaBotones();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

// Spreads freight and insurance over the items in proportion to their FOB. With FOB 1000, freight
// 50 and insurance 10 the ratios are 0.05 and 0.01, so an item of FOB 200 gets 10 and 2. Returns
// false when the declaration has no items. Errors are left to the caller, unlike in
// ActualizaMontosDDT.
bool FPostCar::ProrrateaItems(const std::string& pIddt, const rt::Decimal& pMddtfob,
                              const rt::Decimal& pMddtfle, const rt::Decimal& pMddtass) {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT * FROM ART WHERE IDDT = ?", {rt::Variant(pIddt)}, rs,
                                    CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
        rs->Close();
        return false;
    }
    rt::Decimal ratioFlete, ratioSeguro;
    // With a total FOB of zero there is nothing to divide by: both ratios stay 0, and each item's
    // freight and insurance are written as 0.
    if (!pMddtfob.IsZero()) {
        ratioFlete = pMddtfle / pMddtfob;
        ratioSeguro = pMddtass / pMddtfob;
    }
    // Shares as computed: the column's scale is the only rounding.
    for (; !rs->Eof(); rs->MoveNext()) {
        const rt::Decimal fob = UtilFnc::NzDec(rs->Value("MARTFOB"));
        rs->SetValue("MARTASS", rt::Variant(ratioSeguro * fob));
        rs->SetValue("MARTFLE", rt::Variant(ratioFlete * fob));
        rs->Update();
    }
    rs->UpdateBatch();
    rs->Close();
    return true;
}

// Writes the three totals to the declaration's row. It shows its own errors and answers false, so
// a failure here does not stop BItem_Click from opening the items form.
bool FPostCar::ActualizaMontosDDT(const std::string& iddt, const rt::Decimal& fob,
                                  const rt::Decimal& flete, const rt::Decimal& seguro) {
    try {
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs("SELECT MDDTFOB, MDDTFLE, MDDTASS FROM DDT WHERE IDDT = ?",
                                        {rt::Variant(iddt)}, rs, CDataBase::kCmdText,
                                        CDataBase::kRsReadWrite)) {
            rs->Close();
            return false;
        }
        rs->SetValue("MDDTFOB", rt::Variant(fob));
        rs->SetValue("MDDTFLE", rt::Variant(flete));
        rs->SetValue("MDDTASS", rt::Variant(seguro));
        rs->Update();
        rs->UpdateBatch();
        rs->Close();
        return true;
    } catch (const rt::Error& e) {
        Frontera::MuestraErrorNumero(e);
        return false;
    }
}

// True as soon as one item of the declaration carries the invalid code in CARTETA; HabilitaBotones
// then blocks the steps that follow the items.
bool FPostCar::HayItemsInvalidos(const std::string& iddt) {
    ado::RecordsetPtr rs;
    const bool hay =
        Globales::DataBase().GetRs("SELECT * FROM ART WHERE IDDT = ? AND CARTETA = ?",
                                   {rt::Variant(iddt), rt::Variant(Globales::gCodInvalido)}, rs);
    rs->Close();
    return hay;
}

// Decides from the stored declaration which steps are open. Everything but the items button is
// switched off first, so each early return leaves the later steps closed unless it opens one
// itself. The state is read again from DDT on each call, so code that changes CDDTSTUDEV or
// CDDTSTUSGG needs no other notice than calling this.
void FPostCar::HabilitaBotones() {
    CDataBase& db = Globales::DataBase();
    for (forms::CommandButton* b : {&BPresItem, &BPacRom, &BPresGral, &BOfic}) b->SetEnabled(false);
    ado::RecordsetPtr ddt;
    if (!db.GetRs("SELECT * FROM DDT WHERE IDDTEXT = ?", {rt::Variant(AcIddtext.Text())}, ddt)) {
        ddt->Close();
        return;
    }
    const std::string iddt = UtilFnc::NzStr(ddt->Value("IDDT"));
    const std::string circuito = UtilFnc::NzStr(ddt->Value("CDDTCIRVIS"));
    const std::string stuDev = UtilFnc::NzStr(ddt->Value("CDDTSTUDEV"));
    const std::string stuSgg = UtilFnc::NzStr(ddt->Value("CDDTSTUSGG"));
    const bool unidades = UtilFnc::NzStr(ddt->Value("CDDTECO")) == Globales::gCodSi;
    ddt->Close();
    if (unidades) {
        // A units shipment goes straight to the officialisation.
        for (forms::CommandButton* b : {&BItem, &BPresItem, &BPresGral}) b->SetEnabled(false);
        BOfic.SetEnabled(true);
        return;
    }
    const bool invalidos = HayItemsInvalidos(iddt);
    // The cut-over date of the post-shipment rule; a description that is no date counts
    // as a missing one.
    const auto corte = BPost::FechaCorte();
    if (!corte) {
        forms::MsgBox("Debe Telecargar La Tabla PTR", forms::mb::Critical, "Error");
        for (forms::CommandButton* b : {&BItem, &BPresItem, &BPresGral, &BOfic})
            b->SetEnabled(false);
        return;
    }
    // A declaration without an officialisation date counts as officialised before it.
    const auto oficia = rt::Date::TryParse(LaDddtoficiaDesc.Caption());
    const bool antes = !oficia || *oficia < *corte;
    // Any invalid item blocks. Otherwise only a declaration from before the cut-over is blocked,
    // when its circuit is not "R" and no item was modified. Officialised one day before the
    // cut-over, with another circuit and unmodified items, it is blocked; on the cut-over day
    // itself it is not. ItemsModificados is asked last, when the other conditions have not settled
    // the answer.
    const bool bloqueado =
        invalidos || (antes && circuito != "R" && !BPost::ItemsModificados(iddt, gRsArt));
    const bool devValido = stuDev == Globales::gCodValido;
    BItem.SetEnabled(true);
    // The conditions add up step by step: the item budget needs no block, PAC/ROM and the general
    // budget also need a valid CDDTSTUDEV, and the officialisation also a valid CDDTSTUSGG, which
    // PresupuestoGeneral writes when the broker accepts.
    BPresItem.SetEnabled(!bloqueado);
    BPacRom.SetEnabled(!bloqueado && devValido);
    BPresGral.SetEnabled(!bloqueado && devValido);
    BOfic.SetEnabled(!bloqueado && devValido && stuSgg == Globales::gCodValido);
    BCancel.SetEnabled(true);
}
