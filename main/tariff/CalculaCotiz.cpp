/*
 * Fetches exchange rates from the sd_impco service, holds two of them for the whole program and
 * converts amounts with them. Cotizacion is the common path: it resolves the currencies, calls
 * CalculoCotizacion and stores an accepted rate, while the conversions fetch only when no rate
 * above 0 is held. The error argument works both ways: non-blank text on entry asks for silence
 * and brings the message back in it, blank text lets failures appear in boxes. LimpiaCotizaciones
 * must run before a rate for other conditions is wanted.
 */
#include "tariff/CalculaCotiz.h"

#include <optional>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "forms/host.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace {

constexpr int kCritico = forms::mb::OKOnly | forms::mb::Critical;
// Catalogue message numbers. kErrorServicio is the box text for a zero rate in Cotizacion but the
// box title for a short answer in CalculoCotizacion.
constexpr int32_t kTituloServicio = 2100;
constexpr int32_t kErrorServicio = 30;

// The held rates: unset until their first successful fetch.
std::optional<rt::Decimal> gCotLiq;
// The date and impExp used for a fetch are not kept with the rate, so a conversion asked for
// another date still uses the held one.
std::optional<rt::Decimal> gCotDol;

bool Silencioso(const std::string& error) {
    return !rt::Trim(error).empty();
}

std::string Mensaje(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

// An amount of the answer, written with "." as its decimal mark.
rt::Decimal Importe(const std::string& texto) {
    // "12,50" is read as 12.50. The text must not carry thousands separators, since "1.234,50"
    // would end up with two points.
    std::string t = texto;
    for (char& c : t)
        if (c == ',') c = '.';
    return rt::Decimal::Parse(rt::Trim(t));
}

// A field of the answer; "" where the answer has none.
std::string Campo(later::ISrvBuf& buf, int16_t linea, int16_t campo) {
    try {
        return buf.GetField(linea, campo);
    } catch (const rt::Error&) {
        return {};
    }
}

// Unset reads as 0, so a single "<= 0" test covers both a missing and an unusable rate.
rt::Decimal Tenida(const std::optional<rt::Decimal>& cot) {
    return cot.value_or(rt::Decimal());
}

// Fetches the rate from the liquidation currency into `grupoDestino`'s currency. A rate of
// 0 is refused as a failed fetch would be; the held rate keeps its value on failure.
bool Cotizacion(const char* grupoDestino, std::optional<rt::Decimal>& tenida,
                const std::string& fecha, const std::string& impExp, std::string& error) {
    CDataBase& db = Globales::DataBase();
    const std::string desde = db.PtrCNat("DEVLIQ", 1);
    const std::string hacia = db.PtrCNat(grupoDestino, 1);
    if (desde == hacia) {
        tenida = rt::Decimal(1);
        return true;
    }
    rt::Decimal convertido, cotizacion;
    // Noted before the call, because CalculoCotizacion may write to error and the caller's choice
    // could no longer be read from it.
    const bool silencioso = Silencioso(error);
    if (!CruceExpo::CalculoCotizacion(desde, hacia, fecha, rt::Decimal(100), "PAG", impExp,
                                      convertido, cotizacion, error))
        return false;
    // A zero must not be held: ConvLiqDolar and ConvDolarLiq divide by these rates.
    if (cotizacion.IsZero()) {
        if (silencioso)
            error = Mensaje(kErrorServicio);
        else
            forms::MsgBox(Mensaje(kErrorServicio), kCritico, Mensaje(kTituloServicio));
        return false;
    }
    tenida = cotizacion;
    return true;
}

// Both rates held above 0, fetched with boxes for failures where they are not.
bool AmbasCotizaciones(const std::string& fecha, const std::string& impExp) {
    std::string error;
    if (Tenida(gCotLiq) <= rt::Decimal() && !CalculaCotiz::CotizacionLiq(fecha, impExp, error))
        return false;
    // Text left by the first fetch would make the second one silent.
    error.clear();
    if (Tenida(gCotDol) <= rt::Decimal() && !CruceExpo::CotizacionDolar(fecha, impExp, error))
        return false;
    return true;
}

}  // namespace

