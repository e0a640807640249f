// The free-zone merchandise query.
//
// "sd_zonfra" request line 0: 0 from-date and 1 to-date ("DDMMYYYY", empty when not
// given), 2 the CUIT queried, 3 deposit and 4 tariff position (only when given), 5 the kind
// ("CON1", "CON2"), 6 the customs office, 7 "SI" or "NO" for the detailed view, 8 the
// broker's CUIT, 9 "250". Reply lines 1..: 0 destination, 1 date, 3 tariff position, 4 unit
// code, 5 quantity, 6 amount, 7 balance, 8 state.
#include "operations/frmMercaderia.h"

#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "operations/ZonaFranca.h"
#include "operations/ZonaFrancaForms.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/text.h"

namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

// Fields 0 to 8 of a reply line are read; field 2 is read with the rest but not shown.
constexpr int16_t kCamposFila = 9;
constexpr int16_t kLineasAviso = 300;

// The broker's valid deposits of the connected office (user and deposit rows valid at the
// operation date); the deposit's code as the first value when given.
constexpr const char* kDepositos =
    "SELECT MAG.LMAG, MAG.CMAG FROM MAG INNER JOIN UDD ON UDD.CUDDMAG = MAG.CMAG WHERE ";
// The seven placeholders are filled by position from ValoresCondiciones, so a change of order here
// needs the same change there. A validity period includes its first day and excludes its last: a
// row whose end date is the operation date no longer counts.
constexpr const char* kCondiciones =
    "MAG.DMAGEFF <= ? AND MAG.DMAGFIN > ? AND MAG.CMAGCODBUR = ? AND UDD.NUDDIMM = ? AND "
    "UDD.DUDDEFF <= ? AND UDD.DUDDFIN > ? AND UDD.CUDDBUR = ?";

// One value for each placeholder of kCondiciones, in its order. The date is read once, so the
// deposit and user tests compare with the same day.
std::vector<rt::Variant> ValoresCondiciones() {
    const rt::Date hoy = rt::Date::Parse(Globales::DataBase().OperDate());
    return {rt::Variant(hoy),
            rt::Variant(hoy),
            rt::Variant(Globales::gAduanaActual),
            rt::Variant(Globales::gCuit),
            rt::Variant(hoy),
            rt::Variant(hoy),
            rt::Variant(Globales::gAduanaActual)};
}

// The list's statement: the list control runs SQL text, so the values go in as quoted
// literals of the connection's own values.
std::string SqlLista() {
    CDataBase& db = Globales::DataBase();
    std::string hoy;
    const std::string fecha = db.DBDate(hoy);
    // The value ends up inside a quoted SQL literal, where a bare apostrophe would close it early;
    // hence the pass through DobleComilla.
    const std::string aduana =
        "'" + UtilFnc::DobleComilla(rt::Variant(Globales::gAduanaActual)) + "'";
    const std::string cuit = "'" + UtilFnc::DobleComilla(rt::Variant(Globales::gCuit)) + "'";
    // These are the tests of kCondiciones written out with literals. Keep the two in step, or the
    // list will offer deposits that adECDep_ValidateText then refuses.
    return std::string(kDepositos) + "MAG.DMAGEFF <= " + fecha + " AND MAG.DMAGFIN > " + fecha +
           " AND MAG.CMAGCODBUR = " + aduana + " AND UDD.NUDDIMM = " + cuit +
           " AND UDD.DUDDEFF <= " + fecha + " AND UDD.DUDDFIN > " + fecha +
           " AND UDD.CUDDBUR = " + aduana + " ORDER BY MAG.LMAG";
}

void Fecha(dorquin::Dorquin& c) {
    c.SetTypeMask(CK_TIPOS::TDate);
    c.SetTypeOfList(CK_List::TAlmanac);
    c.SetButtonVisible(true);
}

}  // namespace

