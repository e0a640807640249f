// The complementary-information validators and the test of a number written with a mask.
#include <exception>
#include <optional>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/ICaratula.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "dorquin/dorquin.h"
#include "forms/msgbox.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/date.h"
#include "rt/format.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;

constexpr long kTituloError = 303;  // "Error"
constexpr const char* kNoNumerico = "Valor del dato complementario, dato no numérico";
constexpr const char* kFechaInvalida = "Valor del dato complementario, fecha no válida";
constexpr const char* kTamanio = "Valor del dato complementario, tamaño del dato no válido";
constexpr const char* kCodigo = "Valor del dato complementario, código inválido";

// EsNumeroValido refuses a number with more significant digits than this; it does not round it.
constexpr int kMaxSignificativos = 15;

// ValidaMcpl picks the date and number checks by tipo, and the TABON lookup by letra. It tests a
// date without reading largo, so the 0 given for dates does not refuse them there.
struct Clase {
    const char* letra;
    CK_TIPOS tipo;
    int16_t largo;
};

// The kind of a value by the option of its kind code in group TIPO.
Clase ClaseDe(int16_t opcion) {
    switch (opcion) {
        case 1:
            return {"N", CK_TIPOS::TDecimal, 13};
        case 2:
            return {"T", CK_TIPOS::TText, 40};
        case 3:
            return {"B", CK_TIPOS::TText, 1};
        case 4:
            return {"D", CK_TIPOS::TDate, 0};
        default:
            // An option outside 1 to 4 is handled as a text of one character.
            return {"T", CK_TIPOS::TText, 1};
    }
}

// Digits, sign and one decimal point; empty when the text is none of these.
struct Numero {
    bool negativo = false;
    std::string enteros, decimales;
};

bool Significativos(const Numero& n) {
    const size_t uno = n.enteros.find_first_not_of('0');
    std::string digitos = uno == std::string::npos ? "" : n.enteros.substr(uno);
    std::string fraccion = n.decimales;
    while (!fraccion.empty() && fraccion.back() == '0') fraccion.pop_back();
    // Zeros after the point count only behind a nonzero integer part: 1.002 has four digits, 0.002
    // has one.
    if (digitos.empty()) {
        const size_t f = fraccion.find_first_not_of('0');
        fraccion = f == std::string::npos ? "" : fraccion.substr(f);
    }
    return static_cast<int>(digitos.size() + fraccion.size()) <= kMaxSignificativos;
}

// Rebuilds the text with "." as decimal point, whatever separators it was read with. A missing
// integer part becomes 0, so a minus sign with decimals 5 gives -0.5.
rt::Decimal Valor(const Numero& n) {
    const std::string texto = (n.negativo ? "-" : "") + (n.enteros.empty() ? "0" : n.enteros) +
                              (n.decimales.empty() ? "" : "." + n.decimales);
    return rt::Decimal::Parse(texto);
}

// The number of a text under the mask's separators (thousands skipped).
std::optional<Numero> LeeConMascara(const std::string& texto, char miles, char decimal) {
    Numero n;
    bool enDecimales = false;
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c >= '0' && c <= '9') {
            (enDecimales ? n.decimales : n.enteros) += c;
        } else if (c == '-' && i == 0) {
            n.negativo = true;
        } else if (c == decimal && !enDecimales) {
            enDecimales = true;
        } else if (c != miles) {
            return std::nullopt;
        }
    }
    return n;
}

// A decimal number with "," as its decimal separator: blanks at both ends, a "-" in
// front, at most one "," and at least one digit.
std::optional<Numero> LeeRegional(const std::string& texto) {
    const std::string t = rt::Trim(texto);
    Numero n;
    bool enDecimales = false;
    bool digito = false;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            (enDecimales ? n.decimales : n.enteros) += c;
            digito = true;
        } else if (c == '-' && i == 0) {
            n.negativo = true;
        } else if (c == ',' && !enDecimales) {
            enDecimales = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digito) return std::nullopt;
    return n;
}

// cancel is set in both cases. With a control the user sees a message box and mensaje is
// untouched; without one, mensaje receives the text only if it arrived non-empty.
void RechazaDato(const char* texto, bool& cancel, dorquin::Dorquin* control, std::string& mensaje) {
    cancel = true;
    if (control) {
        MuestraMensaje(texto, forms::mb::OKOnly | forms::mb::Critical,
                       Recursos::LoadResString(kTituloError));
    } else if (!mensaje.empty()) {
        mensaje = texto;
    }
}

// The date is printed back and compared, so a text that parses but is written differently from the
// short form is refused.
bool EsFechaCorta(const std::string& valor) {
    const auto fecha = rt::Date::TryParse(valor);
    return fecha && rt::Format(*fecha, "Short Date") == valor;
}

}  // namespace

