// The pending-liquidation picker.
//
// "sd_liq" (through LiqMan::CallSdLiq): flag "1" with the declaration lists one pending
// liquidation per answer line (field 0, characters 3 to 5 its customs office); flag "0"
// with the entry chosen downloads it, stored by LiqMan::CargaLIT_LIQ.
#include "revenue/frmLiqMan.h"

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/frmDecOfic.h"
#include "forms/host.h"
#include "retrieval/Reimpresion.h"
#include "revenue/LiqMan.h"
#include "rt/error.h"
#include "rt/text.h"

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

namespace {

// The long constants are string resources read through Recursos; the int32_t ones are message
// numbers for Catalogo. The two numberings are separate.
constexpr long kTituloLiq = 677;
constexpr long kNoActualizaLiq = 676;
constexpr long kNoRecuperaLiq = 680;
constexpr int32_t kSinPendientesLiq = 7030;
constexpr int32_t kSinLiquidacionLiq = 7027;
constexpr int32_t kOtroDespachanteLiq = 7028;

}  // namespace

frmLiqMan::frmLiqMan() : forms::Form("frmLiqMan") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(4815, 3180);

    // The declaration is exactly 16 characters, upper case, and the field's button opens the
    // declaration query.
    dqnIddt.SetTypeMask(CK_TIPOS::TText);
    dqnIddt.SetUpperCase(true);
    dqnIddt.SetMaxLength(16);
    dqnIddt.SetFixedLength(16);
    dqnIddt.SetButtonVisible(true);
    cmdCancel.SetCancel(true);
    // Lets the user leave while the declaration is empty or refused, since its validation would
    // otherwise hold the focus.
    cmdCancel.SetCausesValidation(false);

    OnLoad.Connect([this] { InitCarteles(); });
    dqnIddt.OnClickButton.Connect([this] { dqnIddt_ClickButton(); });
    // The control's own check is wired here; the server query hangs on the next event,
    // OnValidateText.
    dqnIddt.OnValidate.Connect([this](bool& cancel) { dqnIddt.NewValidate(cancel); });
    dqnIddt.OnValidateText.Connect([this](bool& cancel) { dqnIddt_ValidateText(cancel); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
    lstLiq.OnDblClick.Connect([this] { lstLiq_DblClick(); });
}

// Results are read from the form's members, not its controls, because cmdOk_Click has already
// unloaded the window by then while the object still lives. The dqnIddt returned is the
// liquidation entry chosen, not the declaration typed, and is empty after a cancel.
later::frmLiqMan::Eleccion frmLiqMan::Abre(forms::Form& owner) {
    frmLiqMan f;
    f.InitForm(&owner);
    later::frmLiqMan::Eleccion e;
    e.gCancel = f.gCancel;
    e.gCuitImpExp = f.gCuitImpExp;
    e.dqnIddt = f.gCancel ? std::string() : f.gEntrada;
    // Needed for the cancel path, which only hides the window.
    if (f.IsLoaded()) f.Unload();
    return e;
}

void frmLiqMan::InitCarteles() {
    SetCaption(Recursos::LoadResString(kTituloLiq));
    lblIddt.SetCaption(Recursos::LoadResString(678));
    lblLiq.SetCaption(Recursos::LoadResString(679));
    cmdOk.SetCaption(Recursos::LoadResString(12));
    cmdCancel.SetCaption(Recursos::LoadResString(13));
}

// Resets the field, the list and the cancel flag before showing. Show is modal, so this returns
// once the window is hidden or unloaded; without an owner the main form takes that place.
void frmLiqMan::InitForm(forms::Form* owner) {
    Load();
    gCancel = false;
    dqnIddt.SetTypeUse(CK_TypeUse::TObligatory);
    dqnIddt.SetTypeOfList(CK_List::TButton);
    dqnIddt.SetTypeMask(CK_TIPOS::TText);
    dqnIddt.SetValue(rt::Variant(std::string()));
    dqnIddt.SetIsTextOk(false);
    lstLiq.Clear();
    Show(forms::ShowMode::Modal, owner ? owner : Globales::gFMain);
}

void frmLiqMan::dqnIddt_ClickButton() {
    try {
        // The query's date to stays as it is (TStriking) instead of turning obligatory.
        later::frmDecOfic::InitFormHastaLibre(*this);
        dqnIddt.SetText(later::frmDecOfic::gDeclaracion());
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// cancel starts as true so that every early return and every reported error refuses the
// declaration; only a list with entries accepts it. The list is emptied first, so liquidations of
// a previous declaration cannot be chosen by mistake.
void frmLiqMan::dqnIddt_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    cancel = true;
    lstLiq.Clear();
    try {
        const std::string iddt = dqnIddt.Text();
        if (!Reimpresion::ValidaIddtExt(iddt)) return;
        auto buf = later::NewSrvBuf();
        buf->Clear();
        if (!LiqMan::CallSdLiq(*buf, iddt, "1")) return;
        CargaLiq(*buf);
        if (lstLiq.ListCount() == 0) {
            // GetErrMsg requires this argument; its content is not used here.
            std::string sufijo;
            return LiqMan::Caja(Catalogo::GetErrMsg(kSinPendientesLiq, sufijo));
        }
        // The first entry is preselected, so accepting works without a click on the list.
        lstLiq.SetListIndex(0);
        cancel = false;
    } catch (const rt::Error& e) {
        // The pointer goes back to normal before a message box can appear.
        reloj.Normal();
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmLiqMan::CargaLiq(later::ISrvBuf& buf) {
    lstLiq.Clear();
    for (int16_t l = 1; l < buf.MaxLine(); ++l) {
        const std::string id = buf.GetField(l, 0);
        if (id.size() >= 5 && id.substr(2, 3) == Globales::gAduanaActual) lstLiq.AddItem(id);
    }
}

// Shows a failed deletion instead of throwing it, so that a caller undoing a download can finish
// its remaining steps.
void frmLiqMan::BorraEntrada(const std::string& entrada) {
    try {
        LiqMan::BorraLiquidacion(entrada);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Downloads the chosen entry, stores it, then checks the stored header. The window closes only
// when all of it succeeds; otherwise it stays open for another choice.
void frmLiqMan::cmdOk_Click() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaForm(*this)) return;
        if (lstLiq.ListIndex() < 0) return;
        const std::string entrada = rt::Trim(lstLiq.Text());
        if (entrada.empty()) return;
        auto buf = later::NewSrvBuf();
        buf->Clear();
        if (!LiqMan::CallSdLiq(*buf, entrada, "0")) {
            return LiqMan::Caja(Recursos::LoadResString(kNoRecuperaLiq));
        }
        // A copy left by an earlier attempt under the same entry goes first.
        LiqMan::BorraLiquidacion(entrada);
        // Storing the download changes the current declaration, so the previous one is kept to be
        // put back on failure.
        const std::string iddtAntes = Globales::gIddt;
        try {
            LiqMan::CargaLIT_LIQ(*buf);
        } catch (const rt::Error&) {
            // Nothing stays stored, so the current declaration stays the one before.
            Globales::gIddt = iddtAntes;
            LiqMan::Caja(Recursos::LoadResString(kNoActualizaLiq));
            return BorraEntrada(entrada);
        }
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        // Looks up the header just stored, under the declaration that CargaLIT_LIQ left as
        // current.
        const bool hay = db.GetRs(
            "SELECT CLIQDSP, CLIQIMPEXP, CLIQIMP FROM LIQ WHERE ILIQEXT = ? ORDER BY rowid",
            {rt::Variant(Globales::gIddt)}, rs);
        // A refused header: the copy goes and the current declaration is the one before.
        const auto rechaza = [&](int32_t numero) {
            // The record set on LIQ is closed before the copy is deleted, and the message comes
            // last, once the state is restored.
            rs->Close();
            BorraEntrada(entrada);
            Globales::gIddt = iddtAntes;
            reloj.Normal();
            Catalogo::MsgError(numero);
        };
        if (!hay) return rechaza(kSinLiquidacionLiq);
        // The liquidation must belong to the connected broker; another broker's is removed again.
        if (UtilFnc::NzStr(rs->Fields().Item("CLIQDSP")) != Globales::gCuit)
            return rechaza(kOtroDespachanteLiq);
        gCuitImpExp = UtilFnc::NzStr(rs->Fields().Item("CLIQIMPEXP"));
        Globales::gCddtImpExp = UtilFnc::NzStr(rs->Fields().Item("CLIQIMP"));
        rs->Close();
        // Set only after every check, together with the importer data above. On this path gIddt
        // keeps pointing at the downloaded liquidation.
        gEntrada = entrada;
        reloj.Normal();
        // Ends the modal Show; gEntrada and gCuitImpExp remain readable for Abre.
        Unload();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void frmLiqMan::lstLiq_DblClick() {
    // A double click with no entry selected does nothing.
    if (lstLiq.ListIndex() >= 0) cmdOk_Click();
}

void frmLiqMan::cmdCancel_Click() {
    // Abre reads this flag to return an empty entry; it also does the unloading after the hide.
    gCancel = true;
    Hide();
}
