// The item field rules of identification, classification and origin: item numbers, item
// type, the yes/no fields, tariff position, Naladisa-Gatt code and list, NCM layout,
// state of the goods, countries, units, currency, advantages, complementary-information
// codes and the declaration a cancellation line cancels.
#include <string>

#include "ado/recordset.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "items/BatchFnc.h"
#include "items/BatchFncModo.h"
#include "items/ItemDb.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace BatchFnc {
namespace {

using modo::Rechaza;

// Resource text that replaces a missing label: ValidaVentaja uses it when the row is found but its
// label is empty, GetVentajaLbl when no valid row is found.
constexpr long kSinDescripcion = 720;

// A row of the table whose key equals the value, valid on the operation date.
bool Vigente(const char* tabla, const char* clave, const std::string& valor, const char* desde,
             const char* hasta, ado::RecordsetPtr& rs) {
    std::string fecha;
    return Globales::DataBase().ValidaRef(tabla, clave, valor, fecha, desde, hasta, rs);
}
// For rules that need only the yes or no; the row found is dropped.
bool Vigente(const char* tabla, const char* clave, const std::string& valor, const char* desde,
             const char* hasta) {
    ado::RecordsetPtr rs;
    return Vigente(tabla, clave, valor, desde, hasta, rs);
}

// On true the country's row stays in rs, so a caller can go on to read its other columns, as
// ValidaCartPayOri does with CPAYALA.
bool PaisVigente(const std::string& valor, ado::RecordsetPtr& rs) {
    return Vigente("PAY", "CPAY", valor, "DPAYEFF", "DPAYFIN", rs);
}
bool ProvinciaVigente(const std::string& valor) {
    return Vigente("PRV", "CPRV", valor, "DPRVEFF", "DPRVFIN");
}

// The option of the current declaration's import/export kind in group IMPEXP.
int16_t OpcionImpExp() {
    // Callers compare the answer with 0 or 1 only, so any other answer, such as the -1 other rules
    // test for, switches off the checks that depend on the kind.
    return Globales::DataBase().NatPtr("IMPEXP", Globales::gCstaImpExp);
}

// The four characters of the current declaration number from position 6; ValidaPosicion looks them
// up in group COURIER.
std::string TipoDestActual() {
    return rt::Mid(Globales::gIddt, 6, 4);
}

// A plain range test does not depend on the locale, and a char with a negative value, such as an
// accented letter, simply answers false.
bool EsDigito(char c) {
    return c >= '0' && c <= '9';
}

// Characters `desde` to `hasta` (1-based) exist and are digits.
bool Digitos(const std::string& texto, size_t desde, size_t hasta) {
    // Checking the upper end is enough to keep every index inside the text, provided desde is at
    // least 1. For "1234.56.78" the range 6 to 7 reads indexes 5 and 6, the "56".
    if (texto.size() < hasta) return false;
    for (size_t i = desde; i <= hasta; ++i)
        if (!EsDigito(texto[i - 1])) return false;
    return true;
}

// Shared by the yes/no fields of the item: a negative position in group TABON means the value is
// not one of its options.
bool EsCodigoTabon(const std::string& valor, std::string& codigo) {
    if (Globales::DataBase().NatPtr("TABON", valor) < 0) return Rechaza(2150, codigo);
    return true;
}

}  // namespace

// ---- Item number and associated item ----

bool ValidaNartext(const std::string& numero, std::string& codigo) {
    ado::RecordsetPtr rs;
    if (Globales::DataBase().GetRs(::BatchFnc::lecturas::kNartext,
                                   {rt::Variant(Globales::gIddt), rt::Variant(numero)}, rs))
        return true;
    // Written directly instead of through Rechaza, so the caller gets the number in both modes and
    // no message is shown here.
    codigo = "2010";
    return false;
}

bool ValidaNartPrdFin(const std::string& numero, std::string& codigo) {
    // Items are stored under a four-character number, so a short one is padded on the left before
    // the search: "7" becomes "00007" and then "0007".
    const std::string nartext = rt::Right("0000" + numero, 4);
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT CARTTYP FROM ART WHERE IDDT = ? AND NARTEXT = ?",
                                    {rt::Variant(Globales::gIddt), rt::Variant(nartext)}, rs))
        return Rechaza(2030, codigo);
    // The row may be read only because the query above succeeded. An existing item of another type
    // gets its own number, 2031, apart from 2030 for an item not found.
    if (UtilFnc::NzStr(rs->Value("CARTTYP")) != "G") return Rechaza(2031, codigo);
    return true;
}

// ---- Item type and the yes/no fields ----

