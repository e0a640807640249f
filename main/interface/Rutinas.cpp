// Small checks of the reader that the cover sheet, the package forms and the tariff
// request loaders call too.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "items/ItemDb.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace LeeArchivo {

// The message doubles as the result: it is cleared first, and the pair is valid when no branch has
// filled it. A missing currency is reported before the amount is looked at, with its own text when
// both are missing.
bool ValidaMonedaMonto(const std::string& moneda, const rt::Decimal& monto, std::string& mensaje) {
    mensaje.clear();
    const bool cero = monto == rt::Decimal(0);
    if (moneda.empty()) {
        mensaje =
            cero ? "Ni la moneda ni el monto fueron informados." : "La moneda no fue informada.";
    } else if (cero) {
        mensaje = "El monto debe ser mayor que 0.";
    } else {
        ado::RecordsetPtr dev;
        if (!detail::Vigente("DEV", "CDEV", moneda, "DDEVEFF", "DDEVFIN", dev))
            mensaje = "No es una moneda válida.";
    }
    return mensaje.empty();
}

// Regroups the number as 3, 6 and the rest, so 9011234567 becomes 901-123456-7. Old hyphens are
// dropped first, which makes a second call on that result give the same text. The length is
// measured with the hyphens still in; outside 10 to 50 characters the text is left alone.
void FormateaNumIns(std::string& numero) {
    const long largo = rt::Len(numero);
    if (largo < 10 || largo > 50) return;
    std::string t = numero;
    UtilFnc::QuitaCaracter(t, "-");
    numero = rt::Mid(t, 1, 3) + "-" + rt::Mid(t, 4, 6) + "-" + rt::Mid(t, 10);
}

int16_t ValidaFormatoNumIns(const std::string& numero) {
    constexpr int16_t kMal = 9090;
    // This length test must come first, because the fixed positions read below exist only in a
    // text of 12 characters, such as 901-123456-7.
    if (numero.size() != 12) return kMal;
    // A group passes when it reads as a number: a sign, blanks around or a separator too.
    if (!rt::IsNumeric(numero.substr(0, 3)) || numero[3] != '-' ||
        !rt::IsNumeric(numero.substr(4, 6)) || numero[10] != '-' ||
        !rt::IsNumeric(numero.substr(11, 1)))
        return kMal;
    return 0;
}

// The failure flag is only ever set here, so the caller clears it beforehand. In mode 0 a failure
// leaves the condition and the number as they were; in the other mode both are emptied.
void CallCtrVrs(const std::string& cuit, bool& fallo, int16_t modo, std::string& condicion,
                int32_t& numero, forms::Form*, std::string& error) {
    std::string texto, errOut;
    int16_t n = 0;
    if (TekalSrv::ConsultaCtrVrs(cuit, texto, n, modo != 0, errOut)) {
        condicion = texto;
        numero = n;
        return;
    }
    fallo = true;
    if (modo == 0) {
        error = errOut.empty() ? "16" : errOut;
    } else {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        condicion.clear();
        numero = 0;
    }
}

// The checks that need no server come first: the CUIT itself (2003), then equality with the
// importer (2005). Those two refusals leave the name and address as the caller had them, since
// they are blanked only before the query.
void ValidaCuitTercero(const std::string& cuit, bool& fallo, std::string& nombre,
                       std::string& domicilio, const std::string& cuitImportador,
                       std::string& mensaje) {
    fallo = false;
    if (!Catalogo::ValidaCuit(cuit)) {
        fallo = true;
        mensaje = "2003";
        return;
    }
    if (cuit == cuitImportador) {
        fallo = true;
        mensaje = "2005";
        return;
    }
    std::vector<std::string> persona;
    std::string errOut;
    nombre.clear();
    domicilio.clear();
    if (!TekalSrv::ConsultaImpExp(cuit, persona, false, errOut)) {
        // No such person (422), or a call that failed: no refusal. A failed call leaves
        // its number in the message, with the flag clear, for the caller's warning.
        if (errOut != "422") mensaje = errOut.empty() ? "16" : errOut;
        return;
    }
    // The answer may hold fewer fields than expected, so each one is read only after checking the
    // size, and a missing one counts as empty.
    const std::string estado = persona.size() > 7 ? persona[7] : std::string();
    const int16_t opcion = Globales::DataBase().NatPtr("ETAIPR", estado);
    // States 1 and 3 are accepted for a third party, while ValidaNddtimmioe takes only 1 for the
    // importer.
    if (opcion != 1 && opcion != 3) {
        fallo = true;
        mensaje = "420";
        return;
    }
    nombre = persona.size() > 5 ? persona[5] : std::string();
    domicilio = persona.size() > 6 ? persona[6] : std::string();
}

// The two offices are looked up in different lists, so swapping the arguments asks a different
// question.
bool EsAduanaVinculada(const std::string& propia, const std::string& otra) {
    std::string grupo;
    if (!ItemDb::ExistePtrLNat("ADUREEMPVS", propia, "", grupo, 1)) return false;
    return ItemDb::ExistePtrLNat("ADUMANIVS", otra, "", grupo, 2);
}

// Gives 450 when the reason has no row in force, 451 when its row demands an authorisation that is
// empty, and 0 otherwise. An authorisation the reason does not demand is accepted.
int16_t ValidaCmotaut(const std::string& motivo, const std::string& autorizacion) {
    ado::RecordsetPtr mot;
    if (!detail::Vigente("MOT", "CMOTMOT", motivo, "DMOTEFF", "DMOTFIN", mot)) return 450;
    if (UtilFnc::NzStr(mot->Value("CMOTAUT")) == Globales::gCodSi && autorizacion.empty())
        return 451;
    return 0;
}

bool ValidaQddtregsus(const rt::Variant& plazo, std::string& mensaje) {
    const rt::Decimal valor =
        plazo.IsNull() ? rt::Decimal(0) : Catalogo::ValorDecimal(plazo.ToString());
    if (valor > rt::Decimal(0)) return true;
    // The message on entry chooses the channel: empty shows the box, any text is replaced by the
    // number.
    if (mensaje.empty())
        Catalogo::MsgError(2135, "");
    else
        mensaje = "2135";
    return false;
}

// Any TABON option from 0 up passes, not just the 1 that ValidaNddtimmioe tests for.
bool ValidaCddtfacpag(const std::string& valor) {
    return Globales::DataBase().NatPtr("TABON", valor) >= 0;
}

}  // namespace LeeArchivo
