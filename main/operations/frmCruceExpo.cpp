// The export cross-check screen: the field and its checks, the query sequence and what each
// label and list shows. The queries themselves are in frmCruceExpoConsultas.cpp.
#include "operations/frmCruceExpo.h"

#include <string_view>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Encrypt.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "operations/CruceExpoIddt.h"
#include "operations/ZonaFranca.h"
#include "operations/ZonaFrancaForms.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace {

constexpr const char* kNoPermiso = "La Declaración no es un permiso de embarque válido.";
constexpr const char* kNoExportacion =
    "La Declaración no es un permiso de embarque de una exportación.";

// Puts dashes into an eleven-digit CUIT by position, counting from 1: 20123456789 becomes
// 20-12345678-9. The length isn't checked, and both dashes are added whatever the text.
std::string ComoCuit(const std::string& t) {
    return rt::Mid(t, 1, 2) + "-" + rt::Mid(t, 3, 8) + "-" + rt::Mid(t, 11, 1);
}

}  // namespace

// Styles the controls, writes the captions and connects the events. Starting values are left to
// Inicializa, which runs on load and again on SCReiniciar, so both begin from the same state.
frmCruceExpo::frmCruceExpo() : forms::Form("frmCruceExpo") {
    ZonaFrancaForms::Dialogo(*this, 9045, 7545);
    SetControlBox(true);
    SetCaption("Cruce de Exportación");
    for (forms::Label* l : valores_) ZonaFrancaForms::Caja(*l);
    ZonaFrancaForms::Caja(LAcddteta);
    // Added after the styling loop, as this label has just been styled on its own. Being in
    // valores_ is what makes Inicializa blank it with the other values.
    valores_.push_back(&LAcddteta);
    ZonaFrancaForms::CampoIdentificador(EcDeclaracion);
    EcDeclaracion.SetTypeUse(dorquin::CK_TypeUse::TOptional);
    for (forms::ListView* l :
         {&GMotivos, &GDocumentos, &GItems, &GManifiestos, &GContenedores, &GHisItem, &GHiscont})
        ZonaFrancaForms::Lista(*l);
    Rotulos();
    SCSalir.SetCancel(true);
    SCSalir.SetCausesValidation(false);

    OnLoad.Connect([this] { Inicializa(); });
    EcDeclaracion.OnClickButton.Connect([this] { EcDeclaracion_ClickButton(); });
    EcDeclaracion.OnValidate.Connect([this](bool& cancel) { EcDeclaracion.NewValidate(cancel); });
    EcDeclaracion.OnValidateText.Connect(
        [this](bool& cancel) { EcDeclaracion_ValidateText(cancel); });
    SCMostrarDatos.OnClick.Connect([this] { SCMostrarDatos_Click(); });
    SCReiniciar.OnClick.Connect([this] { SCReiniciar_Click(); });
    SCSalir.OnClick.Connect([this] { SCSalir_Click(); });
}

void frmCruceExpo::Muestra(forms::Form& owner) {
    frmCruceExpo f;
    f.Show(forms::ShowMode::Modal, &owner);
    // SCSalir_Click unloads the form itself, so Unload is called here only if the form is still
    // loaded when the modal call returns.
    if (f.IsLoaded()) f.Unload();
}

