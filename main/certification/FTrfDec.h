#pragma once
// FTrfDec ("Transferencia individual de delcaraciones al centralizador"): the broker enters
// an officialised declaration of the connected office, fetches its header and items from
// the customs server ("sd_gtrfddt"), gives each item its certificate lines (each line
// verified by the server when it is added), and sends the declaration with every line to
// the centraliser ("sd_ctrfddt"). What the form keeps per item and the checks before
// leaving an item or sending live in TrfCtc.
//
// "sd_gtrfddt" request line 0: declaration identifier, broker's CUIT. Reply line 0: status
// ("OK" only is success) and the refusal text; line 1: importer or exporter CUIT, its name,
// officialisation date; lines 2..: item number, item key, tariff position, declared unit,
// declared quantity and balance ("." as decimal point).
// "sd_ctrfddt" request line 0 as above; lines 1..: one per certificate line of gRsCtc
// (item key, certificate, version, input line, residue). Reply line 0 as above.
#include <cstdint>
#include <memory>
#include <string>

#include "certification/TrfCtc.h"
#include "core/later/SrvBuf.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace certification {

class FTrfDec : public forms::Form, public ITrfDecVista {
  public:
    FTrfDec();

    // ---- Public interface ----
    void AgregaCTCNart(const std::string& nart) { trf_.AgregaCTCNart(nart); }
    bool SetErrItemTrfCtc(ado::Recordset& respuesta) { return trf_.SetErrItemTrfCtc(respuesta); }
    bool ValidaItemsWCtc() { return trf_.ValidaItemsWCtc(); }
    bool ValidaTrfCtc() { return trf_.ValidaTrfCtc(); }
    // Clears the form to its opening state and shows it modally over the owner; returns
    // when it is closed.
    void InitForm(forms::Form* owner);

    // The items and certificate lines kept while the form is open.
    TrfCtc& Registros() { return trf_; }

    // ---- Declaration ----
    forms::Frame& FIngDec = Add<forms::Frame>("FIngDec", {120, 60, 9000, 735});
    forms::Label& lblID = AddTo<forms::Label>(FIngDec, "lblID", {240, 330, 1215, 255});
    dorquin::Dorquin& AcIddtext =
        AddTo<dorquin::Dorquin>(FIngDec, "AcIddtext", {1500, 270, 2700, 315});
    forms::CommandButton& BInfo =
        AddTo<forms::CommandButton>(FIngDec, "BInfo", {4440, 240, 1215, 375});
    forms::Label& Label2 = Add<forms::Label>("Label2", {240, 930, 1215, 255});
    forms::Label& LaNddtimmioe = Add<forms::Label>("LaNddtimmioe", {1500, 900, 1500, 315});
    forms::Label& LaExp = Add<forms::Label>("LaExp", {3120, 900, 6000, 315});
    forms::Label& Label3 = Add<forms::Label>("Label3", {240, 1320, 1215, 255});
    forms::Label& LaDddtoficia = Add<forms::Label>("LaDddtoficia", {1500, 1290, 1500, 315});

    // ---- The item shown and its certificate lines ----
    forms::Frame& FItem = Add<forms::Frame>("FItem", {120, 1740, 9000, 4815});
    forms::Label& Label1 = AddTo<forms::Label>(FItem, "Label1", {240, 330, 1215, 255});
    forms::Label& LaNartext = AddTo<forms::Label>(FItem, "LaNartext", {1500, 300, 900, 315});
    forms::Label& Label8 = AddTo<forms::Label>(FItem, "Label8", {2640, 330, 1455, 255});
    forms::Label& LaIespnce = AddTo<forms::Label>(FItem, "LaIespnce", {4140, 300, 2160, 315});
    forms::Label& Label9 = AddTo<forms::Label>(FItem, "Label9", {6540, 330, 735, 255});
    forms::Label& LaCartuntdcl = AddTo<forms::Label>(FItem, "LaCartuntdcl", {7320, 300, 615, 315});
    forms::Label& Label12 = AddTo<forms::Label>(FItem, "Label12", {240, 750, 1215, 255});
    forms::Label& LaQartuntdcl = AddTo<forms::Label>(FItem, "LaQartuntdcl", {1500, 720, 1935, 315});
    forms::Label& Label4 = AddTo<forms::Label>(FItem, "Label4", {3660, 750, 735, 255});
    forms::Label& LaQartuntdsp = AddTo<forms::Label>(FItem, "LaQartuntdsp", {4440, 720, 1935, 315});
    forms::Label& Label10 = AddTo<forms::Label>(FItem, "Label10", {240, 1230, 2415, 255});
    dorquin::Dorquin& AcICtc = AddTo<dorquin::Dorquin>(FItem, "AcICtc", {2700, 1170, 2400, 315});
    forms::Label& Label11 = AddTo<forms::Label>(FItem, "Label11", {5400, 1230, 1215, 255});
    dorquin::Dorquin& AcInsCtc = AddTo<dorquin::Dorquin>(FItem, "AcInsCtc", {6660, 1170, 600, 315});

