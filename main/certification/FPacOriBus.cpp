// The item picker of the certification form's assignments.
#include "certification/FPacOriBus.h"

#include "certification/FPacOri.h"
#include "certification/FPacOriComun.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "rt/variant.h"

namespace certification {

using namespace pacori;

namespace {

// The mode as a number: 0 when it is none.
int ModoBus() {
    // The text becomes a number once here, so "1" gives 1 and "2" gives 2, while a text that is
    // not numeric gives 0 and matches neither mode in the callers.
    const rt::Variant v(gModoPacOriBus);
    return v.IsNumeric() ? static_cast<int>(v.ToInteger()) : 0;
}

}  // namespace

// The certification form is held by reference and not owned, so it must outlive the picker.
FPacOriBus::FPacOriBus(FPacOri& certificacion)
    : forms::Form("FPacOriBus"), certificacion_(certificacion) {
    SetCaption("Seleccionar un item a asignar");
    SetClientSize(4815, 3975);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetMinButton(false);
    SetMaxButton(false);
    lstDatos.SetView(forms::ListViewMode::Report);
    lstDatos.SetFullRowSelect(true);
    lstDatos.SetHideSelection(false);
    lstDatos.SetLabelEditAutomatic(false);
    lstDatos.AddColumn("Item", 1200);
    lstDatos.AddColumn("Posición Vedidozaria", 3000);
    cmdAceptar.SetCaption("Aceptar");
    cmdSalir.SetCaption("Salir");
    OnLoad.Connect([this] { Form_Load(); });
    // Running through Atrapa means an error while accepting ends in the form's error box.
    cmdAceptar.OnClick.Connect([this] { Atrapa([this] { cmdAceptar_Click(); }); });
    cmdSalir.OnClick.Connect([this] { cmdSalir_Click(); });
}

// The mode is read during loading, so it must be set before the form is shown; with any other mode
// the list stays empty and no query runs.
void FPacOriBus::Form_Load() {
    lstDatos.Clear();
    const int modo = ModoBus();
    std::string sql;
    if (modo == 1)
        sql =
            "SELECT A.NARTEXT AS NARTEXT, A.IESPNCE AS IESPNCE FROM ART A INNER JOIN MRK M ON "
            "A.IDDT = M.IDDT AND A.NART = M.NART WHERE A.IDDT = ? AND M.MARCA = 'DOCEX' "
            "ORDER BY A.NARTEXT";
    else if (modo == 2)
        // Marks of the nature "RC" are offered here, unlike the item field's list.
        sql =
            "SELECT A.NARTEXT AS NARTEXT, A.IESPNCE AS IESPNCE FROM ART A INNER JOIN MRK M ON "
            "A.IDDT = M.IDDT AND A.NART = M.NART INNER JOIN PTR P ON P.CTPT = 'MRCMER' AND "
            "P.LPTRNAT = M.MARCA WHERE A.IDDT = ? AND M.VALOR = 1 AND P.CPTRNAT <> 'EE' "
            "ORDER BY A.NARTEXT";
    else
        return;
    ado::RecordsetPtr rs;
    // The open declaration fills the single placeholder of either query. The joins return one row
    // per matching mark, so an item with two of them is listed twice.
    Globales::DataBase().GetRs(sql, {rt::Variant(Globales::gIddt)}, rs);
    for (; !rs->Eof(); rs->MoveNext())
        AgregaLinea(lstDatos,
                    {UtilFnc::NzStr(rs->Value("NARTEXT")), UtilFnc::NzStr(rs->Value("IESPNCE"))});
    rs->Close();
}

void FPacOriBus::cmdAceptar_Click() {
    const forms::ListItem* l = lstDatos.SelectedItem();
    if (l) {
        // Cuatro brings the number to the four-digit form the lists compare by, e.g. "7" to
        // "0007".
        const std::string item = Cuatro(l->Text());
        const int modo = ModoBus();
        if (modo == 1) certificacion_.AcNartext.SetText(item);
        if (modo == 2) certificacion_.AcNartextPAC.SetText(item);
    }
    // Reached with or without a selected row; without one, neither item field has been touched.
    Unload();
}

void FPacOriBus::cmdSalir_Click() {
    Unload();
}

// The mode is stored first because both loading and accepting read it. The answer comes from the
// item field itself, so text already there comes back unchanged when the user leaves without
// choosing.
std::string FPacOriBus::Elige(FPacOri& certificacion, const std::string& modo) {
    gModoPacOriBus = modo;
    FPacOriBus picker(certificacion);
    picker.Show(forms::ShowMode::Modal, nullptr);
    if (picker.IsLoaded()) picker.Unload();
    const int m = ModoBus();
    if (m == 1) return certificacion.AcNartext.Text();
    if (m == 2) return certificacion.AcNartextPAC.Text();
    return "";
}

}  // namespace certification
