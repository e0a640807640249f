// The cover's list tabs: complementary information, invoices (with the
// electronic-invoice switch and its checks) and third parties.
#include <string>
#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "declaration/BCompartido.h"
#include "declaration/CaratulaDb.h"
#include "declaration/CaratulaTextos.h"
#include "declaration/FCaratula.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace {

using dorquin::CK_TypeUse;
using Columnas = std::vector<dorquin::HFColList>;

void HabilitaSolapa(forms::Control& c, bool habilitado) {
    Inicio::HabilitaControl(c, habilitado, -1);
}

// The handler keeps a reference to the control and the bare pointer to the group name. Both must
// live as long as the connection, which holds for the form's own fields and string literals used
// by the callers.
void ListaGrupoSolapa(dorquin::Dorquin& c, const char* grupo) {
    c.OnBeforeList.Connect(
        [&c, grupo](std::string&, std::string& sql, int16_t& sel, int16_t& des, Columnas& cols) {
            BCompartido::ListaPtr(c, grupo, sql, sel, des, cols, 800, 2000);
        });
}

// For count(*) queries without GROUP BY, which yield one row even when nothing matches. That is
// why the first field is read without testing GetRs.
long Cuenta(const std::string& sql) {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(sql, rs);
    return rs->Fields()[0L].Value().ToLong();
}

// The first group of a decision table for the destination type: count and code.
std::pair<int16_t, std::string> Decision(const char* grupo, const std::string& tipo) {
    // With GROUP BY a type that has no entry yields no row at all, hence the explicit zero and
    // empty code.
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs(
            std::string("SELECT count(*), lptrnat FROM ptr WHERE ctpt = '") + grupo +
                "' AND cptrnat = ? GROUP BY lptrnat ORDER BY lptrnat",
            {tipo}, rs))
        return {0, ""};
    // The count belongs to the first group, not to the whole type: entries with codes "1", "1" and
    // "3" give {2, "1"}.
    return {static_cast<int16_t>(rs->Fields()[0L].Value().ToLong()),
            UtilFnc::NzStr(rs->Fields()[1L])};
}

// STA.CSTAIMPEXP of the destination type still in force; false when there is none.
bool ImpExpDeTipo(const std::string& tipo, std::string& impExp) {
    // impExp is left untouched when no row is found, so callers must test the result before using
    // it.
    std::string fecha;
    const std::string f = Globales::DataBase().DBDate(fecha);
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT CSTAIMPEXP FROM STA WHERE ISTA = ? AND DSTAFIN > " + f,
                                    {tipo}, rs))
        return false;
    impExp = UtilFnc::NzStr((*rs)["CSTAIMPEXP"]);
    return true;
}

// A PTR row that lifts the demand for a VENTAALEXTERIOR entry. CUIt_Inscriptos and de_ImpO ask for
// it before refusing a cover that lacks one.
bool SinControlVentaExterior() {
    ado::RecordsetPtr rs;
    return Globales::DataBase().GetRs(
        "SELECT cptrnat FROM PTR WHERE ctpt = 'SINCTRLVEX' AND CPTRNAT = 'S'", rs);
}

}  // namespace

// ---- Complementary information ------------------------------------------------------

