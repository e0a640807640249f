// The pending-liquidation download.
//
// "sd_liq" request line 0: field 0 the identifier (a declaration's with flag "1", a
// liquidation's with flag "0"), field 1 the flag. Answer for "1": one liquidation
// identifier per line from line 1. Answer for "0": line 1 the header (23 fields, in the
// order of kCabecera), lines 2.. one tax line each (8 fields, in the order of kLinea).
// Columns of kind D are dates and of kind M amounts (NULL when empty or unreadable); every
// other field is stored as its text, an empty text included.
#include "revenue/LiqMan.h"

#include <cstdint>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "retrieval/Reimpresion.h"
#include "rt/error.h"
#include "server/TekalSrv.h"

namespace LiqMan {
namespace {

constexpr int32_t kTitulo = 2100;
constexpr int32_t kFallo = 15;
constexpr int32_t kSinPendientes = 7030;
constexpr int32_t kSinLiquidacion = 7027;
constexpr long kLiquidacionManual = 677;

constexpr const char* kCabecera[] = {
    "iliqext",    "cliqexe",    "cliqbur",    "cliqtypdec", "nliqseq",    "cliqltecle",
    "iliq",       "cliqimpexp", "cliqdsp",    "cliqtipref", "cliqdocref", "cliqnumexp",
    "cliqimp",    "cliqaut",    "dliqemi",    "dliqvto",    "dliqmim",    "cliqeta",
    "dliqeta",    "cliqmon",    "dliqfal",    "mliq",       "mliqgar"};
constexpr const char* kLinea[] = {"iliq",    "clittax", "clittyp", "mlit",
                                  "mlitboc", "mlitsal", "clitmot", "dlitven"};

// The value of a field for its column, by the column's kind.
rt::Variant Valor(const char* columna, const std::string& texto) {
    if (columna[0] == 'd') return Reimpresion::FechaONull(texto);
    if (columna[0] == 'm') return Reimpresion::NumeroONull(texto);
    return rt::Variant(texto);
}

template <size_t N>
std::string Insert(const char* tabla, const char* const (&columnas)[N]) {
    std::string sql = std::string("INSERT INTO ") + tabla + " (";
    std::string marcas;
    for (size_t i = 0; i < N; ++i) {
        sql += (i ? ", " : "") + std::string(columnas[i]);
        marcas += i ? ", ?" : "?";
    }
    return sql + ") VALUES (" + marcas + ")";
}

template <size_t N>
std::vector<rt::Variant> Valores(later::ISrvBuf& buf, int16_t linea,
                                 const char* const (&columnas)[N]) {
    std::vector<rt::Variant> v;
    v.reserve(N);
    for (size_t f = 0; f < N; ++f)
        v.push_back(Valor(columnas[f], buf.GetField(linea, static_cast<int16_t>(f))));
    return v;
}

}  // namespace

bool CallSdLiq(later::ISrvBuf& buf, const std::string& id, const std::string& flag) {
    buf.SetField(0, 0, id);
    buf.SetField(0, 1, flag);
    std::string error;
    if (!TekalSrv::CallSrv("sd_liq", buf, kTitulo, kFallo, error)) return false;
    if (buf.MaxLine() == 1) {
        std::string sufijo;
        Caja(Catalogo::GetErrMsg(flag == "1" ? kSinPendientes : kSinLiquidacion, sufijo));
        return false;
    }
    return true;
}

void Caja(const std::string& texto) {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical,
                  Recursos::LoadResString(kLiquidacionManual));
}

bool CargaLIT_LIQ(later::ISrvBuf& buf) {
    return rt::Extending("LiqMan.CargaLIT_LIQ", [&] {
        CDataBase& db = Globales::DataBase();
        // Every field is read before anything is written: a short line stores nothing.
        std::vector<rt::Variant> cabecera = Valores(buf, 1, kCabecera);
        Globales::gIddt = cabecera[0].ToString();
        CDataBase::Transaccion tx(db);
        db.ExecuteSQL(Insert("LIQ", kCabecera), std::move(cabecera));
        const std::string insertLinea = Insert("LIT", kLinea);
        for (int16_t l = 2; l < buf.MaxLine(); ++l)
            db.ExecuteSQL(insertLinea, Valores(buf, l, kLinea));
        tx.Confirma();
        return true;
    });
}

void BorraLiquidacion(const std::string& id) {
    CDataBase& db = Globales::DataBase();
    CDataBase::Transaccion tx(db);
    db.ExecuteSQL("DELETE FROM LIQ WHERE ILIQ = ?", {rt::Variant(id)});
    db.ExecuteSQL("DELETE FROM LIT WHERE ILIQ = ?", {rt::Variant(id)});
    tx.Confirma();
}

}  // namespace LiqMan
