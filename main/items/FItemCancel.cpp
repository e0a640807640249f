// The item form's cancellations tab: the list of the declarations, items and sub-items the
// item discharges, its load from DCN, the entry fields and their usage, the enabling of the
// tab, removing lines, a line's note, and adding a line after its server check.
#include <string>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/LeeArchivo.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "items/BatchFnc.h"
#include "items/CamposItem.h"
#include "items/FItem.h"
#include "items/ItemDb.h"
#include "items/LineaCancel.h"
#include "items/TercerorsOrg.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "tables/TipoDest.h"
#include "tables/TiposDestino.h"

namespace items {
namespace {

using campos::Texto;
using dorquin::CK_TypeUse;
using namespace cancel;

// The focus handlers work on these two tabs: while the cancellations tab is disabled, they switch
// to the sub-items tab and put the focus on AcSCant.
constexpr int kSolapa = 3;
constexpr int kSolapaSubItems = 4;
// The title of the line entry's boxes (string 415).
constexpr const char* kTitulo = "Cancelaciones...";
constexpr const char* kFormatoCantidad = "#,##0.000000";
constexpr const char* kFormatoMonto = "#,##0.00";

// The weighting factor's refusals.
constexpr const char* kFactorLargo = "Longitud máxima del campo excedida. Máx. 10.";
constexpr const char* kFactorNoNumerico = "El campo solo admite valores numéricos.";
constexpr const char* kFactorFormato = "Formato numérico incorrecto.( Formato NNN,NN )";
constexpr const char* kFactorRango =
    "El valor ingresado debe ser mayor a cero y menor o igual a 100.";

// The type is the four characters from position 6 of the declaration's identifier. ChequeaLinea
// cuts the discharged declaration's identifier the same way, so both types come from the same
// place.
std::string TipoDestActual() {
    return rt::Mid(Globales::gIddt, 6, 4);
}

std::string Hoy() {
    return Globales::DataBase().OperDate();
}

// A whole number of an item or sub-item as the loaded lines show it: four digits.
std::string Cuatro(const rt::Variant& numero) {
    return rt::Format(numero, "0000");
}

// The kind of the last accepted identifier, kept in cmdInsCanc's Tag; 0 when none.
int16_t TipoCancelacion(const FItem& f) {
    // The tag is text, written by acIddtApu_ValidateText when it accepts an identifier. The
    // numeric test turns an empty tag into 0 instead of a conversion error.
    const std::string tag = rt::Trim(f.cmdInsCanc.Tag());
    return rt::IsNumeric(tag) ? rt::Variant(tag).ToInteger() : int16_t{0};
}

// The normal cursor comes back before the box opens; otherwise the user would have to answer it
// under the hourglass. Catalogado keeps the same order for the numbered messages.
void Refusa(forms::Hourglass& reloj, const std::string& texto) {
    reloj.Normal();
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, kTitulo);
}

void Catalogado(forms::Hourglass& reloj, int32_t numero) {
    reloj.Normal();
    Catalogo::MsgError(numero);
}

std::string Valor(const ado::RecordsetPtr& rs, const char* nombre) {
    return UtilFnc::NzStr(rs->Value(nombre));
}

std::string MontoCancel(const ado::RecordsetPtr& rs, const char* nombre) {
    return rt::Format(UtilFnc::NzDec(rs->Value(nombre)), kFormatoMonto);
}

// What a server check gives the new line.
struct Respuesta {
    // The order number starts as a single blank, and only the drawback path of ChequeaLinea
    // replaces it. The other values start empty, and each path fills just those its own server
    // check returns.
    std::string posicion, indicador, disponible, certificado, orden = " ";
    std::string drawback, iddtInterno, tax1, monto1, tax2, monto2, qeti, qiim;
    std::string expediente, factor;
};

// The entry under the wait cursor: false when a rule or the server refused the line
// (its message shown), true with the new line's values.
bool ChequeaLinea(FItem& f, forms::Hourglass& reloj, Respuesta& r) {
    // Both "0" and an empty text stand for no message. The checks may write here even when they
    // accept the line, and the end of the function shows such a text as a warning.
    std::string mensaje = "0";
    // Whichever of the four is empty, the focus goes back to the declaration, the first field of
    // the entry.
    for (dorquin::Dorquin* c : {&f.acIddtApu, &f.acNartApu, &f.acNSbtAPu, &f.acQartuntApu}) {
        if (c->Text().empty()) {
            Catalogado(reloj, 2002);
            f.acIddtApu.SetFocus();
            return false;
        }
    }
    const std::string iddtApu = Texto(f.acIddtApu);
    const std::string nartApu = Texto(f.acNartApu), nsbtApu = Texto(f.acNSbtAPu);
    const rt::Decimal cantidad = campos::Numero(f.acQartuntApu);
    // Item and sub-item compared as the list holds them, four digits.
    if (later::BatchFnc::ExisteCancel(f, iddtApu, Cuatro(f.acNartApu.Value()),
                                      Cuatro(f.acNSbtAPu.Value()))) {
        // A line is a duplicate by declaration, item and sub-item. The quantity is not compared,
        // so entering the same three with another quantity is refused too.
        Catalogado(reloj, 2001);
        return false;
    }
    const std::string tipo = TipoDestActual();
    std::string fecha = Hoy();
    const bool salida = UtilFnc::EsDestSalida(tipo, fecha);
    const std::string ctc = Texto(f.AcCtc);
    // The two catalogue look-ups run only when the field is empty, and both must hold for the
    // refusal: a type that meets just one of them may go on without the code.
    if (ctc.empty() && Catalogo::StaRctc(fecha, tipo) && Catalogo::StaQItemc(fecha, tipo, 2)) {
        Catalogado(reloj, 157);
        return false;
    }
    // This kind belongs to the identifier accepted last in the declaration field. It is used by
    // the drawback test and by ValidaCancelacionSrv.
    const int16_t clase = TipoCancelacion(f);
    ItemEnMemoria& m = f.gAraCall;
    std::string mensajeDbk;  // empty: the drawback check shows its own 410
    const std::string posicion = Texto(f.AcIespnce), unidad = Texto(f.AcCartuntdcl);
    const std::string procDdt = Globales::DataBase().PtrCNat("PROCDDT", 1);
    ado::RecordsetPtr respuesta;

    // The drawback path comes first and ends in its own return, so these lines skip the CANBI rule
    // and the agency, CTC and general checks further down.
    if (later::DrawBack::EsImputacionDbk(m.CStaDbk, iddtApu, clase, mensajeDbk)) {
        // An empty field counts here only while its use is TOptional. The use is set elsewhere,
        // through AplicaIndicador, so a change of indicator also changes what this loop refuses.
        for (dorquin::Dorquin* c : {&f.dqnExpte, &f.dqnNroOr}) {
            if (c->Text().empty() && c->TypeUse() == CK_TypeUse::TOptional) {
                Catalogado(reloj, 2002);
                f.acIddtApu.SetFocus();
                return false;
            }
        }
        r.expediente = Texto(f.dqnExpte);
        r.factor = Texto(f.dqnCertif);
        // An order number that is not numeric is sent as 0, and the list then shows "0". A line
        // outside drawback shows a blank in that column.
        const int16_t orden =
            f.dqnNroOr.Value().IsNumeric() ? f.dqnNroOr.Value().ToInteger() : int16_t{0};
        if (!later::DrawBack::VerificaApuDbk(
                iddtApu, nartApu, nsbtApu, cantidad, r.expediente, orden, r.factor, respuesta,
                ItemDb::GetImportador(Globales::gIddt), posicion, unidad,
                campos::Numero(f.AcQartuntdcl), procDdt, cantidad, mensaje)) {
            Refusa(reloj, mensaje);
            return false;
        }
        // A refusal can come in two ways: the call returns false and explains itself in mensaje,
        // or it returns true and the OK column holds the refusal's text in place of "OK". Both
        // must be tested before the other columns are read.
        if (Valor(respuesta, "OK") != "OK") {
            Refusa(reloj, Valor(respuesta, "OK"));
            return false;
        }
        r.orden = rt::Variant(orden).ToString();
        r.drawback = Globales::gCodSi;
        // The column names depend on the check that answered: the tariff position is in C2 here,
        // but in C4 for the agency and CTC checks.
        r.posicion = Valor(respuesta, "C2");
        r.indicador = Valor(respuesta, "NCMS");
        r.iddtInterno = Valor(respuesta, "C1");
        r.tax1 = Valor(respuesta, "C3");
        r.monto1 = MontoCancel(respuesta, "Q630");
        r.tax2 = Valor(respuesta, "TAX632");
        r.monto2 = MontoCancel(respuesta, "Q632");
        r.qeti = MontoCancel(respuesta, "QETI");
        r.qiim = MontoCancel(respuesta, "QIIM");
        return true;
    }

    // When a CANBI identifier is found, it is the one declaration the line may discharge, unless
    // the type has a CANBI entry under "S" or "C". A failed look-up or an empty identifier lifts
    // the restriction.
    std::string idal, clave;
    if (ItemDb::GetIdalCanbi(idal) && !idal.empty() &&
        !ItemDb::ExistePtr("CANBI", tipo, "S", clave, 0) &&
        !ItemDb::ExistePtr("CANBI", tipo, "C", clave, 0) && iddtApu != idal) {
        Catalogado(reloj, 200);
        return false;
    }
    std::string organismo;  // empty: the agency's name is not asked for
    // The type looked up is that of the discharged declaration, not of the current one. This
    // branch is tested before the CTC code, so for an exit destination with an agency a code typed
    // in AcCtc does not lead to VerificaCanCtc.
    if (salida && TipoDest::GetOrganismo(rt::Mid(iddtApu, 6, 4), fecha, organismo)) {
        // The suffixes are sent only if the item has them and CArtSBItem is not gCodSi; in the
        // other cases the check receives an empty text.
        const std::string sufijos =
            !m.SufijosIng.empty() && m.CArtSBItem != Globales::gCodSi ? m.SufijosIng : "";
        if (!TercerorsOrg::ValidaLineaCanIto(
                iddtApu, nartApu, nsbtApu, cantidad, respuesta, Globales::gIddt,
                Texto(f.AcCartpayori), Texto(f.AcCartpayprc), posicion,
                campos::Numero(f.AcMartunitar), unidad, procDdt, cantidad,
                campos::Numero(f.AcQartuntdcl), f.LaCartuntestDesc.Caption(),
                campos::Numero(f.AcQartuntest), Texto(f.AcCartuso), sufijos, mensaje)) {
            Refusa(reloj, mensaje);
            return false;
        }
        if (Valor(respuesta, "OK") != "OK") {
            Refusa(reloj, Valor(respuesta, "OK"));
            return false;
        }
        r.posicion = Valor(respuesta, "C4");
    } else if (ctc.empty()) {
        std::string vence;
        rt::Decimal disponible;
        // The general check writes the indicator and the position straight into r, with no
        // recordset to read. It also gives the due date and the available quantity.
        if (!BatchFnc::ValidaCancelacionSrv(iddtApu, nartApu, nsbtApu, vence, disponible, cantidad,
                                            posicion, r.indicador, r.posicion, mensaje, clase)) {
            // On a refusal the due date and the available quantity go to the labels before the
            // message, so the user can compare them with what was typed. On acceptance the
            // quantity goes into the line instead.
            f.lblDDDTVenSus.SetCaption(vence);
            f.lblQARTUNTDSP.SetCaption(rt::Format(disponible, kFormatoCantidad));
            Refusa(reloj, mensaje);
            return false;
        }
        r.disponible = rt::Format(disponible, kFormatoCantidad);
    } else {
        if (!later::CtcFnc::VerificaCanCtc(iddtApu, nartApu, nsbtApu, cantidad, ctc, respuesta,
                                           ItemDb::GetImportador(Globales::gIddt), posicion, unidad,
                                           procDdt, cantidad, mensaje)) {
            Refusa(reloj, mensaje);
            return false;
        }
        if (Valor(respuesta, "OK") != "OK") {
            Refusa(reloj, Valor(respuesta, "OK"));
            return false;
        }
        r.posicion = Valor(respuesta, "C4");
        r.certificado = Valor(respuesta, "C5");
    }
    // The three paths outside drawback meet here. The certificate and the factor are copied as
    // typed, since none of those checks returns them.
    r.drawback = Globales::gCodNo;
    r.expediente = Texto(f.dqnExpte);
    r.factor = Texto(f.dqnCertif);
    // The line is already accepted at this point: the text is shown with an exclamation mark
    // instead of the critical icon, and the function still returns true.
    if (!mensaje.empty() && mensaje != "0") {
        reloj.Normal();
        forms::MsgBox(mensaje, forms::mb::OKOnly | forms::mb::Exclamation, kTitulo);
    }
    return true;
}

}  // namespace

