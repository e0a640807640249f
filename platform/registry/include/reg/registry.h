#pragma once
// The registry store: hierarchical keys with typed values under the predefined
// roots, kept in human-readable files below rt::folders::Registry().
//
// The calls mirror the platform registry functions the original used, with the
// same result codes (0 success, 2 not found, 5 access denied, 6 invalid handle,
// 259 no more items), so callers port one to one. Key and value names are matched
// without regard to case and keep the case they were created with. Each root is
// one file; every write locks it against other processes, re-reads it, and replaces
// it atomically (temporary file, fsync, rename), so a killed writer leaves the
// previous store intact and a second process sees every completed write.
#include <cstdint>
#include <string>
#include <vector>

namespace reg {

using HKEY = uintptr_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr HKEY HKEY_DYN_DATA = 0x80000006u;

// Value types.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;

// Access rights.
inline constexpr uint32_t KEY_READ = 0x20019;
inline constexpr uint32_t KEY_WRITE = 0x20006;
inline constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Result codes.
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_MORE_DATA = 234;
inline constexpr long ERROR_NO_MORE_ITEMS = 259;
inline constexpr long ERROR_REGISTRY_CORRUPT = 1015;    // a root's file cannot be parsed
inline constexpr long ERROR_REGISTRY_IO_FAILED = 1016;  // a root's file cannot be read or written
inline constexpr long ERROR_KEY_DELETED = 1018;

// Opens an existing key below `root` (a predefined root or an open key).
// An empty path opens the root itself again.
long RegOpenKeyEx(HKEY root, const std::string& path, uint32_t access, HKEY* result);
// Creates the key and any missing keys on its path, or opens it when it exists.
long RegCreateKeyEx(HKEY root, const std::string& path, uint32_t access, HKEY* result,
                    bool* created = nullptr);
long RegCloseKey(HKEY key);
// Type and data of a value (an empty name is the key's default value).
// String data is returned as stored, with its terminating NUL.
long RegQueryValueEx(HKEY key, const std::string& name, uint32_t* type, std::string* data);
// The same read of the value `name` of the key `path` below `root` as opening the key for
// reading, querying the value and closing the key, in one step.
long RegGetValue(HKEY root, const std::string& path, const std::string& name, uint32_t* type,
                 std::string* data);
// Type and size in bytes of a value, without its data.
long RegQueryValueInfo(HKEY key, const std::string& name, uint32_t* type, uint32_t* size);
long RegSetValueEx(HKEY key, const std::string& name, uint32_t type, const std::string& data);
long RegDeleteValue(HKEY key, const std::string& name);
// Deletes a key that has no subkeys (as the platform call did).
long RegDeleteKey(HKEY root, const std::string& path);
long RegEnumKeyEx(HKEY key, uint32_t index, std::string* name);
long RegEnumValue(HKEY key, uint32_t index, std::string* name);

// Convenience for the program's own settings and tests.
std::string EncodeString(const std::string& text);  // text + NUL, as REG_SZ data
std::string DecodeString(const std::string& data);  // up to the first NUL
std::string EncodeDword(uint32_t v);
uint32_t DecodeDword(const std::string& data);

// A root can be made read-only (as HKEY_LOCAL_MACHINE is for a user without
// administrator rights): opening a key of it for writing then gives access denied.
// The mark is kept in the root's file, so it holds for every process.
void SetRootReadOnly(HKEY root, bool readOnly);

// Forget open handles and cached files (tests that switch TEKAL_ROOT).
void ResetForTests();

}  // namespace reg
