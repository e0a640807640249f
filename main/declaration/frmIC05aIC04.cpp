// The IC05 to IC04 change: the list of IC05 declarations in preparation and the conversion.
#include "declaration/frmIC05aIC04.h"

#include <set>

#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "db/declaration_tables.h"
#include "declaration/ConversionComun.h"
#include "declaration/SeleccionTextos.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"

namespace declaration {

namespace {

constexpr const char* kNuevoTipo = "IC04";

// A column set to the new key where it holds the old one.
std::string Sigue(const char* columna) {
    return std::string(columna) + " = CASE WHEN " + columna + " = ?1 THEN ?2 ELSE " + columna +
           " END";
}

}  // namespace

frmIC05aIC04::frmIC05aIC04() : forms::Form("frmIC05aIC04") {
    SetCaption(seleccion::kElijaDeclaracion);
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(6855, 3960);
    lstDeclaraciones.SetView(forms::ListViewMode::Report);
    lstDeclaraciones.SetFullRowSelect(true);
    lstDeclaraciones.SetHideSelection(false);
    lstDeclaraciones.AddColumn("Declaración", 2200);
    lstDeclaraciones.AddColumn("Import/Export", 1500);
    lstDeclaraciones.AddColumn("Compr./Vend.", 2800);
    cmdAceptar.SetCaption("&Aceptar");
    cmdSalir.SetCaption("&Salir");
    cmdSalir.SetCancel(true);
    lstDeclaraciones.OnItemClick.Connect(
        [this](forms::ListItem& f) { lstDeclaraciones_ItemClick(f); });
    cmdAceptar.OnClick.Connect([this] { cmdAceptar_Click(); });
    cmdSalir.OnClick.Connect([this] { cmdSalir_Click(); });
}

void frmIC05aIC04::InitForm(forms::Form& owner) {
    Load();
    CargaLista();
    Show(forms::ShowMode::Modal, &owner);
}

void frmIC05aIC04::CargaLista() {
    lstDeclaraciones.Clear();
    elegida_ = nullptr;
    cmdAceptar.SetEnabled(false);
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(
        "SELECT iddtext, nddtimmioe, lddtnomfod FROM DDT WHERE ista = 'IC05' AND "
        "(cddteta IS NULL OR cddteta = '') ORDER BY iddt",

        rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem& fila = lstDeclaraciones.AddItem(UtilFnc::NzStr(rs->Value("iddtext")));
        fila.SetSubItem(1, UtilFnc::NzStr(rs->Value("nddtimmioe")));
        fila.SetSubItem(2, UtilFnc::NzStr(rs->Value("lddtnomfod")));
        cmdAceptar.SetEnabled(true);
    }
    rs->Close();
}

void frmIC05aIC04::lstDeclaraciones_ItemClick(forms::ListItem& fila) {
    elegida_ = &fila;
    cmdAceptar.SetEnabled(true);
}

std::string frmIC05aIC04::NuevoId(const std::string& viejo) {
    return rt::Left(viejo, 5) + kNuevoTipo + rt::Mid(viejo, 10, 7);
}

std::string frmIC05aIC04::Convierte(const std::string& viejo, const std::string& nuevo) {
    CDataBase& db = Globales::DataBase();
    const std::vector<rt::Variant> claves = {rt::Variant(viejo), rt::Variant(nuevo)};
    CDataBase::Transaccion tx(db);
    // Before any row: a restore or an emptying on another workstation is waited for whole.
    db.BloqueaNombre(Catalogo::kBloqueoDeclaraciones);
    // The mark read with its lock in this transaction: a take by another workstation since
    // the list's check waits for it or keeps the declaration (rolled back, nothing written).
    {
        ado::RecordsetPtr marca;
        if (db.GetRs("SELECT CDDTTEKALID FROM DDT WITH (UPDLOCK) WHERE IDDTEXT = ?",
                     {rt::Variant(viejo)}, marca)) {
            const std::string titular =
                BCompartido::TitularPresente(UtilFnc::NzStr(marca->Value("CDDTTEKALID")));
            marca->Close();
            if (!titular.empty()) return titular;
        }
    }
    std::string prd;
    conversion::CddtprdVigente(kNuevoTipo, prd);
    // 1. The cover, with the key columns that carried the old identifier.
    db.ExecuteSQL(
        "UPDATE DDT SET iddtext = ?2, iddt = ?2, ista = ?3, cddttypdec = ?3, "
        "nddtseq = ?4, cddtltecle = '@', cddtprd = ?5, cddtstubul = 'I', "
        "cddtstudev = 'I', cddtstusgg = 'I', " +
            Sigue("ICPL") + ", " + Sigue("ILIQ") + ", " + Sigue("IDVD") + ", " + Sigue("IBNF") +
            " WHERE iddt = ?1",
        {claves[0], claves[1], rt::Variant(kNuevoTipo), rt::Variant(rt::Mid(nuevo, 10, 6)).ToLong(),
         rt::Variant(prd)});
    // 2. The items.
    db.ExecuteSQL("UPDATE ART SET iddt = ?2, idvd = ?2, isrg = ?2, ibnf = ?2, " + Sigue("ICPL") +
                      ", carteta = 'I', cartstudev = 'I' WHERE iddt = ?1",
                  claves);
    // Every other table of the declaration follows its key, but the marks and packages,
    // which steps 8 and 9 decide.
    static const std::set<std::string> kAparte = {"ART", "BUL", "MMC", "MRK"};
    for (const auto* lista : {&db::DeclarationTables(), &db::ItemTables()})
        for (const db::DeclarationTable& t : *lista) {
            if (kAparte.count(t.table)) continue;
            db.ExecuteSQL(std::string("UPDATE ") + t.table + " SET " + t.key + " = ?2 WHERE " +
                              t.key + " = ?1",
                          claves);
        }
    // 8. The marks of both identifiers.
    for (const rt::Variant& id : claves)
        for (const char* tabla : {"MMC", "MRK"})
            db.ExecuteSQL(std::string("DELETE FROM ") + tabla + " WHERE iddt = ?", {id});
    // 9. The packages, by the IC05 type's CSTACANDSO.
    std::string fecha;
    ado::RecordsetPtr sta;
    if (db.ValidaRef("STA", "ISTA", "IC05", fecha, "DSTAEFF", "DSTAFIN", sta)) {
        const bool borra = UtilFnc::NzStr(sta->Value("CSTACANDSO")) == db.PtrCNat("TABON", 1);
        sta->Close();
        if (borra)
            db.ExecuteSQL("DELETE FROM BUL WHERE iddt = ?", {claves[0]});
        else
            db.ExecuteSQL("UPDATE BUL SET iddt = ?2 WHERE iddt = ?1", claves);
    }
    tx.Confirma();
    return {};
}

void frmIC05aIC04::cmdAceptar_Click() {
    if (!elegida_) {
        forms::MsgBox(seleccion::kDebeSeleccionar, forms::mb::Critical);
        return;
    }
    const std::string viejo = rt::Trim(elegida_->Text());
    const std::string nuevo = NuevoId(viejo);
    try {
        forms::Hourglass reloj;
        if (conversion::TomadaPorOtro(viejo)) return;
        ado::RecordsetPtr rs;
        if (Globales::DataBase().GetRs("SELECT IDDT FROM DDT WHERE IDDT = ? OR IDDTEXT = ?",
                                       {rt::Variant(nuevo), rt::Variant(nuevo)}, rs)) {
            forms::MsgBox(seleccion::kTransaccionError, forms::mb::Critical);
            return;
        }
        if (const std::string titular = Convierte(viejo, nuevo); !titular.empty()) {
            BCompartido::MuestraBloqueo(viejo, titular);
            return;
        }
    } catch (const rt::Error&) {
        forms::MsgBox(seleccion::kTransaccionError, forms::mb::Critical);
        return;
    }
    forms::MsgBox(seleccion::kTransaccionExito + nuevo, forms::mb::Exclamation);
    CargaLista();
}

void frmIC05aIC04::cmdSalir_Click() {
    Hide();
}

}  // namespace declaration
