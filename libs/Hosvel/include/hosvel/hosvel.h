#pragma once
// The registry settings library: registry objects for the local machine and the
// current user (below the maker's key "Software\Ralvec\") and a read-only one for
// any root. Members return 0 or a negative failure code and, on failure, set the
// calling thread's error information (com::GetErrorInfo).
//
// An absent string argument is std::nullopt; an empty string is present. Texts are
// UTF-8 throughout, and the store keeps them as UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "com/com.h"
#include "hosvel/registry_access.h"

namespace hosvel {

enum HosvelCreationEnum : int32_t {
    E_REG_CREATION_FORCE = 1,  // a missing key is created
    E_REG_MUST_EXIST = 2,      // the key must exist
};

// The predefined root handles, handed to the store unchanged.
enum HosvelRegistryEntries : int32_t {
    E_REG_CLASSES_ROOT = INT32_MIN,
    E_REG_CURRENT_USER = INT32_MIN + 1,
    E_REG_LOCAL_MACHINE = INT32_MIN + 2,
    E_REG_USERS = INT32_MIN + 3,
    E_REG_PERFORMANCE_DAT = INT32_MIN + 4,
    E_REG_CURRENT_CONFIG = INT32_MIN + 5,
    E_REG_DYN_DATA = INT32_MIN + 6,
};

using OptString = std::optional<std::string>;

inline constexpr const char* kMakerKey = "Software\\Ralvec\\";

// Class identifiers, ProgIDs and descriptions.
inline constexpr const char* kClsidLM = "{786D7BA0-D383-491A-9A85-C92818B342BC}";
inline constexpr const char* kClsidCU = "{12CA25FF-E2AC-4CA6-BEC6-607745A784B6}";
inline constexpr const char* kClsidAny = "{1463A0DA-34BA-407E-AAAB-D4E9D07A2157}";
inline constexpr const char* kLibId = "{5D74D30D-3A79-4963-980F-B1470C1F0CD1}";
inline constexpr const char* kProgIdLM = "Hosvel.LM.1";
inline constexpr const char* kProgIdCU = "Hosvel.CU.1";
inline constexpr const char* kProgIdAny = "Hosvel.Any.1";

// The members of the local-machine and current-user objects, in slot order.
class IHosveldKeyed {
  public:
    virtual ~IHosveldKeyed() = default;
    virtual long GetString(const OptString& pKeyName, const OptString& pVarName,
                           std::string* pVarValue) = 0;
    virtual long SetString(const OptString& pKeyName, const OptString& pVarName,
                           const OptString& pVarValue,
                           HosvelCreationEnum pCreationFlag = E_REG_MUST_EXIST) = 0;
    virtual long CreateKey(const OptString& pKeyName) = 0;
    virtual long GetNumber(const OptString& pKeyName, const OptString& pVarName,
                           int32_t* pVarValue) = 0;
    virtual long SetNumber(const OptString& pKeyName, const OptString& pVarName, int32_t pVarValue,
                           HosvelCreationEnum pCreationFlag = E_REG_MUST_EXIST) = 0;
    virtual long DeleteVariable(const OptString& pKeyName, const OptString& pVarName) = 0;
    virtual long DeleteKey(const OptString& pKeyName) = 0;
    virtual long GetSubKey(const OptString& pKeyName, int32_t pIdx, std::string* pSubKey) = 0;
    virtual long GetBinary(const OptString& pKeyName, const OptString& pVarName, int32_t* pVarSize,
                           std::string* pVarValue) = 0;
    virtual long SetBinary(const OptString& pKeyName, const OptString& pVarName,
                           const OptString& pVarValue, int32_t pVarSize,
                           HosvelCreationEnum pCreationFlag = E_REG_MUST_EXIST) = 0;
};

class IHosveldLM : public IHosveldKeyed {};
class IHosveldCU : public IHosveldKeyed {};

// Reads under a root given per call (std::nullopt: HKEY_CURRENT_USER) and a key
// path given in full.
class IHosveldAny {
  public:
    virtual ~IHosveldAny() = default;
    virtual long GetString(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                           const OptString& pVarName, std::string* pVarValue) = 0;
    virtual long GetNumber(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                           const OptString& pVarName, int32_t* pVarValue) = 0;
    virtual long GetSubKey(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                           int32_t pIdx, std::string* pSubKey) = 0;
    virtual long GetBinary(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                           const OptString& pVarName, int32_t* pVarSize,
                           std::string* pVarValue) = 0;
};

namespace detail {

// What a registry object reports its failures under.
struct Identity {
    const char* progId;
    const char* interfaceName;
};

// The object's own RegistryAccess, and the reporting of its failures.
class ObjectBase : public com::ISupportErrorInfo {
  public:
    explicit ObjectBase(Identity id) : id_(id) {}
    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override;

