// Identifiers of declarations to be cancelled and of new declarations, and the layout
// and check letter of tariff positions.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/RegistryNro.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "rt/text.h"

namespace BCompartido {

namespace {

bool EsDigito(const std::string& c) {
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

// The check digit of an identifier made outside the system: characters 1-2, 3-5 and
// 10-15 weighted 7, 1, 3, 9, ... and summed in 16 bits.
int DigitoExterno(const std::string& iddt) {
    static constexpr int kPesos[] = {7, 1, 3, 9, 7, 1, 3, 9, 7, 1, 3};
    const std::string cifras = rt::Mid(iddt, 1, 5) + rt::Mid(iddt, 10, 6);
    int16_t suma = 0;
    for (long i = 0; i < 11; ++i) {
        const std::string c = rt::Mid(cifras, i + 1, 1);
        const int valor = EsDigito(c) ? c[0] - '0' : 0;
        suma = static_cast<int16_t>(suma + valor * kPesos[i]);
    }
    const int digito = 10 - suma % 10;
    return digito == 10 ? 0 : digito;
}

}  // namespace

int16_t VerifIddtCancelada(const std::string& /*aduana*/, const std::string& iddt) {
    const long largo = rt::Len(iddt);
    if (largo == 12) return SonDigitos(iddt, 2, 12) ? 1 : -1;
    if (largo != 16) return -1;
    CDataBase& db = Globales::DataBase();
    std::string fecha;
    if (!db.ValidaRefSimple("BUR", "CBUR", rt::Mid(iddt, 3, 3), fecha, "DBUREFF", "DBURFIN"))
        return -3;
    fecha.clear();
    if (!db.ValidaRefSimple("STA", "ISTA", rt::Mid(iddt, 6, 4), fecha, "DSTAEFF", "DSTAFIN"))
        return -4;
    const std::string ultimo = rt::Right(iddt, 1);
    if (!EsDigito(ultimo)) return ultimo == Catalogo::LetraControl(rt::Left(iddt, 15)) ? 0 : -2;
    if (DigitoExterno(iddt) != ultimo[0] - '0') return -1;
    forms::MsgBox("Usted está cancelando la destinacion NO Novra: " + iddt, forms::mb::Information,
                  "SISTEMA Novra");
    return 1;
}

std::string NuevoIddtExt() {
    const int32_t n = Registry::RegGetNroInt(Globales::gTipoDest);
    if (n == 0) return "";
    return Catalogo::ArmaIddtext(rt::Mid(Globales::DataBase().OperDate(), 9, 2),
                                 Globales::gAduanaActual, Globales::gTipoDest, n, "@");
}

bool DigitoPosicion(const std::string& posicion) {
    static constexpr int kPesos[] = {31, 29, 19, 17, 13, 11, 9, 7, 5, 3, 2, 1};
    static const std::string kLetras = "ABCDEFGHJKLMNPQRTUVWXYZ";
    const long largo = rt::Len(posicion);
    if (largo == 0) return false;
    int suma = 0;
    size_t i = 0;
    for (long p = 1; p < largo; ++p) {
        const std::string c = rt::Mid(posicion, p, 1);
        if (c == ".") continue;
        // Past the twelfth weight the position has no layout this rule knows.
        if (i >= std::size(kPesos)) return false;
        const int codigo = static_cast<unsigned char>(c[0]);
        suma += kPesos[i] * (codigo - 48);
        ++i;
    }
    int k = suma % 23;
    if (k < 0) k += 23;
    return rt::Right(posicion, 1) == kLetras.substr(static_cast<size_t>(k), 1);
}

bool SonDigitos(const std::string& texto, int16_t primero, int16_t ultimo) {
    for (long i = primero; i <= ultimo; ++i)
        if (!EsDigito(rt::Mid(texto, i, 1))) return false;
    return true;
}

bool FormatoPosicion(const std::string& posicion) {
    const long largo = rt::Len(posicion);
    const bool letraFinal = !EsDigito(rt::Right(posicion, 1));
    if (largo == 15) {
        if (rt::Mid(posicion, 5, 1) != "." || rt::Mid(posicion, 8, 1) != "." ||
            rt::Mid(posicion, 11, 1) != "." || !letraFinal)
            return false;
        return SonDigitos(posicion, 1, 4) && SonDigitos(posicion, 6, 7) &&
               SonDigitos(posicion, 9, 10) && SonDigitos(posicion, 12, 14);
    }
    if (largo == 12) return letraFinal && SonDigitos(posicion, 1, 11);
    return false;
}

bool ValidaPosicion(std::string& posicion) {
    const long largo = rt::Len(posicion);
    if (largo == 12) {
        if (rt::InStr(posicion, ".") > 0) {
            posicion = "Formato incorrecto.";
            return false;
        }
        posicion = rt::Mid(posicion, 1, 4) + "." + rt::Mid(posicion, 5, 2) + "." +
                   rt::Mid(posicion, 7, 2) + "." + rt::Mid(posicion, 9, 4);
    } else if (largo != 15) {
        // Only the two layouts of a position are checked further.
        posicion = "Formato incorrecto.";
        return false;
    }
    if (DigitoPosicion(posicion)) return true;
    posicion = "Dígito verificador incorrecto.";
    return false;
}

}  // namespace BCompartido
