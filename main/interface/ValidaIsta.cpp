// The destination-type validator: the type's side, the provisional identifier of a new
// declaration and, with the cover sheet, its captions and the usage of its fields.
#include <optional>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/ICaratula.h"
#include "core/RegistryNro.h"
#include "core/UtilFnc.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "forms/tabstrip.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "items/TercerorsOrg.h"
#include "rt/error.h"
#include "rt/text.h"
#include "tables/TipoDest.h"

namespace LeeArchivo {

namespace {

using dorquin::CK_TypeUse;

// The entry controls that take their usage from a GEN column, in this order.
struct UsoCampo {
    const char* control;
    const char* columna;
};
// One column may govern several controls: nddtimmioe sets both the importer and the VAT condition,
// and cddtmot both the reason and its term.
constexpr UsoCampo kUsos[] = {
    {"AcNddtimmioe", "nddtimmioe"}, {"AcCddtiva", "nddtimmioe"},
    {"AcLddtnomfod", "lddtnomfod"}, {"AcIdal", "idal"},
    {"AcCddtBurdst", "cddtburdst"}, {"AcCddtpaidst", "cddtpaidst"},
    {"AcNddtnumcvt", "nddtnumcvt"}, {"AcCddtmot", "cddtmot"},
    {"AcQddtregsus", "cddtmot"},    {"AcDddtdjv", "dddtdjv"},
};

// These are references, so Decide writes straight into the caller's variables. The side is written
// early and stays written if a later check refuses; the identifier and CDDTPRD are written only at
// the end of a run without a form.
struct Salidas {
    std::string& iddtOut;
    std::string& cddtprdOut;
    std::string& impExpOut;
    std::string& mensaje;
};

// Checks the type's own row, the agent, the office and the GEN row in that order, and stops at the
// first refusal. It sets cancel but does not clear it, so a pass shows only if the flag came in
// false.
void Decide(std::string& tipo, bool& cancel, ICaratula* form, const std::string& iddtActual,
            const std::string& pedidoNumero, Salidas out) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr sta;
    if (!detail::Vigente("STA", "ISTA", tipo, "DSTAEFF", "DSTAFIN", sta)) {
        detail::Rechaza(410, "", cancel, form, out.mensaje);
        return;
    }
    Globales::gStaEntidad = UtilFnc::NzStr(sta->Value("CSTAENT")) == Globales::gCodSi;
    // With no agent type set, this restriction does not apply.
    if (!Globales::gTipoAgente.empty() &&
        !TipoDest::HabilitadoAgente(Globales::gTipoAgente, tipo, "")) {
        detail::Rechaza(409, "", cancel, form, out.mensaje);
        return;
    }
    const std::string impExp = UtilFnc::NzStr(sta->Value("CSTAIMPEXP"));
    out.impExpOut = impExp;
    // A type marked this way needs the current office to be marked too; an office with no row in
    // force is refused with the same 411.
    if (UtilFnc::NzStr(sta->Value("CSTAGOPER")) == Globales::gCodSi) {
        ado::RecordsetPtr bur;
        if (!detail::Vigente("BUR", "CBUR", Globales::gAduanaActual, "DBUREFF", "DBURFIN", bur) ||
            UtilFnc::NzStr(bur->Value("CBURGOPER")) != Globales::gCodSi) {
            detail::Rechaza(411, "", cancel, form, out.mensaje);
            return;
        }
    }

    std::string iddt;
    // A given identifier is kept. A new one is built only for the cover or when an order number is
    // given; otherwise it stays empty and the caller without a form receives it empty.
    if (!iddtActual.empty()) {
        iddt = iddtActual;
        // The sequence of a stored identifier must be a number (13 otherwise).
        rt::Variant(rt::Mid(iddt, 10, 6)).ToLong();
    } else if (form || !pedidoNumero.empty()) {
        const int32_t numero = Registry::RegGetNroInt("");
        // Zero means no number was obtained. The cover gets only the cancel flag from here, while
        // a caller without a form also gets 490.
        if (numero == 0) {
            cancel = true;
            if (!form) detail::Rechaza(490, "", cancel, form, out.mensaje);
            return;
        }
        // The first argument is characters 9 and 10 of the operation date, which in a dd/mm/yyyy
        // text such as 15/03/2024 are 24.
        iddt = Catalogo::ArmaIddtext(rt::Mid(db.OperDate(), 9, 2), Globales::gAduanaActual, tipo,
                                     numero, "@");
    }
    Globales::gCstaImpExp = impExp;

