/*
 * Runs the card commands of the control: CallTarjeta checks the command word, hands over to one
 * method per command and turns run-time errors into message boxes. The commands share a Paso,
 * which remembers whether the card was powered on and holds the card request form, so that one
 * clean-up at the end serves them all. What is read from the card lands in desp_, which is also
 * what the property bag stores and restores. The default code's setting and the class registration
 * live here too.
 */
#include <memory>

#include "com/com.h"
#include "dorquin/property_bag.h"
#include "forms/host.h"
#include "hosvel/hosvel.h"
#include "rt/error.h"
#include "rt/text.h"
#include "textos.h"
#include "trelvin/card_forms.h"
#include "trelvin/trelvin.h"

namespace trelvin {

namespace {

constexpr const char* kClaveEntregada = "TROPEL";
constexpr long kArgumentoNoOpcional = 449;

void Mensaje(const std::string& texto, const char* titulo = textos::kError) {
    forms::MsgBox(texto, forms::mb::Critical, titulo);
}

}  // namespace

// Read anew on each call, so a changed setting counts at once. A failed read and an empty value
// both end in the delivered code.
std::string ClaveDefecto() {
    std::string v;
    try {
        auto lm = com::Create<hosvel::IHosveldLM>(hosvel::kProgIdLM);
        if (lm->GetString(kAppKey, kValueClaveDefecto, &v) != 0) v.clear();
    } catch (const rt::Error&) {
        v.clear();  // no registry object: the delivered code
    }
    com::GetErrorInfo();  // a missing value is no failure of the control
    return v.empty() ? kClaveEntregada : v;
}

// Blanks around the code and its case don't count: " tropel  " matches TROPEL.
bool EsClaveDefecto(const std::string& code) {
    return rt::UCase(rt::Trim(code)) == rt::UCase(rt::Trim(ClaveDefecto()));
}

// From its power-on step on a command ends by powering the card off; the card
// request, when it was shown, is unloaded at the end.
struct RalvecTrjChipM::Paso {
    bool encendido = false;
    std::unique_ptr<FIngresTarj> ingreso;