// Creates the fixed captions at run time through two helpers: rotulo places one at given
// coordinates, in a frame or on a tab page, and junto works out the coordinates from a column and
// row. Column headings are set here too, and their order must match the fields of the records that
// the Llena methods pass on.
void frmCruceExpo::Rotulos() {
    int n = 0;
    auto rotulo = [&](forms::Control* marco, int pagina, int x, int y, int ancho,
                      const char* texto) {
        // A caption too long for one line takes two beside its box.
        const bool dos = std::string_view(texto).size() > 26;
        // Both shapes share the same vertical centre, 157.5 below y: a two-line caption is 405
        // high from y - 45, a one-line caption 255 high from y + 30. The size is counted in bytes,
        // so an accented letter may count more than once.
        const forms::Rect r{x, dos ? y - 45 : y + 30, ancho, dos ? 405 : 255};
        // n grows with each caption, which gives every label its own index under the shared name.
        forms::Name nombre("LARotulo", n++);
        // With a frame the label goes inside it and pagina is not used; without one it goes on
        // that page of the tab control.
        forms::Label& l = marco ? AddTo<forms::Label>(*marco, nombre, r)
                                : AddToPage<forms::Label>(STDeclaracion, pagina, nombre, r);
        l.SetCaption(texto);
    };
    // Beside a value box of Celda(columna, fila).
    auto junto = [&](int pagina, int columna, int fila, const char* texto) {
        // Rows are 390 apart from 780 down, so row 3 lies at 780 + 1170 = 1950. Column 0 starts at
        // 120 and the other at 4440.
        rotulo(nullptr, pagina, columna == 0 ? 120 : 4440, 780 + fila * 390, 2100, texto);
    };
    LADeclaracion.SetCaption("Declaración");
    LALabelEstado.SetCaption("Estado");
    SCMostrarDatos.SetCaption("&Mostrar Datos");
    SCReiniciar.SetCaption("&Reiniciar");
    SCSalir.SetCaption("&Salir");
    const char* pestanas[] = {"Declaración",  "Reintegros y Cruce", "Bultos",
                              "Documentos",   "Items Litigiosos",   "Tìtulo de Transporte",
                              "Contenedores", "Bajas Realizadas"};
    for (int i = 0; i < 8; ++i) STDeclaracion.SetTabCaption(i, pestanas[i]);
    STDeclaracion.SetTabsPerRow(4);

    const char* tab0[][2] = {{"Fecha de Oficialización", "Fecha de Presentación"},
                             {"Fecha de Precumplido", "Fecha de Cumplido"},
                             {"Fecha Post - Embarque", "Fecha de Canc. Trans."},
                             {"Ramo / Verificación  Afectada", "Circuito Selección"},
                             {"Bultos Conformes", "Cumplido Conforme"},
                             {"Cierre Cumplido", "Precumplido Conforme"},
                             {"Cierre Precumplido", "Ruta"}};
    junto(0, 0, 0, "Destinación");
    junto(0, 0, 1, "Impotador / Exportador");
    junto(0, 0, 2, "Despachante");
    // The pairs start at row 3 because rows 0 to 2 hold the single captions above; the seven pairs
    // fill rows 3 to 9.
    for (int f = 0; f < 7; ++f)
        for (int c = 0; c < 2; ++c) junto(0, c, f + 3, tab0[f][c]);

    junto(1, 0, 0, "Fecha  de  Cruce");
    junto(1, 1, 0, "Bloqueado");
    junto(1, 0, 1, "Fecha  de  Bloqueo");
    junto(1, 1, 1, "Unidades  Conformes");
    junto(1, 0, 2, "Lapso  de  Demora");
    rotulo(nullptr, 1, 3240, 1560, 600, "dias");
    SFReintegros.SetCaption("Reintegros");
    rotulo(&SFReintegros, 1, 120, 300, 1200, "Divisa");
    rotulo(&SFReintegros, 1, 2700, 300, 1080, "Monto");
    rotulo(&SFReintegros, 1, 120, 720, 1200, "Estado");
    rotulo(&SFReintegros, 1, 5940, 300, 500, "Fecha");
    SFMotivos.SetCaption("Motivos del no cruce");
    GMotivos.AddColumn("Motivo");
    GMotivos.AddColumn("Descripción", 5000);

    SFBultos.SetCaption("Cantidades Cumplidas y Precumplidas");
    rotulo(&SFBultos, 2, 120, 360, 1980, "Cantidad  Cumplida");
    rotulo(&SFBultos, 2, 4440, 360, 1980, "Peso  Cumplido");
    rotulo(&SFBultos, 2, 120, 900, 1980, "Cantidad  Precumplida");
    rotulo(&SFBultos, 2, 4440, 900, 1980, "Peso  Precumplido");

    GDocumentos.AddColumn("Descripción", 5000);
    GDocumentos.AddColumn("Presentado");
    GItems.AddColumn("Ítem");
    GItems.AddColumn("Cumplido Real");
    for (const char* c : {"Compañía", "Título", "Manifiesto", "Estado", "Fecha Pre."})
        GManifiestos.AddColumn(c);
    for (const char* c :
         {"Cumplidos", "Puesta a Bordo", "Cantidad", "Peso Cumplido", "Manifestado"})
        GContenedores.AddColumn(c);

    const char* tab7[][2] = {{"Fecha Último Precumplido", "Fecha de Operación"},
                             {"Cantidad Cumplida", "Peso Cumplido"},
                             {"Cantidad Precumplida", "Peso Precumplido"},
                             {"Fecha de Canc. Trans.", "Cumplido Conforme"},
                             {"Cumplido Cerrado", "Precumplido Conforme"},
                             {"Precumplido Cerrado", "Fecha Último Cumplido"},
                             {"Resol. / Dispos.", "Ruta Remisión"}};
    for (int f = 0; f < 7; ++f)
        for (int c = 0; c < 2; ++c) junto(7, c, f, tab7[f][c]);
    SFHisItem.SetCaption("Datos del Ítem");
    GHisItem.AddColumn("Ítem");
    GHisItem.AddColumn("Cumplido Real");
    SFHiscont.SetCaption("Datos de los Contenedores");
    for (const char* c : {"Número", "Pab", "Cant. Cum.", "Peso Cum."}) GHiscont.AddColumn(c);
}

