/*
 * Runs what the four free-zone screens have in common, from opening them to their database
 * look-ups and server calls. An entry point builds its form on the stack, loads it, sets its
 * starting state and blocks in a modal Show. ValidaIddtExt checks a typed identifier through
 * NoEsZonaFranca, whose tests keep a stored Null apart from true and false. The descriptions turn
 * a date into database form with FechaSql and read one value with PrimerTexto. A server call goes
 * from Pedido, which fills the request, to Envia, which sends it and has Rechazada judge the reply
 * left in the same buffer.
 */
#include "operations/ZonaFranca.h"

#include <map>
#include <optional>
#include <vector>

#include "ado/recordset.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "operations/frmAnuDdt.h"
#include "operations/frmHistorico.h"
#include "operations/frmMercaderia.h"
#include "operations/frmPreDdt.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace ZonaFranca {

namespace {

// The first column of the first row as text; "" for no row. A Null raises (94).
std::string PrimerTexto(const std::string& sql, const std::vector<rt::Variant>& valores) {
    ado::RecordsetPtr rs;
    // The values are bound to the ? marks by position, so their order must follow the SQL text.
    const bool hay = Globales::DataBase().GetRs(sql, valores, rs);
    std::string texto;
    try {
        if (hay) texto = rs->Fields().Item(0L).Value().ToString();
    } catch (...) {
        // Closes the row set before the error goes on, so a Null in the column leaves nothing open
        // behind it.
        rs->Close();
        throw;
    }
    rs->Close();
    return texto;
}

// A date text as the database compares it (empty: the operation date).
rt::Date FechaSql(std::string fecha) {
    // DBDate rewrites its argument in place, hence the parameter taken by value: the caller's text
    // stays as it was.
    Globales::DataBase().DBDate(fecha);
    return rt::Date::Parse(fecha);
}

rt::Date FechaOperacion() {
    return FechaSql("");
}

// A comparison that may involve a stored Null: nullopt is undecided.
std::optional<bool> Distinto(const rt::Variant& columna, const std::string& codigo) {
    // Tested first because converting a Null to text would raise an error.
    if (columna.IsNull()) return std::nullopt;
    return columna.ToString() != codigo;
}
std::optional<bool> Igual(const rt::Variant& columna, const std::string& codigo) {
    if (columna.IsNull()) return std::nullopt;
    return columna.ToString() == codigo;
}
bool Cierto(const std::optional<bool>& v) {
    // Undecided counts as false, so a rejection needs a comparison that is known to hold.
    return v.value_or(false);
}
// Undecided AND: true only when both are true, false when either is false.
std::optional<bool> Y(const std::optional<bool>& a, const std::optional<bool>& b) {
    // A known false settles the result even beside an undecided side: false with nullopt gives
    // false, true with nullopt gives nullopt.
    if ((a && !*a) || (b && !*b)) return false;
    if (a && b) return true;
    return std::nullopt;
}

// Whether the destination-type row is not a free-zone destination of the mode; an
// undecided test does not fail.
bool NoEsZonaFranca(const ado::RecordsetPtr& sta, int16_t modo) {
    // A mode other than these two rejects nothing, and the row is not read.
    if (modo != kModoActo && modo != kModoHistorico) return false;
    CDataBase& db = Globales::DataBase();
    const rt::Variant regimen = sta->Value("CSTAREGZF");
    const rt::Variant tipo = sta->Value("CSTATIPZF");
    const bool regimenNo = Cierto(Igual(regimen, Globales::gCodNo));
    const std::string tipo2 = db.PtrCNat("TIPEMS", 2);
    // Mode 1 accepts one type, the TIPEMS option 2 code; mode 2 also accepts option 1. With codes
    // "A" and "B" for options 1 and 2, a row of type "A" is rejected in mode 1 and passes in mode
    // 2, while a Null type passes both unless the regime equals gCodNo.
    if (modo == kModoActo) return regimenNo || Cierto(Distinto(tipo, tipo2));
    const std::string tipo1 = db.PtrCNat("TIPEMS", 1);
    return regimenNo || Cierto(Y(Distinto(tipo, tipo2), Distinto(tipo, tipo1)));
}

const std::map<long, std::string>& Textos() {
    // Built on the first call and shared afterwards. Texto looks here first, so an entry here wins
    // over the resource of the same number.
    static const std::map<long, std::string> t = {
        {113, "Declaración Detallada"},
        {114, "Destinación"},
        {116, "Procedimiento"},
        {125, "Plazo"},
        {142, "Facilidad de Pago"},
        {143, "Condic. Venta"},
        {188, "Deposito"},
        {211, "Estado"},
        {321, "Importador/Exportador:"},
        {420, "Monto seguro "},
        {421, "Monto flete "},
        {549, "&Recomenzar"},
        {604, "Posición Vedidozaria"},
        {660, "Monto FOB"},
        {818, "Número de C.U.I.T. inválido."},
        {837, "Usuario Directo"},
        {838, "Días"},
        {839, "Motivo Anulacion:"},
        {840, "Cantidad Items"},
        {841, "Fecha Cierre Venta"},
        {852, "Item Referenciado"},
        {853, "CUIT Propietario"},
        {854, "Unidad"},
        {855, "Cant.Declar."},
        {856, "Monto"},
        {857, "Saldo"},
        {858, "&Presentar"},
        {859, "A&nular"},
        {860, "Zona Franca (Presentación)"},
        {861, "Zona Franca (Anulación)"},
    };
    return t;
}

}  // namespace