    if (form) {
        form->Etiqueta("LaIstaDesc").SetCaption(UtilFnc::NzStr(sta->Value("LSTA")));
        const std::string organismo = UtilFnc::NzStr(sta->Value("CSTAORG"));
        form->Control("AcOrganismo").SetValue(rt::Variant(organismo));
        form->gCddttin = UtilFnc::NzStr(sta->Value("CSTATIN"));
        // Cleared before the test so that a type without an organisation does not keep the value
        // of the type chosen earlier. The label below is emptied for the same reason, and stays
        // empty when the organisation is not recognised.
        form->gCddtetaaux.clear();
        forms::Label& etiquetaOrg = form->Etiqueta("lblDecOrganismo");
        etiquetaOrg.SetCaption("");
        if (!organismo.empty()) {
            std::string nombre;
            if (TercerorsOrg::ValidaOrganismo(organismo, nombre)) etiquetaOrg.SetCaption(nombre);
            form->gCddtetaaux = db.PtrCNat("ESTAUX", 1);
        }
    }

    // On the cover, the captions and values above have already changed when this lookup refuses
    // the type.
    ado::RecordsetPtr gen;
    if (!detail::Vigente("GEN", "ISTA", tipo, "DGENEFF", "DGENFIN", gen)) {
        detail::Rechaza(492, "", cancel, form, out.mensaje);
        return;
    }
    // Without a form the results go out through the references; with one they go only to the
    // captions, and both output texts stay untouched.
    if (!form) {
        out.cddtprdOut = UtilFnc::NzStr(gen->Value("CDDTPRD"));
        out.iddtOut = iddt;
        return;
    }
    form->Etiqueta("LaCddtprdDesc").SetCaption(UtilFnc::NzStr(gen->Value("CDDTPRD")));
    for (const UsoCampo& u : kUsos)
        BMain::AplicaIndicador(form->Control(u.control), UtilFnc::NzStr(gen->Value(u.columna)));
    form->IndicadoresInfGral(*gen);
    form->IndicadoresMontos(*gen);
    form->IndicadoresTerceros(*gen);
    form->IndicadoresInfCompl(*gen);
    form->IndicadoresFactura();
    // Set after the indicator calls, so that nothing they apply can override the usage of these
    // two controls.
    form->Control("AcOrganismo").SetTypeUse(CK_TypeUse::TStriking);
    form->Control("AcIsta").SetTypeUse(CK_TypeUse::TStriking);
    form->Etiqueta("LaIddtextDesc").SetCaption(iddt);
    form->TInfo().SetEnabled(true);
}

}  // namespace

// Wraps Decide so that a raised error becomes a refusal, except on the cover when the database
// cannot be reached. A sequence that is not a number, for instance, raises 13 in Decide and ends
// here with cancel true.
void ValidaIsta(std::string& tipo, bool& cancel, ICaratula* form, const std::string& iddtActual,
                std::string& iddtOut, std::string& cddtprdOut, std::string& impExpOut,
                std::string& mensaje, const std::string& pedidoNumero) {
    // Stays empty without a form, so the reader's runs leave the mouse pointer alone.
    std::optional<forms::Hourglass> reloj;
    if (form) {
        form->gDDTModif = true;
        reloj.emplace();
    }
    try {
        Decide(tipo, cancel, form, iddtActual, pedidoNumero,
               {iddtOut, cddtprdOut, impExpOut, mensaje});
    } catch (const rt::Error& e) {
        // On the cover, the database out of reach is no refusal of the type: the form shows
        // it with what to check, and the type stays unchecked for OK.
        if (form && CDataBase::SinServidor(e)) throw;
        cancel = true;
        const std::string numero = std::to_string(e.Number());
        if (form) {
            // The pointer goes back to normal before the error is shown, so the user does not face
            // the box under an hourglass.
            reloj->Normal();
            Frontera::MuestraErrorNumero(e);
        } else if (!mensaje.empty()) {
            mensaje = "[" + numero + "] - " + e.Description();
        }
    }
    if (reloj) reloj->Normal();
}

}  // namespace LeeArchivo
