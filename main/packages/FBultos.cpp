// The packages form as a whole: controls, formats, field usages, the package source and the
// opening sequence, Cancel and unloading.
#include "packages/FBultos.h"

#include <memory>

#include "ado/recordset.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/UtilFnc.h"
#include "core/later/Inicio.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "packages/BultosDb.h"
#include "packages/Comun.h"
#include "packages/Textos.h"
#include "rt/error.h"
#include "rt/text.h"

namespace packages {

namespace {

// The open instance, or null. It does not own the form: InitForm does, through its unique_ptr.
FBultos* gActual = nullptr;

using dorquin::CK_List;
using dorquin::CK_TIPOS;

// Sets up a text field. With columnas at 0 the control's own column count is left alone.
void Texto(dorquin::Dorquin& c, int16_t largo, int16_t columnas = 0, bool revalida = false) {
    c.SetTypeMask(CK_TIPOS::TText);
    c.SetMaxLength(largo);
    if (columnas) c.SetNColumns(columnas);
    c.SetReValidate(revalida);
}

// Sets up a numeric field of up to nine integer digits; tipo and decimales tell whole quantities
// from weights.
void Numero(dorquin::Dorquin& c, CK_TIPOS tipo, int16_t decimales, bool revalida = false) {
    c.SetTypeMask(tipo);
    c.SetNIntegers(9);
    c.SetNDecimals(decimales);
    c.SetReValidate(revalida);
}

// A field with a pick list that the form fills in BeforeList.
void ConLista(dorquin::Dorquin& c, CK_List tipo = CK_List::TValuesOfDB) {
    c.SetTypeOfList(tipo);
    c.SetButtonVisible(true);
    c.SetValidateWithList(false);
}

}  // namespace

// Sets what stays fixed for the life of the instance: layout, tab order, list columns and event
// connections. Captions and field formats wait for Form_Load.
FBultos::FBultos() : forms::Form("FBultos") {
    SetCaption(kTituloBultos);
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(9495, 7920);
    SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    BCancel.SetCancel(true);
    // Lets the user cancel even while the field being left holds a value that would not validate.
    BCancel.SetCausesValidation(false);
    for (forms::Label* l : {&LaIddtextDesc, &LaIdsoDesc, &LaCddtcrpzn2Desc, &LaCddtcrpzn3Desc,
                            &LaDepDesc, &LaLageDesc})
        l->SetBorderStyle(forms::BorderStyle::FixedSingle);

    int orden = 0;
    // The tab order is the order of this list, so a new control has to be inserted at its place in
    // it. The explicit element type is needed because the controls are of different classes.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &AcSrvIdso,    &AcCddtpfxtit, &AcCddtcrpzn1, &AcCddtmrqnum,
             &AcCddtdep,    &AcCddtmdetrn, &AcNddtimmtrn, &AcCddtpaytrn,
             &AcDddtvenemb, &AcCddttransp, &AcDdtarvtrn,  &AcPresenciaDoc,
             &LVBul,        &AcCbulnatemb, &AcCbulext,    &AcQbuldso,
             &AcQbulummbrt, &AcQbuldeclar, &AcLbulnumcls, &BInsBul,
             &BBajaBul,     &BOk,          &BCancel})
        c->SetTabIndex(orden++);

    LVBul.SetView(forms::ListViewMode::Report);
    LVBul.SetFullRowSelect(true);
    LVBul.SetHideSelection(false);
    LVBul.AddColumn(kColCodigo, 1000);
    LVBul.AddColumn(kColTipo, 1000, forms::Alignment::Center);
    LVBul.AddColumn(kColDisponible, 2000, forms::Alignment::Right);
    LVBul.AddColumn(kColPeso, 2000, forms::Alignment::Right);
    LVBul.AddColumn(kColADespachar, 2000, forms::Alignment::Right);
    // The four hidden cells ride in columns of no width.
    for (int i = 0; i < 4; ++i) LVBul.AddColumn("", 0);

    for (dorquin::Dorquin* c : {&AcCddtpfxtit, &AcCddtdep, &AcCddtmdetrn, &AcCddtpaytrn,
                                &AcCbulnatemb, &AcCbulext, &AcPresenciaDoc})
        ConLista(*c);
    // Has to follow the loop above, where ConLista sets every field to TValuesOfDB.
    AcCddtpfxtit.SetTypeOfList(CK_List::TValuesWithoutDB);
    for (dorquin::Dorquin* c : {&AcDddtvenemb, &AcDdtarvtrn}) c->SetTypeOfList(CK_List::TAlmanac);
    for (dorquin::Dorquin* c : {&AcSrvIdso, &AcCddtpfxtit, &AcCddtcrpzn1, &AcCddtdep, &AcCbulnatemb,
                                &AcCbulext, &AcPresenciaDoc, &AcCddtmdetrn, &AcCddtpaytrn})
        c->SetUpperCase(true);

    OnLoad.Connect([this] { Form_Load(); });
    // The comparison keeps a form that is closing from clearing the pointer to another instance.
    OnUnload.Connect([this](int&) {
        if (gActual == this) gActual = nullptr;
    });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
    BInsBul.OnClick.Connect([this] { BInsBul_Click(); });
    BBajaBul.OnClick.Connect([this] { BBajaBul_Click(); });
    LVBul.OnDblClick.Connect([this] { LVBul_DblClick(); });
    ConectaCampos();
}