  protected:
    // Sets the thread's error information from the last failure and returns its code.
    long Fail();
    long FailArgument(int resourceId);  // code -13 with resource 105 or 106
    // The reading members both kinds of object share, over a root and a full path.
    long ReadString(reg::HKEY root, const std::string& path, const OptString& name,
                    std::string* value);
    long ReadNumber(reg::HKEY root, const std::string& path, const OptString& name, int32_t* value);
    long ReadSubKey(reg::HKEY root, const std::string& path, int32_t index, std::string* name);
    long ReadBinary(reg::HKEY root, const std::string& path, const OptString& name, int32_t* size,
                    std::string* bytes);
    RegistryAccess access_;

  private:
    Identity id_;
};

// The local-machine and current-user objects: one root, paths below the maker's key.
template <typename Interface>
class KeyedObject : public Interface, public ObjectBase {
  public:
    KeyedObject(reg::HKEY root, Identity id) : ObjectBase(id), root_(root) {}
    long GetString(const OptString& pKeyName, const OptString& pVarName,
                   std::string* pVarValue) override;
    long SetString(const OptString& pKeyName, const OptString& pVarName, const OptString& pVarValue,
                   HosvelCreationEnum pCreationFlag = E_REG_MUST_EXIST) override;
    long CreateKey(const OptString& pKeyName) override;
    long GetNumber(const OptString& pKeyName, const OptString& pVarName,
                   int32_t* pVarValue) override;
    long SetNumber(const OptString& pKeyName, const OptString& pVarName, int32_t pVarValue,
                   HosvelCreationEnum pCreationFlag = E_REG_MUST_EXIST) override;
    long DeleteVariable(const OptString& pKeyName, const OptString& pVarName) override;
    long DeleteKey(const OptString& pKeyName) override;
    long GetSubKey(const OptString& pKeyName, int32_t pIdx, std::string* pSubKey) override;
    long GetBinary(const OptString& pKeyName, const OptString& pVarName, int32_t* pVarSize,
                   std::string* pVarValue) override;
    long SetBinary(const OptString& pKeyName, const OptString& pVarName, const OptString& pVarValue,
                   int32_t pVarSize, HosvelCreationEnum pCreationFlag = E_REG_MUST_EXIST) override;

  private:
    reg::HKEY root_;
};

extern template class KeyedObject<IHosveldLM>;
extern template class KeyedObject<IHosveldCU>;

}  // namespace detail

// Under HKEY_LOCAL_MACHINE, "Software\Ralvec\" + pKeyName.
class HosveldLM final : public detail::KeyedObject<IHosveldLM> {
  public:
    HosveldLM();
};

// Under HKEY_CURRENT_USER, "Software\Ralvec\" + pKeyName.
class HosveldCU final : public detail::KeyedObject<IHosveldCU> {
  public:
    HosveldCU();
};

class HosveldAny final : public IHosveldAny, public detail::ObjectBase {
  public:
    HosveldAny();
    long GetString(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                   const OptString& pVarName, std::string* pVarValue) override;
    long GetNumber(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                   const OptString& pVarName, int32_t* pVarValue) override;
    long GetSubKey(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                   int32_t pIdx, std::string* pSubKey) override;
    long GetBinary(std::optional<HosvelRegistryEntries> pKey, const OptString& pKeyName,
                   const OptString& pVarName, int32_t* pVarSize, std::string* pVarValue) override;
};

// Files the three classes in the factory table of platform/com (by class identifier,
// "Hosvel.LM"/"Hosvel.LM.1", "Hosvel.CU"/…, "Hosvel.Any"/…). Loading the library
// does this already; calling it makes sure the library is linked in. Idempotent.
bool RegisterClasses();

// Self-registration of the three classes and the type library under
// HKEY_CLASSES_ROOT of the registry store; 0 or a negative failure code.
long DllRegisterServer();
long DllUnregisterServer();

}  // namespace hosvel