  private:
    // The certificate list (lVCtc()), here for its place in the tab order: "lVCtc" is the
    // name the line searches look for.
    forms::ListView& lista_ = AddTo<forms::ListView>(FItem, "lVCtc", {240, 1620, 6975, 2475});

  public:
    forms::CommandButton& BInsCtc =
        AddTo<forms::CommandButton>(FItem, "BInsCtc", {7380, 1620, 1455, 375});
    forms::CommandButton& BDelCtc =
        AddTo<forms::CommandButton>(FItem, "BDelCtc", {7380, 2100, 1455, 375});
    forms::CommandButton& BItmAnt =
        AddTo<forms::CommandButton>(FItem, "BItmAnt", {240, 4260, 1695, 375});
    forms::CommandButton& BItemSig =
        AddTo<forms::CommandButton>(FItem, "BItemSig", {2040, 4260, 1695, 375});

    // ---- Commands and status ----
    forms::Label& LaMensaje = Add<forms::Label>("LaMensaje", {240, 6750, 5400, 255});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {6240, 6690, 1395, 375});
    forms::CommandButton& BCancelar =
        Add<forms::CommandButton>("BCancelar", {7725, 6690, 1395, 375});

    // ---- What the records and checks read (ITrfDecVista) ----
    forms::Form& Form() override { return *this; }
    forms::ListView& lVCtc() override { return lista_; }
    std::string CuitDeclaracion() override { return LaNddtimmioe.Caption(); }
    std::string PosicionItem() override { return LaIespnce.Caption(); }
    std::string UnidadItem() override { return LaCartuntdcl.Caption(); }
    void FocoIdentificador() override;

    // ---- Handlers ----
    void AcIddtext_ValidateText(bool& cancel);
    void AcIddtext_ClickButton();
    void AcICtc_ClickButton();
    void BInfo_Click();
    void BInsCtc_Click();
    void BDelCtc_Click();
    void lVCtc_KeyDown(int& keyCode, int& shift);
    void lVCtc_DblClick();
    void BItemSig_Click();
    void BItmAnt_Click();
    void BOk_Click();
    void BCancelar_Click();

    // Shows the item of that number as the server gave it; empty shows the first item of
    // the answer. A number that no item carries changes nothing.
    void MuestraItem(const std::string& numero);

  private:
    void ConectaEventos();
    // Shows the item at that position (from 1) of gRsItems; false when there is none.
    bool MuestraPosicion(int posicion);
    // Leaves the item shown for the one `paso` positions away in the answer.
    void CambiaItem(int paso);
    // Empty the certificate fields, both optional again.
    void LimpiaCtc();
    void Foco(forms::Control& c);
    // A request of the declaration given (line 0: its number and the broker's CUIT).
    std::unique_ptr<later::ISrvBuf> Pedido();
    // Sends the request; false, shown in the transfer's box and with the progress caption
    // cleared, when the call failed or the reply's status is not "OK".
    bool Llama(const char* servicio, later::ISrvBuf& buf);

    TrfCtc trf_{*this};
    // Position in gRsItems of the item shown, 0 before any.
    int posicion_ = 0;
};

}  // namespace certification