// Covers an instance destroyed without having been unloaded, so Actual() never returns a dangling
// pointer to it.
FBultos::~FBultos() {
    if (gActual == this) gActual = nullptr;
}

FBultos* FBultos::Actual() {
    return gActual;
}

void FBultos::Form_Load() {
    SetFormatos();
    SetCaption(kTituloBultos);
    FraMani.SetCaption(kFraMani);
    LaIdMani.SetCaption(kLaIdMani);
    LaDocTrans.SetCaption(kLaDocTrans);
    LaMarca.SetCaption(kLaMarca);
    LADepo.SetCaption(kLADepo);
    FraTrans.SetCaption(kFraTrans);
    LaVia.SetCaption(kLaVia);
    LaNomTrans.SetCaption(kLaNomTrans);
    LaBandera.SetCaption(kLaBandera);
    LaVencEmb.SetCaption(kLaVencEmb);
    laAgrTrn.SetCaption(kLaAgrTrn);
    LaTransportista.SetCaption(kLaTransportista);
    LaFecArribo.SetCaption(kLaFecArribo);
    FraBultos.SetCaption(kFraBultos);
    FraEmb.SetCaption(kFraEmb);
    LaCodEmb.SetCaption(kLaCodEmb);
    LaTipEmb.SetCaption(kLaTipEmb);
    LaCanDisp.SetCaption(kLaCanDisp);
    LaPeso.SetCaption(kLaPeso);
    LaCanDesp.SetCaption(kLaCanDesp);
    LaNumBul.SetCaption(kLaNumBul);
    BInsBul.SetCaption(kInsertar);
    BBajaBul.SetCaption(kDarDeBaja);
    LaMani.SetCaption(kLaMani);
    LaPresenciaDoc.SetCaption(kLaPresenciaDoc);
    LaDelaracion.SetCaption(kLaDelaracion);
    BOk.SetCaption(kAceptar);
    BCancel.SetCaption(kCancelar);
    // Ties the depot field to the label that shows its description; Abre also fills that label
    // once the manifest data is in.
    AcCddtdep.SetObjDescription(&LaDepDesc);
}

// For the text fields the numbers are maximum length and list columns: the title prefix takes 5
// characters and shows 2 columns. The final true turns on revalidation for the prefix, the title
// number, the carrier and the quantity to dispatch.
void FBultos::SetFormatos() {
    Texto(AcSrvIdso, 16);
    Texto(AcCddtpfxtit, 5, 2, true);
    Texto(AcCddtcrpzn1, 18, 0, true);
    Texto(AcCddtdep, 3, 2);
    Texto(AcCddtmrqnum, 35);
    Texto(AcCddttransp, 11, 0, true);
    Texto(AcCddtmdetrn, 1, 2);
    Texto(AcNddtimmtrn, 20);
    AcDddtvenemb.SetTypeMask(CK_TIPOS::TDate);
    AcDddtvenemb.SetNColumns(2);
    Texto(AcCddtpaytrn, 3, 2);
    AcDdtarvtrn.SetTypeMask(CK_TIPOS::TDate);
    AcDdtarvtrn.SetNColumns(2);
    Texto(AcCbulnatemb, 2, 2);
    Texto(AcCbulext, 1, 2);
    Texto(AcLbulnumcls, 100);
    Numero(AcQbuldso, CK_TIPOS::TLong, 0);
    Numero(AcQbulummbrt, CK_TIPOS::TDecimal, 3);
    Numero(AcQbuldeclar, CK_TIPOS::TLong, 0, true);
    Texto(AcPresenciaDoc, 1, 2);
}

