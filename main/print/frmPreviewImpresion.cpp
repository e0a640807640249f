// The print preview: the form laid out over the screen and the two laser layouts in
// their viewers.
#include "print/frmPreviewImpresion.h"

#include "forms/host.h"
#include "print/Reportes.h"

namespace print {

frmPreviewImpresion::frmPreviewImpresion() : Form("frmPreviewImpresion") {
    SetCaption("Vista Previa");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(9570, 7545);
    cmdImprimir.SetCaption("&Imprimir");
    SSPrincipal.SetTabsPerRow(3);
    SSPrincipal.SetTabHeight(520);
    SSPrincipal.SetTabCaption(0, "Carátula");
    SSPrincipal.SetTabCaption(1, "Datos Complementarios");
    cmdImprimir.OnClick.Connect([this] { cmdImprimir_Click(); });
    OnUnload.Connect([this](int&) {
        // The viewers let go of the instances, which are released with the form.
        ARVCaratula.SetReport(nullptr);
        ARVDatosCpl.SetReport(nullptr);
    });
}

frmPreviewImpresion::~frmPreviewImpresion() {
    ARVCaratula.SetReport(nullptr);
    ARVDatosCpl.SetReport(nullptr);
}

void frmPreviewImpresion::ShowPreview(bool pCaratula, bool pInfAdi, CImpresion& imp) {
    Move({0, 0, forms::ScreenWidth() - 100, forms::ScreenHeight() - 100});
    SSPrincipal.SetWidth(Width() - SSPrincipal.Left() - 100);
    SSPrincipal.SetHeight(Height() - SSPrincipal.Top() - cmdImprimir.Width() - 10);
    for (report::Viewer* v : {&ARVCaratula, &ARVDatosCpl}) {
        v->SetLeft(200);
        v->SetWidth(SSPrincipal.Width() - v->Left() - 200);
        v->SetHeight(SSPrincipal.Height() - 2 * SSPrincipal.TabHeight());
    }
    cmdImprimir.SetTop(SSPrincipal.Top() + SSPrincipal.Height() + 50);
    cmdImprimir.SetLeft(SSPrincipal.Left() + SSPrincipal.Width() - cmdImprimir.Width() - 50);

    // Instances of its own, which read IMP for the job's run as the printed ones do.
    SSPrincipal.SetTabEnabled(0, pCaratula);
    if (pCaratula) {
        caratula_ = report::Create<CaratulaLaser>(&imp.corrida);
        ARVCaratula.SetReport(caratula_.get());
    }
    SSPrincipal.SetTabEnabled(1, pInfAdi);
    if (pInfAdi) {
        datosCpl_ = report::Create<SubItemLaser>(&imp.corrida);
        ARVDatosCpl.SetReport(datosCpl_.get());
    }
    SSPrincipal.SetTab(pCaratula ? 0 : 1);
    Show(forms::ShowMode::Modal);
}

void frmPreviewImpresion::cmdImprimir_Click() {
    Unload();
}

}  // namespace print
