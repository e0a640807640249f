/*
 * Keeps the VER table in step with the running version, shows that version to the user, and asks
 * test installations for a future date. RegistraVersion adds a row when the newest one holds
 * another version, RegistraPrimerConexion dates the newest row once, and MuestraVersion shows that
 * date only if the row matches the program. PideFechaFutura depends on CuitsPrueba and leaves its
 * answer in Globales::gFechaFutura.
 */
#include "core/Version.h"

#include <algorithm>

#include "core/CDataBase.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/frmInputBox.h"
#include "core/frmVersion.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace Version {
namespace {

// The descending order puts the newest row first, and both users of this query read only that row.
constexpr const char* kSelectVer = "SELECT * FROM VER ORDER BY NVERINT DESC";

}  // namespace

std::string GetVersion() {
    return std::to_string(kMayor) + "." + std::to_string(kMenor);
}

std::string GetVersionTexto() {
    return "6.5";
}

bool RegistraVersion() {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    const rt::Decimal version = UtilFnc::DecimalPunto(GetVersion());
    // Another workstation registering the same version meanwhile keeps its row.
    if (db.GetRs(kSelectVer, rs)) {
        // Only the newest row is compared, as numbers. Going back to an earlier version therefore
        // adds a row: after 6.4 as 1 and 6.5 as 2, running 6.4 again adds number 3.
        if (version != UtilFnc::NzDec(rs->Value("nvernro"))) {
            const int32_t siguiente = rs->Value("nverint").ToLong() + 1;
            db.InsertaSiFalta("VER", {{"nverint", rt::Variant(siguiente)}},
                              {{"nvernro", rt::Variant(version)}});
        }
    } else {
        db.InsertaSiFalta("VER", {{"nverint", rt::Variant(int32_t{1})}},
                          {{"nvernro", rt::Variant(version)}});
    }
    rs.reset();
    return true;
}

// One statement: of workstations making their first logon at once, the first one to write
// keeps its date and the others write nothing (a read and then a write of the row failed
// the second one on the row the first had changed).
void RegistraPrimerConexion() {
    CDataBase& db = Globales::DataBase();
    // With no row in VER the subquery gives NULL, no row matches, and nothing is written.
    // RegistraVersion has to have run first for the date to be kept.
    db.ExecuteSQL(
        "UPDATE VER SET dverpcnx = ? WHERE dverpcnx IS NULL AND "
        "nverint = (SELECT MAX(nverint) FROM VER)",
        {rt::Variant(rt::Date::Parse(db.OperDate()))});
}

void MuestraVersion(frmVersion* dialogo, forms::Form* owner) {
    try {
        forms::Hourglass reloj;
        ado::RecordsetPtr rs;
        std::string texto = Recursos::LoadResString(110) + " " + GetVersionTexto();
        // The order of the tests matters: rs is read only once GetRs has reported a row.
        if (Globales::DataBase().GetRs(kSelectVer, rs) && !rs->Value("dverpcnx").IsNull() &&
            UtilFnc::NzDec(rs->Value("nvernro")) == UtilFnc::DecimalPunto(GetVersion())) {
            texto += "\r\n" + Recursos::LoadResString(111) + " " +
                     rt::Format(rs->Value("dverpcnx"), "dd/mm/yyyy");
        }
        texto += "\r\n" + Recursos::LoadResString(866) + TekalInfo::GetTekalId();
        rs.reset();
        // The normal pointer is restored before the modal window opens, because reloj lives until
        // that window has closed.
        reloj.Normal();
        if (dialogo) {
            dialogo->SetCaption(Recursos::LoadResString(875));
            dialogo->lblVersion.SetCaption(texto);
            dialogo->Show(forms::ShowMode::Modal, owner);
        }
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

std::vector<std::string> CuitsPrueba() {
    std::string lista = Registry::RegGetString(Globales::gAppKey, kCuitsPrueba);
    if (rt::Trim(lista).empty()) lista = kCuitsPruebaDefecto;
    std::replace(lista.begin(), lista.end(), ',', ';');
    std::vector<std::string> cuits;
    size_t desde = 0;
    // The limit includes the size so that the last piece ends the loop normally. Empty pieces are
    // dropped: "20;, 30" becomes "20;; 30" and gives "20" and "30".
    while (desde <= lista.size()) {
        size_t hasta = lista.find(';', desde);
        if (hasta == std::string::npos) hasta = lista.size();
        std::string cuit = rt::Trim(lista.substr(desde, hasta - desde));
        if (!cuit.empty()) cuits.push_back(cuit);
        desde = hasta + 1;
    }
    return cuits;
}

void PideFechaFutura() {
    // Cleared first, so each early return leaves no future date from a previous call. The date is
    // asked for only with the setting exactly "S" and the current CUIT in the test list.
    Globales::gFechaFutura.clear();
    try {
        if (Registry::RegGetString(Globales::gAppKey, "FechaFutura") != "S") return;
        const auto cuits = CuitsPrueba();
        if (std::find(cuits.begin(), cuits.end(), Globales::gCuit) == cuits.end()) return;
        frmInputBox dialogo;
        dialogo.dqnInput.SetTypeMask(dorquin::CK_TIPOS::TDate);
        dialogo.dqnInput.SetTypeOfList(dorquin::CK_List::TAlmanac);
        dialogo.InitForm("Ingrese Fecha Futura:");
        Globales::gFechaFutura = dialogo.Selection();
        dialogo.Unload();
    } catch (const rt::Error& e) {
        Globales::gFechaFutura.clear();
        Frontera::MuestraErrorNumero(e);
    }
}

}  // namespace Version