// ---- Reset and events ----

void frmCruceExpo::Inicializa() {
    // Returns the screen to its starting state: data and values emptied, first tab selected, tab
    // control hidden and the declaration field open for typing. Anything new that MuestraDatos
    // fills must be blanked here as well, since several of its branches leave labels untouched.
    LimpiaListas();
    for (forms::Label* l : valores_) l->SetCaption("");
    EcDeclaracion.SetText("");
    for (forms::ListView* l :
         {&GMotivos, &GDocumentos, &GItems, &GManifiestos, &GContenedores, &GHisItem, &GHiscont})
        l->Clear();
    STDeclaracion.SetTab(0);
    SCMostrarDatos.SetEnabled(true);
    EcDeclaracion.SetMaxLength(16);
    EcDeclaracion.SetIsTextOk(false);
    EcDeclaracion.SetReValidate(true);
    EcDeclaracion.SetUpperCase(true);
    // Undoes the lock that SCMostrarDatos_Click puts on the field once data is shown.
    SFDeclaracion.SetEnabled(true);
    STDeclaracion.SetVisible(false);
    // Pages 2 to 7 start disabled. Pages 0 and 1, which MuestraDeclaracion fills, are not touched.
    for (int t = 2; t <= 7; ++t) STDeclaracion.SetTabEnabled(t, false);
}

void frmCruceExpo::EcDeclaracion_ClickButton() {
    try {
        EcDeclaracion.SetText(ZonaFrancaForms::EligeDeclaracion(*this));
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Accepts the identifier in two steps: ValidaIddtExt checks the text first, and only if it passes
// does ValidaDestinacion run, which also receives the two destination labels. The first failure
// picks the message, and a message means the validation is cancelled.
void frmCruceExpo::EcDeclaracion_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    cancel = false;
    const std::string id = EcDeclaracion.Text();
    const char* mensaje = nullptr;
    try {
        if (!CruceExpo::ValidaIddtExt(id))
            mensaje = kNoPermiso;
        else if (!CruceExpo::ValidaDestinacion(id, LAista, LADescDest))
            mensaje = kNoExportacion;
    } catch (const rt::Error& e) {
        // The pointer is restored before either way out, the rethrow when there is no server or
        // the error box.
        reloj.Normal();
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
        cancel = true;
        return;
    }
    if (mensaje) {
        reloj.Normal();
        forms::MsgBox(mensaje, forms::mb::OKOnly | forms::mb::Critical, Globales::kTitulo);
        cancel = true;
    }
}

// Validates, queries, locks the field and only then shows. If validation or a query returns false,
// the method ends before the lock, so the user can correct the identifier and try again.
void frmCruceExpo::SCMostrarDatos_Click() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaForm(*this)) return;
        if (!EjecutaConsultas()) return;
        // Locked so that the identifier on screen stays the one the data belongs to; Inicializa
        // unlocks it.
        SFDeclaracion.SetEnabled(false);
        MuestraDatos();
        // The tabs appear after every label and list is filled, so a half-filled screen isn't
        // shown if MuestraDatos throws.
        STDeclaracion.SetVisible(true);
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void frmCruceExpo::SCReiniciar_Click() {
    Inicializa();
}

