/*
 * Shows one certificate and its inputs read-only in a modal window. InitForm resets the form,
 * fills the labels from the certificate record set, then the list from the inputs, and only then
 * shows the window, so a loading error leaves nothing half filled on screen. Both record sets stay
 * the caller's: they are moved through but not closed or filtered here. A single flag, set by the
 * exit button, tells the caller whether the user really saw and closed the detail.
 */
#include "certification/FCtcDetalle.h"

#include <string>
#include <utility>

#include "certification/CajaError.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"

namespace {

// Turns a field into label text through NzStr, so that a field without a value can be shown like
// the others.
std::string Campo(ado::Recordset& rs, const char* nombre) {
    return UtilFnc::NzStr(rs.Value(nombre));
}

}  // namespace

// Shared with FConCtc, whose InitForm reports its opening errors here too. The pointer is restored
// because the error may have struck while the hourglass was on.
void MuestraErrorApertura(const rt::Error& e) {
    certification::CajaErrorComando(e);
    forms::SetScreenMousePointer(forms::MousePointer::Default);
}

// Lays out the form once; the values arrive later through InitForm. Without a control box, cmdExit
// is the way out, and as the cancel button it also answers Escape.
FCtcDetalle::FCtcDetalle() : forms::Form("FCtcDetalle") {
    SetCaption("Detalle del  certificados de tipificacion y clasificacion declarante");
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(10710, 6375);

    // Each caption is paired with its label here, away from the layout, so a label moved or added
    // in the header needs its pair changed as well.
    const std::pair<forms::Label*, const char*> titulos[] = {{&Label1, "Id Certificado"},
                                                             {&Label2, "Versión"},
                                                             {&Label3, "Fecha Registro"},
                                                             {&Label4, "Estado"},
                                                             {&Label5, "Fecha Estado"},
                                                             {&Label6, "Cuit Impo/Expo"},
                                                             {&Label7, "Cuit Declarante"},
                                                             {&Label8, "Observaciones"},
                                                             {&Label9, "Resolución"},
                                                             {&Label10, "Fecha Resolución"},
                                                             {&Label11, "Documento"},
                                                             {&Label12, "Dictamen"},
                                                             {&Label13, "Última intervención"},
                                                             {&Label14, "Pos.Ara."},
                                                             {&Label15, "Unidad"},
                                                             {&Label16, "Cantidad"}};
    for (const auto& [l, t] : titulos) l->SetCaption(t);
    // The value labels get a border and a colour of their own to set them apart from the captions.
    for (forms::Label* l :
         {&lblCTC, &lblVersion, &lblFecReg, &lblEstado, &lblFecEst, &lblCuitIE, &lblCuitDeclarante,
          &lblObservaciones, &lblIdCert, &lblFecCert, &lblDocumento, &lblDictamen,
          &lblFecIntervencion, &lblposAra, &lblUnidad, &lblCantidad}) {
        l->SetBorderStyle(forms::BorderStyle::FixedSingle);
        l->SetForeColor(forms::color::DarkBlue);
    }
    fraDatos.SetCaption("");
    fraProducto.SetCaption("Producto final");
    fraInsumos.SetCaption("Insumos");
    LVIns.SetView(forms::ListViewMode::Report);
    LVIns.SetFullRowSelect(true);
    // Six columns for the six fields C1 to C6 that CargaInsumos writes by position; a column added
    // here needs its field there.
    const std::pair<const char*, double> columnas[] = {{"Orden", 900},   {"Pos.Ara.", 2200},
                                                       {"Unidad", 1200}, {"Cantidad", 2000},
                                                       {"Merma", 1500},  {"Residuos", 1500}};
    for (const auto& [titulo, ancho] : columnas) LVIns.AddColumn(titulo, ancho);
    cmdExit.SetCaption("&Salir");
    cmdExit.SetCancel(true);
    cmdExit.SetCausesValidation(false);
    cmdExit.OnClick.Connect([this] { cmdExit_Click(); });
}

bool FCtcDetalle::InitForm(forms::Form& owner, ado::RecordsetPtr& pCtc,
                           ado::RecordsetPtr& pInsumos) {
    Load();
    UtilFnc::LimpiaForm(*this);
    // Reset at each opening, or a form object used twice could report the earlier closing when the
    // second opening fails.
    cerrado_ = false;
    try {
        // A missing record set becomes an ordinary error, so it ends in the same box and the same
        // false result as a failed load.
        if (!pCtc || !pInsumos) rt::Raise(91, "FCtcDetalle.InitForm", "Object variable not set");
        CargaCtc(*pCtc);
        CargaInsumos(*pInsumos);
        Show(forms::ShowMode::Modal, &owner);
        // Show is modal, so this line runs after the window has closed and the flag holds its
        // final value.
        return cerrado_;
    } catch (const rt::Error& e) {
        MuestraErrorApertura(e);
        if (IsLoaded()) Unload();
        return false;
    }
}

void FCtcDetalle::CargaCtc(ado::Recordset& rs) {
    // A filter that matches no certificate ends here. InitForm catches the error, shows it and
    // returns false, so the caller does not take the certificate as chosen.
    if (rs.Bof() && rs.Eof())
        rt::Raise(-1, "FCtcDetalle.CargaCtc", "No se encontraron datos en el recordset");
    rs.MoveFirst();
    // Labels are matched to fields by number and not in sequence: the state date is C15, between
    // C4 and C5 on the form. A wrong pair would show a plausible value under the wrong caption.
    const std::pair<forms::Label*, const char*> valores[] = {
        {&lblCTC, "C1"},           {&lblVersion, "C2"},   {&lblFecReg, "C3"},
        {&lblEstado, "C4"},        {&lblFecEst, "C15"},   {&lblCuitIE, "C5"},
        {&lblObservaciones, "C6"}, {&lblIdCert, "C7"},    {&lblFecCert, "C8"},
        {&lblDocumento, "C9"},     {&lblDictamen, "C10"}, {&lblFecIntervencion, "C11"},
        {&lblposAra, "C12"},       {&lblUnidad, "C13"},   {&lblCantidad, "C14"}};
    for (const auto& [l, c] : valores) l->SetCaption(Campo(rs, c));
    // The declarant is the session's own CUIT, not a field of the record.
    lblCuitDeclarante.SetCaption(Globales::gCuit);
}

void FCtcDetalle::CargaInsumos(ado::Recordset& rs) {
    // Unlike the certificate, inputs may be missing: the list then stays empty and the detail
    // still opens.
    if (rs.Bof() && rs.Eof()) return;
    // Lines are added to what the list already holds. Starting with MoveFirst makes the result
    // independent of where the caller left the cursor.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // C1 is the line's text, so the other fields shift by one: C2 fills sub-item 1 and C6
        // sub-item 5.
        forms::ListItem& linea = LVIns.AddItem(Campo(rs, "C1"));
        for (int c = 2; c <= 6; ++c)
            linea.SetSubItem(c - 1, Campo(rs, ("C" + std::to_string(c)).c_str()));
    }
}

void FCtcDetalle::cmdExit_Click() {
    // Set before unloading, because unloading ends the modal Show and InitForm then returns this
    // flag.
    cerrado_ = true;
    Unload();
}
