/*
 * Reads and writes the installation settings through a registry object that CreateLM makes afresh
 * for each call. The readers all go through RegGetString, which turns a failure into an empty
 * text, so they need no error handling of their own. RegSetString changes a setting under an
 * existing key, while InstallDefaults creates the key and fills in what is absent.
 */
#include "core/Registry.h"

#include <memory>

#include "core/CDataBase.h"
#include "forms/host.h"
#include "hosvel/hosvel.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "rt/text.h"

namespace Registry {
namespace {

constexpr const char* kSystemName = "Sistema Informático Novra";
constexpr const char* kAccessDenied =
    "Acceso Denegado. No tiene permisos de Administrador en este equipo.";
constexpr long kAccessRefused = -5;

// A new registry object for one call; nullptr when it cannot be created.
std::shared_ptr<hosvel::IHosveldLM> CreateLM() {
    // A runtime error while registering or creating the class becomes a null pointer, which each
    // caller tests before use.
    try {
        hosvel::RegisterClasses();
        return com::Create<hosvel::IHosveldLM>(hosvel::kClsidLM);
    } catch (const rt::Error&) {
        return nullptr;
    }
}

// The closing "/" lets a file name be appended directly to the stored folder.
std::string Folder(const std::filesystem::path& p) {
    return p.string() + "/";
}

}  // namespace

std::string RegGetString(const std::string& key, const std::string& name) {
    auto lm = CreateLM();
    std::string value;
    if (!lm || lm->GetString(key, name, &value) != 0) return "";
    return value;
}

bool RegSetString(const std::string& key, const std::string& name, const std::string& text) {
    auto lm = CreateLM();
    if (!lm) return false;
    long code = lm->SetString(key, name, text, hosvel::E_REG_MUST_EXIST);
    // The registry object is released before the message box, which may stay open for as long as
    // the user leaves it.
    lm.reset();
    if (code == 0) return true;
    if (code == kAccessRefused) forms::MsgBox(kAccessDenied, forms::mb::Critical, kSystemName);
    return false;
}

bool RegExiste(const std::string& key, const std::string& name) {
    return !rt::Trim(RegGetString(key, name)).empty();
}

// With GenInter missing or unreadable the text is "", so the answer is false.
bool RegGenInter(const std::string& key) {
    return rt::Trim(RegGetString(key, "GenInter")) == "S";
}

std::string RegGetBak(const std::string& key) {
    return rt::Trim(RegGetString(key, "BAK"));
}

std::string RegGetDebug(const std::string& key) {
    return rt::Trim(RegGetString(key, "DEBUG"));
}

std::string RegGetExe(const std::string& key) {
    return rt::Trim(RegGetString(key, "EXE"));
}

std::string RegGetTekalOut(const std::string& key) {
    return rt::Trim(RegGetString(key, "TEKALOUT"));
}

long InstallDefaults(const std::string& key) {
    auto lm = CreateLM();
    // The error number is negated, so a missing registry object gives a nonzero result as the
    // other failures do.
    if (!lm) return -rt::err::kNotAvailable;
    if (long r = lm->CreateKey(key)) return r;
    const std::pair<const char*, std::string> defaults[] = {
        {"EXE", Folder(rt::folders::Install())},
        {"TekalOut", Folder(rt::folders::Output())},
        {"BAK", Folder(rt::folders::Backup())},
        {"SRV", ""},
        {CDataBase::kTlsSetting, ""},  // the database server proves who it is
    };
    for (const auto& [name, value] : defaults) {
        std::string current;
        // Only code -2 leads to a write; a successful read or any other code leaves the setting
        // alone.
        if (lm->GetString(key, name, &current) != -2) continue;  // present, even if empty
        // Stops at the first failed write. Settings written before it stay, and a later run passes
        // over them and continues with those still absent.
        if (long r = lm->SetString(key, name, value)) return r;
    }
    return 0;
}

}  // namespace Registry