void FCaratula::ConectaInfCompl() {
    // The query is built inside the lambda, so its date is taken when the lambda runs and not when
    // the form is connected. The range is half open: a code whose DZCPFIN equals the date is no
    // longer listed.
    Campos::ConectaLista(AcCzcp, {[] {
                                      std::string fecha;
                                      const std::string f = Globales::DataBase().DBDate(fecha);
                                      return "SELECT LZCPDESC, CZCP FROM ZCP WHERE IZCPIG = 'G' "
                                             "AND " +
                                             f + " >= DZCPINI And " + f +
                                             " < DZCPFIN ORDER BY LZCPDESC";
                                  },
                                  2000, 3000});
    // The value belongs to the code. It is emptied and made optional before the new code is
    // validated, so that a value entered for the previous code cannot be inserted under this one.
    AcCzcp.OnValidate.Connect([this](bool& cancel) {
        AcMcpl.SetTypeUse(CK_TypeUse::TOptional);
        AcMcpl.SetValue(std::string());
        AcCzcp.NewValidate(cancel);
    });
    AcCzcp.OnValidateText.Connect([this](bool& cancel) {
        std::string codigo = AcCzcp.Text();
        // The Tag of AcMcpl carries this letter between validations: it goes in with its last
        // content and is stored again afterwards.
        std::string letra = AcMcpl.Tag();
        int32_t tipo = 0;
        int16_t largo = 0;
        std::string mensaje;
        later::LeeArchivo::ValidaCzcp(codigo, cancel, this, letra, tipo, largo, mensaje);
        AcMcpl.SetTag(letra);
    });
    ListaGrupoSolapa(AcMcpl, "TABON");
    // Only cancel matters here; the other results of ValidaMcpl are dropped.
    Campos::Conecta(AcMcpl, [this](bool& cancel) {
        std::string letra, valor, mensaje;
        int32_t tipo = 0;
        int16_t largo = 0;
        later::LeeArchivo::ValidaMcpl(&AcMcpl, cancel, letra, valor, this, tipo, largo, mensaje);
    });
    BInsertar.OnClick.Connect([this] { BInsertar_Click(); });
    BBaja.OnClick.Connect([this] { BBaja_Click(); });
}

// Keeps one row per code. A code already in the list is overwritten only after a Yes; after a No
// the row keeps its value, and the entry fields are cleared either way.
void FCaratula::BInsertar_Click() {
    if (AcCzcp.Text().empty() || AcMcpl.Text().empty()) {
        Catalogo::MsgError(2202);
    } else {
        forms::ListItem* fila = nullptr;
        for (int i = 1; i <= lstInfo.ItemCount() && !fila; ++i)
            if (lstInfo.Item(i).Text() == AcCzcp.Text()) fila = &lstInfo.Item(i);
        bool si = true;
        if (!fila) {
            fila = &lstInfo.AddItem(AcCzcp.Text());
        } else {
            si = forms::MsgBox(caratula::kSobreescribir,
                               forms::mb::SystemModal | forms::mb::Question | forms::mb::YesNo,
                               "Sistema Informático Novra") == forms::Answer::Yes;
        }
        gDDTModif = true;
        if (si) {
            fila->SetSubItem(1, AcMcpl.Text());
            fila->SetTag(gICPLDIFF);
        }
        AcCzcp.SetText("");
        AcMcpl.SetText("");
        AcMcpl.SetTypeUse(CK_TypeUse::TOptional);
    }
    Enfoca(AcCzcp);
}

// Marks the cover as changed only when a row was really removed. Without that mark OK would take
// its short way to the menu and the removal would not be stored.
void FCaratula::BBaja_Click() {
    if (lstInfo.ItemCount() == 0 || !lstInfo.SelectedItem()) return;
    lstInfo.RemoveItem(lstInfo.SelectedItem()->Index());
    gDDTModif = true;
}

// ---- Invoices -------------------------------------------------------------------------