// Works in two modes. Without a form it returns letra, tipo and largo for a later ValidaMcpl call;
// with one it sets up the value control AcMcpl and fills only letra, leaving tipo and largo as
// they came.
void ValidaCzcp(std::string& codigo, bool& cancel, ICaratula* form, std::string& letra,
                int32_t& tipo, int16_t& largo, std::string& mensaje) {
    detail::Modifica(form);
    CDataBase& db = Globales::DataBase();
    const rt::Variant dia(rt::Date::Parse(db.OperDate()));
    ado::RecordsetPtr zcp;
    // The start date is inclusive and the end date exclusive: a row ending on the 10th is no
    // longer in force on the 10th. The same day is therefore bound twice.
    if (!db.GetRs("SELECT * FROM ZCP WHERE CZCP = ? AND IZCPIG = 'G' AND DZCPINI <= ? And "
                  "DZCPFIN > ? ORDER BY DZCPINI",
                  {rt::Variant(codigo), dia, dia}, zcp)) {

        detail::Rechaza(300, "", cancel, form, mensaje);
        return;
    }
    const Clase clase = ClaseDe(db.NatPtr("TIPO", UtilFnc::NzStr(zcp->Value("czcptyp"))));
    if (!form) {
        letra = clase.letra;
        tipo = static_cast<int32_t>(clase.tipo);
        largo = clase.largo;
        return;
    }
    dorquin::Dorquin& valor = form->Control("AcMcpl");
    if (clase.tipo == CK_TIPOS::TDecimal) {
        // Decimals take their mask from the ZCP row; the class length is applied only to the other
        // kinds.
        BMain::SetMascaraNum(valor, UtilFnc::NzStr(zcp->Value("czcpmascar")));
    } else {
        valor.SetTypeMask(clase.tipo);
        valor.SetMaxLength(clase.largo);
    }
    letra = clase.letra;
    // Kept in the form too: the value control's Tag holds its usage code.
    form->gTipoMcpl = clase.letra;
    valor.SetIsTextOk(false);
    // letra must already hold the new class here, because it decides between the database list and
    // no list.
    valor.SetTypeOfList(clase.tipo == CK_TIPOS::TDate ? CK_List::TAlmanac
                        : letra == "B"                ? CK_List::TValuesOfDB
                                                      : CK_List::TWithoutList);
    form->gICPLDIFF = UtilFnc::NzStr(zcp->Value("IZCPDIF"));
}

// With a control, letra and valor are overwritten from the screen and only the TABON check
// follows. Without one, the caller's valor is first checked against tipo and largo.
void ValidaMcpl(dorquin::Dorquin* control, bool& cancel, std::string& letra, std::string& valor,
                ICaratula* form, int32_t& tipo, int16_t& largo, std::string& mensaje) {
    if (control) {
        letra = form ? form->gTipoMcpl : control->Tag();
        valor = control->Text();
        detail::Modifica(form);
    } else {
        if (tipo == static_cast<int32_t>(CK_TIPOS::TDate)) {
            if (!EsFechaCorta(valor)) return RechazaDato(kFechaInvalida, cancel, control, mensaje);
        } else {
            // This mask makes "," the thousands and "." the decimal separator, so 12.5 passes and
            // 12,5 does not. A valid number must still fit largo.
            if (tipo == static_cast<int32_t>(CK_TIPOS::TDecimal) &&
                !EsNumeroValido(valor, "#,##0.0"))
                return RechazaDato(kNoNumerico, cancel, control, mensaje);
            if (rt::Len(valor) > largo) return RechazaDato(kTamanio, cancel, control, mensaje);
        }
    }
    if (letra == "B" && Globales::DataBase().NatPtr("TABON", valor) == -1)
        RechazaDato(kCodigo, cancel, control, mensaje);
}

// Reads the text twice, once under the mask and once with "," as decimal separator, and accepts it
// only if both give the same value. The mask reading skips thousands separators wherever they
// stand, so under "#,##0.0" the text 12,34 reads as 1234, then as 12.34, and is refused.
bool EsNumeroValido(const std::string& texto, const std::string& mascara) {
    try {
        // The separators are taken from positions 2 and 6 of the mask, so a shorter mask cannot
        // supply both.
        if (rt::Len(mascara) < 6) return false;
        const std::string milesTxt = rt::Mid(mascara, 2, 1);
        const std::string decimalTxt = rt::Mid(mascara, 6, 1);
        if (milesTxt.size() != 1 || decimalTxt.size() != 1) return false;
        const char miles = milesTxt[0];
        const char decimal = decimalTxt[0];

        const auto leido = LeeConMascara(rt::Trim(texto), miles, decimal);
        if (!leido || !Significativos(*leido)) return false;

        std::string comparacion = texto;
        // Trailing zeros go only when there is a decimal separator; otherwise 100 would shrink to
        // 1 and fail the comparison.
        if (comparacion.find(decimal) != std::string::npos) {
            while (!comparacion.empty() && comparacion.back() == '0') comparacion.pop_back();
            if (!comparacion.empty() && comparacion.back() == decimal) comparacion.pop_back();
        }
        comparacion = rt::Replace(comparacion, ".", ",");
        const auto regional = LeeRegional(comparacion);
        // A text without digits passes the mask reading and is refused here.
        if (!regional) return false;
        return Valor(*leido) == Valor(*regional);
    } catch (const std::exception&) {
        // Any failure of the reading is a text that is no number.
        return false;
    }
}

}  // namespace LeeArchivo
