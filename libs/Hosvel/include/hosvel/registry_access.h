#pragma once
// One registry operation at a time over the registry store: opens what it needs,
// closes every key it opened, and on failure records a negative code and a text.
#include <cstdint>
#include <string>
#include <string_view>

#include "reg/registry.h"

namespace hosvel {

// The library's own failure texts by resource id (101 to 107); "" for another id.
std::string LoadResourceString(int id);

class RegistryAccess {
  public:
    // Each takes a root (a predefined root or an open key), a key path below it ("" is
    // the root itself) and a value name ("" is the key's default value). True on
    // success; false with ErrorCode and ErrorText set.
    bool GetString(reg::HKEY root, const std::string& path, const std::string& name,
                   std::string* value);
    bool SetString(reg::HKEY root, const std::string& path, const std::string& name,
                   const std::string& text, long creationFlag);
    // Hands the created or opened key to the caller when `key` is given, else closes it.
    bool CreateKey(reg::HKEY root, const std::string& path, reg::HKEY* key = nullptr);
    bool GetNumber(reg::HKEY root, const std::string& path, const std::string& name,
                   int32_t* value);
    bool SetNumber(reg::HKEY root, const std::string& path, const std::string& name, int32_t value,
                   long creationFlag);
    bool DeleteVariable(reg::HKEY root, const std::string& path, const std::string& name);
    // Deletes the key with all its subkeys, depth first.
    bool DeleteKey(reg::HKEY root, const std::string& path);
    bool GetSubKey(reg::HKEY root, const std::string& path, long index, std::string* name);
    bool GetBinary(reg::HKEY root, const std::string& path, const std::string& name,
                   std::string* bytes, int32_t* size);
    // Stores the first `count` bytes of `bytes` (the caller keeps count within them).
    bool SetBinary(reg::HKEY root, const std::string& path, const std::string& name,
                   const std::string& bytes, int32_t count, long creationFlag);

    // ErrorCode := -code; ErrorText := "Error <code> en la función <call>. …".
    void SetWin32Error(long code, std::string_view call);
    // ErrorCode := -code; ErrorText := the resource text (empty for an unknown id).
    void SetResourceError(long code, int resourceId);

    long ErrorCode() const { return errorCode_; }
    const std::string& ErrorText() const { return errorText_; }

  private:
    bool ReadValue(reg::HKEY root, const std::string& path, const std::string& name,
                   uint32_t acceptedType, bool acceptExpand, std::string* data);
    bool WriteValue(reg::HKEY root, const std::string& path, const std::string& name, uint32_t type,
                    const std::string& data, long creationFlag);
    bool QueryInfo(reg::HKEY key, const std::string& name, uint32_t* type, uint32_t* size);
    bool Open(reg::HKEY root, const std::string& path, uint32_t access, reg::HKEY* key);

    long errorCode_ = 0;
    std::string errorText_;
};

}  // namespace hosvel