void frmCruceExpo::SCSalir_Click() {
    Unload();
}

// ---- The sequence ----

bool frmCruceExpo::EjecutaConsultas() {
    LimpiaListas();
    // Must come first: the steps below read principal_, which this query fills.
    if (!ConsultaDatosDeclaracion()) return false;
    int16_t estado = 0;
    std::string codigo, texto;
    // The two table look-ups work in opposite directions. GetPtrPorNat takes a code and returns
    // its option number, while GetPtrPorNum takes an option number and returns its code.
    if (!Encrypt::GetPtrPorNat("ETADDT", principal_[0], estado, texto)) return false;
    if (!Encrypt::GetPtrPorNum("PROCDDT", 3, codigo, texto)) return false;
    // Field 7 is the key only when both conditions hold, the code of option 3 in field 5 and state
    // 2; option 3 with another state, or state 2 with another code, takes field 24.
    claveContenedor_ = (principal_[5] == codigo && estado == 2) ? principal_[7] : principal_[24];
    // The remaining queries run in this order and the first false stops the sequence, so
    // MuestraDatos is reached only when all eleven have succeeded.
    for (bool (frmCruceExpo::*consulta)() :
         {&frmCruceExpo::ConsultaFechaReintegro, &frmCruceExpo::ConsultaMontoReintegro,
          &frmCruceExpo::ConsultaDocumentos, &frmCruceExpo::ConsultaBultos,
          &frmCruceExpo::ConsultaItemsLitigiosos, &frmCruceExpo::ConsultaContenedores,
          &frmCruceExpo::ConsultaTitulosTransporte, &frmCruceExpo::ConsultaMotivosNoCruce,
          &frmCruceExpo::ConsultaBajas, &frmCruceExpo::ConsultaBajasItems,
          &frmCruceExpo::ConsultaBajasContenedores})
        if (!(this->*consulta)()) return false;
    return true;
}

// Needs a complete EjecutaConsultas, since it reads the members filled there. It still goes to the
// database for some descriptions, such as the document names, so it can throw too.
void frmCruceExpo::MuestraDatos() {
    MuestraDeclaracion();
    LlenaDocumentos();
    MuestraBultos();
    LlenaItems();
    LlenaContenedores();
    LlenaMotivos();
    LlenaManifiestos();
    MuestraBajas();
    LlenaBajasItems();
    LlenaBajasContenedores();
}