std::string Texto(long recurso) {
    const auto& t = Textos();
    const auto it = t.find(recurso);
    return it != t.end() ? it->second : Recursos::LoadResString(recurso);
}

// ---- Entry points ----

void MuestraPresentacion(forms::Form& owner) {
    frmPreDdt f;
    // The form is loaded before its controls are touched and cleared before the starting state is
    // set, so the clearing cannot undo the settings below.
    f.Load();
    CentrarForm(f);
    UtilFnc::LimpiaForm(f);
    f.LAEstado.SetVisible(false);
    f.LAestadodesc.SetVisible(false);
    f.BPrezfPresentar.SetEnabled(false);
    f.SFdespacho.SetVisible(false);
    f.SFdespacho.SetEnabled(false);
    f.SFpaginas.SetVisible(false);
    f.SFpaginas.SetEnabled(false);
    BMain::AplicaIndicador(f.adECdec, "O");
    f.Show(forms::ShowMode::Modal, &owner);
    // Show returns when the modal screen ends; a form that has already unloaded itself is skipped
    // here.
    if (f.IsLoaded()) f.Unload();
}

void MuestraAnulacion(forms::Form& owner) {
    frmAnuDdt f;
    f.Load();
    CentrarForm(f);
    UtilFnc::LimpiaForm(f);
    f.LAEstado.SetVisible(false);
    f.LAestadodesc.SetVisible(false);
    f.SFdespacho.SetVisible(false);
    f.SFdespacho.SetEnabled(false);
    f.BAnuZFAnular.SetEnabled(false);
    f.Show(forms::ShowMode::Modal, &owner);
    if (f.IsLoaded()) f.Unload();
}

void MuestraMercaderia(const std::string& tipoConsulta, forms::Form& owner) {
    frmMercaderia f;
    f.Load();
    CentrarForm(f);
    UtilFnc::LimpiaForm(f);
    f.LATipoConsdesc.SetCaption(tipoConsulta);
    f.adSFgeneral.SetVisible(false);
    f.adSFgeneral.SetEnabled(false);
    // The two kinds swap the same pairs of fields: deposit for CON1, position for CON2. Any other
    // text leaves both pairs and the title as they stand after loading and clearing.
    if (tipoConsulta == "CON1") {
        f.LApos.SetVisible(false);
        f.adECPos.SetVisible(false);
        f.LAdepo.SetVisible(true);
        f.adECDep.SetVisible(true);
        f.SetCaption("Mercadería por depósito / CUIT");
    } else if (tipoConsulta == "CON2") {
        f.LAdepo.SetVisible(false);
        f.adECDep.SetVisible(false);
        f.LApos.SetVisible(true);
        f.adECPos.SetVisible(true);
        f.SetCaption("Mercadería por CUIT/Posición");
    }
    f.Show(forms::ShowMode::Modal, &owner);
    if (f.IsLoaded()) f.Unload();
}

void MuestraHistorico(forms::Form& owner) {
    frmHistorico f;
    f.Load();
    f.adSFgeneral.SetVisible(false);
    f.adSFgeneral.SetEnabled(false);
    f.Show(forms::ShowMode::Modal, &owner);
    if (f.IsLoaded()) f.Unload();
}

// ---- The identifier check ----

