
#include <mutex>

#include "hosvel/hosvel.h"

namespace hosvel {
namespace detail {
namespace {

std::string MakerPath(const OptString& keyName) {
    return kMakerKey + keyName.value_or("");
}

}  // namespace

bool ObjectBase::InterfaceSupportsErrorInfo(std::string_view interfaceName) const {
    return interfaceName == id_.interfaceName;
}

long ObjectBase::Fail() {
    com::SetErrorInfo({access_.ErrorText(), id_.progId, id_.interfaceName});
    return access_.ErrorCode();
}

long ObjectBase::FailArgument(int resourceId) {
    access_.SetResourceError(13, resourceId);
    return Fail();
}

long ObjectBase::ReadString(reg::HKEY root, const std::string& path, const OptString& name,
                            std::string* value) {
    if (!value) return FailArgument(106);
    std::string text;
    if (!access_.GetString(root, path, name.value_or(""), &text)) return Fail();
    *value = std::move(text);
    return 0;
}

long ObjectBase::ReadNumber(reg::HKEY root, const std::string& path, const OptString& name,
                            int32_t* value) {
    if (!name || !value) return FailArgument(106);
    int32_t n = 0;
    if (!access_.GetNumber(root, path, *name, &n)) return Fail();
    *value = n;
    return 0;
}

long ObjectBase::ReadSubKey(reg::HKEY root, const std::string& path, int32_t index,
                            std::string* name) {
    if (!name) return FailArgument(106);
    std::string sub;
    if (!access_.GetSubKey(root, path, index, &sub)) return Fail();
    *name = std::move(sub);
    return 0;
}

long ObjectBase::ReadBinary(reg::HKEY root, const std::string& path, const OptString& name,
                            int32_t* size, std::string* bytes) {
    if (!size || !bytes) return FailArgument(106);
    std::string data;
    int32_t n = 0;
    if (!access_.GetBinary(root, path, name.value_or(""), &data, &n)) return Fail();
    *bytes = std::move(data);
    *size = n;
    return 0;
}

template <typename I>
long KeyedObject<I>::GetString(const OptString& pKeyName, const OptString& pVarName,
                               std::string* pVarValue) {
    return ReadString(root_, MakerPath(pKeyName), pVarName, pVarValue);
}

template <typename I>
long KeyedObject<I>::SetString(const OptString& pKeyName, const OptString& pVarName,
                               const OptString& pVarValue, HosvelCreationEnum pCreationFlag) {
    if (!pVarValue) return FailArgument(105);
    if (!access_.SetString(root_, MakerPath(pKeyName), pVarName.value_or(""), *pVarValue,
                           pCreationFlag))
        return Fail();
    return 0;
}

template <typename I>
long KeyedObject<I>::CreateKey(const OptString& pKeyName) {
    if (!pKeyName) return FailArgument(106);
    return access_.CreateKey(root_, MakerPath(pKeyName)) ? 0 : Fail();
}

template <typename I>
long KeyedObject<I>::GetNumber(const OptString& pKeyName, const OptString& pVarName,
                               int32_t* pVarValue) {
    return ReadNumber(root_, MakerPath(pKeyName), pVarName, pVarValue);
}

template <typename I>
long KeyedObject<I>::SetNumber(const OptString& pKeyName, const OptString& pVarName,
                               int32_t pVarValue, HosvelCreationEnum pCreationFlag) {
    if (!pVarName) return FailArgument(106);
    if (!access_.SetNumber(root_, MakerPath(pKeyName), *pVarName, pVarValue, pCreationFlag))
        return Fail();
    return 0;
}

template <typename I>
long KeyedObject<I>::DeleteVariable(const OptString& pKeyName, const OptString& pVarName) {
    return access_.DeleteVariable(root_, MakerPath(pKeyName), pVarName.value_or("")) ? 0 : Fail();
}

template <typename I>
long KeyedObject<I>::DeleteKey(const OptString& pKeyName) {
    return access_.DeleteKey(root_, MakerPath(pKeyName)) ? 0 : Fail();
}

template <typename I>
long KeyedObject<I>::GetSubKey(const OptString& pKeyName, int32_t pIdx, std::string* pSubKey) {
    return ReadSubKey(root_, MakerPath(pKeyName), pIdx, pSubKey);
}

template <typename I>
long KeyedObject<I>::GetBinary(const OptString& pKeyName, const OptString& pVarName,
                               int32_t* pVarSize, std::string* pVarValue) {
    return ReadBinary(root_, MakerPath(pKeyName), pVarName, pVarSize, pVarValue);
}

template <typename I>
long KeyedObject<I>::SetBinary(const OptString& pKeyName, const OptString& pVarName,
                               const OptString& pVarValue, int32_t pVarSize,
                               HosvelCreationEnum pCreationFlag) {
    if (!pVarValue || pVarSize == 0) return FailArgument(105);
    // Never read past the bytes given.
    if (pVarSize < 0 || static_cast<size_t>(pVarSize) > pVarValue->size()) return FailArgument(106);
    if (!access_.SetBinary(root_, MakerPath(pKeyName), pVarName.value_or(""), *pVarValue, pVarSize,
                           pCreationFlag))
        return Fail();
    return 0;
}

template class KeyedObject<IHosveldLM>;
template class KeyedObject<IHosveldCU>;

}  // namespace detail

HosveldLM::HosveldLM() : KeyedObject(reg::HKEY_LOCAL_MACHINE, {kProgIdLM, "IHosveldLM"}) {}

HosveldCU::HosveldCU() : KeyedObject(reg::HKEY_CURRENT_USER, {kProgIdCU, "IHosveldCU"}) {}

HosveldAny::HosveldAny() : ObjectBase({kProgIdAny, "IHosveldAny"}) {}

namespace {

// pKey goes to the store unchanged, as the 32-bit root handle it is.
reg::HKEY Root(std::optional<HosvelRegistryEntries> key) {
    return static_cast<reg::HKEY>(static_cast<uint32_t>(key.value_or(E_REG_CURRENT_USER)));
}

}  // namespace

long HosveldAny::GetString(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                           const OptString& pVarName, std::string* pVarValue) {
    return ReadString(Root(pKey), pKeyName.value_or(""), pVarName, pVarValue);
}

long HosveldAny::GetNumber(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                           const OptString& pVarName, int32_t* pVarValue) {
    return ReadNumber(Root(pKey), pKeyName.value_or(""), pVarName, pVarValue);
}

long HosveldAny::GetSubKey(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                           int32_t pIdx, std::string* pSubKey) {
    return ReadSubKey(Root(pKey), pKeyName.value_or(""), pIdx, pSubKey);
}

long HosveldAny::GetBinary(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                           const OptString& pVarName, int32_t* pVarSize, std::string* pVarValue) {
    return ReadBinary(Root(pKey), pKeyName.value_or(""), pVarName, pVarSize, pVarValue);
}

// --- factories and registration ----------------------------------------------

namespace {

const std::vector<com::ClassInfo>& Classes() {
    static const std::vector<com::ClassInfo> classes = {
        {kClsidLM, kProgIdLM, "Hosvel.LM", "Ralvec Internal Registry Local Machine Module", kLibId},
        {kClsidCU, kProgIdCU, "Hosvel.CU", "Ralvec Internal Registry Current User Module", kLibId},
        {kClsidAny, kProgIdAny, "Hosvel.Any", "Ralvec Internal Registry", kLibId},
    };
    return classes;
}

const com::TypeLibInfo kTypeLib{kLibId, "1.0", "409", "Ralvec Internal Registry Library"};

}  // namespace

bool RegisterClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        const auto& c = Classes();
        com::RegisterClass<IHosveldLM>(c[0], [] { return std::make_shared<HosveldLM>(); });
        com::RegisterClass<IHosveldCU>(c[1], [] { return std::make_shared<HosveldCU>(); });
        com::RegisterClass<IHosveldAny>(c[2], [] { return std::make_shared<HosveldAny>(); });
    });
    return true;
}

namespace {
[[maybe_unused]] const bool g_registeredAtLoad = RegisterClasses();
}  // namespace

long DllRegisterServer() {
    return com::RegisterServer(
        Classes(), kTypeLib, com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

long DllUnregisterServer() {
    return com::UnregisterServer(Classes(), kTypeLib);
}

}  // namespace hosvel
