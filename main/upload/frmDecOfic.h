#pragma once
// frmDecOfic ("Consulta de las declaraciones"): the declarations of the connected broker
// that the customs system holds as officialised in a period, optionally for one importer
// ("sd_consddt"). The broker sees one in detail (double click or Enter), writes its
// interchange documents again, or picks it for the opener (gDeclaracion). The last
// reply is kept in CDDT.TMP of the installation folder for the detail view, nine rows
// (fields 0 to 8) per declaration, and deleted on "&Salir".
#include <string>

#include "core/later/SrvBuf.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

class frmDecOfic : public forms::Form {
  public:
    frmDecOfic();

    // Opens a fresh form modally over the owner and unloads it; the declaration picked
    // stays in gUltimaDeclaracion. hastaLibre: the date-to field is not checked.
    static void Abre(forms::Form& owner, bool hastaLibre = false);
    static inline std::string gUltimaDeclaracion;

    // Prepares the fields (the dates on the operation date) and shows the form modally.
    void InitForm(forms::Form& owner);
    // The declaration picked: the one last shown in detail, else the selected row when
    // the form was left with rows; empty otherwise.
    std::string gDeclaracion;

    // Captions and columns.
    void InitCarteles();
    // The query of "&Consultar".
    void CargaConsulta();
    // Fills the list from the reply and writes CDDT.TMP.
    void CargaLista(later::ISrvBuf& buf);

    // Handlers.
    void cmdGenerar_Click();
    void CmdVerSip_Click();
    void cmdExit_Click();
    void lstDec_DblClick();
    void lstDec_ColumnClick(forms::ColumnHeader& columna);

    forms::Frame& fraDatos = Add<forms::Frame>("fraDatos", {120, 120, 8295, 1815});
    forms::Label& lblDesp = AddTo<forms::Label>(fraDatos, "lblDesp", {240, 300, 1005, 225});
    forms::Label& lblNombre = AddTo<forms::Label>(fraDatos, "lblNombre", {1320, 240, 5715, 330});
    forms::Label& lblFecDde = AddTo<forms::Label>(fraDatos, "lblFecDde", {240, 720, 1005, 225});
    dorquin::Dorquin& dqnDde = AddTo<dorquin::Dorquin>(fraDatos, "dqnDde", {1320, 720, 1485, 330});
    forms::Label& lblFecHta = AddTo<forms::Label>(fraDatos, "lblFecHta", {4320, 720, 1005, 225});
    dorquin::Dorquin& dqnHta = AddTo<dorquin::Dorquin>(fraDatos, "dqnHta", {5520, 720, 1485, 330});
    forms::Label& lblImport = AddTo<forms::Label>(fraDatos, "lblImport", {240, 1200, 1005, 225});
    dorquin::Dorquin& dqnImp = AddTo<dorquin::Dorquin>(fraDatos, "dqnImp", {1320, 1200, 1485, 330});
    forms::Label& lblNomImp = AddTo<forms::Label>(fraDatos, "lblNomImp", {3000, 1200, 4035, 330});
    forms::ListView& lstDec = Add<forms::ListView>("lstDec", {120, 2040, 8295, 3180});
    forms::Label& lblTotal = Add<forms::Label>("lblTotal", {5355, 5340, 1785, 225});
    forms::Label& lblNumero = Add<forms::Label>("lblNumero", {7350, 5280, 1065, 330});
    forms::CommandButton& cmdCons = Add<forms::CommandButton>("cmdCons", {120, 5640, 1575, 495});
    forms::CommandButton& cmdGenerar =
        Add<forms::CommandButton>("cmdGenerar", {1800, 5640, 1575, 495});
    forms::CommandButton& CmdVerSip =
        Add<forms::CommandButton>("CmdVerSip", {3480, 5640, 1575, 495});
    forms::CommandButton& cmdExit = Add<forms::CommandButton>("cmdExit", {5160, 5640, 1575, 495});

  private:
    // The field checks of the two dates and the importer.
    void ValidaDesde(bool& cancel);
    void ValidaHasta(bool& cancel);
    void ValidaImportador(bool& cancel);
    // A field passed: the list belongs to other criteria now.
    void Vacia();
};