bool ValidaIddtExt(const std::string& identificador, int16_t modo) {
    // The control letter is worked out from the first 15 characters and compared with the last
    // one, so a mistyped identifier is stopped before the STA look-up.
    if (Catalogo::LetraControl(rt::Left(identificador, 15)) != rt::Right(identificador, 1)) {
        Catalogo::MsgError(402);
        return false;
    }
    CDataBase& db = Globales::DataBase();
    std::string fecha;
    ado::RecordsetPtr sta;
    // Characters 6 to 9 hold the destination type and 3 to 5 the customs office: in
    // "24001IC04000123X" the type is "IC04" and the office "001".
    if (!db.ValidaRef("STA", "ISTA", rt::Mid(identificador, 6, 4), fecha, "DSTAEFF", "DSTAFIN",
                      sta)) {
        // A failed look-up may still hand back a row set, which is closed before the message
        // appears.
        if (sta) sta->Close();
        Catalogo::MsgError(401);
        return false;
    }
    // The verdict is taken while the row is open, so the row set can be closed before a message
    // box waits for the user.
    const bool noZonaFranca = NoEsZonaFranca(sta, modo);
    sta->Close();
    if (noZonaFranca) {
        Catalogo::MsgError(modo == kModoActo ? 9132 : 9120);
        return false;
    }
    if (rt::Mid(identificador, 3, 3) != Globales::gAduanaActual) {
        Catalogo::MsgError(610);
        return false;
    }
    return true;
}

// ---- Reference texts ----

std::string DescCondicionVenta(const std::string& codigo) {
    return rt::Extending("ZonaFranca.DescCondicionVenta", [&] {
        // The from-date is inclusive and the to-date exclusive: a row valid from 1 March to 1
        // April is found on 1 March but not on 1 April.
        const rt::Date hoy = FechaOperacion();
        return PrimerTexto("SELECT LINC FROM INC WHERE CINC = ? AND DINCEFF <= ? AND DINCFIN > ?",
                           {rt::Variant(codigo), rt::Variant(hoy), rt::Variant(hoy)});
    });
}

std::string DescDepositoAduana(const std::string& deposito, const std::string& fecha,
                               const std::string& aduana) {
    // An empty code gives an empty text without a look-up; an empty date, by contrast, means the
    // operation date.
    if (deposito.empty()) return "";
    return rt::Extending("ZonaFranca.DescDepositoAduana", [&] {
        const rt::Date dia = FechaSql(fecha);
        return PrimerTexto(
            "SELECT LMAG FROM MAG WHERE CMAG = ? AND DMAGEFF < ? AND DMAGFIN > ? AND "
            "CMAGCODBUR = ?",
            {rt::Variant(deposito), rt::Variant(dia), rt::Variant(dia), rt::Variant(aduana)});
    });
}

std::string DescDestinacion(const std::string& tipo, const std::string& fecha) {
    if (tipo.empty()) return "";
    return rt::Extending("ZonaFranca.DescDestinacion", [&] {
        const rt::Date dia = FechaSql(fecha);
        return PrimerTexto("SELECT LSTA FROM STA WHERE ISTA = ? AND DSTAEFF < ? AND DSTAFIN > ?",
                           {rt::Variant(tipo), rt::Variant(dia), rt::Variant(dia)});
    });
}

std::string DescUnidadMedida(const std::string& unidad) {
    const rt::Date hoy = FechaOperacion();
    return PrimerTexto(
        "SELECT LUMMABR FROM UMM WHERE CUMMUNTMSR = ? AND DUMMEFF <= ? AND DUMMFIN > ?",
        {rt::Variant(unidad), rt::Variant(hoy), rt::Variant(hoy)});
}

// ---- Form routines ----

std::string TextoCelda(forms::ListView& lista, int16_t fila, int16_t columna) {
    forms::ListItem& item = lista.Item(fila == 0 ? 1 : fila);
    return columna == 0 ? item.Text() : item.SubItem(columna);
}

void CentrarForm(forms::Form& form) {
    // The state is set before the size is read, since a maximised or minimised form would give
    // other measures than the normal ones used for centring.
    form.SetWindowState(forms::WindowState::Normal);
    form.SetStartUpPosition(forms::StartUpPosition::Manual);
    // Half the free space, cut to whole units by the casts below: a width of 801 on a screen of
    // 1920 gives 559.5 and so a left edge of 559. A form larger than the screen gets a negative
    // edge.
    const float ancho = static_cast<float>(forms::ScreenWidth() - form.Width()) / 2.0f;
    const float alto = static_cast<float>(forms::ScreenHeight() - form.Height()) / 2.0f;
    form.Move({static_cast<int>(ancho), static_cast<int>(alto), form.Width(), form.Height()});
}

// ---- Shared by the screens ----