void FBultos::InitForm() {
    // Each opening works on a fresh instance, dropped once the form has closed.
    auto form = std::make_unique<FBultos>();
    // Set before Abre so that code running while the form loads can already reach it through
    // Actual().
    gActual = form.get();
    form->Abre();
    // A form that was hidden and not unloaded is still loaded here. It is unloaded while the
    // object exists, before the unique_ptr destroys it.
    if (form->IsLoaded()) form->Unload();
    gActual = nullptr;
}

// Opens in stages: load and clear, read the manifest data, apply the usages, fill the list with
// the form visible, then show it modal. A failure before the list stage unloads the form and the
// modal stage is never reached.
void FBultos::Abre() {
    try {
        forms::Hourglass reloj;
        Load();
        UtilFnc::LimpiaForm(*this);
        LaIddtextDesc.SetCaption(Globales::gIddt);
        // Runs after LimpiaForm, which would otherwise wipe the values it loads. On failure the
        // text of message 5011 serves as both body and title of the box.
        if (!fLoadMani()) {
            std::string sufijo;
            const std::string texto = Catalogo::GetErrMsg(5011, sufijo);
            reloj.Normal();
            forms::MsgBox(texto, forms::mb::Critical, texto);
            Unload();
            return;
        }
        LaDepDesc.SetCaption(BMain::DescDeposito(AcCddtdep.Value().ToString()));
        // Needs the manifest data in place, because the usage of the depot field depends on the
        // transport mode already loaded.
        if (!SetIndicadores()) {
            reloj.Normal();
            Unload();
            return;
        }
        // The value is characters 9 and 10 of the operation date, then the office code, then the
        // literal MANI.
        AcSrvIdso.SetText(rt::Mid(Db().OperDate(), 9, 2) + Globales::gAduanaActual + "MANI");
        AcSrvIdso.SetIsTextOk(true);
        gFalSob = Globales::gCodNo;
        gAfectaFraccion = Globales::gCodNo;
        // SetIndicadores has just enabled OK, so this must come after it. OK is enabled again only
        // when the list has loaded.
        BOk.SetEnabled(false);
        // Shown, not yet modal, while the list loads.
        Show(forms::ShowMode::Modeless, Globales::gFMain);
        bool inicial = true;
        bool cargada = false;
        // An error in the list is caught here and not by the outer handler, which would unload the
        // form: the user still gets the form and can leave with Cancel.
        try {
            cargada = CargaListaBultos(inicial);
        } catch (const rt::Error& e) {
            reloj.Normal();
            Frontera::MuestraError(e, Globales::kTitulo);
        }
        if (cargada) {
            BOk.SetEnabled(true);
            // When the title prefix can be edited, the cursor starts on it if it is empty,
            // otherwise on the title number.
            if (Uso(AcCddtpfxtit) >= 1) {
                gAcCddtcrpzn1 = false;
                dorquin::Dorquin& foco =
                    AcCddtpfxtit.Value().ToString().empty() ? AcCddtpfxtit : AcCddtcrpzn1;
                if (foco.CanReachFocus()) foco.SetFocus();
            }
        }
        reloj.Normal();
        // A form already visible as modeless has to be hidden before it can be shown modal below.
        Hide();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, Globales::kTitulo);
        if (IsLoaded()) Unload();
        return;
    }
    // A list that could not load leaves the form modal with OK disabled: only Cancel.
    Show(forms::ShowMode::Modal, Globales::gFMain);
}

// Reads a field's usage from its Tag as a number. An untagged control gives -10000, which fails
// every "at least 1" test, so it counts as not editable.
int32_t FBultos::Uso(const forms::Control& c) {
    return c.Tag().empty() ? -10000 : rt::Variant(c.Tag()).ToLong();
}

// celdas[0] becomes the item's text and celdas[i] its sub-item i, which BultosDb reads as cell i +
// 1: celdas[4] is cell 5, the quantity to dispatch.
forms::ListItem& FBultos::AgregaLinea(const std::string (&celdas)[9]) {
    forms::ListItem& l = LVBul.AddItem(celdas[0]);
    for (int i = 1; i < 9; ++i) l.SetSubItem(i, celdas[i]);
    return l;
}