void FItem::ConectaCancelaciones() {
    const std::pair<forms::Label*, const char*> etiquetas[] = {
        {&LaIddtApu, "Declaración"},     {&LaNartApu, "Item"},
        {&LaNSbtApu, "Sub Item"},        {&LaQartuntApu, "a Cancelar"},
        {&LaCertif, "Fact.Ponderación"}, {&LaNroOr, "Nº Orden"},
        {&LaExpte, "Cert.Proc.Prod."},   {&LaDDDTVenSus, "Vencimiento"},
        {&LaQARTUNTDSP, "Disponible"},
    };
    for (const auto& [etiqueta, texto] : etiquetas) etiqueta->SetCaption(texto);
    cmdInsCanc.SetCaption("&Insertar");
    cmdDelCanc.SetCaption("&Dar de baja");

    lstCancel.ClearColumns();
    // The titles follow the order of the column constants. SetColumna writes by those numbers, so
    // moving a title without its constant puts values under the wrong heading.
    const char* titulos[] = {
        "Declaración",          "Item",       "Sub Item",        "Posición/Ara.", "Cantidad",
        "Cert.Proc.Productivo", "Nro. Orden", "Fact.Ponderación"};
    for (int c = 0; c < 8; ++c)
        lstCancel.AddColumn(
            titulos[c], 1440,
            c == kCantidad || c == kOrden ? forms::Alignment::Right : forms::Alignment::Left);
    // The columns from 8 on have no title and no width. They carry the line's server values, such
    // as the drawback mark and the taxes, without showing them.
    for (int c = 8; c < kColumnas; ++c) lstCancel.AddColumn("", 0);
    lstCancel.SetMultiSelect(true);

    acIddtApu.OnGotFocus.Connect([this] { acIddtApu_GotFocus(); });
    acNartApu.OnGotFocus.Connect([this] { acNartApu_GotFocus(); });
    for (dorquin::Dorquin* c : {&dqnCertif, &dqnExpte, &dqnNroOr})
        c->OnGotFocus.Connect([this] { TInfo_.SetTab(kSolapa); });
    acIddtApu.OnValidate.Connect([this](bool& cancel) { acIddtApu_Validate(cancel); });
    acNartApu.OnValidate.Connect([this](bool& cancel) { acNartApu_Validate(cancel); });
    // These fields have no further work after NewValidate. The lambda copies the pointer because
    // the loop variable no longer exists when the event fires.
    for (dorquin::Dorquin* c : {&acNSbtAPu, &acQartuntApu, &dqnCertif, &dqnExpte, &dqnNroOr})
        c->OnValidate.Connect([c](bool& cancel) { c->NewValidate(cancel); });
    acIddtApu.OnValidateText.Connect([this](bool& cancel) { acIddtApu_ValidateText(cancel); });
    acNSbtAPu.OnValidateText.Connect([this](bool& cancel) { acNSbtAPu_ValidateText(cancel); });
    acQartuntApu.OnValidateText.Connect(
        [this](bool& cancel) { acQartuntApu_ValidateText(cancel); });
    dqnCertif.OnValidateText.Connect([this](bool& cancel) { dqnCertif_ValidateText(cancel); });
    cmdInsCanc.OnClick.Connect([this] { cmdInsCanc_Click(); });
    cmdDelCanc.OnClick.Connect([this] { cmdDelCanc_Click(); });
    lstCancel.OnDblClick.Connect([this] { lstCancel_DblClick(); });
    lstCancel.OnKeyDown.Connect([this](int& key, int& shift) { lstCancel_KeyDown(key, shift); });
}

