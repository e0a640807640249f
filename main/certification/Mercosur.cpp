/*
 * Checks certificate and export declaration numbers against the format of the Mercosur-area
 * country that issued them, and shapes the item number of such a declaration. A country code is
 * turned into a name through the PAYMRC rows, and the name picks the rule; a country without a
 * rule passes. Rules test length first, then digits, year, ranges and check character, because
 * later tests read positions the earlier ones have proved to exist. The first failing test puts
 * its catalogue text in the error and ends the check; on success the error is left as it came.
 * Year limits, switches and code groups are read through the shared database object at each call.
 */
#include "certification/Mercosur.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "rt/format.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace BatchFnc {
namespace {

// The number as characters, positions counted from 1 as the rules count them.
class Numero {
  public:
    // Decoding to whole characters first makes lengths and positions count characters, not bytes,
    // even if the user typed an accented letter.
    explicit Numero(const std::string& texto) : c_(rt::ToU32(texto)) {}
    long Largo() const { return static_cast<long>(c_.size()); }
    // There is no bounds check, so Largo must have been tested before En, Digito, Digitos or Valor
    // is used; Es checks the end itself.
    char32_t En(long pos) const { return c_[static_cast<size_t>(pos - 1)]; }
    static bool EsDigito(char32_t c) { return c >= U'0' && c <= U'9'; }
    int Digito(long pos) const { return static_cast<int>(En(pos) - U'0'); }
    // Every character from a to b is a digit (the caller has checked the length).
    bool Digitos(long a, long b) const {
        // An empty range (a greater than b) counts as all digits, so a caller with a variable
        // length has to set its minimum first, as Bolivia does with 12.
        for (long p = a; p <= b; ++p)
            if (!EsDigito(En(p))) return false;
        return true;
    }
    // The digits from a to b as a number (checked by Digitos first).
    long Valor(long a, long b) const {
        // The longest range read here is nine digits, which still fits a 32-bit long; ten digits
        // might not.
        long v = 0;
        for (long p = a; p <= b; ++p) v = v * 10 + Digito(p);
        return v;
    }
    // Characters a to b are exactly the text given (ASCII).
    bool Es(long a, const char* texto) const {
        for (long p = a; *texto; ++p, ++texto)
            if (p > Largo() || En(p) != static_cast<char32_t>(*texto)) return false;
        return true;
    }

