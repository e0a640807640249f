// The guarantee detail: a block of 17 records of CGAR.TMP per guarantee, in the reply's
// field order (0 number, 1 class, 2 type, 3 motive, 4 guarantor, 5 external number,
// 6 amount, 7 creation date, 8 state, 9 blocked, 10 blocking date, 11 affected,
// 12 available, 13 importer, 14 currency, 15 state date, 16 guarantor's description).
#include "revenue/frmDetGar.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "rt/error.h"
#include "rt/format.h"

namespace {

// It is both the stride between guarantees and the length of the copied block, so valid indexes
// run from 0 to 16. A change in the reply's field count must change this and the indexes in Carga
// together.
constexpr int kRegistrosGarantia = 17;

// Gives a box that shows data its border and dark blue text, which sets it apart from the plain
// caption labels.
void ValorDetGar(forms::Label& l, forms::Alignment a = forms::Alignment::Left) {
    l.SetBorderStyle(forms::BorderStyle::FixedSingle);
    l.SetForeColor(forms::color::DarkBlue);
    l.SetAlignment(a);
}

// Turns an amount from the file into display text with thousands separators and two decimals. The
// result is for showing; cmdExit_Click passes it on in this same form.
std::string ImporteDetGar(const std::string& punto) {
    return rt::Format(UtilFnc::DecimalPunto(punto), "#,##0.00");
}

}  // namespace

frmDetGar::Ventana::Ventana() : forms::Form("frmDetGar") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(10110, 4935);

    for (forms::Label* l : {&lblCIMPEXP, &lblCGARCLA, &lblDCGARCLA, &lblCGARTIP, &lblDCGARTIP,
                            &lblCGARMOT, &lblDCGARMOT, &lblCGARGTE, &lblDCGARGTE, &lblCGARMON,
                            &lblDCGARMON, &lblCGARETA, &lblDCGARETA, &lblCGARBLO, &lblDCGARBLO})
        ValorDetGar(*l);
    for (forms::Label* l : {&lblNGAREXT, &lblMGAR, &lblMGARAFE, &lblMGARDIS})
        ValorDetGar(*l, forms::Alignment::Right);
    for (forms::Label* l : {&lblIGAR, &lblDGARCRE, &lblDGARETA, &lblDGARBLO})
        ValorDetGar(*l, forms::Alignment::Center);
    // With no control box this button is the way out of the window, and Esc presses it too.
    cmdExit.SetCancel(true);
    cmdExit.SetCausesValidation(false);

    // Captions are loaded on Load, which Abre triggers before Carga fills the values.
    OnLoad.Connect([this] { InitCarteles(); });
    cmdExit.OnClick.Connect([this] { cmdExit_Click(); });
}

void frmDetGar::Ventana::InitCarteles() {
    SetCaption(Recursos::LoadResString(353));
    // Pairs each caption with its string resource. The numbers do not follow the layout strictly:
    // the importer's caption is 321 among the 350s and 360s.
    const std::pair<forms::Label*, long> carteles[] = {
        {&lblGar, 350},       {&lblImpExp, 321},     {&lblClase, 354},     {&lblTipo, 355},
        {&lblMotivo, 356},    {&lblGarante, 357},    {&lblNroExt, 358},    {&lblMoneda, 359},
        {&lblImporte, 360},   {&lblAfectado, 361},   {&lblDisponible, 362}, {&lblFecCrea, 363},
        {&lblEstado, 364},    {&lblFecEstado, 365},  {&lblBloqueada, 366}, {&lblFecBloqueo, 367}};
    for (const auto& [l, recurso] : carteles) l->SetCaption(Recursos::LoadResString(recurso));
    cmdExit.SetCaption(Recursos::LoadResString(316));
}

// The query is stored before the window is shown because cmdExit_Click writes the results into it.
// Show blocks until that handler hides the window; when Carga fails nothing is shown and the
// query's members stay untouched.
void frmDetGar::Ventana::Abre(frmConGtias& consulta) {
    const forms::ListItem* fila = consulta.lstDec.SelectedItem();
    if (!fila) return;
    Ventana f;
    f.consulta = &consulta;
    f.Load();
    if (f.Carga(fila->Text())) f.Show(forms::ShowMode::Modal, &consulta);
    // The exit button only hides, so the unload happens here, for the shown and the not-found case
    // alike.
    if (f.IsLoaded()) f.Unload();
}