// ---- Load, look-up, validation marks ---------------------------------------------------------

void FItem::CargaCancel() {
    ado::RecordsetPtr rs;
    // The lines in the order they were stored: the server keeps none of its own.
    if (!Globales::DataBase().GetRs(
            "SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ? ORDER BY rowid",
            {Globales::gIddt, gAraCall.Nart}, rs)) {
        rs->Close();
        return;
    }
    // The list is emptied only after the query has succeeded; a false result leaves before this
    // and keeps the lines it had.
    lstCancel.Clear();
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string apu = Valor(rs, "IDCNAPU");
        forms::ListItem& l = lstCancel.AddItem(apu);
        auto numero = [&rs](const char* c) {
            // A stored 3 becomes "0003", the form in which ChequeaLinea looks for duplicates. A
            // text that is not numeric is kept as it came.
            const std::string t = Valor(rs, c);
            return rt::IsNumeric(t) ? Cuatro(rt::Variant(t)) : t;
        };
        SetColumna(l, kItem, numero("NDCNARTAPU"));
        SetColumna(l, kSubItem, numero("NDCNSBTAPU"));
        SetColumna(l, kPosicion, Valor(rs, "IDCNESPNCE"));
        SetColumna(l, kCantidad,
                   rt::Format(UtilFnc::NzDec(rs->Value("QDCNAPU")), kFormatoCantidad));
        SetColumna(l, kExpediente, Valor(rs, "CDCNEXPAPU"));
        SetColumna(l, kOrden, rt::Variant(UtilFnc::NzDec(rs->Value("NDCNORDEN"))).ToString());
        SetColumna(l, kFactor, Valor(rs, "CDCNRESOL"));
        // The blanking has to come before the lines that follow: QETI, QIIM, the certificate and
        // the drawback values lie in this range and would be wiped by a later loop.
        for (int c = kDisponible; c < kColumnas; ++c) SetColumna(l, c, "");
        SetColumna(l, kQeti, MontoCancel(rs, "QETI"));
        SetColumna(l, kQiim, MontoCancel(rs, "QIIM"));
        SetColumna(l, kCertificado, Valor(rs, "IDCNCTC"));

        // The kind is worked out again for each stored declaration. The tag of cmdInsCanc cannot
        // serve here, as it describes the identifier typed last.
        const int16_t clase = BCompartido::VerifIddtCancelada(Globales::gAduanaActual, apu);
        std::string mensaje;
        if (later::DrawBack::EsImputacionDbk(gAraCall.CStaDbk, apu, clase, mensaje)) {
            SetColumna(l, kDrawback, Globales::gCodSi);
            std::string tax1, tax2, ncm;
            rt::Variant monto1, monto2;
            // The item and sub-item are read back from the line, so they go out padded to four
            // digits, and both columns must be filled before this call.
            later::DrawBack::LeeDBK(Globales::gIddt, gAraCall.Nart, apu, Columna(l, kItem),
                                    Columna(l, kSubItem), tax1, monto1, tax2, monto2, ncm);
            SetColumna(l, kTax1, tax1);
            SetColumna(l, kMonto1, monto1.IsNull() ? "" : monto1.ToString());
            SetColumna(l, kTax2, tax2);
            SetColumna(l, kMonto2, monto2.IsNull() ? "" : monto2.ToString());
        } else {
            SetColumna(l, kDrawback, Globales::gCodNo);
        }
        SetColumna(l, kIndicadorNcm, Valor(rs, "CDCNNCM"));
    }
    rs->Close();
}