void FCaratula::ConectaFacturas() {
    // The importer's number has to come first, because the electronic-invoice checks send it to
    // the server. Setting the key to 0 discards the character just typed, and the focus moves to
    // the missing field.
    acPresencia.OnKeyPress.Connect([this](int& tecla) {
        if (!AcNddtimmioe.Text().empty()) return;
        forms::MsgBox(caratula::kCompletarCuit);
        acPresencia.SetText("");
        tecla = 0;
        Enfoca(AcNddtimmioe);
    });
    ListaGrupoSolapa(acPresencia, "TABON");
    Campos::Conecta(acPresencia, [this](bool& cancel) {
        gDDTModif = true;
        const std::string v = acPresencia.Value().ToString();
        if (v != Globales::gCodSi && v != Globales::gCodNo) {
            Catalogo::MsgError(2150);
            cancel = true;
        }
    });
    // Derives the state of the whole tab from the answer when the focus leaves. Anything other
    // than gCodSi closes the reference field and both buttons and empties the list, so no invoices
    // remain under a "no".
    acPresencia.OnLostFocus.Connect([this] {
        gDestConFact = acPresencia.Value().ToString() == Globales::gCodSi;
        AcReferencia.SetTypeUse(gDestConFact ? CK_TypeUse::TOptional : CK_TypeUse::TForbidden);
        HabilitaSolapa(BInsFac, gDestConFact);
        HabilitaSolapa(BBajaFac, gDestConFact);
        if (!gDestConFact) lstFact.Clear();
    });
    Campos::Conecta(AcReferencia, [this](bool&) { gDDTModif = true; });
    BInsFac.OnClick.Connect([this] { BInsFac_Click(); });
    BBajaFac.OnClick.Connect([this] { BBajaFac_Click(); });
    // Moves an invoice back into the entry field for correction. It does nothing while that field
    // holds text, which would otherwise be overwritten. The text is copied before the row is
    // removed, since the row is its source.
    lstFact.OnDblClick.Connect([this] {
        if (!AcReferencia.Text().empty() || !lstFact.SelectedItem()) return;
        AcReferencia.SetText(lstFact.SelectedItem()->Text());
        lstFact.RemoveItem(lstFact.SelectedItem()->Index());
    });
}

// Adds a reference once, comparing the exact text. The format is not checked here: Valido_formato
// does that when the cover is saved, and only while electronic invoicing is on.
void FCaratula::BInsFac_Click() {
    if (acPresencia.Value().ToString() != Globales::gCodSi) {
        Enfoca(acPresencia);
        return;
    }
    const std::string ref = AcReferencia.Text();
    if (ref.empty()) {
        Catalogo::MsgError(2002);
    } else {
        bool existe = false;
        for (int i = 1; i <= lstFact.ItemCount() && !existe; ++i)
            existe = lstFact.Item(i).Text() == ref;
        if (existe) {
            Catalogo::MsgError(2001);
        } else {
            lstFact.AddItem(ref);
            gDDTModif = true;
            AcReferencia.SetText("");
        }
    }
    Enfoca(AcReferencia);
}

void FCaratula::BBajaFac_Click() {
    if (lstFact.ItemCount() == 0 || !lstFact.SelectedItem()) return;
    lstFact.RemoveItem(lstFact.SelectedItem()->Index());
    gDDTModif = true;
}

// DecideFactElect sets gFactElect to true before its first query, so the old value has to be kept
// out here to be restored. The error goes on to the caller.
void FCaratula::SwitchFactElect() {
    // Decided whole or not at all: a read that fails (the database out of reach) leaves the
    // switch as it was.
    const bool antes = caratula::gFactElect;
    try {
        DecideFactElect();
    } catch (const rt::Error&) {
        caratula::gFactElect = antes;
        throw;
    }
}