bool ValidaCartTyp(const std::string& tipo, const std::string& tipoDest, std::string& codigo) {
    // The checks go from general to specific, and each has its own number: the type is unknown
    // (2020), no valid STR row pairs it with the destination type (2021), or the row exists but
    // prohibits the pair (2022).
    if (Globales::DataBase().NatPtr("TYPART", tipo) == -1) return Rechaza(2020, codigo);
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!Globales::DataBase().ValidaRefCompuestos("STR", "ista", tipoDest, "cstrtypart", tipo,
                                                  fecha, "dstreff", "dstrfin", rs))
        return Rechaza(2021, codigo);
    if (UtilFnc::NzStr(rs->Value("cstrprohib")) == Globales::gCodSi) return Rechaza(2022, codigo);
    return true;
}

bool ValidaCartCalDst(const std::string& valor, std::string& codigo) {
    return EsCodigoTabon(valor, codigo);
}

// The local codigo is empty, which selects the interactive mode: a refusal shows the message and
// the caller gets only false.
bool ValidaCartCalDst(const std::string& valor) {
    std::string codigo;
    return ValidaCartCalDst(valor, codigo);
}

bool ValidaCartPagReg(const std::string& valor, std::string& codigo) {
    return EsCodigoTabon(valor, codigo);
}

// ---- Tariff position ----

bool ValidaPosicion(std::string& posicion, std::string& fecha, std::string& unidadEst,
                    std::string& conSufijos, std::string& unidadEsp, std::string& mym,
                    std::string& descripcion, std::string& codigo, std::string& titulo) {
    // Twelve characters without dots are split 4-2-2-4: "123456789012" becomes "1234.56.78.9012".
    // The parameter is a reference, so the caller sees the dotted text even if a later check
    // refuses it. Any other length goes to the layout check as it came.
    if (posicion.size() == 12)
        posicion = posicion.substr(0, 4) + "." + posicion.substr(4, 2) + "." +
                   posicion.substr(6, 2) + "." + posicion.substr(8);
    // The layout comes first, so that the digit check works only on text whose layout was
    // accepted.
    if (!BCompartido::FormatoPosicion(posicion)) return Rechaza(2043, codigo);
    if (!BCompartido::DigitoPosicion(posicion)) return Rechaza(2041, codigo);
    // The last character has done its work in DigitoPosicion; the tariff query and the description
    // use the position without it, "1234.56.78.901" in the example above.
    const std::string base = posicion.substr(0, posicion.size() - 1);
    // Read once, so that the query and both forms of fecha rest on the same operation date.
    const std::string hoy = Globales::DataBase().OperDate();
    fecha = BMain::FechaDmy(hoy);
    forms::DoEvents();
    TekalSrv::Pares pares;
    // The query receives codigo and titulo to report its own refusal, so Rechaza is not called
    // again. On false the units, suffix flag and description are still as the caller passed them,
    // while fecha already has the FechaDmy form.
    if (!TekalSrv::ConsultaKtax(base, hoy, pares, codigo, titulo)) return false;
    unidadEst = BMain::BuscaPar(pares, "UMM");
    conSufijos = BMain::BuscaPar(pares, "SUFV");
    unidadEsp = BMain::BuscaPar(pares, "UDE");
    mym = BMain::BuscaPar(pares, "MyM");
    // A destination type listed in group COURIER works without suffixes, even where the tariff
    // answer says "S".
    if (conSufijos == "S" && Globales::DataBase().NatPtr("COURIER", TipoDestActual()) != -1)
        conSufijos = "N";
    forms::DoEvents();
    // Replaces the form set before the query; DescPosicion and the caller receive this one.
    fecha = BCompartido::ConvierteFecha(hoy);
    // The mode is taken before the text is cleared and travels as a separate argument. A codigo of
    // blanks only counts as interactive and becomes truly empty here, while a batch text is left
    // alone.
    const bool interactivo = modo::Interactivo(codigo);
    if (interactivo) codigo.clear();
    return ItemDb::DescPosicion(base, fecha, descripcion, codigo, interactivo);
}

// ---- Naladisa-Gatt code and agreement list ----

bool ValidaIespNalgat(const std::string& nalgat, std::string& tipo, std::string& codigo) {
    const int16_t forma = ItemDb::FormatoNaladisa(nalgat);
    if (forma == 0) return Rechaza(2047, codigo);
    // Set before the remote check, which takes it as input; the caller therefore has the type even
    // when that check refuses the code.
    tipo = forma == 1 ? "N" : "G";
    return TekalSrv::ValidaNaladi(nalgat, Globales::DataBase().OperDate(), tipo, codigo);
}