void FItem::InvalidaCancelaciones() {
    // Replaces the mark that cmdInsCanc_Click gives a line after its server check. The lines stay
    // in the list, whose positions start at 1.
    for (int i = 1; i <= lstCancel.ItemCount(); ++i) lstCancel.Item(i).SetTag(Globales::gCodNo);
}

// Compares just the first column, the declaration; the item and sub-item of the line do not matter
// here.
bool FItem::ExisteRegEnCanc(const std::string& iddt) const {
    for (int i = 1; i <= lstCancel.ItemCount(); ++i)
        if (lstCancel.Item(i).Text() == iddt) return true;
    return false;
}

// ---- Field usage and the tab's switch -----------------------------------------------------

void FItem::SetItemIndicadoresCancs() {
    // In mode 2 every entry field but the weighting factor gets "V" and both buttons are disabled.
    // The return keeps the indicators below from undoing that.
    if (gModo == 2) {
        for (dorquin::Dorquin* c :
             {&acIddtApu, &acNartApu, &acNSbtAPu, &acQartuntApu, &dqnExpte, &dqnNroOr})
            BMain::AplicaIndicador(*c, "V");
        Inicio::HabilitaControl(cmdInsCanc, false, -1);
        Inicio::HabilitaControl(cmdDelCanc, false, -1);
        return;
    }
    for (dorquin::Dorquin* c : {&acIddtApu, &acNartApu, &acNSbtAPu, &acQartuntApu})
        BMain::AplicaIndicador(*c, "F");
    // The item's CStaDbk against the ESN pointer 3 decides the use of the certificate and the
    // order number until a declaration is typed; acIddtApu_Validate then sets it again for that
    // declaration.
    const bool dbk = gAraCall.CStaDbk == Globales::DataBase().PtrCNat("ESN", 3);
    for (dorquin::Dorquin* c : {&dqnExpte, &dqnNroOr}) BMain::AplicaIndicador(*c, dbk ? "V" : "P");
    Inicio::HabilitaControl(cmdInsCanc, true, -1);
    Inicio::HabilitaControl(cmdDelCanc, true, -1);
}