// Starts from true and looks for a reason to switch off, so each early return below leaves
// electronic invoicing on. For a registered number, code "1" switches it off and code "3" leaves
// it on only when the destination country is "250"; other codes change nothing.
void FCaratula::DecideFactElect() {
    caratula::gFactElect = true;
    // The decision tables must be loaded before anything can be decided. The last count covers
    // three groups together, so one row in any of them is enough. When a count is zero, OK is
    // disabled so the cover cannot be saved from this window.
    if (Cuenta("SELECT count(*) FROM ptr WHERE ctpt = 'FACTELEIMP'") == 0 ||
        Cuenta("SELECT count(*) FROM ptr WHERE ctpt = 'FACTELECNF'") == 0 ||
        Cuenta("SELECT count(*) FROM ptr WHERE ctpt IN ('FACTELECNI', 'LICCENT', 'NUMCENT')") ==
            0) {
        forms::MsgBox(caratula::kTelecargarPtr, forms::mb::Critical, caratula::kError);
        BOk.SetEnabled(false);
        return;
    }
    const std::string ref = AcReferencia.Value().ToString();
    // A reference that is already in the list needs no new decision, and the server is not asked.
    for (int i = 1; i <= lstFact.ItemCount(); ++i)
        if (lstFact.Item(i).Text() == ref) return;
    std::string impExp;
    const std::string tipo = AcIsta.Value().ToString();
    if (!ImpExpDeTipo(tipo, impExp) || impExp != "E") return;
    // This call has to come before gExisteCuit is read, which holds the server's answer about the
    // number. A failed call ends the decision.
    if (!llamo_call_cuit(AcNddtimmioe.Value().ToString())) return;
    if (TekalSrv::gExisteCuit() == "NO") {
        if (viE_cuIt() > 0 && viE_cuIt1() == "3") {
            int16_t tab = 3;
            DeshabilitaFacturas(tab);
        }
        return;
    }
    if (nue_cuIt() == 0) return;
    const std::string codigo = nue_cuIt1();
    if (codigo == "1")
        caratula::gFactElect = false;
    else if (codigo == "3")
        caratula::gFactElect = AcCddtpaidst.Value().ToString() == "250";
}

// This and viE_cuIt1 read the same first group of FACTELECNI, the table used when the server
// answers "NO" for the number. Each call runs its own query. A count of 0 means the destination
// type has no rule there.
int16_t FCaratula::viE_cuIt() {
    return Decision("FACTELECNI", AcIsta.Value().ToString()).first;
}
std::string FCaratula::viE_cuIt1() {
    return Decision("FACTELECNI", AcIsta.Value().ToString()).second;
}
// The counterpart for the other answers, read from FACTELECNF: again a count here and the code in
// nue_cuIt1.
int16_t FCaratula::nue_cuIt() {
    return Decision("FACTELECNF", AcIsta.Value().ToString()).first;
}
std::string FCaratula::nue_cuIt1() {
    return Decision("FACTELECNF", AcIsta.Value().ToString()).second;
}

// The number comes from the field itself, not from the argument. The result only tells whether the
// consultation worked; whether the number exists is read from gExisteCuit afterwards.
bool FCaratula::llamo_call_cuit(const std::string&) {
    std::string err;
    return TekalSrv::ExisteCuit(AcNddtimmioe.Value().ToString(), err);
}

// Accepts four digits, a dash and eight digits, such as "0001-00001234". The length is tested
// first, so the cuts that follow fall on known positions. While TieneMensaje is set it refuses
// without a second box, because CUIt_Inscriptos has already shown one.
bool FCaratula::Valido_formato(const std::string& ref) {
    if (TieneMensaje) return false;
    std::string formato = caratula::kFormatoCorrecto;
    {
        // The text stored under 9212 takes the place of the built-in one when the table has it.
        ado::RecordsetPtr rs;
        if (Globales::DataBase().GetRs("SELECT mensaje FROM err WHERE numero = 9212", rs))
            formato = UtilFnc::NzStr((*rs)["mensaje"]);
    }
    const std::string cr = "\r";
    if (rt::Len(ref) != 13) {
        forms::MsgBox(formato + cr + "Factura: " + ref, forms::mb::OKOnly,
                      caratula::kFormatoErroneo);
        return false;
    }
    if (!rt::IsNumeric(rt::Mid(ref, 1, 4)) || rt::Mid(ref, 5, 1) != "-" ||
        !rt::IsNumeric(rt::Mid(ref, 6, 8))) {
        Catalogo::MsgError(814, cr + formato + cr + "Factura: " + ref);
        return false;
    }
    // Catches blanks that the numeric test lets through. For " 001-00001234" the length without
    // blanks is 12, and the box proposes "0001-00001234".
    if (rt::Len(rt::Replace(ref, " ", "")) == 13) return true;
    Catalogo::MsgError(814, cr + "     Factura Ingresada: " + ref + cr +
                                "     Formato Correcto: " + rt::Replace(ref, " ", "0"));
    return false;
}

