// The item form's goods-description and value-suffix buttons: the item's own pair and
// suffixes (which drop the sub-items), the sub-item's, the copy of a line's suffixes,
// and the check of a catalogue's suffix text through the suffix validator.
#include <memory>
#include <string>
#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/Recursos.h"
#include "core/later/FItem.h"
#include "core/later/SufVal.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "items/CajaError.h"
#include "items/FItem.h"
#include "items/Indicadores.h"
#include "items/frmSufijos.h"
#include "rt/error.h"
#include "rt/text.h"

namespace items {
namespace {

constexpr const char* kTituloSufijos = "Sufijos de Valor";
constexpr const char* kBorraPorDescripcion =
    "Si Ingresa Descripcion de la mercaderia, se borrarán los subitems ¿Desea Continuar?";
constexpr const char* kBorraPorSufijos =
    "Si Ingresa sufijos de valor se borrarán los subitems ¿Desea Continuar?";
// Shown by BDescSub_Click and BSufItem_Click when the sub-item's amounts do not yet allow a
// description or suffixes; both then put the focus on AcSCant.
constexpr int kFaltanCantidades = 2002;
constexpr int kLineaSinSeleccionar = 2138;
constexpr int kPosicionSinSufijos = 9020;
// Column of LVSItem from which cmdCopySuf_Click reads a line's suffixes, so it has to agree with
// the column where the list's lines store them.
constexpr int kColSufijos = 10;

// Converts the field's text to a decimal before testing it, so the answer depends on the number
// typed and not on how it is written.
bool EsCero(const dorquin::Dorquin& c) {
    return Catalogo::ValorDecimal(c.Text()).IsZero();
}

}  // namespace

// Builds and loads the description dialog at the first call and keeps it in fDescItem_, so its
// buffers outlive one opening. The FDescItem entries set up in Install come through here too, so
// even reading a buffer can create the dialog.
FDescItem& FItem::DescItem() {
    if (!fDescItem_) {
        fDescItem_ = std::make_unique<FDescItem>();
        fDescItem_->Load();
    }
    return *fDescItem_;
}

// Clears the list, the catalogue cache and the product code before it looks for the GEA row. A
// false result therefore means "stop", not "nothing changed": the sub-items are already gone.
bool FItem::QuitaSubItemsYCatalogo() {
    LVSItem.Clear();
    gCatalogo->Codigos()->RemoveAll();
    gCatalogo->Productos()->RemoveAll();
    gAraCall.CArtCatal = false;
    gAraCall.CArtSBItem = Globales::gCodNo;
    BMain::AplicaIndicador(dqnCodEAN, "");
    gTotCantEst = rt::Decimal(0);
    ado::RecordsetPtr gea;
    std::string fecha;
    const bool hay = Globales::DataBase().ValidaRefCompuestos("GEA", "ISTA", Globales::gTipoDest,
                                                              "CARTTYP", AcCarttyp.Text(), fecha,
                                                              "DGEAEFF", "DGEAFIN", gea);
    if (!hay) {
        gea->Close();
        forms::MsgBox(Recursos::LoadResString(437), forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        return false;
    }
    // With sub-items in the list, AplicaTipoItem marks several amount fields TStriking. The list
    // is empty now, so the amounts go back to the usage that the row gives them, or stay locked in
    // delete mode.
    SetItemIndicadoresMon(*this, gea);
    gea->Close();
    // Outside delete mode SetItemIndicadoresMon does not touch AcQartunde, so it gets its usage
    // back here, provided that LaCartundeDesc shows a text.
    if (!LaCartundeDesc.Caption().empty()) BMain::AplicaIndicador(AcQartunde, "O");
    for (forms::Label* l : {&LaCantTotDesc, &lblTOTFOB, &LaCantEspTotDesc}) l->SetCaption("");
    return true;
}

// Seeds the shared picker with the position and the present suffixes, then reads the result from
// the same gSufijo once InitForm returns. A picker that leaves gSufijo alone thus hands back the
// present suffixes. It does not unload the window.
std::string FItem::EligeSufijos() {
    frmSufijos& picker = frmSufijos::Ventana();
    picker.gVOR = AcIespnce.Value().ToString();
    picker.gSufijo = gAraCall.SufijosIng;
    picker.InitForm(this);
    return picker.gSufijo;
}

void FItem::BDescMerca_Click() {
    try {
        // The question appears only when there are lines to lose, and a No returns before anything
        // is cleared.
        if (LVSItem.ItemCount() > 0 &&
            forms::MsgBox(kBorraPorDescripcion, forms::mb::YesNo | forms::mb::Question,
                          kTituloSufijos) == forms::Answer::No) {
            Enfoca(BDescMerca);
            return;
        }
        if (!QuitaSubItemsYCatalogo()) return;
        DescItem().InitForm(*this, Globales::gTipoDest, AcCarttyp.Value().ToString(), gModo == 2);
    } catch (const rt::Error& e) {
        CajaError(e);
    }
}

void FItem::BDescSub_Click() {
    try {
        // Refuses when a unit is shown in LaCartundeDesc but AcSCantEsp is zero, or when the other
        // three amounts are zero together. With no unit shown, AcSCant 5 and the other two at 0
        // are enough to go on.
        if ((EsCero(AcSCantEsp) && !LaCartundeDesc.Caption().empty()) ||
            (EsCero(dqnQsbtUntEst) && EsCero(AcSCant) && EsCero(acFob))) {
            Catalogo::MsgError(kFaltanCantidades);
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            Enfoca(AcSCant);
            return;
        }
        DescItem().InitForm(*this, Globales::gTipoDest, AcCarttyp.Value().ToString(), gModo == 2);
    } catch (const rt::Error& e) {
        CajaError(e);
    }
}

void FItem::BSufijos_Click() {
    try {
        if (LVSItem.ItemCount() > 0 &&
            forms::MsgBox(kBorraPorSufijos, forms::mb::YesNo | forms::mb::Question,
                          kTituloSufijos) == forms::Answer::No) {
            Enfoca(BSufijos);
            return;
        }
        if (!QuitaSubItemsYCatalogo()) return;
        const std::string elegidos = EligeSufijos();
        gSufijos = PiezasSufijos(elegidos);
        // An empty choice keeps gAraCall.SufijosIng and the item-changed switch as they were,
        // although the sub-items have been dropped by now.
        if (elegidos.empty()) return;
        // Compared before SufijosIng is overwritten below; after the assignment the two texts
        // would be equal and the cancellations would not be invalidated.
        if (elegidos != gAraCall.SufijosIng) {
            SetItemModif(true);
            later::FItem::InvalidaCancelaciones(*this);
        }
        gAraCall.SufijosIng = elegidos;
    } catch (const rt::Error& e) {
        CajaError(e);
    }
}

// Unlike BSufijos_Click, this keeps the sub-items and stores an empty choice as well.
void FItem::BSufItem_Click() {
    try {
        if ((EsCero(dqnQsbtUntEst) && EsCero(AcSCant) && EsCero(acFob)) ||
            (EsCero(AcSCantEsp) && !LaCartundeDesc.Caption().empty())) {
            Catalogo::MsgError(kFaltanCantidades);
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            Enfoca(AcSCant);
            return;
        }
        const std::string elegidos = EligeSufijos();
        gSufijos = PiezasSufijos(elegidos);
        gAraCall.SufijosIng = elegidos;
        InvalidaLlamadoEDT();
        // A position that takes suffixes needs a product code or a suffix before the line can be
        // inserted. With both texts empty BInsSbt is disabled; either one filled enables it.
        if (gAraCall.PosTieneSuf && dqnCodEANSBT.Text().empty() && gAraCall.SufijosIng.empty()) {
            BInsSbt.SetEnabled(false);
            Enfoca(AcSCant);
        } else {
            Inicio::HabilitaControl(BInsSbt, true, -1);
            Enfoca(BInsSbt);
        }
        frmSufijos::Descarga();
    } catch (const rt::Error& e) {
        // Repeated here because an error skips the unload at the end of the try block.
        frmSufijos::Descarga();
        CajaError(e);
    }
}

void FItem::cmdCopySuf_Click() {
    forms::ListItem* linea = LVSItem.SelectedItem();
    if (!linea) return;
    forms::Hourglass reloj;
    if (linea->Selected()) {
        // Only the item in memory changes; the picker shows the copied suffixes at its next
        // opening, since EligeSufijos starts from this value.
        gAraCall.SufijosIng = linea->SubItem(kColSufijos);
    } else {
        reloj.Normal();
        Catalogo::MsgError(kLineaSinSeleccionar);
    }
}

// The parameter goes in as the catalogue's text and comes out as the validator's version of it. On
// an rt::Error it is emptied and the error goes on to the caller with this method's name added.
void FItem::SetSufijos(std::string& sufijos) {
    std::shared_ptr<later::ISufVal> validador;
    try {
        if (!gAraCall.PosTieneSuf) {
            sufijos.clear();
            rt::Raise(kPosicionSinSufijos, "SetSufijos", Catalogo::GetMensaje(kPosicionSinSufijos));
        }
        validador = later::SufVal::Nuevo();
        std::string error = "0";  // a failure comes back as text, not shown
        // The validator has to be started with the position before it can process the suffix text.
        if (!BCompartido::IniciaSufijos(*validador, AcIespnce.Value().ToString(), error))
            rt::Raise(-9999, "InitTiravo", error);
        error = "0";
        if (!BCompartido::ProcesarSufijos(sufijos, *validador, error))
            rt::Raise(-9999, "CheckSuf", error);
        sufijos = validador->Sufijos();
        validador.reset();
    } catch (rt::Error& e) {
        validador.reset();
        sufijos.clear();
        e.Extend("FItem.SetSufijos");
        throw;
    }
}

}  // namespace items
