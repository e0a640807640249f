#include "reg/registry.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "file_store.h"
#include "rt/error.h"
#include "rt/folders.h"

namespace fs = std::filesystem;

namespace reg {
namespace {

using detail::Fold;
using detail::Key;
using detail::RootFile;
using detail::Tree;

constexpr uint32_t KEY_QUERY_VALUE = 0x1;
constexpr uint32_t KEY_SET_VALUE = 0x2;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x4;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x8;
// Every right that changes something: values, subkeys, links, deletion, security.
constexpr uint32_t kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0x20 | 0x10000 | 0xC0000;

const char* RootFileName(HKEY root) {
    switch (root) {
        case HKEY_CLASSES_ROOT:
            return "HKCR.reg";
        case HKEY_CURRENT_USER:
            return "HKCU.reg";
        case HKEY_LOCAL_MACHINE:
            return "HKLM.reg";
        case HKEY_USERS:
            return "HKU.reg";
        case HKEY_PERFORMANCE_DATA:
            return "HKPD.reg";
        case HKEY_CURRENT_CONFIG:
            return "HKCC.reg";
        case HKEY_DYN_DATA:
            return "HKDD.reg";
        default:
            return nullptr;
    }
}

// An open key: which store folder and root it lies in, its path of folded names
// from the root, and the rights it was opened with.
struct OpenKey {
    fs::path dir;
    HKEY root = 0;
    std::vector<std::string> path;
    uint32_t access = 0;
};

struct Store {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<RootFile>> files;  // by folder and file name
    std::unordered_map<HKEY, OpenKey> handles;
    HKEY next = 0x100;
    // The file FileFor found last, for its folder and root (files are only erased by a
    // FileFor of another folder, which sets these anew).
    RootFile* last = nullptr;
    HKEY lastRoot = 0;
    fs::path lastDir;
    // The paths split and folded last, for the reads that name a key by its path (a
    // program reads its few settings keys again and again).
    struct Folded {
        std::string path;
        std::vector<std::string> folded;
    };
    static constexpr size_t kFoldedKept = 4;
    Folded folded[kFoldedKept];
    size_t nextFolded = 0;
};

RootFile& FindFile(const fs::path& dir, HKEY root);

Store& S() {
    static Store* s = new Store;  // never destroyed: usable from other static destructors
    return *s;
}

RootFile& FileFor(const fs::path& dir, HKEY root) {
    Store& s = S();
    // Most calls ask for the file the last one found.
    if (s.last && s.lastRoot == root && s.lastDir == dir) return *s.last;
    RootFile& f = FindFile(dir, root);
    s.last = &f;
    s.lastRoot = root;
    s.lastDir = dir;
    return f;
}

RootFile& FindFile(const fs::path& dir, HKEY root) {
    Store& s = S();
    std::string name = RootFileName(root);
    std::string id = dir.string() + '\n' + name;
    auto it = s.files.find(id);
    if (it != s.files.end()) return *it->second;
    // The Tekal folder changed (tests switch it per case): forget the other folders'
    // files, so no cache outlives its folder.
    for (auto i = s.files.begin(); i != s.files.end();) {
        if (i->first.compare(0, dir.string().size() + 1, dir.string() + '\n') != 0)
            i = s.files.erase(i);
        else
            ++i;
    }
    return *s.files.emplace(id, std::make_unique<RootFile>(dir, name)).first->second;
}

struct Target {
    RootFile* file = nullptr;
    OpenKey key;
};

long Resolve(HKEY h, Target* t) {
    Store& s = S();
    if (RootFileName(h)) {
        // Not created here: a read of a missing folder finds an empty root, and a write
        // creates the folder first (RootFile::Write). A stat less on every read.
        t->key = OpenKey{rt::folders::RegistryPath(), h, {}, KEY_ALL_ACCESS};
    } else {
        auto it = s.handles.find(h);
        if (it == s.handles.end()) return ERROR_INVALID_HANDLE;
        t->key = it->second;
    }
    t->file = &FileFor(t->key.dir, t->key.root);
    return ERROR_SUCCESS;
}

Key* Walk(const Key& from, const std::vector<std::string>& folded) {
    Key* k = const_cast<Key*>(&from);
    for (const auto& f : folded) {
        k = k->FindSubkey(f);
        if (!k) return nullptr;
    }
    return k;
}

// Resolves `root` and splits `path` below it into its names and their folded forms.
long Locate(HKEY root, const std::string& path, Target* t, std::vector<std::string>* names,
            std::vector<std::string>* folded) {
    if (long r = Resolve(root, t)) return r;
    if (!detail::SplitPath(path, names)) return ERROR_INVALID_PARAMETER;
    folded->clear();
    for (const auto& n : *names) folded->push_back(Fold(n));
    return ERROR_SUCCESS;
}

// Resolves `root` and gives the folded names of `path` below it, from the store's last
// splits when it is one of them (valid while the store's mutex is held and until the
// next call); null with *r set when either fails.
const std::vector<std::string>* LocateFolded(HKEY root, const std::string& path, Target* t,
                                             long* r) {
    if ((*r = Resolve(root, t))) return nullptr;
    Store& s = S();
    for (const Store::Folded& f : s.folded)
        if (!f.path.empty() && f.path == path) return &f.folded;
    std::vector<std::string> names;
    if (!detail::SplitPath(path, &names)) {
        *r = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    std::vector<std::string> folded;
    folded.reserve(names.size());
    for (const auto& n : names) folded.push_back(Fold(n));
    if (path.empty()) {  // not kept: an empty path is the empty entry
        static const std::vector<std::string> kNone;
        return &kNone;
    }
    Store::Folded& f = s.folded[s.nextFolded];
    s.nextFolded = (s.nextFolded + 1) % Store::kFoldedKept;
    f.path = path;
    f.folded = std::move(folded);
    return &f.folded;
}

// A new handle for the key `folded` below the target, opened with `access`.
HKEY NewHandle(const Target& t, const std::vector<std::string>& folded, uint32_t access) {
    Store& s = S();
    OpenKey key = t.key;
    key.path.insert(key.path.end(), folded.begin(), folded.end());
    key.access = access;
    HKEY h = s.next;
    s.next += 4;
    s.handles.emplace(h, std::move(key));
    return h;
}

// Runs a read of the key behind `h`: f gets the key, or the call fails with
// 1018 when the key was deleted since it was opened.
template <typename F>
long ReadKey(HKEY h, uint32_t right, F&& f) {
    Target t;
    if (long r = Resolve(h, &t)) return r;
    if ((t.key.access & right) != right) return ERROR_ACCESS_DENIED;
    return t.file->Read([&](const Tree& tree) -> long {
        const Key* k = Walk(tree.root, t.key.path);
        return k ? f(*k) : ERROR_KEY_DELETED;
    });
}

template <typename F>
long WriteKey(HKEY h, uint32_t right, F&& f) {
    Target t;
    if (long r = Resolve(h, &t)) return r;
    if ((t.key.access & right) != right) return ERROR_ACCESS_DENIED;
    return t.file->Write([&](Tree& tree, bool* changed) -> long {
        Key* k = Walk(tree.root, t.key.path);
        if (!k) return ERROR_KEY_DELETED;
        if (tree.readOnly) return ERROR_ACCESS_DENIED;
        return f(*k, changed);
    });
}

}  // namespace

long RegOpenKeyEx(HKEY root, const std::string& path, uint32_t access, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(S().mutex);
    Target t;
    long r = 0;
    const std::vector<std::string>* folded = LocateFolded(root, path, &t, &r);
    if (!folded) return r;
    r = t.file->Read([&](const Tree& tree) -> long {
        const Key* base = Walk(tree.root, t.key.path);
        if (!base) return ERROR_KEY_DELETED;
        if (!Walk(*base, *folded)) return ERROR_FILE_NOT_FOUND;
        if ((access & kWriteRights) && tree.readOnly) return ERROR_ACCESS_DENIED;
        return ERROR_SUCCESS;
    });
    if (r) return r;
    *result = NewHandle(t, *folded, access);
    return ERROR_SUCCESS;
}

long RegCreateKeyEx(HKEY root, const std::string& path, uint32_t access, HKEY* result,
                    bool* created) {
    if (!result) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(S().mutex);
    Target t;
    std::vector<std::string> names, folded;
    if (long r = Locate(root, path, &t, &names, &folded)) return r;
    bool made = false;
    long r = t.file->Write([&](Tree& tree, bool* changed) -> long {
        Key* k = Walk(tree.root, t.key.path);
        if (!k) return ERROR_KEY_DELETED;
        size_t i = 0;
        for (; i < folded.size(); ++i) {
            Key* next = k->FindSubkey(folded[i]);
            if (!next) break;
            k = next;
        }
        if (i < folded.size()) {
            if (tree.readOnly || !(t.key.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
            for (; i < names.size(); ++i) k = k->AddSubkey(names[i]);
            made = *changed = true;
        } else if ((access & kWriteRights) && tree.readOnly) {
            return ERROR_ACCESS_DENIED;
        }
        return ERROR_SUCCESS;
    });
    if (r) return r;
    *result = NewHandle(t, folded, access);
    if (created) *created = made;
    return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key) {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (RootFileName(key)) return ERROR_SUCCESS;
    return S().handles.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

long RegQueryValueEx(HKEY key, const std::string& name, uint32_t* type, std::string* data) {
    std::lock_guard<std::mutex> lock(S().mutex);
    return ReadKey(key, KEY_QUERY_VALUE, [&](const Key& k) -> long {
        const auto* v = k.FindValue(Fold(name));
        if (!v) return ERROR_FILE_NOT_FOUND;
        if (type) *type = v->type;
        if (data) *data = v->data;
        return ERROR_SUCCESS;
    });
}

long RegGetValue(HKEY root, const std::string& path, const std::string& name, uint32_t* type,
                 std::string* data) {
    std::lock_guard<std::mutex> lock(S().mutex);
    Target t;
    long r = 0;
    const std::vector<std::string>* folded = LocateFolded(root, path, &t, &r);
    if (!folded) return r;
    return t.file->Read([&](const Tree& tree) -> long {
        const Key* base = Walk(tree.root, t.key.path);
        if (!base) return ERROR_KEY_DELETED;
        const Key* k = Walk(*base, *folded);
        if (!k) return ERROR_FILE_NOT_FOUND;
        const auto* v = k->FindValue(Fold(name));
        if (!v) return ERROR_FILE_NOT_FOUND;
        if (type) *type = v->type;
        if (data) *data = v->data;
        return ERROR_SUCCESS;
    });
}

long RegQueryValueInfo(HKEY key, const std::string& name, uint32_t* type, uint32_t* size) {
    std::lock_guard<std::mutex> lock(S().mutex);
    return ReadKey(key, KEY_QUERY_VALUE, [&](const Key& k) -> long {
        const auto* v = k.FindValue(Fold(name));
        if (!v) return ERROR_FILE_NOT_FOUND;
        if (type) *type = v->type;
        if (size) *size = static_cast<uint32_t>(v->data.size());
        return ERROR_SUCCESS;
    });
}

long RegSetValueEx(HKEY key, const std::string& name, uint32_t type, const std::string& data) {
    std::lock_guard<std::mutex> lock(S().mutex);
    return WriteKey(key, KEY_SET_VALUE, [&](Key& k, bool* changed) -> long {
        k.SetValue(name, type, data);
        *changed = true;
        return ERROR_SUCCESS;
    });
}

long RegDeleteValue(HKEY key, const std::string& name) {
    std::lock_guard<std::mutex> lock(S().mutex);
    return WriteKey(key, KEY_SET_VALUE, [&](Key& k, bool* changed) -> long {
        if (!k.RemoveValue(Fold(name))) return ERROR_FILE_NOT_FOUND;
        *changed = true;
        return ERROR_SUCCESS;
    });
}

long RegDeleteKey(HKEY root, const std::string& path) {
    std::lock_guard<std::mutex> lock(S().mutex);
    Target t;
    std::vector<std::string> names, folded;
    if (long r = Locate(root, path, &t, &names, &folded)) return r;
    std::vector<std::string> full = t.key.path;
    full.insert(full.end(), folded.begin(), folded.end());
    return t.file->Write([&](Tree& tree, bool* changed) -> long {
        if (!Walk(tree.root, t.key.path)) return ERROR_KEY_DELETED;
        Key* target = Walk(tree.root, full);
        if (!target) return ERROR_FILE_NOT_FOUND;
        // A root cannot be deleted, nor a key that still has subkeys.
        if (full.empty() || !target->subkeys.empty() || tree.readOnly) return ERROR_ACCESS_DENIED;
        Key* parent = Walk(tree.root, std::vector<std::string>(full.begin(), full.end() - 1));
        parent->RemoveSubkey(target);
        *changed = true;
        return ERROR_SUCCESS;
    });
}

long RegEnumKeyEx(HKEY key, uint32_t index, std::string* name) {
    std::lock_guard<std::mutex> lock(S().mutex);
    return ReadKey(key, KEY_ENUMERATE_SUB_KEYS, [&](const Key& k) -> long {
        if (index >= k.subkeys.size()) return ERROR_NO_MORE_ITEMS;
        if (name) *name = k.subkeys[index]->name;
        return ERROR_SUCCESS;
    });
}

long RegEnumValue(HKEY key, uint32_t index, std::string* name) {
    std::lock_guard<std::mutex> lock(S().mutex);
    return ReadKey(key, KEY_QUERY_VALUE, [&](const Key& k) -> long {
        if (index >= k.values.size()) return ERROR_NO_MORE_ITEMS;
        if (name) *name = k.values[index].name;
        return ERROR_SUCCESS;
    });
}

std::string EncodeString(const std::string& text) {
    return text + '\0';
}

std::string DecodeString(const std::string& data) {
    return data.substr(0, data.find('\0'));
}

std::string EncodeDword(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

uint32_t DecodeDword(const std::string& data) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4 && i < data.size(); ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    return v;
}

void SetRootReadOnly(HKEY root, bool readOnly) {
    if (!RootFileName(root))
        rt::Raise(ERROR_INVALID_HANDLE, "reg.SetRootReadOnly", "No es una raíz del registro");
    std::lock_guard<std::mutex> lock(S().mutex);
    long r = FileFor(rt::folders::Registry(), root).Write([&](Tree& tree, bool* changed) {
        tree.readOnly = readOnly;
        *changed = true;
        return ERROR_SUCCESS;
    });
    if (r)
        rt::Raise(r, "reg.SetRootReadOnly",
                  "No se pudo guardar el registro (código " + std::to_string(r) + ")");
}

void ResetForTests() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().files.clear();
    S().handles.clear();
    S().last = nullptr;
}

}  // namespace reg