// The switch is part of the loop condition: with gFactElect off no invoice is checked and the
// result is true. Otherwise the first bad format or server refusal ends it. "0001-00001234" is
// sent as "0001" and "00001234".
bool FCaratula::valido_formato_y_servicio() {
    for (int i = 1; i <= lstFact.ItemCount() && caratula::gFactElect; ++i) {
        const std::string ref = lstFact.Item(i).Text();
        if (!Valido_formato(ref)) return false;
        std::string err;
        if (!TekalSrv::ValidaFactElect(rt::Mid(ref, 1, 4), rt::Mid(ref, 6, 8),
                                       AcNddtimmioe.Value().ToString(), err))
            return false;
    }
    return true;
}

// Checks the value of VENTAALEXTERIOR rows, not their presence: a list without one passes, and the
// caller decides what that means. With soloPrimera the search ends at the first such row.
bool FCaratula::VentaExteriorValida(bool soloPrimera) {
    for (int i = 1; i <= lstInfo.ItemCount(); ++i) {
        const forms::ListItem& fila = lstInfo.Item(i);
        if (fila.Text() != "VENTAALEXTERIOR") continue;
        const std::string v = fila.SubItem(1);
        if (v != "SI" && v != "NO") {
            forms::MsgBox(caratula::kVentaSiNo);
            TInfo_.SetTab(2);
            Enfoca(TInfo_);
            return false;
        }
        if (soloPrimera) break;
    }
    return true;
}

// Applies the FACTELECNI rule to a number the server does not know. No rule, or a code not handled
// here, lets the save go on with gFactElect as it was. Only code "2" can refuse, when a
// VENTAALEXTERIOR value is neither SI nor NO.
bool FCaratula::CUIt_No_Inscripto() {
    if (viE_cuIt() == 0) return true;
    const std::string codigo = viE_cuIt1();
    if (codigo == "1") {
        caratula::gFactElect = false;
    } else if (codigo == "2") {
        if (!VentaExteriorValida(false)) return false;
        caratula::gFactElect = false;
    } else if (codigo == "3") {
        int16_t tab = 3;
        HabilitaFacturas(tab);
    }
    return true;
}

// Applies the FACTELECNF rule to a registered number. TieneMensaje is cleared first, so that a
// refusal from an earlier attempt does not make Valido_formato reject everything now.
bool FCaratula::CUIt_Inscriptos() {
    TieneMensaje = false;
    if (nue_cuIt() == 0) return true;
    const std::string codigo = nue_cuIt1();
    if (codigo == "1") {
        caratula::gFactElect = false;
    } else if (codigo == "2") {
        caratula::gFactElect = true;
    } else if (codigo == "3") {
        caratula::gFactElect = AcCddtpaidst.Value().ToString() == "250";
    } else if (codigo == "4") {
        // Under code "4" the cover itself decides: the first VENTAALEXTERIOR row switches
        // electronic invoicing on with SI and off with NO. Its value is validated beforehand, so
        // "NO" is the only other case in the loop below.
        if (!VentaExteriorValida(true)) return false;
        for (int i = 1; i <= lstInfo.ItemCount(); ++i) {
            const forms::ListItem& fila = lstInfo.Item(i);
            if (fila.Text() != "VENTAALEXTERIOR") continue;
            caratula::gFactElect = fila.SubItem(1) == "SI";
            return true;
        }
        // No VENTAALEXTERIOR row was found. The SINCTRLVEX entry lets the cover pass with the
        // switch unchanged; without it the save stops, and TieneMensaje records that the user has
        // been told.
        if (SinControlVentaExterior()) return true;
        TieneMensaje = true;
        Catalogo::MsgError(10671);
        TInfo_.SetTab(2);
        Enfoca(TInfo_);
        return false;
    }
    return true;
}