  private:
    std::u32string c_;
};

// The catalogue text of the failing test; always false.
bool Falla(int32_t mensaje, std::string& error) {
    // Returning false from here lets a rule set its text and fail in one statement.
    std::string sufijo;
    error = Catalogo::GetErrMsg(mensaje, sufijo);
    return false;
}

// The year of the operation date, four digits ("30/12/3000" while not connected).
std::string AnioOperacion() {
    // The date comes as dd/mm/yyyy, so the year starts at character 7. When not connected the year
    // is 3000, which leaves the four-digit year limits practically open.
    return rt::Mid(Globales::DataBase().OperDate(), 7, 4);
}
long AnioNumero() {
    return static_cast<long>(rt::Val(AnioOperacion()));
}

// A switch group is on when the code of its option 1 is the yes code; no row is off.
bool Interruptor(const char* grupo) {
    const std::string codigo = Globales::DataBase().PtrCNat(grupo, 1);
    // The empty test keeps a missing row off even if the yes code itself were empty.
    return !codigo.empty() && codigo == Globales::gCodSi;
}

// The code belongs to the group: its PTR row has a description.
bool EnGrupo(const char* grupo, const std::string& codigo) {
    // A row whose description is empty counts as not belonging.
    return !Globales::DataBase().NatLNat(grupo, codigo).empty();
}

// Check digit modulo 11 of the Brazilian rules.
int DigitoModulo11(long suma) {
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. A
    // sum of 69 leaves 3 and gives 8.
    const long r = suma % 11;
    return r <= 1 ? 0 : static_cast<int>(11 - r);
}

// The Brazilian eleven-digit rule with the weights of characters 1-10.
bool Brasil11(const std::string& texto, const std::array<int, 10>& pesos, std::string& error) {
    const Numero n(texto);
    if (n.Largo() != 11) return Falla(9160, error);
    if (!n.Digitos(1, 11)) return Falla(9161, error);
    if (n.En(1) != U'2') return Falla(9162, error);
    // The bound is the number formed by the first, third and fourth digits of the year.
    const std::string anio = AnioOperacion();
    // For 2024 the bound is 224, so prefixes 205 to 224 pass: the 2 tested above followed by a
    // two-digit year from 05 on.
    const long tope = static_cast<long>(rt::Val(rt::Left(anio, 1) + rt::Mid(anio, 3, 2)));
    const long prefijo = n.Valor(1, 3);
    if (prefijo < 205 || prefijo > tope) return Falla(9162, error);
    if (n.Valor(4, 11) == 0) return Falla(9163, error);
    long suma = 0;
    for (long p = 1; p <= 10; ++p) suma += n.Digito(p) * pesos[static_cast<size_t>(p - 1)];
    if (n.Digito(11) != DigitoModulo11(suma)) return Falla(9163, error);
    return true;
}

// Uruguay: the year and number tests shared by both numbers; the number out.
bool Uruguay(const std::string& texto, long& numero, std::string& error) {
    const Numero n(texto);
    if (n.Largo() != 10) return Falla(9169, error);
    if (!n.Digitos(1, 4)) return Falla(9178, error);
    const long anio = n.Valor(1, 4);
    if (anio < 2005 || anio > AnioNumero()) return Falla(9178, error);
    if (!n.Digitos(5, 10)) return Falla(9170, error);
    // The number is written only when every shared test has passed; the callers then apply their
    // own range to it.
    numero = n.Valor(5, 10);
    return true;
}

// Bolivia: both numbers follow the same form.
bool Bolivia(const std::string& texto, std::string& error) {
    const Numero n(texto);
    // With the switch on, the year, the office code in ADUBOL and a final number of one to five
    // digits are tested, as in 2015/201/C-7 (12 characters). With it off, the final number must
    // have exactly four digits, and neither the year's range nor the office code is looked at.
    if (Interruptor("CTRLDECBOL")) {
        if (n.Largo() < 12 || n.Largo() > 16) return Falla(9202, error);
        if (!n.Digitos(1, 4)) return Falla(9202, error);
        const long anio = n.Valor(1, 4);
        if (anio < 2011 || anio > AnioNumero()) return Falla(9202, error);
        if (!n.Es(5, "/") || !n.Digitos(6, 8)) return Falla(9202, error);
        if (!EnGrupo("ADUBOL", rt::Mid(texto, 6, 3))) return Falla(9202, error);
        if (!n.Es(9, "/C-") || !n.Digitos(12, n.Largo())) return Falla(9202, error);
        return true;
    }
    if (n.Largo() != 15) return Falla(9201, error);
    if (!n.Digitos(1, 4) || !n.Es(5, "/") || !n.Digitos(6, 8) || !n.Es(9, "/C-") ||
        !n.Digitos(12, 15))
        return Falla(9202, error);
    return true;
}

// The country's FORMRC row: picture, kind letter and match flag; false without one.
struct FormatoItem {
    // The kind is compared with "O", "P" and "V" in FormateaItemDE, and the match flag with "S";
    // null columns are read through NzStr.
    std::string picture, tipo, obligado;
};
// With soloObligado, rows not flagged "S" are treated as absent. If several rows remain, the first
// by aptr is used.
bool LeeFormato(const std::string& pais, bool soloObligado, FormatoItem& f) {
    ado::RecordsetPtr rs;
    std::string sql =
        "SELECT lptrnat, lptrori, lptrnatobj FROM PTR WHERE ctpt = 'FORMRC' AND cptrnat = ?";
    if (soloObligado) sql += " AND lptrnatobj = 'S'";
    sql += " ORDER BY aptr";
    const bool hay = Globales::DataBase().GetRs(sql, {rt::Variant(pais)}, rs);
    if (hay) {
        f.picture = UtilFnc::NzStr(rs->Value("lptrnat"));
        f.tipo = UtilFnc::NzStr(rs->Value("lptrori"));
        f.obligado = UtilFnc::NzStr(rs->Value("lptrnatobj"));
    }
    rs->Close();
    return hay;
}

}  // namespace