void frmCruceExpo::MuestraDeclaracion() {
    // The highest index read below is 29, so principal_ must hold at least 30 entries; operator[]
    // makes no check.
    const std::vector<std::string>& q = principal_;
    LAcddteta.SetCaption(DescEstado(q[0]));
    LAnddtimmoie.SetCaption(ComoCuit(q[2]));
    LADescImpExp.SetCaption(q[3]);
    // The broker shown is the one of the session, not a field of the declaration.
    LAcddtagr.SetCaption(ComoCuit(Globales::gCuit));
    LADescDespachante.SetCaption(Globales::gDescHabil);

    int16_t estado = 0;
    std::string proc1, proc3, estado2, texto;
    // From here on a failed table look-up ends the method, leaving the labels below as Inicializa
    // blanked them.
    if (!Encrypt::GetPtrPorNat("ETADDT", q[0], estado, texto)) return;
    if (!Encrypt::GetPtrPorNum("PROCDDT", 1, proc1, texto)) return;
    if (!Encrypt::GetPtrPorNum("PROCDDT", 3, proc3, texto)) return;
    // The code in field 5 decides where the first date comes from: option 1 has it in field 6,
    // while option 3 has in field 7 a value that ConsultaFechaOficializacion must turn into it.
    // Blank fields are skipped, which also saves that query.
    if (q[5] == proc1) {
        LAddtoficia.SetCaption(q[6]);
        LAdddtpost.SetCaption("");
    } else if (q[5] == proc3) {
        if (!rt::Trim(q[7]).empty()) LAddtoficia.SetCaption(ConsultaFechaOficializacion(q[7]));
        if (!rt::Trim(q[8]).empty()) LAdddtpost.SetCaption(q[8]);
    }
    if (!Encrypt::GetPtrPorNum("ETADDT", 2, estado2, texto)) return;
    // Option 3 in state 2 stops here: only the header labels and the two dates above are filled,
    // and the dates, flags and refund data below stay blank.
    if (q[5] == proc3 && q[0] == estado2) return;

    // Set in both directions, so that a declaration in another state shows again the labels hidden
    // for one in state 2.
    LARamo.SetVisible(estado != 2);
    LACanal.SetVisible(estado != 2);
    LACanal.SetCaption(ConsultaCanal(q[16]));
    LARamo.SetCaption(q[17] + "/" + q[18]);

    const std::string& p = q[10];
    const std::string& c = q[11];
    std::string bultos;
    // An "N" in either field gives NO. "S" in both, or "S" in one with the other empty, gives SI.
    // Two empty fields settle nothing, and the label is left alone.
    bool fijado = false;
    if (p == "S" && (c.empty() || c == "S")) bultos = "SI", fijado = true;
    if (p.empty() && c == "S") bultos = "SI", fijado = true;
    if (p == "N" || c == "N") bultos = "NO", fijado = true;
    if (fijado) LabulConf.SetCaption(bultos);

    LAdddtpresen.SetCaption(q[8]);
    Ladddtprecum.SetCaption(q[9]);
    LAdddtcumpli.SetCaption(q[12]);
    Ladddtcantra.SetCaption(q[22]);
    LAcddtcumpli.SetCaption(DescSiNo(q[11]));
    Lacddtciecum.SetCaption(DescSiNo(q[19]));
    Lacddtprecum.SetCaption(DescSiNo(q[10]));
    Lacddtciepcu.SetCaption(DescSiNo(q[20]));
    Lacddtrutrem.SetCaption(q[23]);
    LAdddtcruser.SetCaption(q[29]);
    LAcddtbloqop.SetCaption(DescSiNo(q[14]));
    Ladddtbloqop.SetCaption(q[15]);
    Lacddteco.SetCaption(DescSiNo(q[21]));
    Lacddtdevfob.SetCaption(q[26]);
    int16_t opcion = 0;
    std::string pago;
    // The result isn't tested: a code that yields no text just leaves the caption empty, and the
    // rest is still shown.
    Encrypt::GetPtrPorNat("PAGORE", q[27], opcion, pago);
    Lacddtpagore.SetCaption(pago);

    const std::string& reintegro = reintegro_[1];
    LAddeocre.SetCaption(reintegro);
    if (!reintegro.empty()) {
        const rt::Date r = BCompartido::TextoAFecha(reintegro);
        // An empty field 15 is replaced by a date far in the past, so the comparison below fails
        // for any later refund date and the next rule applies.
        const rt::Date b = BCompartido::TextoAFecha(q[15].empty() ? "01/01/1990" : q[15]);
        // Take a refund on day 10. A field 15 on day 15 gives 5 days, from refund to that date. If
        // field 15 is empty or not later, a field 13 on day 1 gives 9, from there to the refund.
        // With no field 13 either, the days run from the refund to today.
        int64_t dias;
        if (b > r)
            dias = rt::Date::DaysBetween(r, b);
        else if (!q[13].empty())
            dias = rt::Date::DaysBetween(BCompartido::TextoAFecha(q[13]), r);
        else
            dias = rt::Date::DaysBetween(r, Hoy());
        LaLapso.SetCaption(std::to_string(dias));
    }
    // Shown even when there is no refund date, unlike the lapse above.
    LaMontosRein.SetCaption(montoReintegro_);
}

void frmCruceExpo::MuestraBultos() {
    Laqbulcancum.SetCaption(bultos_[0]);
    Laqbulpescum.SetCaption(bultos_[1]);
    Laqbulcanpcu.SetCaption(bultos_[2]);
    Laqbulpespcu.SetCaption(bultos_[3]);
}

