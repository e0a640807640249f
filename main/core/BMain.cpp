/*
 * Looks up reference descriptions, loads program-wide codes, prepares the work files and sets up
 * entry controls. The description functions ask the shared database for the row valid at its
 * operation date; those for offices and deposits also depend on the current customs office in
 * Globales. CargaCodigos and InitArchivosLog leave their results in Globales for other code to
 * read, while the control functions change only the control they are given.
 */
#include "core/BMain.h"

#include <filesystem>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BCompartido.h"
#include "dorquin/dorquin.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "rt/text.h"

namespace BMain {

namespace {

std::string Descripcion(const char* tabla, const char* clave, const std::string& codigo,
                        const char* columna, const char* desde, const char* hasta) {
    CDataBase& db = Globales::DataBase();
    std::string fecha = db.OperDate();
    ado::RecordsetPtr rs;
    if (!db.ValidaRef(tabla, clave, codigo, fecha, desde, hasta, rs)) return "";
    return UtilFnc::NzStr(rs->Value(columna));
}

}  // namespace

std::string DescAduana(const std::string& codigo) {
    const std::string c = codigo.empty() ? Globales::gAduanaActual : codigo;
    return Descripcion("BUR", "CBUR", c, "LBUR", "DBUREFF", "DBURFIN");
}

// The key is the current office plus the deposit code, so the same code can give another text once
// gAduanaActual changes.
std::string DescDeposito(const std::string& codigo) {
    CDataBase& db = Globales::DataBase();
    std::string fecha = db.OperDate();
    ado::RecordsetPtr rs;
    if (!db.ValidaRefCompuestos("MAG", "CMAGCODBUR", Globales::gAduanaActual, "CMAG", codigo, fecha,
                                "DMAGEFF", "DMAGFIN", rs)) {
        return codigo;
    }
    return UtilFnc::NzStr(rs->Value("LMAG"));
}

std::string DescPais(const std::string& codigo) {
    return Descripcion("PAY", "CPAY", codigo, "LPAYNAT", "DPAYEFF", "DPAYFIN");
}

std::string DescImpuesto(const std::string& codigo) {
    return Descripcion("TAX", "ctax", codigo, "ltaxabr", "dtaxeff", "dtaxfin");
}

// Must run before code that compares with these values, such as BCompartido::RequiereIngBrutos,
// which tests a column against gCodSi.
void CargaCodigos() {
    CDataBase& db = Globales::DataBase();
    Globales::gCodSi = db.PtrCNat("TABON", 1);
    Globales::gCodNo = db.PtrCNat("TABON", 2);
    Globales::gCodValido = db.PtrCNat("STADDT", 1);
    Globales::gCodInvalido = db.PtrCNat("STADDT", 2);
}

// Neither statement has a WHERE, so each touches its whole table. No transaction is opened here:
// if the second fails, only a caller's transaction can undo the first.
void InvalidaEstados() {
    CDataBase& db = Globales::DataBase();
    db.ExecuteSQL("UPDATE DDT SET CDDTSTUDEV = 'I', CDDTSTUBUL = 'I', CDDTSTUSGG = 'I'");
    db.ExecuteSQL("UPDATE ART SET CARTETA = 'I', CARTSTUDEV = 'I'");
}

// To be called once: the globals hold folders on entry and full paths on return, so a second call
// would append the names again. A folder must end in its separator, as the name is joined
// directly.
void InitArchivosLog() {
    // Without an installation folder the work files go to the Tekal folder itself.
    auto ruta = [](const std::string& carpeta, const char* nombre) {
        if (!carpeta.empty()) return carpeta + nombre;
        return (rt::folders::Root() / nombre).string();
    };
    Globales::gPathBatchLog = ruta(Globales::gPathBatchLog, "BATCHLOG.LOG");
    Globales::gPathPresupDoc = ruta(Globales::gPathPresupDoc, "PRESUPDOC.TEKAL");
    for (const std::string& p : {Globales::gPathBatchLog, Globales::gPathPresupDoc}) {
        std::error_code ec;
        if (!std::filesystem::exists(p, ec)) continue;
        // The error leaves the loop, so a failure on the first file leaves the second untouched.
        if (!std::filesystem::remove(p, ec) || ec) {
            rt::Raise(75, "BMain.InitArchivosLog", "Path/File access error: " + p);
        }
    }
}

void AplicaIndicador(dorquin::Dorquin& control, const std::string& indicador) {
    int32_t codigo;
    if (!indicador.empty()) {
        codigo = later::BCompartido::CodigoIndicador(indicador);
    } else if (control.Tag().empty()) {
        // Ends as TForbidden below, like any negative code other than -10.
        codigo = -10000;
    } else {
        codigo = rt::Variant(control.Tag()).ToLong();
    }
    // Kept so that a later call with an empty indicator finds the same code: a Tag of "1" gives
    // TOptional again.
    control.SetTag(std::to_string(codigo));
    using dorquin::CK_TypeUse;
    CK_TypeUse uso;
    if (codigo == 1) {
        uso = CK_TypeUse::TOptional;
    } else if (codigo == 0 || codigo > 1) {
        uso = CK_TypeUse::TObligatory;
    } else if (codigo == -10) {
        uso = CK_TypeUse::TStriking;
    } else {
        uso = CK_TypeUse::TForbidden;
    }
    control.SetTypeUse(uso);
}

void SetMascaraNum(dorquin::Dorquin& control, const std::string& mascara) {
    control.SetTypeMask(dorquin::CK_TIPOS::TDecimal);
    if (mascara.empty()) {
        control.SetNDecimals(2);
        control.SetNIntegers(14);
        return;
    }
    const long largo = rt::Len(mascara);
    const long p = rt::InStr(mascara, ".");
    if (p > 0) {
        // For "999.99" the length is 6 and the point is at 4: 6 - 4 = 2 decimals and 4 - 1 = 3
        // integers.
        control.SetNDecimals(static_cast<int16_t>(largo - p));
        control.SetNIntegers(static_cast<int16_t>(p - 1));
    } else {
        control.SetNDecimals(0);
        control.SetNIntegers(static_cast<int16_t>(largo));
    }
}

std::string BuscaPar(const std::vector<std::pair<std::string, std::string>>& pares,
                     const std::string& nombre) {
    // An absent name and a pair with an empty value look the same to the caller.
    for (const auto& [n, v] : pares) {
        if (n == nombre) return v;
    }
    return "";
}

// Cuts at fixed positions, so day and month need two digits: "05/12/2030" gives "05", "12" and
// "2030".
std::string FechaDmy(const std::string& fecha) {
    return rt::Mid(fecha, 1, 2) + rt::Mid(fecha, 4, 2) + rt::Right(fecha, 4);
}

// Year first makes text order follow date order: "05/12/2030" becomes "20301205".
std::string FechaYmd(const std::string& fecha) {
    return rt::Right(fecha, 4) + rt::Mid(fecha, 4, 2) + rt::Mid(fecha, 1, 2);
}

}  // namespace BMain
