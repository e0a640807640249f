#include "hosvel/registry_access.h"

#include <cstdlib>
#include <new>

namespace hosvel {
namespace {

using reg::HKEY;

// Closes a key on every path out of an operation.
class KeyGuard {
  public:
    explicit KeyGuard(HKEY key) : key_(key) {}
    ~KeyGuard() { Close(); }
    KeyGuard(const KeyGuard&) = delete;
    KeyGuard& operator=(const KeyGuard&) = delete;
    void Close() {
        if (key_) reg::RegCloseKey(key_);
        key_ = 0;
    }

  private:
    HKEY key_;
};

constexpr long kNotFound = reg::ERROR_FILE_NOT_FOUND;

}  // namespace

std::string LoadResourceString(int id) {
    switch (id) {
        case 101:
            return "No hay suficiente memoria disponible";
        case 102:
            return "La variable no es del tipo especificado";
        case 103:
            return "Error Desconocido";
        case 104:
            return "La ruta y/o la variable especificada/s para el Registro de Windows no existen";
        case 105:
            return "No tiene contenido la variable";
        case 106:
            return "Parámetros inválidos";
        case 107:
            return "No hay mas subitems";
        default:
            return "";
    }
}

void RegistryAccess::SetWin32Error(long code, std::string_view call) {
    errorCode_ = code > 0 ? -code : code;
    errorText_ = "Error " + std::to_string(std::labs(code)) + " en la función " +
                 std::string(call) + ". Vea el número de error para más detalles";
}

void RegistryAccess::SetResourceError(long code, int resourceId) {
    errorCode_ = code > 0 ? -code : code;
    errorText_ = LoadResourceString(resourceId);
}

// Opens the key; not found is resource failure 2/104, anything else the Win32
// failure of RegOpenKeyEx.
bool RegistryAccess::Open(HKEY root, const std::string& path, uint32_t access, HKEY* key) {
    long r = reg::RegOpenKeyEx(root, path, access, key);
    if (r == kNotFound)
        SetResourceError(2, 104);
    else if (r)
        SetWin32Error(r, "RegOpenKeyEx");
    return r == reg::ERROR_SUCCESS;
}

// Type and size of a value; not found is resource failure 2/104.
bool RegistryAccess::QueryInfo(HKEY key, const std::string& name, uint32_t* type, uint32_t* size) {
    long r = reg::RegQueryValueInfo(key, name, type, size);
    if (r == kNotFound)
        SetResourceError(2, 104);
    else if (r)
        SetWin32Error(r, "RegQueryValueEx");
    return r == reg::ERROR_SUCCESS;
}

bool RegistryAccess::ReadValue(HKEY root, const std::string& path, const std::string& name,
                               uint32_t acceptedType, bool acceptExpand, std::string* data) {
    HKEY key = 0;
    if (!Open(root, path, reg::KEY_READ, &key)) return false;
    KeyGuard guard(key);
    uint32_t type = 0, size = 0;
    if (!QueryInfo(key, name, &type, &size)) return false;
    if (type != acceptedType && !(acceptExpand && type == reg::REG_EXPAND_SZ)) {
        SetResourceError(1629, 102);
        return false;
    }
    if (size == 0) {
        SetResourceError(1, 103);
        return false;
    }
    std::string buffer;
    try {
        buffer.reserve(size);
    } catch (const std::bad_alloc&) {
        SetResourceError(8, 101);
        return false;
    }
    long r = reg::RegQueryValueEx(key, name, nullptr, &buffer);
    // The value may have grown since its size was taken: it no longer fits.
    if (!r && buffer.size() > size) r = reg::ERROR_MORE_DATA;
    if (r) {
        SetWin32Error(r, "RegQueryValueEx");
        return false;
    }
    *data = std::move(buffer);
    return true;
}

bool RegistryAccess::GetString(HKEY root, const std::string& path, const std::string& name,
                               std::string* value) {
    std::string data;
    if (!ReadValue(root, path, name, reg::REG_SZ, true, &data)) return false;
    *value = reg::DecodeString(data);  // up to the first NUL, or all of it without one
    return true;
}

bool RegistryAccess::GetBinary(HKEY root, const std::string& path, const std::string& name,
                               std::string* bytes, int32_t* size) {
    std::string data;
    if (!ReadValue(root, path, name, reg::REG_BINARY, false, &data)) return false;
    *size = static_cast<int32_t>(data.size());
    *bytes = std::move(data);
    return true;
}

bool RegistryAccess::GetNumber(HKEY root, const std::string& path, const std::string& name,
                               int32_t* value) {
    HKEY key = 0;
    if (!Open(root, path, reg::KEY_READ, &key)) return false;
    KeyGuard guard(key);
    uint32_t type = 0, size = 0;
    if (!QueryInfo(key, name, &type, &size)) return false;
    if (type != reg::REG_DWORD) {
        SetResourceError(1629, 102);
        return false;
    }
    std::string data;
    long r = reg::RegQueryValueEx(key, name, nullptr, &data);
    if (!r && data.size() > 4) r = reg::ERROR_MORE_DATA;  // more than the 4-byte buffer
    if (r) {
        SetWin32Error(r, "RegQueryValueEx");
        return false;
    }
    *value = static_cast<int32_t>(reg::DecodeDword(data));
    return true;
}

bool RegistryAccess::WriteValue(HKEY root, const std::string& path, const std::string& name,
                                uint32_t type, const std::string& data, long creationFlag) {
    HKEY key = 0;
    long r = reg::RegOpenKeyEx(root, path, reg::KEY_WRITE, &key);
    if (r == kNotFound && creationFlag == 1) {
        if (!CreateKey(root, path, &key)) return false;
    } else if (r) {
        SetWin32Error(r, "RegOpenKeyEx");
        return false;
    }
    KeyGuard guard(key);
    r = reg::RegSetValueEx(key, name, type, data);
    if (r) {
        SetWin32Error(r, "RegSetValueEx");
        return false;
    }
    return true;
}

bool RegistryAccess::SetString(HKEY root, const std::string& path, const std::string& name,
                               const std::string& text, long creationFlag) {
    return WriteValue(root, path, name, reg::REG_SZ, reg::EncodeString(text), creationFlag);
}

bool RegistryAccess::SetNumber(HKEY root, const std::string& path, const std::string& name,
                               int32_t value, long creationFlag) {
    return WriteValue(root, path, name, reg::REG_DWORD,
                      reg::EncodeDword(static_cast<uint32_t>(value)), creationFlag);
}

bool RegistryAccess::SetBinary(HKEY root, const std::string& path, const std::string& name,
                               const std::string& bytes, int32_t count, long creationFlag) {
    std::string data = bytes.substr(0, count < 0 ? 0 : static_cast<size_t>(count));
    return WriteValue(root, path, name, reg::REG_BINARY, data, creationFlag);
}

bool RegistryAccess::CreateKey(HKEY root, const std::string& path, HKEY* key) {
    HKEY created = 0;
    long r = reg::RegCreateKeyEx(root, path, reg::KEY_ALL_ACCESS, &created);
    if (r) {
        SetWin32Error(r, "RegCreateKeyEx");
        return false;
    }
    if (key)
        *key = created;
    else
        reg::RegCloseKey(created);
    return true;
}

bool RegistryAccess::DeleteVariable(HKEY root, const std::string& path, const std::string& name) {
    HKEY key = 0;
    if (!Open(root, path, reg::KEY_WRITE, &key)) return false;
    KeyGuard guard(key);
    long r = reg::RegDeleteValue(key, name);
    if (r == kNotFound)
        SetResourceError(2, 104);
    else if (r)
        SetWin32Error(r, "RegDeleteValue");
    return r == reg::ERROR_SUCCESS;
}

bool RegistryAccess::DeleteKey(HKEY root, const std::string& path) {
    HKEY key = 0;
    if (!Open(root, path, reg::KEY_ALL_ACCESS, &key)) return false;
    KeyGuard guard(key);
    bool subkeysGone = true;
    // Always index 0: each deletion makes the next subkey the first.
    while (true) {
        std::string sub;
        long r = reg::RegEnumKeyEx(key, 0, &sub);
        if (r == reg::ERROR_NO_MORE_ITEMS) break;
        if (r) {
            SetWin32Error(r, "RegEnumKeyEx");
            return false;
        }
        if (!DeleteKey(key, sub)) {
            subkeysGone = false;
            break;
        }
    }
    guard.Close();
    long r = reg::RegDeleteKey(root, path);
    if (r) {
        SetWin32Error(r, "RegDeleteKey");
        return false;
    }
    return subkeysGone;
}

bool RegistryAccess::GetSubKey(HKEY root, const std::string& path, long index, std::string* name) {
    HKEY key = 0;
    if (!Open(root, path, reg::KEY_READ, &key)) return false;
    KeyGuard guard(key);
    std::string sub;
    long r = reg::RegEnumKeyEx(key, static_cast<uint32_t>(index), &sub);
    if (r == reg::ERROR_NO_MORE_ITEMS) {
        SetResourceError(259, 107);
        return false;
    }
    if (r) {
        SetWin32Error(r, "RegEnumKeyEx");
        return false;
    }
    *name = std::move(sub);
    return true;
}

}  // namespace hosvel
