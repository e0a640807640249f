// The referenced-declaration and importer validators.
#include <optional>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/ICaratula.h"
#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/host.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/date.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"

namespace LeeArchivo {

// Each early return must count as a refusal, so cancel starts true and is cleared only after the
// last check. The identifier is read by position: characters 3 to 5 are the customs office, 6 to 9
// the destination type, and from 16 on the control letter, which is worked out from the first 15.
void ValidaIdal(std::string& idal, bool& cancel, ICaratula* form, std::string& mensaje) {
    cancel = true;
    detail::Modifica(form);
    bool sinCancelar = false;
    auto rechaza = [&](int32_t numero) { detail::Rechaza(numero, "", sinCancelar, form, mensaje); };
    if (rt::Mid(idal, 16) != Catalogo::LetraControl(rt::Left(idal, 15))) return rechaza(402);
    const std::string aduana = rt::Mid(idal, 3, 3);
    // The current office passes without a lookup; another one passes only when it is linked to it.
    if (aduana != Globales::gAduanaActual &&
        !later::LeeArchivo::EsAduanaVinculada(Globales::gAduanaActual, aduana))
        return rechaza(9106);
    ado::RecordsetPtr sta;
    if (!detail::Vigente("STA", "ISTA", rt::Mid(idal, 6, 4), "DSTAEFF", "DSTAFIN", sta))
        return rechaza(410);
    std::string deposito;
    Globales::DataBase().PtrNat("ESN", 2, deposito);
    // A Null indicator is no storage type.
    const rt::Variant indicador = sta->Value("CSTADEPALM");
    if (indicador.IsNull() || UtilFnc::NzStr(indicador) != deposito) return rechaza(9076);
    cancel = false;
}

// A refusal sets cancel, but without a form a pass leaves it untouched, so the caller must bring
// it in as false. With a form the check goes on to fill the cover and to ask for the VAT
// condition.
void ValidaNddtimmioe(std::string& cuit, bool& cancel, bool& conForm, std::string& tipo,
                      std::string& nombreOut, ICaratula* form, std::string& mensaje,
                      bool& /*sinUso*/) {
    CDataBase& db = Globales::DataBase();
    // The hourglass while the server is asked; the default pointer on every way out.
    std::optional<forms::Hourglass> reloj;
    if (conForm) {
        detail::Modifica(form);
        reloj.emplace();
    }
    auto normal = [&] {
        if (reloj) reloj->Normal();
    };
    std::vector<std::string> persona;
    std::string errOut;
    if (!TekalSrv::ConsultaImpExp(cuit, persona, conForm, errOut)) {
        cancel = true;
        normal();
        // When the server gives no text the message stays as it was, and cancel alone tells of the
        // failure.
        if (!conForm && !errOut.empty()) mensaje = errOut;
        return;
    }
    auto rechaza = [&](int32_t numero) {
        cancel = true;
        if (conForm) {
            Catalogo::MsgError(numero);
            normal();
        } else {
            // As for a person the server does not know: the number alone.
            mensaje = std::to_string(numero);
        }
    };
    if (db.NatPtr("ETAIPR", persona[7]) != 1) return rechaza(420);
    // The person needs 365 days at the operation date; an empty start date skips the test. From 1
    // March 2023, an operation on 28 February 2024 counts 364 days and is refused with 421, while
    // the 29th counts 365 and passes.
    if (db.NatPtr("TABON", persona[1]) == 1 && !persona[8].empty()) {
        const rt::Date desde = rt::Date::Parse(persona[8]);
        const rt::Date operacion = rt::Date::Parse(db.OperDate());
        if (rt::Date::DaysBetween(desde, operacion) < 365) return rechaza(421);
    }
    if (persona[9] != Globales::gCodSi && TipoDest::EsGoper(tipo, "")) return rechaza(412);

    if (!conForm) {
        nombreOut = persona[5];
        return;
    }
    if (form) {
        form->gLiprdir = persona[6];
        form->gCtproca = persona[1];
        form->Etiqueta("LaLddtnomioeDesc").SetCaption(persona[5]);
    }
    normal();
    if (db.PtrCNat("CTRLIVA", 1) != "S" || !form) return;

    dorquin::Dorquin& iva = form->Control("AcCddtiva");
    // The control is obligatory while its value is being settled. Both refusals below return with
    // it in that state; only an accepted condition changes the usage and writes the value.
    iva.SetTypeUse(dorquin::CK_TypeUse::TObligatory);
    std::string condicion;
    int16_t numero = 0;
    errOut.clear();
    // The call shows the hourglass while it waits.
    if (!TekalSrv::ConsultaCtrVrs(cuit, condicion, numero, conForm, errOut)) {
        cancel = true;
        return;
    }
    // The flag is read right after the validator, so it must not carry an earlier true into it.
    cancel = false;
    std::string sinMensaje;
    ValidaCddtiva(condicion, cancel, form, sinMensaje);
    if (cancel) return;
    iva.SetTypeUse(dorquin::CK_TypeUse::TStriking);
    iva.SetValue(rt::Variant(condicion));
}

}  // namespace LeeArchivo