// Settles gFactElect for the cover and then checks the invoices under it. GrabaCaratula and
// BAlmacenar_Click both call it, and only when the invoices tab is enabled.
bool FCaratula::ValidaFacturasImpExp() {
    if (acPresencia.Text() == "S" && lstFact.ItemCount() == 0) {
        TInfo_.SetTab(3);
        Enfoca(TInfo_);
        return false;
    }
    for (int i = 1; i <= lstFact.ItemCount(); ++i) {
        if (acPresencia.Value().ToString() != Globales::gCodSi) {
            Enfoca(acPresencia);
            return false;
        }
        if (!AcReferencia.Text().empty()) {
            Catalogo::MsgError(2002);
            break;
        }
        // With third parties in the list the invoices are not checked as electronic, and the
        // importer's registration is not looked at.
        if (lstTrf.ItemCount() > 0) {
            caratula::gFactElect = false;
            continue;
        }
        std::string impExp;
        if (!ImpExpDeTipo(AcIsta.Value().ToString(), impExp)) continue;
        // An import type leaves the loop at the first invoice: de_ImpO gives the answer for the
        // whole list.
        if (impExp == "I") return de_ImpO();
        caratula::gFactElect = true;
        // A failed sale-abroad decision stops the save.
        const bool decidido =
            TekalSrv::gExisteCuit() == "NO" ? CUIt_No_Inscripto() : CUIt_Inscriptos();
        if (!decidido) return false;
    }
    // An empty list is valid only with an explicit "no"; a presence left blank is refused as well.
    if (lstFact.ItemCount() == 0 && acPresencia.Value().ToString() != Globales::gCodNo)
        return false;
    // The checks run in either case, but their failure counts only while gDestConFact is set.
    return valido_formato_y_servicio() || !gDestConFact;
}

// Turns the state from EstadoFactElect into a yes or no for import covers. State 3 sends the
// invoices through the format and server checks, and state 2 passes only with the SINCTRLVEX
// entry. A state without its own case, such as 5, passes only if the invoices tab is disabled.
bool FCaratula::de_ImpO() {
    switch (CaratulaDb::EstadoFactElect(*this)) {
        case 0:
        case 1:
            return true;
        case 2:
            if (SinControlVentaExterior()) return true;
            Catalogo::MsgError(10671);
            TInfo_.SetTab(2);
            Enfoca(TInfo_);
            return false;
        case 3:
            return valido_formato_y_servicio();
        case 4:
            Catalogo::MsgError(10672);
            TInfo_.SetTab(2);
            Enfoca(TInfo_);
            return false;
        case 6:
            return true;
        default:
            return !TInfo_.TabEnabled(3);
    }
}

// ---- Third parties ----------------------------------------------------------------------

bool FCaratula::ValidaTerceros() const {
    const std::string cuit = AcNddtimmioe.Text();
    for (int i = 1; i <= lstTrf.ItemCount(); ++i) {
        const forms::ListItem& fila = lstTrf.Item(i);
        if (fila.SubItem(1) == cuit || fila.SubItem(2) == cuit || fila.SubItem(3) == cuit)
            return false;
    }
    return true;
}