frmMercaderia::frmMercaderia() : forms::Form("frmMercaderia") {
    ZonaFrancaForms::Dialogo(*this, 10860, 5910);
    SetControlBox(true);
    SetCaption("Consulta de Mercadería");
    adSFcri.SetCaption("");
    LAdesde.SetCaption("Fecha desde");
    LAhasta.SetCaption("Fecha Hasta");
    LAcuit.SetCaption("C.U.I.T.");
    LAdepo.SetCaption("Deposito");
    LApos.SetCaption("Pos. Vedidozaria");
    OPdetalle.SetCaption("Ver detallado");
    // Hidden because its caption is data rather than text for the broker: ConsultaMercaderia sends
    // it as field 5 of the request.
    LATipoConsdesc.SetVisible(false);
    LAdepodesc.SetForeColor(forms::color::DarkBlue);
    BConzfAceptar.SetCaption("&Aceptar");
    BConzfRecomenzar.SetCaption("&Recomenzar");
    // Without this, a field holding a refused value would keep the focus and the broker could
    // neither restart nor leave.
    BConzfRecomenzar.SetCausesValidation(false);
    BConzfSalir.SetCaption("&Salir");
    BConzfSalir.SetCausesValidation(false);
    Fecha(adECDesde);
    Fecha(adECHasta);
    for (dorquin::Dorquin* c : {&adECcuit, &adECDep, &adECPos}) c->SetUpperCase(true);
    adECcuit.SetTypeOfList(CK_List::TWithoutList);
    adECcuit.SetButtonVisible(false);
    adECDep.SetTypeOfList(CK_List::TValuesOfDB);
    adECPos.SetTypeOfList(CK_List::TButton);
    adECPos.SetButtonVisible(true);
    ZonaFrancaForms::Lista(LVMerc);
    // The order must match the eight values that ConsultaMercaderia puts into each row.
    const struct {
        const char* titulo;
        forms::Alignment a;
        double ancho;
    } columnas[] = {{"Destinación", forms::Alignment::Left, 1800},
                    {"Fecha", forms::Alignment::Center, 1100},
                    {"Pos. Vedidozaria", forms::Alignment::Center, 1740},
                    {"Unidad", forms::Alignment::Center, 740},
                    {"Cantidad", forms::Alignment::Right, 900},
                    {"Monto", forms::Alignment::Right, 1100},
                    {"Saldo", forms::Alignment::Right, 1100},
                    {"Estado", forms::Alignment::Left, 1955}};
    for (const auto& c : columnas) LVMerc.AddColumn(c.titulo, c.ancho, c.a);

    OnLoad.Connect([this] {
        adECDep.SetNColumns(2);
        adECDep.SetObjDescription(&LAdepodesc);
        adECcuit.SetTypeMask(CK_TIPOS::TText);
        adECcuit.SetMaxLength(11);
    });
    // The two dates get no check of their own here; their order is compared in
    // BConzfAceptar_Click, when both are known.
    Campos::Conecta(adECDesde);
    Campos::Conecta(adECHasta);
    Campos::Conecta(adECcuit, [this](bool& cancel) { adECcuit_ValidateText(cancel); });
    Campos::Conecta(adECDep, [this](bool& cancel) { adECDep_ValidateText(cancel); });
    Campos::Conecta(adECPos, [this](bool& cancel) { adECPos_ValidateText(cancel); });
    // The statement is handed over as a function, not as finished text, so it takes the office,
    // CUIT and date in force when it is called.
    Campos::ConectaLista(adECDep, {[] { return SqlLista(); }, 900, 3000});
    adECPos.OnClickButton.Connect([this] { adECPos_ClickButton(); });
    BConzfAceptar.OnClick.Connect([this] { BConzfAceptar_Click(); });
    BConzfRecomenzar.OnClick.Connect([this] { BConzfRecomenzar_Click(); });
    BConzfSalir.OnClick.Connect([this] { BConzfSalir_Click(); });
}

