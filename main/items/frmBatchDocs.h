#pragma once
// The documents frame "Documentos" of the total validation form: the items whose budgets
// asked for documents wait here, one at a time, while the user gives each document's
// presence and reference; "&Aceptar" checks every waiting item's documents, writes them
// into DVD (one transaction), uploads the items, shows the error list, runs the cover
// adjustment and unloads the form. The frame lives on the form that holds it (at its
// place of the total validation form) and all its data live in the documents file,
// opened into gRsDocs.
#include <cstdint>
#include <string>

#include "ado/recordset.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace items {
struct CAraCallCampos;
}

namespace items {

class frmBatchDocs {
  public:
    // Creates the frame (hidden) and its controls on the form.
    explicit frmBatchDocs(forms::Form& form);
    frmBatchDocs(const frmBatchDocs&) = delete;
    frmBatchDocs& operator=(const frmBatchDocs&) = delete;

    // ---- What the run hands over ----
    // Opens the documents file into gRsDocs and shows the frame on its first waiting
    // item (gNartDoc, lstBody, caption). False, with gRsDocs released, when the file has
    // no row or the list cannot be filled. Failures to read the file are raised.
    bool Presenta();
    // What the form's unload does for the frame: gRsDocs closed and released, the
    // documents file deleted.
    void Cierra();
    // "Documentos - Item: <nartext> - Estado: <the invalid state's description>".
    std::string Titulo(const std::string& nartext) const;

    // ---- The form's procedures ----
    void MueveBatch(const std::string& direccion);
    std::string Filtro(const std::string& direccion);
    void UpdDoc();
    bool FaltanDatos();
    void GrabaDocs();
    bool VerificaDocs();

    // ---- Members ----
    ado::RecordsetPtr gRsDocs;
    int16_t gNartDoc = 0;
    std::string gDocMon;
    // The connection's network identifier, given to the uploads; set by the form.
    std::string gIdRed;
    // The form's tariff call, whose cover amounts the adjustment after "&Aceptar" takes;
    // set by the form (an unset one fails that step as an unset object, 91).
    items::CAraCallCampos* gAraCall = nullptr;

    forms::Form& form;
    forms::Frame& fraDocs;
    forms::ListView& lstBody;
    forms::Label& lblDoc;
    forms::Label& lblTXTDoc;
    forms::Label& lblDesc;
    forms::Label& lblTXTDesc;
    forms::Label& lblPres;
    dorquin::Dorquin& dqnPresen;
    forms::Label& lblRef;
    dorquin::Dorquin& dqnRef;
    forms::CommandButton& cmdAnt;
    forms::CommandButton& cmdSig;
    forms::CommandButton& cmdInsert;
    forms::CommandButton& cmdOk;

  private:
    void lstBody_DblClick();
    void dqnPresen_ValidateText(bool& cancel);
    void dqnPresen_Validate(bool& cancel);
    void dqnPresen_LostFocus();
    void cmdInsert_Click();
    void cmdOk_Click();
    void Mueve(const std::string& direccion);
    bool Verifica();
    void Botones(bool mover, bool insertar);
    std::string Presencia() const;
    void Mensaje(const std::string& texto, const std::string& nartext);

    // The tariff's answer for the document under edit (sub-item 4 of its row).
    std::string respuesta_;
    bool validando_ = false;
};

}  // namespace items