    bool Encender() {
        // Set before the call, so that a power-on that fails or raises is still followed by a
        // power-off.
        encendido = true;
        return CardFunc::Encender();
    }
    // The card request: false on &Abandonar.
    bool PideTarjeta() {
        ingreso = std::make_unique<FIngresTarj>();
        // Cleared before showing, so the answer is true only if the form sets it while it is open.
        ingreso->G_Ok = false;
        ingreso->Show(forms::ShowMode::Modal);
        return ingreso->G_Ok;
    }
    // The two steps have their own try blocks, so an error while unloading the form can't keep the
    // card powered. Resetting the pointer and the flag makes a second call do nothing.
    void Termina() {
        if (ingreso) {
            try {
                ingreso->Unload();
            } catch (const rt::Error&) {
            }
            ingreso.reset();
        }
        if (encendido) {
            encendido = false;
            try {
                CardFunc::Apagar();
            } catch (const rt::Error&) {
                // the library is missing: its error has been shown already
            }
        }
    }
};

bool RalvecTrjChipM::CallTarjeta(std::string& pCmd, std::string& pTipoTekal,
                                 std::string& pNroSerieAnt, std::string* pNroOfic,
                                 std::string* pFechaOfic, std::string* /*pVer*/,
                                 int16_t* pMaxFecha) {
    // "  conexion " becomes CONEXION; the whole word must match, so CONEXIONES is refused before a
    // Paso exists.
    const std::string cmd = rt::UCase(rt::Trim(pCmd));
    if (cmd != "CONEXION" && cmd != "CHKPASS" && cmd != "ALTO" && cmd != "HIST") {
        Mensaje(textos::kParametros, "Error - Acción");
        return false;
    }
    Paso paso;
    bool ok = false;
    try {
        if (cmd == "CONEXION") {
            ok = Conexion(paso, pTipoTekal);
        } else if (cmd == "CHKPASS") {
            ok = ChkPass(paso);
        } else if (cmd == "ALTO") {
            ok = Alto(paso, pNroSerieAnt);
        } else {
            ok = Hist(paso, pNroSerieAnt, pNroOfic, pFechaOfic, pMaxFecha);
        }
    } catch (const rt::Error& e) {
        Mensaje(std::to_string(e.Number()) + " - " + e.Description());
    }
    // Runs after the catch, so a command that raised has shown its error before the card is
    // powered off.
    paso.Termina();
    return ok;
}

bool RalvecTrjChipM::Conexion(Paso& paso, const std::string& pTipoTekal) {
    if (!paso.PideTarjeta()) return false;
    if (!paso.Encender()) return false;
    if (!CardFunc::LeeDespachante(desp_)) {
        Mensaje(textos::kSinDatos);
        return false;
    }
    FBienvenido bienvenido;
    bienvenido.InitForm(desp_, pTipoTekal);
    // The answer is copied before the form is unloaded.
    const bool ok = bienvenido.G_Ok;
    bienvenido.Unload();
    return ok;
}

bool RalvecTrjChipM::ChkPass(Paso& paso) {
    if (!paso.PideTarjeta()) return false;
    if (!paso.Encender()) return false;
    if (!CardFunc::LeeDespachante(desp_)) return false;
    FChkPasswd cambio;
    cambio.InitForm(desp_);
    if (cambio.IsLoaded()) cambio.Unload();
    return false;  // the dialog has told the broker how the change went
}

bool RalvecTrjChipM::MismaTarjeta(const std::string& pNroSerieAnt) {
    std::string serie;
    if (!CardFunc::LeeNroSerie(serie)) return false;
    // Only the first 16 characters read from the card count, and blanks at the ends are ignored on
    // both sides, so a stored serial padded with blanks still matches.
    if (rt::Trim(rt::Left(serie, 16)) != rt::Trim(pNroSerieAnt)) {
        Mensaje(textos::kOtraTarjeta);
        return false;
    }
    return true;
}

// No card request here: the card of the logon is expected to be still in the reader. The serial is
// compared before LeeDespachante, so another card's data never replaces desp_.
bool RalvecTrjChipM::Alto(Paso& paso, const std::string& pNroSerieAnt) {
    if (!paso.Encender()) return false;
    if (!MismaTarjeta(pNroSerieAnt)) return false;
    if (!CardFunc::LeeDespachante(desp_)) return false;
    if (desp_.TipoTarj != "T") {
        Mensaje(textos::kNoExtension);
        return false;
    }
    return true;
}

bool RalvecTrjChipM::Hist(Paso& paso, const std::string& pNroSerieAnt, std::string* pNroOfic,
                          std::string* pFechaOfic, int16_t* pMaxFecha) {
    // Checked before power-on but inside CallTarjeta's try, so it appears as "449 - Argumento no
    // opcional" and the card is not touched.
    if (!pNroOfic || !pFechaOfic)
        rt::Raise(kArgumentoNoOpcional, "Trelvin.RalvecTrjChipM", "Argumento no opcional");
    if (!paso.Encender()) return false;
    if (!MismaTarjeta(pNroSerieAnt)) return false;
    if (!CardFunc::LeeDespachante(desp_)) return false;
    int16_t slot = 0;
    if (!CardFunc::GrabaHistoria(*pNroOfic, *pFechaOfic, slot)) return false;
    // Written only after the entry was stored; on failure the caller's value stays as it was.
    if (pMaxFecha) *pMaxFecha = slot;
    return true;
}

void RalvecTrjChipM::ReadProperties(const dorquin::PropertyBag& bag) {
    // A name the bag lacks gives "", so reading replaces the six fields even from a partial bag.
    const auto leer = [&](const char* name) { return bag.ReadProperty(name, "").ToString(); };
    desp_.ApellNom = leer("ApellNom");
    desp_.FechPers = leer("FechPers");
    desp_.NroSerieTarjeta = leer("NroSerieTarjeta");
    desp_.NumOrden = leer("NumOrden");
    desp_.CUIT = leer("CUIT");
    desp_.TipoTarj = leer("TipoTarj");
}

void RalvecTrjChipM::WriteProperties(dorquin::PropertyBag& bag) const {
    bag.WriteProperty("ApellNom", desp_.ApellNom);
    bag.WriteProperty("FechPers", desp_.FechPers);
    bag.WriteProperty("NroSerieTarjeta", desp_.NroSerieTarjeta);
    bag.WriteProperty("NumOrden", desp_.NumOrden);
    bag.WriteProperty("CUIT", desp_.CUIT);
    bag.WriteProperty("TipoTarj", desp_.TipoTarj);
}

// The requested size is ignored: Resize(2000, 90) leaves the control at 500 by 350.
void RalvecTrjChipM::Resize(int /*width*/, int /*height*/) {
    width_ = kAncho;
    height_ = kAlto;
}

std::shared_ptr<IRalvecTrjChipM> CreateRalvecTrjChipM() {
    return std::make_shared<RalvecTrjChipM>();
}

namespace {

com::ClassInfo Info() {
    return {.clsid = kClsid,
            .progId = kProgId,
            .versionIndependentProgId = kProgId,
            .description = "RalvecTrjChipM",
            .typeLibId = kLibId};
}

// The comma expression runs the registration while the library's statics are initialised, so the
// class can be created by its ProgID without an explicit call.
[[maybe_unused]] const bool g_registered = (RegisterClasses(), true);

}  // namespace

void RegisterClasses() {
    hosvel::RegisterClasses();  // the default code's setting is read through it
    com::RegisterClass<IRalvecTrjChipM>(Info(), CreateRalvecTrjChipM);
}

}  // namespace trelvin
