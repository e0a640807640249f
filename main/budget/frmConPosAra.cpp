/*
 * Looks up nomenclature codes on the server and lets the user open an entry to read its texts. A
 * search goes from the checked fields to the server, from its answer to a temporary file, and from
 * that file into the list. Opening an entry is a second query, built from the selected row's code
 * and the date in the field at that moment. The chosen position stays in gpPosAran, which outlives
 * the modal display because leaving only hides the form. Clearing and leaving both delete the
 * temporary file.
 */
#include "budget/frmConPosAra.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/frmDescrip.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace budget {

namespace {

using dorquin::CK_TypeUse;

constexpr const char* kSalto = "\r\n";
constexpr int kLargoCampo = 300;

// Tests the half-open range from desde up to but not including hasta; an empty range passes. The
// cast matters because isdigit is undefined for negative char values.
bool Digitos(const std::string& s, size_t desde, size_t hasta) {
    for (size_t i = desde; i < hasta && i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The message of the first rule the code breaks; 0 when it passes.
int32_t FormatoCodigo(const std::string& s) {
    // The full shape is 4, 2, 2 and up to 3 digits parted by points, as in 0101.21.00.100, and a
    // code may stop early. The length is tested first, so index 4 exists; each later point is read
    // only once the length is known to reach it. 0101.21 passes at the seven-character step,
    // 0101-21 gives 9147 and 0101.2A gives 9145.
    const size_t n = s.size();
    if (n < 6 || n > 14) return 9146;
    if (s[4] != '.') return 9147;
    if (!Digitos(s, 0, 4)) return 9145;
    if (n <= 7) return Digitos(s, 5, n) ? 0 : 9145;
    if (s[7] != '.') return 9148;
    if (!Digitos(s, 5, 7)) return 9145;
    if (n <= 10) return Digitos(s, 8, n) ? 0 : 9145;
    if (s[10] != '.') return 9149;
    if (!Digitos(s, 8, 10)) return 9145;
    return Digitos(s, 11, n) ? 0 : 9145;
}

std::string Campo(later::ISrvBuf& buf, int16_t linea, int16_t campo) {
    // A field that cannot be read counts as empty, so one incomplete line does not stop the whole
    // answer from being shown.
    try {
        return buf.GetField(linea, campo);
    } catch (const rt::Error&) {
        return {};
    }
}

// Builds a new string and never rescans what it inserted, so a replacement may contain the
// replaced character, as when a carriage return becomes the CR LF pair.
std::string Reemplaza(const std::string& texto, char de, const char* por) {
    std::string r;
    for (char c : texto) {
        if (c == de)
            r += por;
        else
            r += c;
    }
    return r;
}

// Trims blanks only; tabs and line breaks at the ends stay. A text of nothing but blanks gives an
// empty string.
std::string SinEspacios(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

}  // namespace

frmConPosAra::frmConPosAra() : forms::Form("frmConPosAra") {
    SetCaption("Consulta");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9300, 5430);
    dqnCod.SetUpperCase(true);
    dqnCod.SetButtonVisible(false);
    dqnCod.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnCod.SetTypeUse(CK_TypeUse::TObligatory);
    dqnFecha.SetTypeMask(dorquin::CK_TIPOS::TDate);
    dqnFecha.SetTypeOfList(dorquin::CK_List::TAlmanac);
    dqnFecha.SetTypeUse(CK_TypeUse::TObligatory);
    lstDesc.SetView(forms::ListViewMode::Report);
    lstDesc.SetFullRowSelect(true);
    lstDesc.SetHideSelection(false);
    lstDesc.AddColumn("Código");
    lstDesc.AddColumn("Valor");
    // Clearing and leaving must work while a field holds a wrong value; with validation on, the
    // field's check could keep the focus and block both buttons.
    cmdBorrar.SetCausesValidation(false);
    cmdCancel.SetCancel(true);
    cmdCancel.SetCausesValidation(false);

    OnLoad.Connect([this] { Form_Load(); });
    dqnCod.OnValidateText.Connect([this](bool& cancel) { dqnCod_ValidateText(cancel); });
    dqnCod.OnValidate.Connect([this](bool& cancel) { dqnCod.NewValidate(cancel); });
    dqnFecha.OnValidateText.Connect([this](bool& cancel) { dqnFecha_ValidateText(cancel); });
    dqnFecha.OnValidate.Connect([this](bool& cancel) { dqnFecha.NewValidate(cancel); });
    cmdAcept.OnClick.Connect([this] { cmdAcept_Click(); });
    cmdBorrar.OnClick.Connect([this] { cmdBorrar_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
    lstDesc.OnColumnClick.Connect([this](forms::ColumnHeader& c) {
        UtilFnc::OrdenaLista(lstDesc, static_cast<int16_t>(c.Index()));
    });
    // Continuation lines of a description carry a blank code. Dropping the selection on them keeps
    // BuscaDescSuf from querying an empty key.
    lstDesc.OnItemClick.Connect([this](forms::ListItem& fila) {
        if (rt::Trim(fila.Text()).empty()) lstDesc.SetSelectedItem(nullptr);
    });
    lstDesc.OnKeyPress.Connect([this](int& tecla) {
        if (tecla == 13) BuscaDescSuf();
    });
    lstDesc.OnDblClick.Connect([this] { BuscaDescSuf(); });
}

// Saving, loading and deleting all take the path from here, so they agree on the file; without a
// registered folder it lies in the root folder.
std::filesystem::path frmConPosAra::RutaTmp() {
    std::string carpeta = Registry::RegGetExe(Globales::gAppKey);
    if (carpeta.empty()) return rt::folders::Root() / "CPOSAR.TMP";
    return std::filesystem::path(carpeta) / "CPOSAR.TMP";
}

void frmConPosAra::InitCarteles() {
    SetCaption(Recursos::LoadResString(300));
    lblCod.SetCaption(Recursos::LoadResString(202));
    lblFecha.SetCaption(Recursos::LoadResString(302));
    cmdAcept.SetCaption(Recursos::LoadResString(301));
    cmdBorrar.SetCaption(Recursos::LoadResString(709));
    cmdCancel.SetCaption(Recursos::LoadResString(316));
}

void frmConPosAra::Form_Load() {
    dqnCod.SetTypeMask(dorquin::CK_TIPOS::TText);
    dqnCod.SetMaxLength(14);
    dqnCod.SetValue(rt::Variant(std::string()));
    lstDesc.Column(1).SetWidth(1440);
    lstDesc.Column(2).SetWidth(lstDesc.Width() - 1440);
    // A date field already set to TStriking keeps that use through the load; with any other use it
    // becomes obligatory.
    if (dqnFecha.TypeUse() != CK_TypeUse::TStriking) dqnFecha.SetTypeUse(CK_TypeUse::TObligatory);
    cmdBorrar.SetEnabled(false);
    InitCarteles();
    // Emptied at load only, so a position chosen earlier remains when a form that is still loaded
    // is shown again.
    gpPosAran.clear();
    dqnFecha.SetValue(rt::Variant(Globales::DataBase().OperDate()));
}

// Load runs Form_Load, which happens only when the form is not loaded yet; a form that was merely
// hidden comes back with its fields and list as they were.
void frmConPosAra::InitForm(forms::Form* owner) {
    if (!IsLoaded()) Load();
    Show(forms::ShowMode::Modal, owner);
}

void frmConPosAra::dqnCod_ValidateText(bool& cancel) {
    // Refused until proved right: only a code that passes the format check clears the flag.
    cancel = true;
    int32_t mensaje = 0;
    {
        // The inner block ends the hourglass before the message box opens.
        forms::Hourglass reloj;
        mensaje = FormatoCodigo(dqnCod.Text());
    }
    if (mensaje != 0) {
        Catalogo::MsgError(mensaje);
        return;
    }
    cancel = false;
}

void frmConPosAra::dqnFecha_ValidateText(bool& cancel) {
    const std::string fecha = BCompartido::ConvierteFecha(dqnFecha.Text());
    const std::string hoy = BCompartido::ConvierteFecha(Globales::DataBase().OperDate());
    // This compares strings, so it depends on ConvierteFecha giving a form whose text order is the
    // date order. The operation date itself is accepted; only earlier dates are refused.
    if (fecha < hoy) {
        Catalogo::MsgError(1065);
        cancel = true;
    }
}

std::string frmConPosAra::FechaServidor() const {
    return BCompartido::ConvierteFecha(dqnFecha.Text());
}

void frmConPosAra::NoExiste(const std::string& clave) {
    forms::MsgBox("La clave: " + clave + " no existe o se encuentra fuera de vigencia",
                  forms::mb::Critical, "ERROR");
}

void frmConPosAra::cmdAcept_Click() {
    forms::Hourglass reloj;
    try {
        // An incomplete form stops here, before the server is called, and the list keeps the
        // previous result.
        if (!UtilFnc::ValidaForm(*this)) return;
        auto buf = later::NewSrvBuf();
        buf->Clear();
        const std::string codigo = UtilFnc::NzStr(dqnCod.Value());
        buf->SetField(0, 0, codigo);
        buf->SetField(0, 1, FechaServidor());
        std::string error;
        if (!TekalSrv::CallSrv("sa_cons", *buf, 2100, 15, error)) return;
        if (buf->MaxLine() > 1) {
            GuardaTablaTMP(*buf);
            // A new search shows only its own entries.
            lstDesc.Clear();
            // CargaTablaTMP adds to whatever the list holds, which is why the list is cleared just
            // before. It returns false only when the file is not there.
            if (CargaTablaTMP()) {
                buf.reset();
                cmdBorrar.SetEnabled(true);
            } else {
                reloj.Normal();
                Catalogo::MsgError(16);
            }
        } else {
            reloj.Normal();
            NoExiste(codigo);
        }
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void frmConPosAra::GuardaTablaTMP(later::ISrvBuf& buf) {
    auto rs = ado::Recordset::Create();
    rs->Fields().Append("VOR", ado::adBSTR, kLargoCampo, ado::adFldIsNullable);
    rs->Fields().Append("DESC", ado::adBSTR, kLargoCampo, ado::adFldIsNullable);
    rs->SetCursorLocation(ado::adUseClient);
    // The recordset has no source or connection; its fields have to be appended before this Open,
    // and rows can be added only after it.
    rs->Open({}, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic);
    for (int16_t i = 1; i < buf.MaxLine(); ++i) {
        rs->AddNew();
        rs->SetValue("VOR", rt::Variant(Campo(buf, i, 0)));
        std::string desc = Campo(buf, i, 1);
        // Without this, a leading line feed would leave the code's own row with an empty
        // description and push the text to the row below.
        if (!desc.empty() && desc[0] == '\n') desc.erase(0, 1);
        // The line feeds put in here are what AgregaItems splits at: A, carriage return, B becomes
        // two lines.
        rs->SetValue("DESC", rt::Variant(Reemplaza(desc, '\r', kSalto)));
        rs->Update();
    }
    rs->UpdateBatch();
    std::error_code ec;
    // The previous answer is removed first so that Save finds the name free; with the error code,
    // a failed removal does not throw.
    std::filesystem::remove(RutaTmp(), ec);
    rs->Save(RutaTmp(), ado::adPersistADTG);
    rs->Close();
}

bool frmConPosAra::CargaTablaTMP() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(RutaTmp(), ec)) return false;
    auto rs = ado::Recordset::Create();
    rs->SetCursorLocation(ado::adUseClient);
    rs->Open(RutaTmp().string(), nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic,
             ado::adCmdFile);
    while (!rs->Eof()) {
        const std::string codigo = UtilFnc::NzStr(rs->Value("VOR"));
        const std::string desc = UtilFnc::NzStr(rs->Value("DESC"));
        forms::ListItem* fila = nullptr;
        // A code already in the list reuses its row instead of getting a second one, and the later
        // record's first line then replaces the description there.
        for (int i = 1; i <= lstDesc.ItemCount() && !fila; ++i)
            if (lstDesc.Item(i).Text() == codigo) fila = &lstDesc.Item(i);
        if (!fila) fila = &lstDesc.AddItem(codigo);
        AgregaItems(desc, *fila);
        rs->MoveNext();
    }
    rs->Close();
    return true;
}

// The first line goes on the code's own row and each further one on a new row with a blank code,
// added at the end of the list. A text of three lines thus takes three rows, the last two without
// a code.
void frmConPosAra::AgregaItems(std::string texto, forms::ListItem& fila) {
    size_t lf = texto.find('\n');
    if (lf == std::string::npos) {
        fila.SetSubItem(1, SinEspacios(texto));
        return;
    }
    fila.SetSubItem(1, SinEspacios(texto.substr(0, lf)));
    texto = texto.substr(lf + 1);
    while ((lf = texto.find('\n')) != std::string::npos) {
        lstDesc.AddItem(" ").SetSubItem(1, SinEspacios(texto.substr(0, lf)));
        texto = texto.substr(lf + 1);
    }
    // What follows the last line feed is shown as a further line too.
    if (!SinEspacios(texto).empty()) lstDesc.AddItem(" ").SetSubItem(1, SinEspacios(texto));
}

void frmConPosAra::BuscaDescSuf() {
    forms::ListItem* fila = lstDesc.SelectedItem();
    if (!fila) return;
    forms::Hourglass reloj;
    try {
        auto buf = later::NewSrvBuf();
        buf->Clear();
        const std::string codigo = fila->Text();
        // A complete position is listed with 15 characters and kept whole for the caller, while
        // the server is asked with the first 14. It is stored before the query, so it stays set
        // even if the query fails; opening a shorter code leaves the earlier value.
        if (codigo.size() == 15) gpPosAran = codigo;
        const std::string clave = rt::Left(codigo, 14);
        const std::string fecha = FechaServidor();
        buf->SetField(0, 0, clave);
        buf->SetField(0, 1, fecha);
        std::string error;
        if (!TekalSrv::CallSrv("sd_vor", *buf, 2100, 15, error)) return;
        frmDescrip visor;
        visor.Load();
        // InitDesc fills the viewer from the answer; when it reports false there is nothing to
        // show, and the viewer loaded just above is unloaded before returning.
        if (!visor.InitDesc(*buf)) {
            reloj.Normal();
            NoExiste(clave);
            visor.Unload();
            return;
        }
        const std::string cabecera = std::string(kSalto) + kSalto + Recursos::LoadResString(849) +
                                     kSalto + Recursos::LoadResString(850) + kSalto + kSalto;
        std::string agregado;
        // Only a key of 14 characters has its suffixes asked for. If that query fails, nothing is
        // added and the entry's texts are still shown; a shorter key gets the heading and a fixed
        // notice instead.
        if (clave.size() == 14) {
            auto sufijos = later::NewSrvBuf();
            if (TekalSrv::ConsultaSufVal(clave, fecha, *sufijos)) {
                agregado = cabecera;
                for (int16_t i = 1; i < sufijos->MaxLine(); ++i)
                    agregado +=
                        "   " + Campo(*sufijos, i, 0) + " = " + Campo(*sufijos, i, 1) + kSalto;
                agregado += kSalto;
            }
        } else {
            agregado = cabecera + Recursos::LoadResString(851) + kSalto;
        }
        visor.txtDescrip.SetText(visor.txtDescrip.Text() + agregado);
        // The modal Show returns only when the viewer closes, so the pointer has to be restored
        // before it.
        reloj.Normal();
        visor.Show(forms::ShowMode::Modal, this);
        visor.Unload();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void frmConPosAra::cmdBorrar_Click() {
    forms::Hourglass reloj;
    // Read before LimpiaForm and applied again after it, so a TStriking date field ends up
    // TStriking whatever the clearing does to the fields.
    const bool fechaFija = dqnFecha.TypeUse() == CK_TypeUse::TStriking;
    UtilFnc::LimpiaForm(*this);
    cmdBorrar.SetEnabled(false);
    // The date does not stay blank after clearing: it returns to the operation date, as at load.
    dqnFecha.SetValue(rt::Variant(Globales::DataBase().OperDate()));
    std::error_code ec;
    std::filesystem::remove(RutaTmp(), ec);
    dqnCod.SetTypeUse(CK_TypeUse::TObligatory);
    dqnFecha.SetTypeUse(fechaFija ? CK_TypeUse::TStriking : CK_TypeUse::TObligatory);
    reloj.Normal();
    // Setting the focus on a control that cannot take it is an error, hence the test.
    if (dqnCod.CanFocus()) dqnCod.SetFocus();
}

void frmConPosAra::cmdCancel_Click() {
    std::error_code ec;
    std::filesystem::remove(RutaTmp(), ec);
    // Hiding ends the modal Show in InitForm but keeps the form loaded, so the caller can still
    // read gpPosAran.
    Hide();
}

}  // namespace budget