void FItem::HabilitarCancelaciones() {
    rt::Extending("FItem.HabilitarCancelaciones", [&] {
        const std::string tipoItem = Texto(AcCarttyp);
        // Type "D" disables the tab without asking the table. For other types CSTRCANDDT decides,
        // and only "N" disables. When no reference is found, the tab stays as it was.
        if (tipoItem == "D") {
            DesHab_Canc();
            return;
        }
        std::string fecha;
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().ValidaRefCompuestos("STR", "ISTA", TipoDestActual(), "CSTRTYPART",
                                                      tipoItem, fecha, "DSTREFF", "DSTRFIN", rs)) {
            rs->Close();
            return;
        }
        const bool no = UtilFnc::NzStr(rs->Value("CSTRCANDDT")) == "N";
        rs->Close();
        if (no)
            DesHab_Canc();
        else
            Hab_Canc();
    });
}

void FItem::SolapaCancelaciones(bool habilitar) {
    // A request to disable is not always followed: an EXTEMP entry for the declaration's type
    // keeps the tab enabled and the lines in place. Without one the list is cleared, so disabling
    // the tab also drops its lines.
    if (!habilitar) {
        std::string clave;
        if (ItemDb::ExistePtr("EXTEMP", TipoDestActual(), "", clave, 0)) {
            habilitar = true;
        } else {
            lstCancel.Clear();
        }
    }
    TInfo_.SetTabEnabled(kSolapa, habilitar);
}