void frmCruceExpo::MuestraBajas() {
    // In bajas_ the yes/no codes sit at 1, 3, 5 and 7, between values shown as they come; only
    // those four are translated. Index 13 is the highest read, so at least 14 entries are needed.
    const std::vector<std::string>& b = bajas_;
    Ladjcuprecum.SetCaption(b[0]);
    Ladjcudate.SetCaption(b[2]);
    Lanjcucancum.SetCaption(b[4]);
    Lanjcupescum.SetCaption(b[6]);
    Lanjcucanpcu.SetCaption(b[8]);
    Lanjcupespcu.SetCaption(b[10]);
    Ladjcucantra.SetCaption(b[12]);
    Lacjcucumpli.SetCaption(DescSiNo(b[1]));
    Lacjcuciecum.SetCaption(DescSiNo(b[3]));
    Lacjcuprecum.SetCaption(DescSiNo(b[5]));
    Lacjcuciepcu.SetCaption(DescSiNo(b[7]));
    Ladjcucumpli.SetCaption(b[9]);
    Laljcuresol.SetCaption(b[11]);
    Lacjcurutrem.SetCaption(b[13]);
}

void frmCruceExpo::LlenaItems() {
    // The records are passed unchanged, so the query must give their fields in the column order
    // set in Rotulos.
    ZonaFrancaForms::Filas(GItems, items_);
}

void frmCruceExpo::LlenaDocumentos() {
    Registros filas;
    // Each record costs one database query, made by DescDocumento. A record with no second field
    // is treated as having an empty yes/no code.
    for (const Registro& r : documentos_)
        filas.push_back({DescDocumento(r.at(0)), DescSiNo(r.size() > 1 ? r[1] : "")});
    ZonaFrancaForms::Filas(GDocumentos, filas);
}

void frmCruceExpo::LlenaManifiestos() {
    ZonaFrancaForms::Filas(GManifiestos, titulos_);
}

void frmCruceExpo::LlenaContenedores() {
    // Works on a copy, so contenedores_ keeps the raw codes and a second call wouldn't try to
    // translate text already translated.
    Registros filas = contenedores_;
    for (Registro& r : filas)
        if (r.size() > 1) r[1] = DescSiNo(r[1]);
    ZonaFrancaForms::Filas(GContenedores, filas);
}

void frmCruceExpo::LlenaMotivos() {
    ZonaFrancaForms::Filas(GMotivos, motivos_);
}

void frmCruceExpo::LlenaBajasItems() {
    ZonaFrancaForms::Filas(GHisItem, bajasItems_);
}

void frmCruceExpo::LlenaBajasContenedores() {
    ZonaFrancaForms::Filas(GHiscont, bajasContenedores_);
}

// ---- Descriptions ----

std::string frmCruceExpo::DescEstado(const std::string& codigo) {
    int16_t opcion = 0;
    std::string texto;
    // texto starts empty, so a code for which the table gives no text shows as blank.
    Encrypt::GetPtrPorNat("ETADDT", codigo, opcion, texto);
    return texto;
}

std::string frmCruceExpo::DescSiNo(const std::string& codigo) {
    int16_t opcion = 0;
    std::string texto;
    Encrypt::GetPtrPorNat("TABON", codigo, opcion, texto);
    return texto;
}

std::string frmCruceExpo::DescDocumento(const std::string& codigo) {
    CDataBase& db = Globales::DataBase();
    std::string hoy;
    // Today's date is asked of the database, so validity doesn't depend on the clock of this
    // computer.
    db.DBDate(hoy);
    const rt::Date fecha = rt::Date::Parse(hoy);
    ado::RecordsetPtr rs;
    // The period includes its first day but not its last: a document whose ddocfin is today is no
    // longer found, and its description comes back empty.
    const bool hay =
        db.GetRs("SELECT ldocdesc FROM DOC WHERE cdoc = ? AND ddocini <= ? AND ddocfin > ?",
                 {rt::Variant(codigo), rt::Variant(fecha), rt::Variant(fecha)}, rs);
    std::string texto;
    try {
        if (hay) texto = UtilFnc::NzStr(rs->Fields().Item(0L).Value());
    } catch (...) {
        // Closes the recordset before passing the error on, so that a failure while reading the
        // field doesn't leave it open.
        if (rs) rs->Close();
        throw;
    }
    if (rs) rs->Close();
    return texto;
}