bool frmDetGar::Ventana::Carga(const std::string& garantia) {
    return rt::Extending("frmDetGar.InitForm", [&] {
        const std::filesystem::path ruta = frmConGtias::RutaCgar();
        std::error_code ec;
        // The error_code overload reports a missing or unreadable path as false instead of
        // throwing.
        if (!std::filesystem::is_regular_file(ruta, ec)) return false;
        auto rs = ado::Recordset::Create();
        // A static cursor is needed because the search relies on RecordCount and on jumping by
        // absolute position.
        rs->Open(ruta.string(), nullptr, ado::adOpenStatic, ado::adLockReadOnly, ado::adCmdFile);
        lblIGAR.SetCaption(garantia);
        // Only the first record of each block is a guarantee number.
        std::vector<std::string> bloque;
        // Absolute positions count from 1, so blocks start at 1, 18, 35 and so on. Comparing just
        // those records keeps an amount or external number that happens to equal the guarantee
        // number from matching.
        long inicio = 1;
        const long total = rs->RecordCount();
        for (; inicio <= total; inicio += kRegistrosGarantia) {
            rs->SetAbsolutePosition(inicio);
            if (UtilFnc::NzStr(rs->Fields().Item("CONTENIDO")) == garantia) break;
        }
        // A short last block counts as not found: the query writes whole blocks.
        if (inicio > total || inicio + kRegistrosGarantia - 1 > total) {
            // With 40 records, a match at 35 would need records up to 51, so it ends here.
            rs->Close();
            return false;
        }
        // The whole block is copied first, so the record set can be closed before the lookups and
        // labels.
        for (int k = 0; k < kRegistrosGarantia; ++k) {
            rs->SetAbsolutePosition(inicio + k);
            bloque.push_back(UtilFnc::NzStr(rs->Fields().Item("CONTENIDO")));
        }
        rs->Close();

        CDataBase& db = Globales::DataBase();
        // Shows a code in one box and, in the box beside it, the description found for that code
        // within the given group.
        auto codigo = [&](forms::Label& c, forms::Label& d, const char* grupo,
                          const std::string& v) {
            c.SetCaption(v);
            d.SetCaption(db.NatLNat(grupo, v));
        };
        lblIGAR.SetCaption(bloque[0]);
        codigo(lblCGARCLA, lblDCGARCLA, "CLAGAR", bloque[1]);
        codigo(lblCGARTIP, lblDCGARTIP, "TIPGAR", bloque[2]);
        codigo(lblCGARMOT, lblDCGARMOT, "MOTGAR", bloque[3]);
        // The guarantor's description is not looked up like the others: it comes in the block
        // itself, as its last record.
        lblCGARGTE.SetCaption(bloque[4]);
        lblNGAREXT.SetCaption(bloque[5]);
        lblMGAR.SetCaption(ImporteDetGar(bloque[6]));
        lblDGARCRE.SetCaption(bloque[7]);
        codigo(lblCGARETA, lblDCGARETA, "ETAGAR", bloque[8]);
        lblDGARBLO.SetCaption(bloque[10]);
        codigo(lblCGARBLO, lblDCGARBLO, "TABON", bloque[9]);
        lblMGARAFE.SetCaption(ImporteDetGar(bloque[11]));
        lblMGARDIS.SetCaption(ImporteDetGar(bloque[12]));
        lblCIMPEXP.SetCaption(bloque[13]);
        codigo(lblCGARMON, lblDCGARMON, "DEVPAG", bloque[14]);
        lblDGARETA.SetCaption(bloque[15]);
        lblDCGARGTE.SetCaption(bloque[16]);
        return true;
    });
}

// Hands back what the labels show, so the available total travels as formatted text, not as a
// number. Hiding ends the modal Show in Abre.
void frmDetGar::Ventana::cmdExit_Click() {
    if (consulta) {
        consulta->gpCGAR_CGARMOT = lblCGARMOT.Caption();
        consulta->gpCGAR_IGAR = lblIGAR.Caption();
        consulta->gpCGAR_TOTALD = lblMGARDIS.Caption();
    }
    Hide();
}