// ---- The entry fields ----------------------------------------------------------------------

void FItem::acIddtApu_GotFocus() {
    if (TInfo_.TabEnabled(kSolapa)) {
        TInfo_.SetTab(kSolapa);
    } else {
        TInfo_.SetTab(kSolapaSubItems);
        Enfoca(AcSCant);
    }
}

void FItem::acNartApu_GotFocus() {
    // The tab is selected first and tested afterwards, the reverse of acIddtApu_GotFocus, but a
    // disabled tab leads both to the same place: AcSCant on the sub-items tab.
    TInfo_.SetTab(kSolapa);
    if (!TInfo_.TabEnabled(kSolapa)) {
        TInfo_.SetTab(kSolapaSubItems);
        Enfoca(AcSCant);
    }
}

void FItem::acIddtApu_Validate(bool& cancel) {
    // The control's own validation goes first; if it cancels, the uses of the other fields are
    // left alone.
    acIddtApu.NewValidate(cancel);
    if (cancel) return;
    campos::Atrapa(cancel, [&] {
        // With no declaration the item, sub-item and quantity return to "F", undoing the "O" that
        // acIddtApu_ValidateText gives them once an identifier is accepted.
        if (acIddtApu.Text().empty()) {
            for (dorquin::Dorquin* c : {&acNartApu, &acNSbtAPu, &acQartuntApu})
                BMain::AplicaIndicador(*c, "F");
        }
        const std::string apu = Texto(acIddtApu);
        if (apu.empty()) return;
        std::string mensaje;
        // The drawback test decides only the order number's use, "F" or "P"; the certificate and
        // the factor get "F" either way.
        if (later::DrawBack::EsImputacionDbk(gAraCall.CStaDbk, apu, TipoCancelacion(*this),
                                             mensaje)) {
            for (dorquin::Dorquin* c : {&dqnExpte, &dqnNroOr, &dqnCertif})
                BMain::AplicaIndicador(*c, "F");
        } else {
            BMain::AplicaIndicador(dqnExpte, "F");
            BMain::AplicaIndicador(dqnCertif, "F");
            BMain::AplicaIndicador(dqnNroOr, "P");
        }
    });
}

