/*
 * Lays out a window of two frames that hand control from one to the other: the upper takes the
 * identifier, the lower shows the reply and takes the motive. Aceptar runs CallSdInfAnu, which
 * fills the labels and leaves the read reference in ZonaFranca::gRefDeclaracion; Anular validates
 * the form and passes that reference to CallSdActAnu, so a read has to come first. A successful
 * read disables the upper frame and enables the lower one, and a successful annulment disables the
 * lower one too. Recomenzar clears the fields and opens the upper frame again.
 */
#pragma once
// frmAnuDdt ("Zona Franca (Anulación)"): the broker types, or picks from the officialised
// declarations, a free-zone declaration; the read ("sd_infanu") shows its data and
// commercial terms, and the annulment ("sd_actanu") sends the motive typed. States: Entry,
// Read (motive obligatory, Anular enabled), Annulled (motive locked). Nothing is written
// locally.
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"

// The controls are reference members bound by their initialisers, so they exist before the
// constructor body connects events to them. Members initialise in declaration order, which is why
// each frame has to stand above the controls that AddTo places in it.
class frmAnuDdt : public forms::Form {
  public:
    frmAnuDdt();

    // Runs on load; besides the captions it sets the starting state of Recomenzar and Salir and
    // empties the shared read reference.
    void InitCarteles();
    // The read of the declaration; true when it was read and shown.
    bool CallSdInfAnu(const std::string& identificador);
    // The annulment; true when the server accepted it.
    bool CallSdActAnu(const std::string& identificador, const std::string& referencia,
                      const std::string& motivo);

    void Form_Activate();
    // Applies the free-zone rules to the text, while adECdec_Validate runs the control's own check
    // and enables Aceptar. In both, cancel set to true refuses the value.
    void adECdec_ValidateText(bool& cancel);
    void adECdec_Validate(bool& cancel);
    void adECdec_ClickButton();
    void BAnuzfAceptar_Click();
    void BAnuZFAnular_Click();
    void BAnuzfRecomenzar_Click();
    void BAnuzfSalir_Click();

    // The numbers are left, top, width and height: 120 + 9360 leaves a margin of 120 in the client
    // width of 9600 set by the constructor.
    forms::Frame& fraSFgeneral = Add<forms::Frame>("fraSFgeneral", {120, 60, 9360, 855});
    forms::Label& LANumDec = AddTo<forms::Label>(fraSFgeneral, "LANumDec", {240, 330, 1935, 255});
    dorquin::Dorquin& adECdec =
        AddTo<dorquin::Dorquin>(fraSFgeneral, "adECdec", {2220, 270, 2400, 375});
    forms::CommandButton& BAnuzfAceptar =
        AddTo<forms::CommandButton>(fraSFgeneral, "BAnuzfAceptar", {4740, 270, 1215, 375});
    forms::Label& LAEstado = AddTo<forms::Label>(fraSFgeneral, "LAEstado", {6180, 330, 735, 255});
    forms::Label& LAestadodesc =
        AddTo<forms::Label>(fraSFgeneral, "LAestadodesc", {6960, 285, 2235, 315});

