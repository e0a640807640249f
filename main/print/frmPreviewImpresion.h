#pragma once
// frmPreviewImpresion ("Vista Previa"): the laser cover and complementary sheets of the
// range to print, one viewer on each tab, before they are printed. "&Imprimir" closes it
// and the print goes on; there is no way to cancel from here.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/tabstrip.h"
#include "print/CImpresion.h"
#include "report/layout.h"
#include "report/viewer.h"

namespace print {

class frmPreviewImpresion : public forms::Form {
  public:
    frmPreviewImpresion();
    ~frmPreviewImpresion() override;

    // Shows the cover sheets (pCaratula) and the complementary sheets (pInfAdi) of the
    // job's run (its range and captions), modally; returns when "&Imprimir" has been pressed.
    void ShowPreview(bool pCaratula, bool pInfAdi, CImpresion& imp);
    void cmdImprimir_Click();

    forms::CommandButton& cmdImprimir =
        Add<forms::CommandButton>("cmdImprimir", {8280, 7080, 1215, 435});
    forms::TabStrip& SSPrincipal = Add<forms::TabStrip>("SSPrincipal", {0, 0, 9495, 6975}, 2);
    report::Viewer& ARVCaratula =
        AddToPage<report::Viewer>(SSPrincipal, 0, "ARVCaratula", {120, 480, 9255, 6375});
    report::Viewer& ARVDatosCpl =
        AddToPage<report::Viewer>(SSPrincipal, 1, "ARVDatosCpl", {120, 480, 9255, 6375});

    // The instances shown (nullptr for a part not asked).
    report::Layout* Caratula() const { return caratula_.get(); }
    report::Layout* DatosCpl() const { return datosCpl_.get(); }

  private:
    report::Instance<report::Layout> caratula_, datosCpl_;
};

}  // namespace print