// Returns an empty name for a code without a PAYMRC row, which matches no rule in the two
// validators below, so such a number passes unchecked.
std::string DescPaisMercosur(const std::string& pais) {
    ado::RecordsetPtr rs;
    std::string nombre;
    if (Globales::DataBase().GetRs(
            "SELECT lptrnat FROM PTR WHERE ctpt = 'PAYMRC' AND cptrnat = ? ORDER BY aptr",
            {rt::Variant(pais)}, rs))
        nombre = UtilFnc::NzStr(rs->Value("lptrnat"));
    rs->Close();
    return nombre;
}

// The names must match the PAYMRC descriptions exactly, capitals included; changing a description
// there turns that country's rule off.
bool ValidaFormatoDocMercosur(const std::string& numero, const std::string& pais,
                              std::string& error) {
    const std::string nombre = DescPaisMercosur(pais);
    if (nombre == "BOLIVIA") return ValidaDocBolivia(numero, error);
    if (nombre == "CHILE") return ValidaDocChile(numero, error);
    if (nombre == "ECUADOR") return ValidaDocEcuador(numero, error);
    if (nombre == "PARAGUAY") return ValidaNroParaguay(numero, error);
    if (nombre == "URUGUAY") return ValidaDocUruguay(numero, error);
    if (nombre != "BRASIL") return true;
    // Brazil's rule follows the code of ROMBRASIL; without a row the code is empty.
    ado::RecordsetPtr rs;
    std::string rom;
    if (Globales::DataBase().GetRs("SELECT cptrnat FROM PTR WHERE ctpt = 'ROMBRASIL' ORDER BY aptr",
                                   rs))
        rom = UtilFnc::NzStr(rs->Value("cptrnat"));
    rs->Close();
    if (rom == "1") return ValidaDocBrasil(numero, error);
    if (rom == "2") {
        std::string propio;
        // Either format is enough. The first attempt writes its text to a throwaway string, so a
        // number accepted by the second leaves no error behind, and one refused by both reports
        // the second rule's text.
        return ValidaDocBrasil(numero, propio) || ValidaDocBrasilBR(numero, error);
    }
    if (rom == "3") return ValidaDocBrasilBR(numero, error);
    return true;
}

// Ecuador has a rule for declarations but none here, so its certificate numbers pass.
bool ValidaFormatoPACMercosur(const std::string& numero, const std::string& pais,
                              std::string& error) {
    const std::string nombre = DescPaisMercosur(pais);
    if (nombre == "BOLIVIA") return ValidaPACBolivia(numero, error);
    if (nombre == "BRASIL") return ValidaPACBrasil(numero, error);
    if (nombre == "CHILE") return ValidaPACChile(numero, error);
    if (nombre == "PARAGUAY") return ValidaNroParaguay(numero, error);
    if (nombre == "URUGUAY") return ValidaPACUruguay(numero, error);
    return true;
}

bool ValidaDocBrasil(const std::string& numero, std::string& error) {
    // Worked example: 2050000001 sums 2×11 + 5×9 + 1×2 = 69, remainder 3, check digit 8, so
    // 20500000018 passes.
    return Brasil11(numero, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}, error);
}

