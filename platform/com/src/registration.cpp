/*
 * Writes and removes the registry entries under HKEY_CLASSES_ROOT that describe a module's classes
 * and its type library, and finds the path of a loaded module. Registration goes class by class
 * and then to the library; removal follows the same order. The steps share one result code: the
 * first failure stops the later steps, and keys already written or deleted stay so. The two public
 * entry points return that code negated, so 0 is success and a failure is negative.
 */
#include <dlfcn.h>

#include <filesystem>

#include "com/com.h"
#include "reg/registry.h"

namespace com {
namespace {

using reg::HKEY;
using reg::HKEY_CLASSES_ROOT;

// Deletes a key with everything below it; a missing key is no failure.
long DeleteTree(const std::string& path) {
    HKEY key = 0;
    long r = reg::RegOpenKeyEx(HKEY_CLASSES_ROOT, path, reg::KEY_ALL_ACCESS, &key);
    if (r == reg::ERROR_FILE_NOT_FOUND) return reg::ERROR_SUCCESS;
    if (r) return r;
    std::string sub;
    // Index 0 is asked for on every turn because deleting the subkey moves the next one into its
    // place; a rising index would skip keys.
    while ((r = reg::RegEnumKeyEx(key, 0, &sub)) == reg::ERROR_SUCCESS) {
        if ((r = DeleteTree(path + "\\" + sub))) break;
    }
    reg::RegCloseKey(key);
    // Running out of subkeys is the normal end of the loop. Any other code comes from the
    // enumeration or from a nested delete, and then this key stays.
    if (r != reg::ERROR_NO_MORE_ITEMS) return r;
    return reg::RegDeleteKey(HKEY_CLASSES_ROOT, path);
}

// Creates the key and sets its default value (and one named value when given).
long Write(const std::string& path, const std::string& defaultValue, const std::string& name = {},
           const std::string& value = {}) {
    HKEY key = 0;
    long r = reg::RegCreateKeyEx(HKEY_CLASSES_ROOT, path, reg::KEY_ALL_ACCESS, &key);
    if (r) return r;
    r = reg::RegSetValueEx(key, "", reg::REG_SZ, reg::EncodeString(defaultValue));
    if (!r && !name.empty())
        r = reg::RegSetValueEx(key, name, reg::REG_SZ, reg::EncodeString(value));
    // Reached whether or not the values were set, so a failed write still closes the key.
    reg::RegCloseKey(key);
    return r;
}

long RegisterClass(const ClassInfo& c, const std::string& modulePath) {
    const std::string clsidKey = "CLSID\\" + c.clsid;
    // Clearing the class key first drops subkeys that the writes below would not overwrite. The
    // ProgID keys are not cleared, only rewritten.
    long r = DeleteTree(clsidKey);
    if (!r) r = Write(c.progId, c.description);
    if (!r) r = Write(c.progId + "\\CLSID", c.clsid);
    if (!r) r = Write(c.versionIndependentProgId, c.description);
    if (!r) r = Write(c.versionIndependentProgId + "\\CLSID", c.clsid);
    if (!r) r = Write(c.versionIndependentProgId + "\\CurVer", c.progId);
    if (!r) r = Write(clsidKey, c.description);
    if (!r) r = Write(clsidKey + "\\ProgID", c.progId);
    if (!r) r = Write(clsidKey + "\\VersionIndependentProgID", c.versionIndependentProgId);
    if (!r) r = Write(clsidKey + "\\Programmable", "");
    if (!r)
        r = Write(clsidKey + "\\InprocServer32", modulePath, "ThreadingModel", c.threadingModel);
    if (!r) r = Write(clsidKey + "\\TypeLib", c.typeLibId);
    return r;
}

}  // namespace

long RegisterServer(const std::vector<ClassInfo>& classes, const TypeLibInfo& typeLib,
                    const std::string& modulePath) {
    long r = reg::ERROR_SUCCESS;
    for (const auto& c : classes)
        if ((r = RegisterClass(c, modulePath))) return -r;
    const std::string lib = "TypeLib\\" + typeLib.libId + "\\" + typeLib.version;
    if (!r) r = Write(lib, typeLib.helpString);
    if (!r) r = Write(lib + "\\" + typeLib.lcid + "\\linux", modulePath);
    if (!r) r = Write(lib + "\\FLAGS", "0");
    // The folder of the module: "/x.so" gives "/".
    if (!r) r = Write(lib + "\\HELPDIR", std::filesystem::path(modulePath).parent_path().string());
    return -r;
}

long UnregisterServer(const std::vector<ClassInfo>& classes, const TypeLibInfo& typeLib) {
    long r = reg::ERROR_SUCCESS;
    for (const auto& c : classes) {
        if (!r) r = DeleteTree(c.progId);
        if (!r) r = DeleteTree(c.versionIndependentProgId);
        if (!r) r = DeleteTree("CLSID\\" + c.clsid);
    }
    const std::string libKey = "TypeLib\\" + typeLib.libId;
    if (!r) r = DeleteTree(libKey + "\\" + typeLib.version);
    if (!r) {
        // The library's key goes when no other version is left in it.
        HKEY key = 0;
        // A library key that cannot be opened leaves the result at 0.
        if (reg::RegOpenKeyEx(HKEY_CLASSES_ROOT, libKey, reg::KEY_READ, &key) == 0) {
            // Only the return code matters here, so no string is passed for the name.
            bool empty = reg::RegEnumKeyEx(key, 0, nullptr) == reg::ERROR_NO_MORE_ITEMS;
            reg::RegCloseKey(key);
            if (empty) r = reg::RegDeleteKey(HKEY_CLASSES_ROOT, libKey);
        }
    }
    return -r;
}

std::string ModulePathOf(const void* symbol) {
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded object, and the result is then an empty
    // string.
    if (::dladdr(symbol, &info) && info.dli_fname) return info.dli_fname;
    return "";
}

}  // namespace com