void FItem::acIddtApu_ValidateText(bool& cancel) {
    campos::Atrapa(cancel, [&] {
        std::string codigo;
        int16_t clase = 0;
        if (!later::BatchFnc::ValidaIddtApu(acIddtApu.Text(), codigo, clase)) {
            cancel = true;
            return;
        }
        cancel = false;
        // Keeps the kind for TipoCancelacion. A refused identifier returns before this, so the tag
        // still holds the kind of the one accepted earlier.
        cmdInsCanc.SetTag(std::to_string(clase));
        for (dorquin::Dorquin* c : {&acNartApu, &acNSbtAPu, &acQartuntApu})
            BMain::AplicaIndicador(*c, "O");
        SetItemModif(true);
    });
}

void FItem::acNartApu_Validate(bool& cancel) {
    acNartApu.NewValidate(cancel);
    campos::Atrapa(cancel, [&] { SetItemModif(true); });
}

void FItem::acNSbtAPu_ValidateText(bool& cancel) {
    // Any text is accepted here; the sub-item is checked against the server when the line is
    // inserted.
    cancel = false;
    campos::Atrapa(cancel, [&] { SetItemModif(true); });
}

void FItem::acQartuntApu_ValidateText(bool& cancel) {
    campos::Atrapa(cancel, [&] {
        std::string codigo;
        if (!later::BatchFnc::ValidaQartUntApu(campos::Numero(acQartuntApu), codigo)) {
            cancel = true;
            return;
        }
        cancel = false;
        SetItemModif(true);
    });
}

void FItem::dqnCertif_ValidateText(bool& cancel) {
    auto refusa = [&cancel](const char* texto) {
        forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, "Error");
        cancel = true;
    };
    campos::Atrapa(cancel, [&] {
        const std::string texto = dqnCertif.Text();
        // The length is measured without outer blanks and before any conversion. Each refusal
        // shows its text, sets cancel and leaves the lambda at once, so the field keeps what was
        // typed. An empty text fails the numeric test.
        if (rt::Len(rt::Trim(texto)) > 10) return refusa(kFactorLargo);
        if (!rt::IsNumeric(texto)) return refusa(kFactorNoNumerico);
        // With a comma as the regional decimal sign, "12.5" becomes "12,5", is formatted as
        // "12,50" and loses any thousands points. The later tests and the field itself use this
        // text.
        const std::string coma = rt::Replace(texto, ".", ",");
        const std::string escrito =
            rt::Replace(rt::Format(rt::Variant(coma), kFormatoMonto), ".", "");
        if (!later::LeeArchivo::EsNumeroValido(escrito, "#.##0,0")) return refusa(kFactorFormato);
        const rt::Decimal valor = rt::ParseRegionalNumber(escrito);
        const long separador = rt::InStr(escrito, ",");
        // InStr counts from 1 and gives 0 when there is no comma: in "12,50" the comma is at 3, so
        // there are 2 whole digits.
        const long enteros = separador > 0 ? separador - 1 : rt::Len(escrito);
        // The range is tested on the value already rounded to two decimals: "0,004" has become
        // "0,00" and is refused, while "100" gives "100,00" and passes.
        if (!(valor > rt::Decimal(0)) || valor > rt::Decimal(100) || enteros > 3)
            return refusa(kFactorRango);
        dqnCertif.SetText(escrito);
        cancel = false;
    });
}

