// The control's properties, file list, stored settings and class identity.
#include "plemora/plemora.h"

#include <algorithm>

#include "com/com.h"
#include "rt/text.h"

namespace plemora {

// Holds the control's settings and file list, and makes its class known to the component factory
// and the registration store. Setting the archive name, the comment or a list item marks the
// design as modified; the other setters leave that flag alone. Stored settings travel as name and
// value pairs, and resetting is simply reading an empty set. One class description serves both the
// factory and self-registration, so their identifiers agree.
void Plemora::SetZipFile(std::string v) {
    zipFile_ = std::move(v);
    modified_ = true;
}

void Plemora::SetComment(std::string v) {
    comment_ = std::move(v);
    modified_ = true;
}

void Plemora::SetLevelCompress(int16_t v) {
    // 12 becomes 9 and -3 becomes 0.
    levelCompress_ = std::clamp<int16_t>(v, 0, 9);
}

void Plemora::AddFiles(const std::string& pStr) {
    std::string item = rt::Trim(pStr);
    // Trimming comes first, so " a.txt" is a duplicate of "a.txt"; names differing in case are
    // both kept.
    if (item.empty() || std::find(files_.begin(), files_.end(), item) != files_.end()) return;
    files_.push_back(std::move(item));
}

std::string Plemora::Files(int32_t pIndex) const {
    if (pIndex < 0 || static_cast<size_t>(pIndex) >= files_.size()) return {};
    return files_[static_cast<size_t>(pIndex)];
}

void Plemora::SetFiles(int32_t pIndex, std::string v) {
    // The sign is tested before the cast, which would turn a negative index into a huge one. The
    // new value is neither trimmed nor checked for duplicates.
    if (pIndex < 0 || static_cast<size_t>(pIndex) >= files_.size()) return;
    files_[static_cast<size_t>(pIndex)] = std::move(v);
    modified_ = true;
}

void Plemora::RaiseProgress(size_t k, size_t n, const std::string& item) {
    std::string name = item;
    // The division is done in integers before the conversion: three items report 33, 66 and 100. n
    // must not be zero. Handlers get a copy, so the list item stays as it was.
    Progress(static_cast<double>(100 * (k + 1) / n), name);
}

// ---- Stored settings ----------------------------------------------------------------

PropertyValues Plemora::WriteProperties() const {
    // These names must match the ones ReadProperties looks up, or a stored value silently falls
    // back to its default.
    return {{"Comment", comment_},     {"LevelCompress", levelCompress_},
            {"UnOption", unOption_},   {"ZipFile", zipFile_},
            {"OverWrite", overWrite_}, {"UnWithoutPath", unWithoutPath_}};
}

void Plemora::ReadProperties(const PropertyValues& values) {
    auto read = [&](const char* name, rt::Variant byDefault) {
        // The first pair with the name wins, whatever the order, and unknown names are ignored.
        for (const auto& [n, v] : values)
            if (n == name) return v;
        return byDefault;
    };
    comment_ = read("Comment", "").ToString();
    levelCompress_ = read("LevelCompress", int16_t{0}).ToInteger();
    unOption_ = read("UnOption", int16_t{0}).ToInteger();
    zipFile_ = read("ZipFile", "").ToString();
    overWrite_ = read("OverWrite", false).ToBool();
    unWithoutPath_ = read("UnWithoutPath", false).ToBool();
}

void Plemora::ResetState() {
    // The file list, folder, size limit and modified flag are not stored properties and keep their
    // values.
    ReadProperties({});
}

// ---- Class identity -----------------------------------------------------------------

std::shared_ptr<IPlemora> CreatePlemora() {
    return std::make_shared<Plemora>();
}

namespace {

com::ClassInfo Info() {
    return {.clsid = kClsid,
            .progId = kProgId,
            .versionIndependentProgId = kProgIdIndependent,
            .description = kTypeName,
            .typeLibId = kLibId};
}

com::TypeLibInfo TypeLib() {
    return {.libId = kLibId, .helpString = kTypeLibHelp};
}

// Registers the class during static initialisation, so no explicit call is needed first.
[[maybe_unused]] const bool g_registered = (RegisterClasses(), true);

}  // namespace

void RegisterClasses() {
    com::RegisterClass<IPlemora>(Info(), CreatePlemora);
}

long RegisterServer(const std::string& modulePath) {
    return com::RegisterServer({Info()}, TypeLib(), modulePath);
}

long UnregisterServer() {
    return com::UnregisterServer({Info()}, TypeLib());
}

}  // namespace plemora
