#pragma once
// frmPreDdt ("Zona Franca (Presentación)"): the broker types, or picks from the officialised
// declarations, a free-zone declaration; the read ("sd_infpre") shows its data, items and
// documents, and the presentation ("sd_actpre") sends the documents back and shows the new
// state. States: Entry (identifier open), Read (data shown, Presentar enabled), Presented.
// Nothing is written locally.
#include <cstdint>

#include "core/later/SrvBuf.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"

class frmPreDdt : public forms::Form {
  public:
    frmPreDdt();

    void InitCarteles();
    // The read of the declaration; true when it was read and shown.
    bool CallSdInfPre(const std::string& identificador);
    // The presentation; true when the server accepted it.
    bool CallSdActPre(const std::string& identificador, const std::string& referencia);
    // Writes one line per document row from the line counter on and leaves the counter on
    // the line after the last one written; nothing when the list is empty or its first
    // row has no item.
    void CargaDocumentos(int16_t& linea, later::ISrvBuf& buf);

    void Form_Activate();
    void adECdec_ValidateText(bool& cancel);
    void adECdec_Validate(bool& cancel);
    void adECdec_ClickButton();
    void BPrezfAceptar_Click();
    void BPrezfPresentar_Click();
    void BPrezfRecomenzar_Click();
    void BPrezfSalir_Click();

    forms::Frame& SFgeneral = Add<forms::Frame>("SFgeneral", {120, 60, 9360, 855});
    forms::Label& LANumDec = AddTo<forms::Label>(SFgeneral, "LANumDec", {240, 330, 1935, 255});
    dorquin::Dorquin& adECdec =
        AddTo<dorquin::Dorquin>(SFgeneral, "adECdec", {2220, 270, 2400, 375});
    forms::CommandButton& BPrezfAceptar =
        AddTo<forms::CommandButton>(SFgeneral, "BPrezfAceptar", {4740, 270, 1215, 375});
    forms::Label& LAEstado = AddTo<forms::Label>(SFgeneral, "LAEstado", {6180, 330, 735, 255});
    forms::Label& LAestadodesc =
        AddTo<forms::Label>(SFgeneral, "LAestadodesc", {6960, 285, 2235, 315});

    forms::Frame& SFdespacho = Add<forms::Frame>("SFdespacho", {120, 975, 9360, 1470});
    forms::Label& Ladestinacion =
        AddTo<forms::Label>(SFdespacho, "Ladestinacion", {240, 330, 1935, 255});
    forms::Label& LAdestdesc = AddTo<forms::Label>(SFdespacho, "LAdestdesc", {2220, 285, 855, 315});
    forms::Label& LAdestinaciondesc =
        AddTo<forms::Label>(SFdespacho, "LAdestinaciondesc", {3180, 330, 6000, 255});
    forms::Label& LAimportador =
        AddTo<forms::Label>(SFdespacho, "LAimportador", {240, 720, 1935, 255});
    forms::Label& LAimpdesc = AddTo<forms::Label>(SFdespacho, "LAimpdesc", {2220, 675, 1455, 315});
    forms::Label& LAimpodesc =
        AddTo<forms::Label>(SFdespacho, "LAimpodesc", {3780, 720, 5400, 255});
    forms::Label& LAdeclarante =
        AddTo<forms::Label>(SFdespacho, "LAdeclarante", {240, 1110, 1935, 255});
    forms::Label& LAdecdesc = AddTo<forms::Label>(SFdespacho, "LAdecdesc", {2220, 1065, 1455, 315});
    forms::Label& LAdeclarantedesc =
        AddTo<forms::Label>(SFdespacho, "LAdeclarantedesc", {3780, 1110, 5400, 255});

    forms::Frame& SFpaginas = Add<forms::Frame>("SFpaginas", {120, 2505, 9360, 3855});
    forms::TabStrip& STpaginas =
        AddTo<forms::TabStrip>(SFpaginas, "STpaginas", {120, 180, 9120, 3555}, 2);
    forms::ListView& LVItem =
        AddToPage<forms::ListView>(STpaginas, 0, "LVItem", {120, 420, 8880, 3015});
    forms::ListView& LVDoc =
        AddToPage<forms::ListView>(STpaginas, 1, "LVDoc", {120, 420, 8880, 3015});

    forms::CommandButton& BPrezfRecomenzar =
        Add<forms::CommandButton>("BPrezfRecomenzar", {120, 6480, 1455, 375});
    forms::CommandButton& BPrezfPresentar =
        Add<forms::CommandButton>("BPrezfPresentar", {6600, 6480, 1335, 375});
    forms::CommandButton& BPrezfSalir =
        Add<forms::CommandButton>("BPrezfSalir", {8040, 6480, 1335, 375});
};