// ---- The list's commands ---------------------------------------------------------------------

void FItem::cmdDelCanc_Click() {
    for (int i = lstCancel.ItemCount(); i >= 1; --i)
        if (lstCancel.Item(i).Selected()) lstCancel.RemoveItem(i);
    campos::Atrapa([&] { SetItemModif(true); });
}

void FItem::lstCancel_KeyDown(int& keyCode, int&) {
    if (keyCode == forms::key::Delete) cmdDelCanc_Click();
}

void FItem::lstCancel_DblClick() {
    const forms::ListItem* l = lstCancel.SelectedItem();
    // A double click does nothing when no line is selected or when the line has no note. The box's
    // title is the line's declaration.
    if (!l || Columna(*l, kNota).empty()) return;
    forms::MsgBox(Columna(*l, kNota), forms::mb::OKOnly | forms::mb::Exclamation, l->Text());
}

void FItem::cmdInsCanc_Click() {
    forms::Hourglass reloj;
    try {
        Respuesta r;
        if (!ChequeaLinea(*this, reloj, r)) {
            reloj.Normal();
            return;
        }
        // From here on the line has passed the checks. Nothing is added to the list before that,
        // so a refusal leaves both the list and the typed fields as they were.
        forms::ListItem& l = lstCancel.AddItem(Texto(acIddtApu));
        // The values are placed by position, so their order must match the column constants that
        // CargaCancel uses. Entry 0 only keeps the numbering aligned: AddItem already sets that
        // column, and the loop starts at 1.
        const std::string valores[kColumnas] = {
            Texto(acIddtApu),
            Cuatro(acNartApu.Value()),
            Cuatro(acNSbtAPu.Value()),
            r.posicion.empty() ? " " : r.posicion,
            rt::Format(campos::Numero(acQartuntApu), kFormatoCantidad),
            r.expediente,
            r.orden,
            r.factor,
            r.indicador,
            r.disponible,
            r.drawback,
            r.iddtInterno,
            r.tax1,
            r.monto1,
            r.tax2,
            r.monto2,
            "",
            "",
            r.qeti,
            r.qiim,
            r.certificado,
        };
        for (int c = 1; c < kColumnas; ++c) SetColumna(l, c, valores[c]);
        // Marks the line as checked by the server; InvalidaCancelaciones later changes this to
        // gCodNo.
        l.SetTag(Globales::gCodSi);

        // Empties the entry for the next line and puts the uses back to "F" and "P", as before a
        // declaration was accepted. The quantity and the two labels follow below.
        for (dorquin::Dorquin* c :
             {&acIddtApu, &acNartApu, &acNSbtAPu, &dqnExpte, &dqnNroOr, &dqnCertif})
            c->SetValue(rt::Variant(std::string()));
        for (dorquin::Dorquin* c : {&acNartApu, &acNSbtAPu, &acQartuntApu})
            BMain::AplicaIndicador(*c, "F");
        for (dorquin::Dorquin* c : {&dqnExpte, &dqnNroOr, &dqnCertif})
            BMain::AplicaIndicador(*c, "P");
        acQartuntApu.SetValue(rt::Variant(std::string()));
        lblQARTUNTDSP.SetCaption("");
        lblDDDTVenSus.SetCaption("");
        acIddtApu.SetFocus();
        SetItemModif(true);
    } catch (const rt::Error& e) {
        // An error raised by a check or by the list ends here, with the normal cursor back before
        // its message, and does not leave the click handler.
        reloj.Normal();
        Frontera::MuestraError(e);
    }
    reloj.Normal();
}

}  // namespace items
