// The shared reference lookups, the pick list of a parameter group, the indicator
// letters of field usage, and the small text and date conversions.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "dorquin/dorquin.h"
#include "rt/error.h"
#include "rt/text.h"

namespace BCompartido {

// Fills the caller's statement and column settings, and gives the control the shared connection to
// run them on. Column numbers start at 0 and follow the SELECT: 0 is the description and 1 the
// code.
void ListaPtr(dorquin::Dorquin& control, const std::string& grupo, std::string& CommandSQL,
              int16_t& ColSel, int16_t& ColDesc, std::vector<dorquin::HFColList>& StructCol,
              int32_t anchoCodigo, int32_t anchoDescripcion) {
    // The control runs the statement itself, so the group goes in as a quoted literal
    // whose apostrophes are doubled.
    CommandSQL = "SELECT LPTRNAT, CPTRNAT FROM PTR WHERE CTPT = '" +
                 UtilFnc::DobleComilla(rt::Variant(grupo)) + "' ORDER BY CPTRNAT, APTR";

    ColSel = 1;
    ColDesc = 0;
    // The vector is only ever enlarged: further columns set by the caller survive.
    if (StructCol.size() < 2) StructCol.resize(2);
    const std::string codigo = Recursos::LoadResString(Recursos::kColCodigo);
    const std::string desc = Recursos::LoadResString(Recursos::kColDescripcion);
    StructCol[1].ColCaption = codigo;
    StructCol[1].ColDescription = codigo;
    StructCol[1].ColWidth = anchoCodigo;
    StructCol[0].ColCaption = desc;
    StructCol[0].ColDescription = desc;
    StructCol[0].ColWidth = anchoDescripcion;
    control.SetConnection(Globales::DataBase().Connection());
}

// The LIT rows go first, matched on ILIQ, then the LIQ rows, matched on ILIQEXT with the same
// value. No transaction is opened in this function.
void BorraLiquidacion(const std::string& iliq) {
    Catalogo::BorraRegistros("LIT", "ILIQ", iliq);
    Catalogo::BorraRegistros("LIQ", "ILIQEXT", iliq);
}

// True when no CIB row of the declaration has the valid status, which includes having no CIB row
// at all.
bool IngBrutosInvalido(const std::string& iddt) {
    ado::RecordsetPtr rs;
    const bool hay =
        Globales::DataBase().GetRs("SELECT * FROM CIB WHERE IDDT = ? AND CCIBSTUIB = ?",
                                   {rt::Variant(iddt), rt::Variant(Globales::gCodValido)}, rs);
    rs->Close();
    return !hay;
}

// Characters 6 to 9 of the identifier decide whether a certificate is needed: "12345ABCD678" gives
// "ABCD". If StaRctc says no for that code and date, nothing is missing and DCN is not read.
bool FaltaCertifCtc(const std::string& iddtext) {
    CDataBase& db = Globales::DataBase();
    std::string fecha = db.OperDate();
    if (!Catalogo::StaRctc(fecha, rt::Mid(iddtext, 6, 4))) return false;
    ado::RecordsetPtr rs;
    const bool hay = db.GetRs("SELECT * FROM DCN WHERE IDCN = ? AND IDCNCTC IS NOT NULL",
                              {rt::Variant(iddtext)}, rs);
    rs->Close();
    return !hay;
}

// The start date is inclusive and the end date exclusive: a deposit whose DUDDFIN is today is
// already refused.
bool DepositoHabilitado(const std::string& deposito) {
    CDataBase& db = Globales::DataBase();
    std::string fecha;
    db.DBDate(fecha);  // the operation date
    ado::RecordsetPtr rs;
    const rt::Variant hoy(rt::Date::Parse(fecha));
    const bool hay = db.GetRs(
        "SELECT * FROM UDD WHERE CUDDBUR = ? AND NUDDIMM = ? AND CUDDMAG = ?"
        " AND DUDDEFF <= ? AND DUDDFIN > ?",
        {rt::Variant(Globales::gAduanaActual), rt::Variant(Globales::gCuit), rt::Variant(deposito),
         hoy, hoy},
        rs);
    rs->Close();
    return hay;
}

// Returns the transit term, 0 when the row exists with a Null term, or -1 when there is no row for
// this pair of offices. In the last case mensaje selects the reporting: blank on entry, MsgError
// is called here; otherwise its text is replaced by "2222" for the caller to handle.
int16_t PlazoTransito(const std::string& aduanaDestino, std::string& mensaje) {
    ado::RecordsetPtr rs;
    if (Globales::DataBase().GetRs(
            "SELECT * FROM PLZ WHERE CPLZBURREG = ? AND CPLZBURDEST = ?",
            {rt::Variant(Globales::gAduanaActual), rt::Variant(aduanaDestino)}, rs)) {
        const rt::Variant plazo = rs->Value("TPLZTRAS");
        rs->Close();
        return plazo.IsNull() ? int16_t(0) : plazo.ToInteger();
    }
    rs->Close();
    if (rt::Trim(mensaje).empty())
        Catalogo::MsgError(2222);
    else
        mensaje = "2222";
    return -1;
}

// Empties the dependent control only when the key has no value. Empty and Null are tested before
// the text is read.
void LimpiaDescripcion(dorquin::Dorquin& clave, dorquin::Dorquin& dependiente) {
    const rt::Variant v = clave.Value();
    if (v.IsEmpty() || v.IsNull() || v.ToString().empty()) dependiente.SetText("");
}

// The match is exact and case-sensitive. The digits map to one more than themselves, so "3" gives
// 4; an unknown or empty letter gives -10000, which no entry of the table uses.
int32_t CodigoIndicador(const std::string& letra) {
    struct Uso {
        const char* letra;
        int32_t codigo;
    };
    static constexpr Uso kUsos[] = {{"O", 0},   {"P", -100}, {"F", 1},  {"V", -10},
                                    {"S", -11}, {"D", -12},  {"C", -5}, {"1", 2},
                                    {"2", 3},   {"3", 4},    {"4", 5},  {"5", 6}};
    for (const Uso& u : kUsos)
        if (letra == u.letra) return u.codigo;
    return -10000;
}

// Returns the part of the bar's own line that precedes the first bar. For "ab\ncd|ef" the bar is
// at 6, the backward search stops at the line feed at 3, and Mid(4, 2) gives "cd". No bar, or a
// bar in first position, gives an empty text.
std::string TextoAntesDeBarra(const std::string& texto) {
    const long barra = rt::InStr(texto, "|");
    if (barra <= 1) return "";
    long inicio = 1;
    for (long i = barra - 1; i >= 1; --i) {
        const std::string c = rt::Mid(texto, i, 1);
        if (c == "\r" || c == "\n") {
            inicio = i + 1;
            break;
        }
    }
    return rt::Mid(texto, inicio, barra - inicio);
}

// A text with slashes loses them and is turned year first: "25/12/2020" becomes "20201225". A text
// without them is read day first: "25122020" becomes "25/12/2020". Positions are fixed, so
// two-digit days and months and a four-digit year are required.
std::string ConvierteFecha(const std::string& texto) {
    if (rt::InStr(texto, "/") > 0)
        return rt::Right(texto, 4) + rt::Mid(texto, 4, 2) + rt::Left(texto, 2);
    return rt::Left(texto, 2) + "/" + rt::Mid(texto, 3, 2) + "/" + rt::Right(texto, 4);
}

rt::Date TextoAFecha(const std::string& texto) {
    // An empty text has no parts to read (the shared reader gives it a default date).
    if (texto.empty())
        rt::Raise(rt::err::kTypeMismatch, "BCompartido.TextoAFecha", "Type mismatch");
    return UtilFnc::FechaDate(texto);
}

std::string GetICtc(const std::string& idcn, const std::string& ndcnart, CCtc& certificado) {
    return rt::Extending("BCompartido.GetICtc", [&] {
        // Reset before the query, so that with no row the caller gets a fresh object and not the
        // data of an earlier call.
        certificado = CCtc();
        ado::RecordsetPtr rs;
        if (Globales::DataBase().GetRs(
                "SELECT IDCNCTC, NDCNVER FROM DCN WHERE IDCN = ? AND NDCNART = ?"
                " AND IDCNCTC IS NOT NULL ORDER BY rowid",
                {rt::Variant(idcn), rt::Variant(ndcnart)}, rs)) {
            // With several rows the first by rowid is used. The query has already excluded a Null
            // IDCNCTC, but the version can be Null and then counts as 0.
            certificado.SetICTC(rs->Fields()[0L].Value().ToString());
            const rt::Variant version = rs->Fields()[1L].Value();
            certificado.SetVersion(version.IsNull() ? int16_t(0) : version.ToInteger());
        }
        rs->Close();
        return certificado.ICTC();
    });
}

}  // namespace BCompartido