bool ValidaLista(int32_t uso, const std::string& lista, const std::string& nalgat,
                 std::string& codigo) {
    // Only usages 0 and 1 carry an agreement list; for the others the rule passes without a query.
    if (uso != 0 && uso != 1) return true;
    ado::RecordsetPtr rs;
    // Length alone decides here: 11 characters ask for a "G" list, any other length, even an empty
    // code, for an "N" list.
    const std::string tipo = nalgat.size() == 11 ? "G" : "N";
    // The || reads the row only after a successful query. A list not found and a list of the other
    // type give the same number, 2048.
    if (!Globales::DataBase().GetRs("SELECT INDNALGAT FROM LST WHERE CODLISTA = ?",
                                    {rt::Variant(lista)}, rs) ||
        UtilFnc::NzStr(rs->Value("INDNALGAT")) != tipo)
        return Rechaza(2048, codigo);
    return true;
}

// ---- NCM layout of an input or certificate line ----

bool ValidaFormatoNCM(const std::string& posicion, std::string& codigo) {
    // Each length test must stay ahead of the index it guards. The order also decides which number
    // is reported: "12A4-56" has a bad digit and no dot at position 5, and gets 9147 for the dot,
    // not 9145.
    if (posicion.size() < 5 || posicion[4] != '.') return Rechaza(9147, codigo);
    if (!Digitos(posicion, 1, 4)) return Rechaza(9145, codigo);
    if (posicion.size() < 8 || posicion[7] != '.') return Rechaza(9148, codigo);
    if (!Digitos(posicion, 6, 7)) return Rechaza(9145, codigo);
    // The part after the second dot is optional, so "1234.56." passes. When present it must be
    // digits to the end, so "1234.56.78.90" is refused at its third dot.
    if (posicion.size() > 8 && !Digitos(posicion, 9, posicion.size())) return Rechaza(9145, codigo);
    return true;
}

// ---- State of the goods and countries ----

bool ValidaCartUso(int32_t uso, const std::string& estado, std::string& codigo) {
    if (uso != 0 && uso != 2) return true;
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT CESTCOD FROM EST WHERE CESTCOD = ?",
                                    {rt::Variant(estado)}, rs))
        return Rechaza(2080, codigo);
    return true;
}

bool ValidaCartPayOri(int32_t uso, const std::string& valor, const std::string& nalgat,
                      std::string& codigo) {
    ado::RecordsetPtr pais;
    // Reads pais when called, not when defined, so it may run only after PaisVigente has answered
    // true; the conditions below keep that order.
    const auto noAladi = [&] { return UtilFnc::NzStr(pais->Value("CPAYALA")) != Globales::gCodSi; };
    switch (uso) {
        case 0:
        case 1:
        case 3:
            if (!PaisVigente(valor, pais)) return Rechaza(2090, codigo);
            // For import/export option 0 with a code of form 1, the country must also be marked
            // yes in CPAYALA. The database look-ups come after the cheap test for an empty code.
            if (!nalgat.empty() && ItemDb::FormatoNaladisa(nalgat) == 1 && OpcionImpExp() == 0 &&
                noAladi())
                return Rechaza(2091, codigo);
            return true;
        // Usage 2 also accepts a province, but not together with a ten-character code under option
        // 0. A valid province code then gets 2091 without being looked up, while the same value
        // with an empty nalgat passes.
        case 2: {
            const bool naladisa10 = !nalgat.empty() && nalgat.size() == 10 && OpcionImpExp() == 0;
            if (PaisVigente(valor, pais)) {
                if (naladisa10 && noAladi()) return Rechaza(2091, codigo);
                return true;
            }
            if (naladisa10) return Rechaza(2091, codigo);
            if (!ProvinciaVigente(valor)) return Rechaza(2092, codigo);
            return true;
        }
        case 4:
            if (PaisVigente(valor, pais)) {
                // Under option 1 a valid country is still refused when its PAYNOVRA option is 1.
                // Provinces are not subject to this test.
                if (OpcionImpExp() == 1 && Globales::DataBase().NatPtr("PAYNOVRA", valor) == 1)
                    return Rechaza(2093, codigo);
                return true;
            }
            if (!ProvinciaVigente(valor)) return Rechaza(2092, codigo);
            return true;
        default:
            return true;
    }
}

bool ExistePayOri(int32_t uso, const ado::Field& campo, std::string& codigo) {
    // Set before the look-up and left there on success too, so it has meaning only when the answer
    // is false. It also overwrites whatever mode the caller had set.
    codigo = "2090";
    const std::string valor = UtilFnc::NzStr(campo);
    ado::RecordsetPtr rs;
    if (PaisVigente(valor, rs)) return true;
    // The same two usages in which ValidaCartPayOri accepts a province; the agreement and PAYNOVRA
    // tests are not repeated here.
    return (uso == 2 || uso == 4) && ProvinciaVigente(valor);
}