std::string FechaServidor() {
    return rt::Format(UtilFnc::FechaDate(Globales::DataBase().OperDate()), "ddmmyyyy");
}

std::string FechaServidor(const std::string& ddmmyyyy) {
    if (rt::Trim(ddmmyyyy).empty()) return "";
    // "05/03/2024" becomes "05032024"; a text of blanks has been answered above because it holds
    // no date to convert.
    return rt::Format(UtilFnc::FechaDate(ddmmyyyy), "ddmmyyyy");
}

bool Rechazada(later::ISrvBuf& buf, const std::string& servicio) {
    // A reply without lines, or a field that raises an rt::Error, reads as empty text. For the
    // status that counts as a refusal, so a missing answer cannot pass for success.
    auto campo = [&buf](int16_t f) {
        try {
            return buf.MaxLine() > 0 ? buf.GetField(0, f) : std::string();
        } catch (const rt::Error&) {
            return std::string();
        }
    };
    const std::string estado = campo(0);
    if (!estado.empty() && estado != "!OK" && estado != "ERR") return false;
    std::string texto = campo(1);
    // A refusal without its own text shows general message 16 followed by the service name, so the
    // box is not blank.
    if (rt::Trim(texto).empty()) texto = Catalogo::GetMensaje(16) + " - " + servicio;
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical,
                  Recursos::LoadResString(Recursos::kSistema) + " - Error");
    return true;
}

std::unique_ptr<later::ISrvBuf> Pedido(const std::vector<std::string>& linea0) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    // Fields take their numbers from the order in the vector, starting at 0: {"A", "B"} puts "B"
    // in field 1. An empty vector leaves the buffer cleared.
    for (size_t f = 0; f < linea0.size(); ++f) buf->SetField(0, static_cast<int16_t>(f), linea0[f]);
    return buf;
}

bool Envia(const std::string& servicio, later::ISrvBuf& buf) {
    std::string error;
    // The reply is judged only after a successful send, so a failed call is not followed by a
    // second box about a refusal.
    return TekalSrv::SendSrv(servicio, buf, error) && !Rechazada(buf, servicio);
}

bool FormatoPosicion(const std::string& texto) {
    auto numerico = [&texto](long desde, long largo) {
        const std::string parte = rt::Mid(texto, desde, largo);
        // An empty part fails as well, so a text that ends early is refused rather than taken as
        // numeric.
        if (parte.empty()) return false;
        for (char c : parte)
            if (c < '0' || c > '9') return false;
        return true;
    };
    // The letter may still be absent, and any non-digit is accepted in its place; nothing after
    // character 15 is looked at. ValidaPosicion adds the length limit and the actual letter test.
    const std::string letra = rt::Mid(texto, 15, 1);
    return numerico(1, 4) && rt::Mid(texto, 5, 1) == "." && numerico(6, 2) &&
           rt::Mid(texto, 8, 1) == "." && numerico(9, 2) && rt::Mid(texto, 11, 1) == "." &&
           numerico(12, 3) && (letra.empty() || !(letra[0] >= '0' && letra[0] <= '9'));
}

bool ValidaPosicion(const std::string& texto, int32_t& mensaje) {
    static constexpr int kPesos[] = {31, 29, 19, 17, 13, 11, 9, 7, 5, 3, 2};
    static constexpr const char* kLetras = "ABCDEFGHJKLMNPQRTUVWXYZ";
    const long largo = rt::Len(texto);
    if (largo > 15 || !FormatoPosicion(texto)) {
        mensaje = 2041;
        return false;
    }
    long suma = 0;
    size_t k = 0;
    // Stops before the last character, which is the check letter. Dots use up no weight: for
    // "0101.21.00.000Q" the sum is 29 + 17 + 2*13 + 11 = 83, and 83 mod 23 is 14, the letter Q
    // counting from A as 0.
    for (long i = 1; i < largo; ++i) {
        const std::string c = rt::Mid(texto, i, 1);
        if (c == ".") continue;
        const int digito = (c[0] >= '0' && c[0] <= '9') ? c[0] - '0' : 0;
        if (k < std::size(kPesos)) suma += kPesos[k] * digito;
        ++k;
    }
    // A text of 14 characters without a letter passes the format test but fails here, since its
    // last character is a digit and the table holds letters. On success mensaje keeps its value.
    if (rt::Right(texto, 1) != std::string(1, kLetras[suma % 23])) {
        mensaje = 2041;
        return false;
    }
    return true;
}

}  // namespace ZonaFranca