bool ValidaPACBrasil(const std::string& numero, std::string& error) {
    // Only the first two weights differ from the declaration's. The same 2050000001 now sums 6 +
    // 45 + 2 = 53, remainder 9, so its check digit is 2 and not 8.
    return Brasil11(numero, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}, error);
}

// Takes two year digits, "BR", nine digits and a check digit. For 17BR000000001 the sum is 12 + 77
// + 2 = 91, remainder 3, so 17BR0000000018 carries the right check digit.
bool ValidaDocBrasilBR(const std::string& numero, std::string& error) {
    const Numero n(numero);
    if (n.Largo() != 14) return Falla(9215, error);
    if (!n.Digitos(1, 2) || !n.Es(3, "BR") || !n.Digitos(5, 14)) return Falla(9216, error);
    const long anio = n.Valor(1, 2);
    const long tope = static_cast<long>(rt::Val(rt::Mid(AnioOperacion(), 3, 2)));
    if (anio < 17 || anio > tope) return Falla(9162, error);
    // The check digit is left out of this range, so a number of nine zeros is refused whatever
    // digit follows it.
    if (n.Valor(5, 13) == 0) return Falla(9216, error);
    // Characters 3-4 take no weight.
    static constexpr std::array<long, 11> kPosiciones = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    long suma = 0;
    int peso = 12;
    // The weight falls from 12 at character 1 to 2 at character 13, one step per listed position,
    // so the order of the list matters.
    for (long p : kPosiciones) suma += n.Digito(p) * peso--;
    if (n.Digito(14) != DigitoModulo11(suma)) return Falla(9163, error);
    return true;
}

bool ValidaDocUruguay(const std::string& numero, std::string& error) {
    long n = 0;
    if (!Uruguay(numero, n, error)) return false;
    // Declarations take 500000 to 659999 and 750000 to 999999. Certificates take 1 to 499999, so
    // no number passes both rules.
    if (n > 499999 && (n <= 659999 || n >= 750000)) return true;
    return Falla(9172, error);
}

bool ValidaPACUruguay(const std::string& numero, std::string& error) {
    long n = 0;
    if (!Uruguay(numero, n, error)) return false;
    if (n >= 1 && n <= 499999) return true;
    return Falla(9171, error);
}

bool ValidaNroParaguay(const std::string& numero, std::string& error) {
    const Numero n(numero);
    if (n.Largo() != 16) return Falla(9164, error);
    if (!n.Digitos(1, 2)) return Falla(9165, error);
    const long anio = n.Valor(1, 2);
    // The year has two digits, so the operation year is reduced by 2000 before comparing; 2024
    // allows 05 to 24.
    if (anio < 5 || anio > AnioNumero() - 2000) return Falla(9165, error);
    if (!n.Digitos(3, 5)) return Falla(9166, error);
    if (!n.Digitos(10, 15)) return Falla(9167, error);
    // The check letter of the system's own sixteen-character identifiers.
    if (rt::Right(numero, 1) != Catalogo::LetraControl(rt::Left(numero, 15)))
        return Falla(9168, error);
    return true;
}

bool ValidaDocChile(const std::string& numero, std::string& error) {
    const Numero n(numero);
    if (n.Largo() != 8) return Falla(9197, error);
    if (!n.Digitos(1, 7)) return Falla(9198, error);
    if (Interruptor("CTRLDECCHI")) {
        static constexpr std::array<int, 7> kPesos = {2, 7, 6, 5, 4, 3, 2};
        long suma = 0;
        for (long p = 1; p <= 7; ++p) suma += n.Digito(p) * kPesos[static_cast<size_t>(p - 1)];
        // k runs from 1 to 11; 11 is written 0 and 10 is written as a capital K. 1000000 sums 2,
        // giving 10000009, while 0000006 sums 12, giving 0000006K.
        const long k = 11 - suma % 11;
        const char32_t control = k == 11 ? U'0' : k == 10 ? U'K' : static_cast<char32_t>(U'0' + k);
        if (n.En(8) != control) return Falla(9199, error);
        return true;
    }
    // The weighted sum of characters 1-7 plus the check digit is a multiple of 11.
    static constexpr std::array<int, 7> kPesos = {3, 2, 7, 6, 5, 4, 3};
    if (!Numero::EsDigito(n.En(8))) return Falla(9199, error);
    // Adding the digit twice lets the remainder be compared with the digit itself. For 10000008
    // the sum is 16 + 3 = 19, remainder 8, which matches.
    long suma = 2L * n.Digito(8);
    for (long p = 1; p <= 7; ++p) suma += n.Digito(p) * kPesos[static_cast<size_t>(p - 1)];
    if (suma % 11 != n.Digito(8)) return Falla(9199, error);
    return true;
}