    // Starts 60 below the upper frame (60 + 855 + 60 = 975) and ends at 5550, above the button row
    // at 5700. A taller frame means moving the buttons and the dialog height of 6195.
    forms::Frame& SFdespacho = Add<forms::Frame>("SFdespacho", {120, 975, 9360, 4575});
    // Positions are relative to the frame. Caption rows are 390 apart (330, 720, 1110 and so on),
    // and a value box sits 45 higher than its caption because it is taller, 315 against 255.
    forms::Label& Ladestinacion =
        AddTo<forms::Label>(SFdespacho, "Ladestinacion", {240, 330, 1935, 255});
    forms::Label& LAdestdesc = AddTo<forms::Label>(SFdespacho, "LAdestdesc", {2220, 285, 855, 315});
    forms::Label& LAdestinaciondesc =
        AddTo<forms::Label>(SFdespacho, "LAdestinaciondesc", {3180, 330, 6000, 255});
    forms::Label& LAimportador =
        AddTo<forms::Label>(SFdespacho, "LAimportador", {240, 720, 1935, 255});
    // Holds the importer's or exporter's code; LAimpodesc, one letter apart, holds the name.
    forms::Label& LAimpdesc = AddTo<forms::Label>(SFdespacho, "LAimpdesc", {2220, 675, 1455, 315});
    forms::Label& LAimpodesc =
        AddTo<forms::Label>(SFdespacho, "LAimpodesc", {3780, 720, 5400, 255});
    forms::Label& LAdeclarante =
        AddTo<forms::Label>(SFdespacho, "LAdeclarante", {240, 1110, 1935, 255});
    forms::Label& LAdecdesc = AddTo<forms::Label>(SFdespacho, "LAdecdesc", {2220, 1065, 1455, 315});
    forms::Label& LAdeclarantedesc =
        AddTo<forms::Label>(SFdespacho, "LAdeclarantedesc", {3780, 1110, 5400, 255});
    forms::Label& LAprocedimiento =
        AddTo<forms::Label>(SFdespacho, "LAprocedimiento", {240, 1500, 1935, 255});
    forms::Label& LAprocdesc =
        AddTo<forms::Label>(SFdespacho, "LAprocdesc", {2220, 1455, 855, 315});
    forms::Label& LAcantitem =
        AddTo<forms::Label>(SFdespacho, "LAcantitem", {5100, 1500, 1575, 255});
    forms::Label& LAitemdesc =
        AddTo<forms::Label>(SFdespacho, "LAitemdesc", {6780, 1455, 855, 315});
    forms::Label& LAcventa = AddTo<forms::Label>(SFdespacho, "LAcventa", {240, 1890, 1935, 255});
    forms::Label& LAvendesc = AddTo<forms::Label>(SFdespacho, "LAvendesc", {2220, 1845, 855, 315});
    forms::Label& LAvenddesc =
        AddTo<forms::Label>(SFdespacho, "LAvenddesc", {3180, 1890, 3000, 255});
    forms::Label& LAautosusp =
        AddTo<forms::Label>(SFdespacho, "LAautosusp", {6300, 1890, 735, 255});
    // The suspension term, placed between its caption and the LAdias caption that follows it on
    // the same row.
    forms::Label& LAautdesc = AddTo<forms::Label>(SFdespacho, "LAautdesc", {7080, 1845, 735, 315});
    forms::Label& LAdias = AddTo<forms::Label>(SFdespacho, "LAdias", {7920, 1890, 735, 255});
    forms::Label& LAcievta = AddTo<forms::Label>(SFdespacho, "LAcievta", {240, 2280, 1935, 255});
    forms::Label& LAciedesc = AddTo<forms::Label>(SFdespacho, "LAciedesc", {2220, 2235, 1455, 315});
    forms::Label& LApag = AddTo<forms::Label>(SFdespacho, "LApag", {5100, 2280, 1575, 255});
    forms::Label& LApagdesc = AddTo<forms::Label>(SFdespacho, "LApagdesc", {6780, 2235, 855, 315});
    forms::Label& LAmonfob = AddTo<forms::Label>(SFdespacho, "LAmonfob", {240, 2670, 1935, 255});
    // The FOB, freight and insurance rows share one pattern: a currency box, then an amount box
    // with its text to the right.
    forms::Label& LAdevfobdesc =
        AddTo<forms::Label>(SFdespacho, "LAdevfobdesc", {2220, 2625, 855, 315});
    forms::Label& LAmonfobdesc =
        AddTo<forms::Label>(SFdespacho, "LAmonfobdesc", {3180, 2625, 1695, 315});
    forms::Label& LAmonfle = AddTo<forms::Label>(SFdespacho, "LAmonfle", {240, 3060, 1935, 255});
    forms::Label& LAdevfledesc =
        AddTo<forms::Label>(SFdespacho, "LAdevfledesc", {2220, 3015, 855, 315});
    forms::Label& LAmonfledesc =
        AddTo<forms::Label>(SFdespacho, "LAmonfledesc", {3180, 3015, 1695, 315});
    forms::Label& LAmonseg = AddTo<forms::Label>(SFdespacho, "LAmonseg", {240, 3450, 1935, 255});
    forms::Label& LAdevsegdesc =
        AddTo<forms::Label>(SFdespacho, "LAdevsegdesc", {2220, 3405, 855, 315});
    forms::Label& LAmonsegdesc =
        AddTo<forms::Label>(SFdespacho, "LAmonsegdesc", {3180, 3405, 1695, 315});
    forms::Label& LAdepo = AddTo<forms::Label>(SFdespacho, "LAdepo", {5100, 2670, 1575, 255});
    // Shows the deposit code; its description goes in LAdepddesc on the next row, where there is
    // width for it.
    forms::Label& LAdepdesc = AddTo<forms::Label>(SFdespacho, "LAdepdesc", {6780, 2625, 1455, 315});
    forms::Label& LAdepddesc =
        AddTo<forms::Label>(SFdespacho, "LAdepddesc", {5100, 3060, 4100, 255});
    forms::Label& LAmotanu = AddTo<forms::Label>(SFdespacho, "LAmotanu", {240, 3960, 1935, 255});
    // The only input in this frame, limited to 40 characters.
    dorquin::Dorquin& adECmotivo =
        AddTo<dorquin::Dorquin>(SFdespacho, "adECmotivo", {2220, 3900, 6000, 375});

    // The three buttons belong to the form itself, so disabling either frame does not disable
    // them.
    forms::CommandButton& BAnuzfRecomenzar =
        Add<forms::CommandButton>("BAnuzfRecomenzar", {120, 5700, 1455, 375});
    forms::CommandButton& BAnuZFAnular =
        Add<forms::CommandButton>("BAnuZFAnular", {6600, 5700, 1335, 375});
    forms::CommandButton& BAnuzfSalir =
        Add<forms::CommandButton>("BAnuzfSalir", {8040, 5700, 1335, 375});
};