void FCaratula::ConectaTerceros() {
    ListaGrupoSolapa(AcTipo, "DOCTRC");
    AcTipo.OnValidateText.Connect([this](bool& cancel) {
        gDDTModif = true;
        // NatPtr answers -1 for a text the group does not have, so an unknown document type is
        // refused here.
        if (Globales::DataBase().NatPtr("DOCTRC", AcTipo.Text()) == -1) {
            Catalogo::MsgError(2020);
            cancel = true;
        }
    });
    // Number, name and address belong to the document type. When the type is refused or emptied,
    // all three are cleared with their indicators.
    AcTipo.OnValidate.Connect([this](bool& cancel) {
        AcTipo.NewValidate(cancel);
        if (!cancel && !AcTipo.Text().empty()) return;
        for (dorquin::Dorquin* c : {&AcNumero, &AcNombre, &AcDomicilio}) {
            c->SetText("");
            BMain::AplicaIndicador(*c, "");
        }
    });
    AcNumero.OnValidateText.Connect([this](bool& cancel) { NumeroValidateText(cancel); });
    AcNumero.OnValidate.Connect([this](bool& cancel) { PasoNumero(cancel); });
    Campos::Conecta(AcNombre, [this](bool&) { gDDTModif = true; });
    Campos::Conecta(AcDomicilio, [this](bool&) { gDDTModif = true; });
    BInsTrc.OnClick.Connect([this] { BInsTrc_Click(); });
    BBajaTrc.OnClick.Connect([this] { BBajaTrc_Click(); });
    // Takes a third party back into the entry fields, only while type and number are both empty so
    // that nothing typed is lost. The four texts are copied before RemoveItem, because fila refers
    // to the row being removed.
    lstTrf.OnDblClick.Connect([this] {
        if (!AcTipo.Text().empty() || !AcNumero.Text().empty() || !lstTrf.SelectedItem()) return;
        forms::ListItem& fila = *lstTrf.SelectedItem();
        AcTipo.SetText(fila.Text());
        AcNumero.SetText(fila.SubItem(1));
        AcNombre.SetText(fila.SubItem(2));
        AcDomicilio.SetText(fila.SubItem(3));
        lstTrf.RemoveItem(fila.Index());
        // Both fields count as accepted while PasoNumero runs; otherwise it would send the focus
        // back to AcTipo. The flags are lowered again once it has finished.
        AcTipo.SetIsTextOk(true);
        AcNumero.SetIsTextOk(true);
        bool cancel = false;
        PasoNumero(cancel);
        AcTipo.SetIsTextOk(false);
        AcNumero.SetIsTextOk(false);
    });
}

// cancel is raised at the start, so each early return refuses the number and only the last line
// accepts it. The local checks come before the server is asked. Of the DOCTRC types, only the one
// with code 6 is accepted.
void FCaratula::NumeroValidateText(bool& cancel) {
    gDDTModif = true;
    cancel = true;
    const std::string numero = AcNumero.Text();
    if (Globales::DataBase().NatPtr("DOCTRC", AcTipo.Text()) != 6) {
        Catalogo::MsgError(2020);
        return;
    }
    if (!Catalogo::ValidaCuit(numero)) {
        Catalogo::MsgError(2003);
        return;
    }
    if (numero == AcNddtimmioe.Text()) {
        Catalogo::MsgError(2005);
        return;
    }
    std::vector<std::string> datos;
    std::string err;
    // In the answer, position 5 is the name, 6 the address and 7 the state; the size tests cover a
    // shorter answer. Only states 1 and 3 are accepted. Name and address then become TStriking,
    // which PasoNumero later takes as filled in by the server.
    if (TekalSrv::ConsultaImpExp(numero, datos, false, err)) {
        const int16_t estado =
            Globales::DataBase().NatPtr("ETAIPR", datos.size() > 7 ? datos[7] : "");
        if (estado != 1 && estado != 3) {
            Catalogo::MsgError(420);
            return;
        }
        AcNombre.SetTypeUse(CK_TypeUse::TStriking);
        AcDomicilio.SetTypeUse(CK_TypeUse::TStriking);
        AcNombre.SetText(datos.size() > 5 ? datos[5] : "");
        AcDomicilio.SetText(datos.size() > 6 ? datos[6] : "");
    } else {
        // When the consultation gives no data the number is still accepted, and name and address
        // are left empty for the user to type.
        AcNombre.SetTypeUse(CK_TypeUse::TOptional);
        AcDomicilio.SetTypeUse(CK_TypeUse::TOptional);
        AcNombre.SetText("");
        AcDomicilio.SetText("");
    }
    cancel = false;
}