void frmMercaderia::adECcuit_ValidateText(bool& cancel) {
    cancel = !Catalogo::ValidaCuit(adECcuit.Text());
    if (cancel)
        forms::MsgBox(ZonaFranca::Texto(818), forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
}

void frmMercaderia::adECDep_ValidateText(bool& cancel) {
    // Refused until proven valid: a row found is what clears the flag, so an unknown code or an
    // error caught below leaves it set.
    cancel = true;
    const std::string codigo = rt::Trim(adECDep.Text());
    if (codigo.empty()) {
        LAdepodesc.SetCaption("");
        return;
    }
    ado::RecordsetPtr rs;
    try {
        // The code goes first because its placeholder stands before those of kCondiciones, which
        // makes eight values in all.
        std::vector<rt::Variant> valores = {rt::Variant(codigo)};
        for (rt::Variant& v : ValoresCondiciones()) valores.push_back(std::move(v));
        if (Globales::DataBase().GetRs(std::string(kDepositos) + "MAG.CMAG = ? AND " + kCondiciones,
                                       valores, rs)) {
            LAdepodesc.SetCaption(UtilFnc::NzStr(rs->Value("LMAG")));
            cancel = false;
        } else {
            LAdepodesc.SetCaption("");
            Catalogo::MsgError(220);
        }
        rs->Close();
    } catch (const rt::Error& e) {
        // The pointer is still null if the error came before the query, for instance while the
        // values were being built. Closing comes before the rethrow so that the recordset is not
        // left open on that path.
        if (rs) rs->Close();
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmMercaderia::adECPos_ValidateText(bool& cancel) {
    // ValidaPosicion reports the reason for a refusal as a message number, which is used when it
    // returns false.
    int32_t mensaje = 0;
    cancel = !ZonaFranca::ValidaPosicion(adECPos.Text(), mensaje);
    if (cancel) Catalogo::MsgError(mensaje);
}

void frmMercaderia::adECPos_ClickButton() {
    try {
        adECPos.SetText(ZonaFrancaForms::EligePosicion(*this));
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Validates the form, compares the dates, runs the query and then freezes the criteria. The
// buttons are disabled meanwhile, so a second click cannot start another query.
void frmMercaderia::BConzfAceptar_Click() {
    forms::Hourglass reloj;
    auto botones = [this](bool v) {
        BConzfAceptar.SetEnabled(v);
        BConzfRecomenzar.SetEnabled(v);
        BConzfSalir.SetEnabled(v);
    };
    botones(false);
    try {
        if (UtilFnc::ValidaForm(*this)) {
            const rt::Date desde = UtilFnc::FechaDate(adECDesde.Text());
            const rt::Date hasta = UtilFnc::FechaDate(adECHasta.Text());
            // Equal dates pass, giving a query of a single day; an end date one day before the
            // start is refused.
            if (hasta < desde) {
                reloj.Normal();
                Catalogo::MsgError(8001);
                adECHasta.SetFocus();
            } else if (ConsultaMercaderia()) {
                // The criteria stay frozen so that they keep describing the rows listed, until
                // Recomenzar enables the frame again. BConzfAceptar sits in this frame too.
                adSFcri.SetEnabled(false);
                reloj.Normal();
                // The list can take the focus because ConsultaMercaderia has already made its
                // frame visible and enabled.
                LVMerc.SetFocus();
            }
        }
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
    // Also after an error, so that the broker can go on (Recomenzar) or leave (Salir).
    botones(true);
}

bool frmMercaderia::ConsultaMercaderia() {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, ZonaFranca::FechaServidor(adECDesde.Text()));
    buf->SetField(0, 1, ZonaFranca::FechaServidor(adECHasta.Text()));
    buf->SetField(0, 2, adECcuit.Text());
    // Deposit and position are left unset when empty, whereas the dates and the CUIT are set in
    // every request.
    if (!adECDep.Text().empty()) buf->SetField(0, 3, adECDep.Text());
    if (!adECPos.Text().empty()) buf->SetField(0, 4, adECPos.Text());
    buf->SetField(0, 5, LATipoConsdesc.Caption());
    buf->SetField(0, 6, Globales::gAduanaActual);
    const bool detallado = OPdetalle.Value() == 1;
    buf->SetField(0, 7, detallado ? "SI" : "NO");
    buf->SetField(0, 8, Globales::gCuit);
    buf->SetField(0, 9, "250");
    if (!ZonaFranca::Envia("sd_zonfra", *buf)) return false;
    const int16_t lineas = buf->MaxLine();
    if (lineas <= 1) {
        // The caller's Hourglass object is out of reach here, so the pointer is reset directly
        // before the message.
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Catalogo::MsgError(2201);
        return false;
    }
    // Every row is read before the list is filled, so that a short row adds none.
    std::vector<std::vector<std::string>> filas;
    for (int16_t l = 1; l < lineas; ++l) {
        std::vector<std::string> f;
        for (int16_t c = 0; c < kCamposFila; ++c) f.push_back(buf->GetField(l, c));
        // In the detailed view a row without a unit code shows its quantity in brackets: "12"
        // becomes "(12)". With a unit code, or in the plain view, it stays "12".
        const std::string cantidad = detallado && f[4].empty() ? "(" + f[5] + ")" : f[5];
        filas.push_back(
            {f[0], f[1], f[3], ZonaFranca::DescUnidadMedida(f[4]), cantidad, f[6], f[7], f[8]});
    }
    ZonaFrancaForms::Filas(LVMerc, filas);
    // The notice comes after the list is filled and does not drop the rows. 299 lines pass
    // silently; 300 bring it up.
    if (lineas >= kLineasAviso) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        std::string sufijo;
        forms::MsgBox(Catalogo::GetErrMsg(9131, sufijo), forms::mb::OKOnly | forms::mb::Information,
                      Recursos::LoadResString(Recursos::kSistema));
    }
    adSFgeneral.SetVisible(true);
    adSFgeneral.SetEnabled(true);
    return true;
}

// Goes back to empty criteria. The caption of LATipoConsdesc is left alone, so the next query is
// of the same kind.
void frmMercaderia::BConzfRecomenzar_Click() {
    forms::Hourglass reloj;
    adSFgeneral.SetVisible(false);
    adSFgeneral.SetEnabled(false);
    LVMerc.Clear();
    for (dorquin::Dorquin* c : {&adECcuit, &adECHasta, &adECDesde, &adECDep, &adECPos})
        c->SetText("");
    LAdepodesc.SetCaption("");
    // Has to come before the SetFocus below, since a field in a disabled frame cannot take the
    // focus.
    adSFcri.SetEnabled(true);
    OPdetalle.SetValue(0);
    adECDesde.SetTypeUse(CK_TypeUse::TOptional);
    reloj.Normal();
    adECDesde.SetFocus();
}

void frmMercaderia::BConzfSalir_Click() {
    Unload();
}