bool ValidaPACChile(const std::string& numero, std::string& error) {
    const Numero n(numero);
    if (n.Largo() != 10) return Falla(9200, error);
    if (!n.Digitos(1, 10)) return Falla(9198, error);
    return true;
}

bool ValidaDocBolivia(const std::string& numero, std::string& error) {
    return Bolivia(numero, error);
}

bool ValidaPACBolivia(const std::string& numero, std::string& error) {
    return Bolivia(numero, error);
}

// The seventeen characters split into a three-character ECUDIS code, a four-digit year, a
// two-character ECUREG code and eight digits.
bool ValidaDocEcuador(const std::string& numero, std::string& error) {
    const Numero n(numero);
    if (n.Largo() != 17) return Falla(9207, error);
    if (!EnGrupo("ECUDIS", rt::Left(numero, 3))) return Falla(9208, error);
    if (!n.Digitos(4, 7)) return Falla(9209, error);
    const long anio = n.Valor(4, 7);
    if (anio < 2013 || anio > AnioNumero()) return Falla(9209, error);
    if (!EnGrupo("ECUREG", rt::Mid(numero, 8, 2))) return Falla(9210, error);
    if (!n.Digitos(10, 17)) return Falla(9211, error);
    return true;
}

// Succeeds only for a country whose row is flagged "S"; otherwise the picture is left untouched.
bool GetFormatoItemDE(const std::string& pais, std::string& picture) {
    FormatoItem f;
    if (!LeeFormato(pais, true, f)) return false;
    picture = f.picture;
    return true;
}

bool ValidaItemDE(const std::string& item, const std::string&, const std::string& picture,
                  std::string& error) {
    // The length must equal the picture's, so leading zeros have to be typed or filled in
    // beforehand.
    if (rt::Len(item) != rt::Len(picture)) return Falla(1022, error);
    if (!rt::IsNumeric(item)) return Falla(814, error);
    return true;
}

// An item that formats to the picture itself, such as zero against a picture of zeros, counts as
// not given, just like an empty one.
bool ItemDEInformado(const std::string& item, const std::string& picture) {
    return !item.empty() &&
           rt::Left(rt::Format(rt::Variant(item), picture), rt::Len(picture)) != picture;
}

bool FormateaItemDE(const std::string& pais, std::string& item, std::string& error) {
    FormatoItem f;
    // A country without a FORMRC row sets no demand, so the item is accepted unchanged.
    if (!LeeFormato(pais, false, f)) return true;
    const std::string& p = f.picture;
    // "O" requires an item and is the one kind that can fail. "P" replaces whatever was given with
    // the picture, and "V" formats it through the picture.
    if (f.tipo == "O") {
        if (!ItemDEInformado(item, p)) return Falla(1022, error);
    } else if (f.tipo == "P") {
        if (!item.empty()) item = p;
    } else if (f.tipo == "V") {
        // An item longer than the picture, or one whose row is not flagged "S", stays as given and
        // is still accepted.
        if (!item.empty() && f.obligado == "S" && rt::Len(item) <= rt::Len(p))
            item = rt::Format(rt::Variant(item), p);
    }
    return true;
}

}  // namespace BatchFnc
