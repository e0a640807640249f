// What the loaders share.
#include "tariff/AraCallFnc.h"

#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "items/ItemDb.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "tariff/AraCallFncComun.h"

namespace AraCallFnc::detail {

// Gives the loaders their shared conversions and lookups: dates and amounts as text, single values
// read by bound queries, and the check of a CUIT against its declared condition. The functions
// that query through GetRs close the recordset whether or not a row was found. CategoriaIva raises
// its own errors, so a loader that calls it stops there unless it catches them.
std::shared_ptr<melquin::IVars> NuevasVars() {
    return com::Create<melquin::IVars>(melquin::kProgIdVars);
}

std::string Col(const ado::RecordsetPtr& rs, const char* columna) {
    return UtilFnc::NzStr(rs->Value(columna));
}

std::string FechaServidor(const std::string& fecha) {
    if (fecha.empty()) return {};
    return rt::Format(UtilFnc::FechaDate(fecha), "ddmmyyyy");
}

rt::Variant FechaSql(const std::string& fecha) {
    return rt::Variant(rt::Date::Parse(fecha));
}

// A zero coefficient becomes 1.000000 only when the current type has an option in IMPEXP;
// otherwise zero is formatted like any other value.
std::string Coeficiente(const rt::Decimal& coeficiente) {
    const int16_t opcion = Globales::DataBase().NatPtr("IMPEXP", Globales::gCstaImpExp);
    if (opcion != 0 && coeficiente.IsZero()) return "1.000000";
    return ItemDb::FormatoDecimal(rt::Variant(coeficiente), 6);
}

// Zero quantity is answered before the division. For example, 2 / 3 is rounded to 0.66667.
std::string Unitario(const rt::Decimal& fob, const rt::Decimal& cantidad) {
    if (cantidad.IsZero()) return "0.00000";
    return ItemDb::FormatoDecimal(rt::Variant((fob / cantidad).RoundHalfAwayFromZero(5)), 5);
}

std::string ExentoIB(const std::string& iddt) {
    ado::RecordsetPtr rs;
    std::string exento;
    // With several rows the one with the lowest rowid is read; with none the result is empty.
    if (Globales::DataBase().GetRs("SELECT CCIBEXENTO FROM CIB WHERE IDDT = ? ORDER BY rowid",
                                   {rt::Variant(iddt)}, rs))
        exento = UtilFnc::NzStr(rs->Value("CCIBEXENTO"));
    rs->Close();
    return exento;
}

bool DatoCpl(const std::string& iddt, const std::string& nart, const std::string& codigo,
             std::string& valor) {
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(
        "SELECT MCPL FROM CPL WHERE ICPL = ? AND NART = ? AND CCPL = ? ORDER BY rowid",

        {rt::Variant(iddt), rt::Variant(nart), rt::Variant(codigo)}, rs);
    // valor is written only when a row exists, so a caller's default survives a false result.
    if (hay) valor = UtilFnc::NzStr(rs->Value("MCPL"));
    rs->Close();
    return hay;
}

bool CancelacionMarcada(const std::string& iddt) {
    ado::RecordsetPtr rs;
    const bool hay =
        Globales::DataBase().GetRs("SELECT IDCN FROM DCN WHERE IDCN = ? AND CDCNNCM = ?",
                                   {rt::Variant(iddt), rt::Variant(Globales::gCodSi)}, rs);
    rs->Close();
    return hay;
}

int32_t CategoriaIva(const std::string& cuit, const std::string& declarada, const char* fuenteFallo,
                     const char* rutina) {
    bool fallo = false;
    std::string condicion, mensaje;
    int32_t categoria = 0;
    later::LeeArchivo::CallCtrVrs(cuit, fallo, 0, condicion, categoria, nullptr, mensaje);
    if (fallo) {
        // On failure the message text carries the error number, which also selects the catalogue
        // message.
        const auto numero = static_cast<int32_t>(rt::Val(mensaje));
        rt::Raise(numero, fuenteFallo, Catalogo::GetMensaje(numero));
    }
    // A mismatch is raised with rutina as its source, a failed lookup with fuenteFallo.
    if (condicion != declarada) rt::Raise(76, rutina, Catalogo::GetMensaje(76));
    return categoria;
}

bool ControlIva() {
    return Globales::DataBase().PtrCNat("CTRLIVA", 1) == "S";
}

}  // namespace AraCallFnc::detail
