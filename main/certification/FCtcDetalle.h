#pragma once
// FCtcDetalle ("Detalle del  certificados de tipificacion y clasificacion declarante"):
// every field of one certificate of the query and the list of its inputs, as the server
// sent them. It reads the query's two record sets while it opens and holds nothing.
#include <string>

#include "ado/recordset.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace rt {
class Error;
}

// The box of a certificate form that failed to open: "Error: [n] - description", critical,
// titled "VOR - Error"; then the default pointer.
void MuestraErrorApertura(const rt::Error& e);

class FCtcDetalle : public forms::Form {
  public:
    FCtcDetalle();

    // Shows the first record of pCtc and every record of pInsumos (the caller filtered
    // both to one certificate) modally over the owner. An error while loading is shown
    // ("Error: [n] - description") and the form is unloaded unseen. True when the broker
    // closed the detail with "&Salir".
    bool InitForm(forms::Form& owner, ado::RecordsetPtr& pCtc, ado::RecordsetPtr& pInsumos);
    // The value labels from the first record; none raises -1.
    void CargaCtc(ado::Recordset& rs);
    // One line of LVIns per record (C1, sub-items C2 to C6).
    void CargaInsumos(ado::Recordset& rs);
    void cmdExit_Click();

    forms::Frame& fraDatos = Add<forms::Frame>("fraDatos", {120, 0, 10455, 2820});
    forms::Label& Label1 = AddTo<forms::Label>(fraDatos, "Label1", {120, 270, 1215, 225});
    forms::Label& lblCTC = AddTo<forms::Label>(fraDatos, "lblCTC", {1380, 240, 1575, 285});
    forms::Label& Label2 = AddTo<forms::Label>(fraDatos, "Label2", {3060, 270, 735, 225});
    forms::Label& lblVersion = AddTo<forms::Label>(fraDatos, "lblVersion", {3840, 240, 615, 285});
    forms::Label& Label3 = AddTo<forms::Label>(fraDatos, "Label3", {4560, 270, 1215, 225});
    forms::Label& lblFecReg = AddTo<forms::Label>(fraDatos, "lblFecReg", {5820, 240, 1335, 285});
    forms::Label& Label4 = AddTo<forms::Label>(fraDatos, "Label4", {7320, 270, 735, 225});
    forms::Label& lblEstado = AddTo<forms::Label>(fraDatos, "lblEstado", {8100, 240, 2175, 285});
    forms::Label& Label5 = AddTo<forms::Label>(fraDatos, "Label5", {120, 690, 1215, 225});
    forms::Label& lblFecEst = AddTo<forms::Label>(fraDatos, "lblFecEst", {1380, 660, 1575, 285});
    forms::Label& Label6 = AddTo<forms::Label>(fraDatos, "Label6", {3060, 690, 1335, 225});
    forms::Label& lblCuitIE = AddTo<forms::Label>(fraDatos, "lblCuitIE", {4440, 660, 1455, 285});
    forms::Label& Label7 = AddTo<forms::Label>(fraDatos, "Label7", {6000, 690, 1335, 225});
    forms::Label& lblCuitDeclarante =
        AddTo<forms::Label>(fraDatos, "lblCuitDeclarante", {7380, 660, 1455, 285});
    forms::Label& Label8 = AddTo<forms::Label>(fraDatos, "Label8", {120, 1110, 1215, 225});
    forms::Label& lblObservaciones =
        AddTo<forms::Label>(fraDatos, "lblObservaciones", {1380, 1080, 8580, 810});
    forms::Label& Label9 = AddTo<forms::Label>(fraDatos, "Label9", {120, 2040, 1215, 225});
    forms::Label& lblIdCert = AddTo<forms::Label>(fraDatos, "lblIdCert", {1380, 2010, 1575, 285});
    forms::Label& Label10 = AddTo<forms::Label>(fraDatos, "Label10", {3060, 2040, 1335, 225});
    forms::Label& lblFecCert = AddTo<forms::Label>(fraDatos, "lblFecCert", {4440, 2010, 1455, 285});
    forms::Label& Label11 = AddTo<forms::Label>(fraDatos, "Label11", {6000, 2040, 1335, 225});
    forms::Label& lblDocumento =
        AddTo<forms::Label>(fraDatos, "lblDocumento", {7380, 2010, 2895, 285});
    forms::Label& Label12 = AddTo<forms::Label>(fraDatos, "Label12", {120, 2430, 1215, 225});
    forms::Label& lblDictamen =
        AddTo<forms::Label>(fraDatos, "lblDictamen", {1380, 2400, 4515, 285});
    forms::Label& Label13 = AddTo<forms::Label>(fraDatos, "Label13", {6000, 2430, 1575, 225});
    forms::Label& lblFecIntervencion =
        AddTo<forms::Label>(fraDatos, "lblFecIntervencion", {7620, 2400, 1455, 285});

    forms::Frame& fraProducto = Add<forms::Frame>("fraProducto", {120, 2880, 10455, 660});
    forms::Label& Label14 = AddTo<forms::Label>(fraProducto, "Label14", {120, 300, 795, 225});
    forms::Label& lblposAra = AddTo<forms::Label>(fraProducto, "lblposAra", {960, 270, 1995, 285});
    forms::Label& Label15 = AddTo<forms::Label>(fraProducto, "Label15", {3240, 300, 675, 225});
    forms::Label& lblUnidad = AddTo<forms::Label>(fraProducto, "lblUnidad", {3960, 270, 1035, 285});
    forms::Label& Label16 = AddTo<forms::Label>(fraProducto, "Label16", {5280, 300, 795, 225});
    forms::Label& lblCantidad =
        AddTo<forms::Label>(fraProducto, "lblCantidad", {6120, 270, 1995, 285});

    forms::Frame& fraInsumos = Add<forms::Frame>("fraInsumos", {120, 3600, 10455, 2040});
    forms::ListView& LVIns = AddTo<forms::ListView>(fraInsumos, "LVIns", {120, 270, 10215, 1650});

    forms::CommandButton& cmdExit = Add<forms::CommandButton>("cmdExit", {9360, 5760, 1215, 495});

  private:
    bool cerrado_ = false;
};
