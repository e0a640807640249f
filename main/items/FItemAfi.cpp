// The item form's tab 7 "Insumos Comprados en plaza": the inputs of the item bought on the
// local market, each tied to the input of the item's own certificate that has its NCM
// position. Loaded from AFI, entered with AcIafidoc, AcCaficVen, AcQaficanc and ACNcm.
#include <memory>
#include <string>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/Certificados.h"
#include "core/later/frmConPosAra.h"
#include "forms/host.h"
#include "items/CInsumos.h"
#include "items/CamposItem.h"
#include "items/FItem.h"
#include "items/LineasSolapa.h"
#include "rt/format.h"

namespace items {
namespace {

using campos::Numero;
using campos::Texto;
using solapa::kFormatoDos;

}  // namespace

void FItem::CargaAfi() {
    lVInsPlz.Clear();
    std::string fecha;
    if (!Catalogo::StaRctc(fecha, Globales::gTipoDest)) return;
    ado::RecordsetPtr rs;
    // The lines in the order they were stored: the server keeps none of its own.
    Globales::DataBase().GetRs(
        "SELECT IAFIDOC, CAFICVEN, CAFIPARA, QAFICANC FROM AFI WHERE IDDT = ? AND NART = ? "
        "ORDER BY rowid",
        {rt::Variant(Globales::gIddt), rt::Variant(gAraCall.Nart)}, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem& l = lVInsPlz.AddItem(UtilFnc::NzStr(rs->Value("IAFIDOC")));
        l.SetSubItem(1, UtilFnc::NzStr(rs->Value("CAFICVEN")));
        l.SetSubItem(2, UtilFnc::NzStr(rs->Value("CAFIPARA")));
        l.SetSubItem(3, rt::Format(UtilFnc::NzDec(rs->Value("QAFICANC")), kFormatoDos));
        l.SetSubItem(4, "");
        l.SetSubItem(5, "");
    }
    rs->Close();
}

void FItem::AcCaficVen_ValidateText(bool& cancel) {
    if (Catalogo::ValidaCuit(AcCaficVen.Text())) return;
    Catalogo::MsgError(2003);
    cancel = true;
}

void FItem::AcQaficanc_ValidateText(bool& cancel) {
    std::string codigo;
    if (!later::BatchFnc::ValidaQafiCanc(Numero(AcQaficanc), codigo)) cancel = true;
}

void FItem::ACNcm_ValidateText(bool& cancel) {
    std::string codigo;
    if (!later::BatchFnc::ValidaFormatoNCM(Texto(ACNcm), codigo)) cancel = true;
}

void FItem::ACNcm_ClickButton() {
    const std::string elegida = later::frmConPosAra::EligePosicion(*this, Texto(ACNcm));
    if (!elegida.empty()) ACNcm.SetValue(elegida);
}

void FItem::BInsPlz_Click() {
    try {
        forms::Hourglass reloj;
        const rt::Decimal cantidad = Numero(AcQaficanc);
        if (AcIafidoc.Text().empty() || AcCaficVen.Text().empty() || ACNcm.Text().empty() ||
            cantidad <= rt::Decimal(0)) {
            reloj.Normal();
            Catalogo::MsgError(2002);
            if (AcIafidoc.CanReachFocus()) AcIafidoc.SetFocus();
            return;
        }
        if (later::BatchFnc::ExisteInsPlz(*this, Texto(AcIafidoc), Texto(AcCaficVen),
                                          ACNcm.Text())) {
            reloj.Normal();
            Catalogo::MsgError(2001);
            return;
        }
        const std::shared_ptr<CInsumo> insumo =
            later::CCtc::Insumos(gAraCall.CTC).FindPosNcm(ACNcm.Text());
        if (!insumo) {
            reloj.Normal();
            Catalogo::MsgError(154);
            return;
        }
        forms::ListItem& l = lVInsPlz.AddItem(AcIafidoc.Text());
        l.SetSubItem(1, AcCaficVen.Text());
        l.SetSubItem(2, ACNcm.Text());
        l.SetSubItem(3, rt::Format(cantidad, kFormatoDos));
        l.SetSubItem(4, std::to_string(insumo->Orden()));
        l.SetSubItem(5, "");
        l.SetTag(Globales::gCodSi);
        for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &AcQaficanc, &ACNcm}) {
            c->SetText("");
            BMain::AplicaIndicador(*c, "F");
        }
        SetItemModif(true);
    } catch (const rt::Error& e) {
        solapa::ErrorInsercion(e);
    }
}

void FItem::BDelPlz_Click() {
    solapa::QuitaSeleccionadas(lVInsPlz);
    SetItemModif(true);
}

void FItem::lVInsPlz_KeyDown(int& keyCode, int&) {
    if (keyCode == solapa::kTeclaSupr) BDelPlz_Click();
}

void FItem::lVInsPlz_DblClick() {
    solapa::MuestraMensaje(lVInsPlz, 5);
}

}  // namespace items