bool ValidaCartPayPrc(int32_t uso, const std::string& pais, std::string& codigo) {
    ado::RecordsetPtr rs;
    // No province is tried, unlike for the origin: the value must be a valid country in every
    // usage.
    if (!PaisVigente(pais, rs)) return Rechaza(2090, codigo);
    if (uso == 2 && OpcionImpExp() == 0 && Globales::DataBase().NatPtr("PAYLOC", pais) == 1)
        return Rechaza(2095, codigo);
    return true;
}

// ---- Units and currency ----

bool ValidaUMM(const std::string& unidad, std::string& codigo) {
    if (!Vigente("UMM", "cummuntmsr", unidad, "dummeff", "dummfin")) return Rechaza(2101, codigo);
    return true;
}

bool ValidaCartUntOfi(const std::string& moneda, std::string& codigo) {
    if (!Vigente("DEV", "cdev", moneda, "ddeveff", "ddevfin")) return Rechaza(2140, codigo);
    return true;
}

// ---- Advantages ----

bool ValidaVentaja(const std::string& ventaja, std::string& etiqueta, std::string& codigo) {
    ado::RecordsetPtr rs;
    if (!Vigente("VEN", "cven", ventaja, "dveneff", "dvenfin", rs)) return Rechaza(2141, codigo);
    // Filled only once the advantage is accepted; after a refusal the caller's label is unchanged.
    etiqueta = UtilFnc::NzStr(rs->Value("lvenlbl"));
    if (etiqueta.empty()) etiqueta = Recursos::LoadResString(kSinDescripcion);
    return true;
}

std::string GetVentajaLbl(const std::string& ventaja) {
    ado::RecordsetPtr rs;
    if (!Vigente("VEN", "cven", ventaja, "dveneff", "dvenfin", rs))
        return Recursos::LoadResString(kSinDescripcion);
    return UtilFnc::NzStr(rs->Value("lvenlbl"));
}

// ---- Complementary-information codes ----

bool ValidaCzcp(const std::string& czcp, std::string& tipo, dorquin::CK_TIPOS& mascara,
                int32_t& largo, std::string& mascaraNum, std::string& codigo) {
    ado::RecordsetPtr rs;
    if (!Vigente("ZCP", "CZCP", czcp, "DZCPINI", "DZCPFIN", rs)) return Rechaza(2000, codigo);
    using dorquin::CK_TIPOS;
    // The option number of the row's type chooses the one-letter type, the input mask and the
    // maximum length handed back to the caller.
    switch (Globales::DataBase().NatPtr("TIPO", UtilFnc::NzStr(rs->Value("czcptyp")))) {
        case 1:
            tipo = "N", mascara = CK_TIPOS::TDecimal, largo = 13;
            break;
        case 2:
            tipo = "T", mascara = CK_TIPOS::TText, largo = 40;
            break;
        case 3:
            tipo = "B", mascara = CK_TIPOS::TText, largo = 1;
            break;
        case 4:
            // No length is set for a date, so largo keeps the value the caller passed in.
            tipo = "D", mascara = CK_TIPOS::TDate;
            break;
        // A type outside options 1 to 4 is not refused; it is handled as a text of one character.
        default:
            tipo = "T", mascara = CK_TIPOS::TText, largo = 1;
            break;
    }
    mascaraNum = UtilFnc::NzStr(rs->Value("czcpmascar"));
    return true;
}

// Besides the code, the row must hold "I" in IZCPIG. There is no codigo parameter, so a refusal
// always shows the message.
bool ValidaCzcpItem(const std::string& czcp) {
    ado::RecordsetPtr rs;
    std::string fecha;
    if (Globales::DataBase().ValidaRefCompuestos("ZCP", "CZCP", czcp, "IZCPIG", "I", fecha,
                                                 "DZCPINI", "DZCPFIN", rs))
        return true;
    Catalogo::MsgError(2000);
    return false;
}

// ---- Declaration to cancel ----

bool ValidaIddtApu(const std::string& iddt, std::string& codigo, int16_t& resultado) {
    // The raw answer also goes back through resultado, so the caller can tell the outcomes apart
    // even in interactive mode, where codigo receives no number. Only -1 to -4 refuse; every other
    // value is accepted.
    resultado = BCompartido::VerifIddtCancelada(rt::Mid(Globales::gIddt, 3, 3), iddt);
    switch (resultado) {
        case -1:
            return Rechaza(2055, codigo);
        case -2:
            return Rechaza(402, codigo);
        case -3:
            return Rechaza(19, codigo);
        case -4:
            return Rechaza(410, codigo);
        default:
            return true;
    }
}

}  // namespace BatchFnc