namespace CruceExpo {

bool CalculoCotizacion(const std::string& desde, const std::string& hacia, const std::string& fecha,
                       const rt::Decimal& monto, const std::string& tipo, const std::string& impExp,
                       rt::Decimal& convertido, rt::Decimal& cotizacion, std::string& error) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    // The service reads these by position; the loop's bound of 8 must follow the array's length.
    const std::string campos[] = {
        desde, hacia,  fecha, ItemDb::FormatoDecimal(rt::Variant(monto), 2),
        tipo,  impExp, "P",   Globales::gAduanaActual};
    for (int16_t f = 0; f < 8; ++f) buf->SetField(0, f, campos[f]);
    if (!TekalSrv::CallSrv("sd_impco", *buf, kTituloServicio, kErrorServicio, error)) {
        if (Silencioso(error)) {
            // The service layer left the number of its message.
            const auto numero = rt::Decimal::TryParse(rt::Trim(error));
            if (numero) error = Mensaje(static_cast<int32_t>(numero->ToInt64()));
        }
        return false;
    }
    if (buf->MaxLine() < 2) {
        const std::string texto = Campo(*buf, 0, 1);
        if (Silencioso(error))
            error = texto;
        else
            forms::MsgBox(texto, kCritico, Mensaje(kErrorServicio));
        return false;
    }
    // Both figures are parsed before either output is assigned, so an error here leaves the
    // caller's variables as they were.
    const rt::Decimal importe = Importe(buf->GetField(1, 0));
    const rt::Decimal tasa = Importe(buf->GetField(1, 1));
    convertido = importe;
    cotizacion = tasa;
    return true;
}

bool CotizacionDolar(const std::string& fecha, const std::string& impExp, std::string& error) {
    return Cotizacion("DEVDOL", gCotDol, fecha, impExp, error);
}

}  // namespace CruceExpo

namespace CalculaCotiz {

bool CotizacionLiq(const std::string& fecha, const std::string& impExp, std::string& error) {
    return Cotizacion("DEVLOC", gCotLiq, fecha, impExp, error);
}

// Does not fetch: an empty variant tells the caller that no rate is held.
rt::Variant GetCotLiq() {
    return gCotLiq ? rt::Variant(*gCotLiq) : rt::Variant();
}

bool ConvLocal(const rt::Decimal& monto, rt::Decimal& resultado, const std::string& impExp,
               std::string& error) {
    if (Tenida(gCotLiq) <= rt::Decimal() &&
        !CotizacionLiq(Globales::DataBase().OperDate(), impExp, error))
        return false;
    // The rate is set at this point, either held above 0 or just stored by CotizacionLiq. The
    // product is not rounded, unlike in the two conversions that use both rates.
    resultado = monto * *gCotLiq;
    return true;
}

bool ConvDolar(const rt::Decimal& monto, rt::Decimal& resultado, const std::string& fecha,
               const std::string& impExp, std::string& error) {
    if (Tenida(gCotDol) <= rt::Decimal() && !CruceExpo::CotizacionDolar(fecha, impExp, error))
        return false;
    resultado = monto * *gCotDol;
    return true;
}

bool ConvLiqDolar(const rt::Decimal& monto, rt::Decimal& resultado, const std::string& fecha,
                  const std::string& impExp) {
    if (!AmbasCotizaciones(fecha, impExp)) return false;
    // Rounding to 2 decimals comes once, after the division, so the intermediate product keeps its
    // precision.
    resultado = UtilFnc::Redondea(rt::Variant(monto * *gCotLiq / *gCotDol), 2);
    return true;
}

bool ConvDolarLiq(const rt::Decimal& monto, rt::Decimal& resultado, const std::string& fecha,
                  const std::string& impExp) {
    if (!AmbasCotizaciones(fecha, impExp)) return false;
    resultado = UtilFnc::Redondea(rt::Variant(monto * *gCotDol / *gCotLiq), 2);
    return true;
}

// Unsets both rates, so the next conversion that needs one fetches it again.
void LimpiaCotizaciones() {
    gCotLiq.reset();
    gCotDol.reset();
}

}  // namespace CalculaCotiz
