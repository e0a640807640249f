// The cover-field validators of the adjustments, amounts, currencies, offices, country,
// motive, sale condition, VAT condition and sale closing date.
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/ICaratula.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "dorquin/dorquin.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/date.h"
#include "tables/TipoDest.h"

namespace LeeArchivo {

namespace {

using detail::Modifica;
using detail::Rechaza;
using dorquin::CK_TypeUse;

// Message 520 refuses an amount that is not above zero. The adjustments and the DDT amounts share
// it, so the callers add a suffix such as " (AJUDED)" that names the field; ValidaPorcen has its
// own number, 521.
constexpr int32_t kMonto = 520;

bool Positivo(const rt::Variant& valor) {
    return UtilFnc::NzDec(valor) > rt::Decimal(0);
}

// A code that must have a row of the table valid at the operation date.
bool Existe(const std::string& tabla, const std::string& clave, const std::string& valor,
            const std::string& desde, const std::string& hasta) {
    ado::RecordsetPtr rs;
    return detail::Vigente(tabla, clave, valor, desde, hasta, rs);
}

// Writes nothing to cancel when the code is valid, so a true passed in stays true. A caller that
// must know the outcome of this check alone passes a flag of its own, as ValidaCddtdevfle does.
void ValidaCodigo(const std::string& tabla, const std::string& clave, const std::string& valor,
                  const std::string& desde, const std::string& hasta, int32_t numero, bool& cancel,
                  ICaratula* form, std::string& mensaje) {
    Modifica(form);
    if (!Existe(tabla, clave, valor, desde, hasta)) Rechaza(numero, "", cancel, form, mensaje);
}

// The members without a message argument show their box with or without a form.
void ValidaPositivoConCaja(const rt::Variant& valor, bool& cancel, ICaratula* form, int32_t numero,
                           const std::string& sufijo) {
    Modifica(form);
    if (Positivo(valor)) return;
    cancel = true;
    Catalogo::MsgError(numero, sufijo);
}

// MDDTFLE and MDDTFOB come here. An amount of 0 is refused and ends the method, so neither the
// description nor Montos_Porcent is touched; with 150 and a form, the pair's description is
// cleared first and Montos_Porcent follows.
void ValidaMontoConMoneda(const rt::Variant& valor, bool& cancel, ICaratula* form,
                          dorquin::Dorquin* moneda, dorquin::Dorquin* monto, std::string& mensaje,
                          const char* sufijo) {
    Modifica(form);
    if (!Positivo(valor)) {
        Rechaza(kMonto, sufijo, cancel, form, mensaje);
        return;
    }
    if (!form) return;
    // Either pointer may be null, so the pair is dereferenced only when both are there.
    // Montos_Porcent runs in both cases.
    if (moneda && monto) BCompartido::LimpiaDescripcion(*moneda, *monto);
    form->Montos_Porcent();
}

}  // namespace

void ValidaAjuDed(const rt::Variant& valor, bool& cancel, ICaratula* form) {
    ValidaPositivoConCaja(valor, cancel, form, kMonto, " (AJUDED)");
}

void ValidaAjuInc(const rt::Variant& valor, bool& cancel, ICaratula* form) {
    ValidaPositivoConCaja(valor, cancel, form, kMonto, " (AJUINC)");
}

void ValidaPorcen(const rt::Variant& valor, bool& cancel, ICaratula* form) {
    ValidaPositivoConCaja(valor, cancel, form, 521, "");
    // The value is tested again because ValidaPositivoConCaja returns nothing and cancel may
    // already have been true on entry.
    if (form && Positivo(valor)) form->Montos_Porcent();
}

// Once the office code is found valid, one of two paths sets the control AcQddtregsus. An office
// other than gAduanaActual, on a side for which NatPtr answers 0, takes its term from
// PlazoTransito; the other offices go back to the motive's own validation, or to an empty term
// when there is no motive. Without a form, or under a type that EsRegimenZF accepts, only the code
// is checked.
void ValidaCddtBurdst(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje) {
    Modifica(form);
    if (!Existe("BUR", "CBUR", valor, "DBUREFF", "DBURFIN")) {
        Rechaza(430, "", cancel, form, mensaje);
        return;
    }
    if (!form) return;
    if (TipoDest::EsRegimenZF(Globales::gTipoDest, "")) return;
    CDataBase& db = Globales::DataBase();
    dorquin::Dorquin& plazo = form->Control("AcQddtregsus");
    if (valor != Globales::gAduanaActual && db.NatPtr("IMPEXP", Globales::gCstaImpExp) == 0) {
        std::string sinMensaje;
        const int16_t dias = BCompartido::PlazoTransito(valor, sinMensaje);
        if (dias == 0) {
            // A term of 0 cannot be used: say why the field is refused.
            Catalogo::MsgError(2222);
            cancel = true;
        } else if (dias < 0) {
            cancel = true;  // the term lookup has shown 2222
        } else {
            plazo.SetTypeUse(CK_TypeUse::TStriking);
            plazo.SetValue(rt::Variant(dias));
        }
        return;
    }
    // The motive and the term are set back to what the destination type gives them.
    dorquin::Dorquin& motivo = form->Control("AcCddtmot");
    motivo.SetIsTextOk(false);
    if (!UtilFnc::NzStr(motivo.Value()).empty()) {
        // A flag of its own: whatever the motive's validation decides does not cancel the office
        // field.
        bool sinCancelar = false;
        motivo.NewValidate(sinCancelar);
    } else {
        plazo.SetText("");
    }
    BMain::AplicaIndicador(plazo, "");
    plazo.SetIsTextOk(false);
}

void ValidaCddtdevass(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje) {
    ValidaCodigo("DEV", "CDEV", valor, "DDEVEFF", "DDEVFIN", 500, cancel, form, mensaje);
}

void ValidaCddtdevfle(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje) {
    // cancel may arrive true from the caller. The separate flag makes the step below depend on
    // this check alone, and a valid code leaves cancel as it came.
    bool rechazado = false;
    ValidaCodigo("DEV", "CDEV", valor, "DDEVEFF", "DDEVFIN", 500, rechazado, form, mensaje);
    if (rechazado) {
        cancel = true;
        return;
    }
    if (form) form->Control("AcMddtfle").SetTypeUse(CK_TypeUse::TObligatory);
}

void ValidaCddtdevfob(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje) {
    ValidaCodigo("DEV", "CDEV", valor, "DDEVEFF", "DDEVFIN", 500, cancel, form, mensaje);
}

void ValidaCddtincote(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje) {
    ValidaCodigo("INC", "CINC", valor, "DINCEFF", "DINCFIN", 470, cancel, form, mensaje);
}

void ValidaCddtiva(const std::string& valor, bool& cancel, ICaratula* form, std::string& mensaje) {
    Modifica(form);
    // -1 is the one answer refused; any other, 0 included, passes.
    if (Globales::DataBase().NatPtr("CONTRI", valor) == -1)
        Rechaza(2020, "", cancel, form, mensaje);
}

void ValidaCddtmot(const std::string& valor, bool& cancel, int16_t& plazo, ICaratula* form,
                   std::string& mensaje) {
    Modifica(form);
    // Set before the lookup, so an exception from the query leaves the field refused.
    cancel = true;
    // The motive of the declaration's side: a code may have a row for each side.
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!Globales::DataBase().ValidaRefCompuestos("MOT", "CMOTMOT", valor, "CMOTIMPEXP",
                                                  Globales::gCstaImpExp, fecha, "DMOTEFF",
                                                  "DMOTFIN", rs)) {
        Rechaza(450, "", cancel, form, mensaje);
        return;
    }
    cancel = false;
    // plazo is written only for a valid motive with a form; otherwise the caller's value stays, so
    // it must be initialised there.
    if (form) plazo = rt::Variant(UtilFnc::NzDec(rs->Value("nmotpla"))).ToInteger();
}