// Validates the number and moves the focus on. When name and address both came from the server
// there is nothing left to type, so it goes straight to the insert button.
void FCaratula::PasoNumero(bool& cancel) {
    if (!AcTipo.IsTextOk() && AcTipo.CanReachFocus()) Enfoca(AcTipo);
    AcNumero.NewValidate(cancel);
    if (!cancel && AcNombre.TypeUse() == CK_TypeUse::TStriking &&
        AcDomicilio.TypeUse() == CK_TypeUse::TStriking && BInsTrc.CanReachFocus())
        Enfoca(BInsTrc);
}

// Refuses a type and number already in the list, then runs the number's validation again, so that
// a row is added only after passing it. All four texts must be present.
void FCaratula::BInsTrc_Click() {
    if (ExisteTercero(AcTipo.Value().ToString(), AcNumero.Value().ToString())) {
        Enfoca(AcTipo);
        Catalogo::MsgError(9045);
        return;
    }
    bool cancel = false;
    PasoNumero(cancel);
    if (cancel || AcTipo.Text().empty() || AcNumero.Text().empty() || AcNombre.Text().empty() ||
        AcDomicilio.Text().empty()) {
        Catalogo::MsgError(2002);
        Enfoca(AcTipo);
        return;
    }
    // The column order is fixed: number in 1, name in 2, address in 3. The double click that takes
    // a row back reads it in the same order.
    forms::ListItem& fila = lstTrf.AddItem(AcTipo.Text());
    fila.SetSubItem(1, AcNumero.Text());
    fila.SetSubItem(2, AcNombre.Text());
    fila.SetSubItem(3, AcDomicilio.Text());
    gDDTModif = true;
    // A server answer may have left these two as TStriking. They go back to optional so that the
    // next third party starts as a manual entry.
    AcNombre.SetTypeUse(CK_TypeUse::TOptional);
    AcDomicilio.SetTypeUse(CK_TypeUse::TOptional);
    for (dorquin::Dorquin* c : {&AcTipo, &AcNumero, &AcNombre, &AcDomicilio}) c->SetText("");
}

// Removing a third party can also undo the invoices tab, since ValidaFacturasImpExp treats
// invoices differently while third parties are listed. This applies to types in force with
// CSTAIMPEXP "E" and cstafac "S"; for the rest the method ends early.
void FCaratula::BBajaTrc_Click() {
    if (lstTrf.ItemCount() > 0 && lstTrf.SelectedItem()) {
        lstTrf.RemoveItem(lstTrf.SelectedItem()->Index());
        gDDTModif = true;
    }
    std::string fecha;
    const std::string f = Globales::DataBase().DBDate(fecha);
    ado::RecordsetPtr rs;
    // In force means from dstaeff inclusive to dstafin exclusive, so a type ending on this very
    // date is not found.
    if (!Globales::DataBase().GetRs(
            "SELECT CSTAIMPEXP, cstafac FROM STA WHERE ISTA = ? AND dstafin > " + f +
                " AND dstaeff <= " + f,
            {AcIsta.Value()}, rs))
        return;
    if (UtilFnc::NzStr((*rs)["CSTAIMPEXP"]) != "E" || UtilFnc::NzStr((*rs)["cstafac"]) != "S")
        return;
    if (lstFact.ItemCount() > 0) gDDTModif = true;
    lstFact.Clear();
    // With the presence blank and the list empty ValidaFacturasImpExp refuses the cover, so the
    // user has to state again whether there are invoices.
    if (!acPresencia.Text().empty()) acPresencia.SetText("");
}