// Takes each field's usage from the GEN row of the destination type. Without a valid row it shows
// message 492 and returns false, and Abre closes the form.
bool FBultos::SetIndicadores() {
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!Db().ValidaRef("GEN", "ISTA", Globales::gTipoDest, fecha, "DGENEFF", "DGENFIN", rs)) {
        Catalogo::MsgError(492);
        return false;
    }
    auto ind = [&](const char* columna) { return rt::Trim(UtilFnc::NzStr(rs->Value(columna))); };
    using BMain::AplicaIndicador;
    AplicaIndicador(AcCddtpfxtit, ind("CDDTPRFTIT"));
    AplicaIndicador(AcCddtcrpzn1, ind("CDDTCRPZN1"));
    // An editable title number is always set to "F", whichever editable usage the row gives. Uso
    // can only be asked once the line above has applied that usage.
    if (Uso(AcCddtcrpzn1) >= 1) AplicaIndicador(AcCddtcrpzn1, "F");
    // The manifest field follows the prefix: "F" when the prefix is editable, otherwise the
    // prefix's own indicator. The prefix therefore has to be set first.
    AplicaIndicador(AcSrvIdso, Uso(AcCddtpfxtit) >= 1 ? std::string("F") : ind("CDDTPRFTIT"));
    AplicaIndicador(AcCddtmrqnum, ind("CDDTMRQNUM"));
    // Transport mode option 10 makes the depot shown only, whatever the GEN row says.
    AplicaIndicador(AcCddtdep, Db().NatPtr("MODTRN", AcCddtmdetrn.Text()) == 10 ? std::string("V")
                                                                                : ind("CDDTDEP"));
    AplicaIndicador(AcCddtmdetrn, ind("CDDTMDETRN"));
    AplicaIndicador(AcCddtpaytrn, ind("CDDTPAYTRN"));
    AplicaIndicador(AcDddtvenemb, ind("DDDTVENEMB"));
    AplicaIndicador(AcNddtimmtrn, ind("NDDTIMMTRN"));
    AplicaIndicador(AcCddttransp, ind("CDDTTRANSP"));
    AplicaIndicador(AcDdtarvtrn, ind("DDDTARVTRN"));
    std::string hoy;
    // StaTit decides here as it does in GrabaDocTransporte, so the field's usage and the writing
    // of the document row follow the same test.
    AplicaIndicador(AcPresenciaDoc, Catalogo::StaTit(Globales::gTipoDest, hoy) ? "O" : "P");
    // The whole package frame is disabled when IBUL holds the code of option 3 in OFP.
    FraBultos.SetEnabled(ind("IBUL") != Db().PtrCNat("OFP", 3));
    Inicio::HabilitaControl(BOk, true, -1);
    Inicio::HabilitaControl(BCancel, true, -1);
    BultosDb::HabilitaLineas(*this);
    Inicio::HabilitaControl(BInsBul, true, -1);
    Inicio::HabilitaControl(BBajaBul, true, -1);
    return true;
}

// Chooses where the package lines come from, using the STA row of the destination type, and loads
// them. inicial is passed on only to the loader that reads the title.
bool FBultos::CargaListaBultos(bool& inicial) {
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!Db().ValidaRef("STA", "ISTA", Globales::gTipoDest, fecha, "DSTAEFF", "DSTAFIN", rs))
        return false;
    // CSTACANDSO is tested first, so a type that also has the deposit code still takes its lines
    // from the manifest title.
    if (rt::Trim(UtilFnc::NzStr((*rs)["CSTACANDSO"])) == Globales::gCodSi)
        origen_ = 0;
    else if (rt::Trim(UtilFnc::NzStr((*rs)["CSTADEPALM"])) == Db().PtrCNat("ESN", 3))
        origen_ = 1;
    else
        origen_ = 2;
    rs->Close();
    // The type codes of options 1 and 4 are looked up once here and kept in the form.
    gAgranel = Db().PtrCNat("TIPEMB", 1);
    gContenedor = Db().PtrCNat("TIPEMB", 4);
    gFalSob = Globales::gCodNo;
    bool ok = false;
    switch (origen_) {
        case 1:
            ok = later::Inicio::RecargaBultos(*this);
            break;
        case 2:
            ok = BultosDb::CargaBultos(*this);
            break;
        default:
            // Without a complete title there is nothing to look up. The result is still true, so
            // Abre enables OK and the user can type the title.
            if (LaIdsoDesc.Caption().empty() || AcCddtcrpzn1.Value().ToString().empty() ||
                AcCddtpfxtit.Value().ToString().empty()) {
                BultosDb::DeshabilitaLineas(*this);
                ok = true;
            } else {
                ok = later::Inicio::CargaBultosLineas(*this, inicial);
            }
    }
    if (ok) return true;
    // A failed load marks the packages part as invalid in the form; an error thrown by a loader
    // leaves before this line.
    gCddtstubul = Globales::gCodInvalido;
    return false;
}

void FBultos::BCancel_Click() {
    // Resets the pointer in case the form is cancelled while an hourglass is showing.
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    Unload();
}

}  // namespace packages