void ValidaCddtpaidst(const std::string& valor, bool& cancel, ICaratula* form,
                      std::string& mensaje) {
    Modifica(form);
    // Refused until found valid, as in ValidaCddtmot. Unlike ValidaCodigo, success writes false
    // and so clears a true passed in.
    cancel = true;
    if (!Existe("PAY", "CPAY", valor, "DPAYEFF", "DPAYFIN")) {
        Rechaza(440, "", cancel, form, mensaje);
        return;
    }
    cancel = false;
}

void ValidaDddtdjv(const rt::Variant& valor, bool& cancel, ICaratula* form, std::string& mensaje) {
    Modifica(form);
    const rt::Date operacion = rt::Date::Parse(Globales::DataBase().OperDate());
    // A date equal to the operation date passes. With an operation date of 10 May, 10 May is
    // accepted and 11 May is refused.
    if (valor.ToDate() > operacion) Rechaza(460, "", cancel, form, mensaje);
}

void ValidaMddtass(const rt::Variant& valor, bool& cancel, ICaratula* form, std::string& mensaje) {
    Modifica(form);
    if (!Positivo(valor)) Rechaza(kMonto, " (DDT.MDDTASS)", cancel, form, mensaje);
}

void ValidaMddtfle(const rt::Variant& valor, bool& cancel, ICaratula* form,
                   dorquin::Dorquin* moneda, dorquin::Dorquin* monto, std::string& mensaje) {
    ValidaMontoConMoneda(valor, cancel, form, moneda, monto, mensaje, " (DDT.MDDTFLE)");
}

void ValidaMddtfob(const rt::Variant& valor, bool& cancel, ICaratula* form,
                   dorquin::Dorquin* moneda, dorquin::Dorquin* monto, std::string& mensaje) {
    ValidaMontoConMoneda(valor, cancel, form, moneda, monto, mensaje, " (DDT.MDDTFOB)");
}

}  // namespace LeeArchivo
