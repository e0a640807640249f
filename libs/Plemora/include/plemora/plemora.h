#pragma once
// The zip archive control: packs a list of files into one zip archive and unpacks an
// archive into a folder the caller names. It has no window of its own; its errors and
// questions are message boxes of the current host, titled "Plemora" (packing) or
// "PlemoraUnZip" (unpacking). The methods never throw: a failure shows its box and
// returns false.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/event.h"
#include "rt/variant.h"

namespace plemora {

inline constexpr const char* kProgId = "PLEMORA.PlemoraCtrl.1";
inline constexpr const char* kProgIdIndependent = "PLEMORA.PlemoraCtrl";
inline constexpr const char* kClsid = "{7B3E91D4-2C6A-4F58-9E13-5A0C8D47B201}";
inline constexpr const char* kLibId = "{7B3E91D0-2C6A-4F58-9E13-5A0C8D47B201}";
inline constexpr const char* kIidDispatch = "{7B3E91D1-2C6A-4F58-9E13-5A0C8D47B201}";
inline constexpr const char* kIidEvents = "{7B3E91D2-2C6A-4F58-9E13-5A0C8D47B201}";
inline constexpr const char* kTypeName = "Plemora Control";
inline constexpr const char* kTypeLibName = "PLEMORALib";
inline constexpr const char* kTypeLibHelp = "Plemora ActiveX Control module";
inline constexpr const char* kInterfaceName = "_DPlemora";
inline constexpr const char* kEventInterfaceName = "_DPlemoraEvents";

// Dispatch identifiers of _DPlemora, by which the main program drives the control.
namespace dispid {
inline constexpr int ZipFile = 1;
inline constexpr int Comment = 2;
inline constexpr int LevelCompress = 3;
inline constexpr int OverWrite = 4;
inline constexpr int UnOption = 5;
inline constexpr int UnWithoutPath = 6;
inline constexpr int ClearFiles = 7;
inline constexpr int CountFiles = 8;
inline constexpr int Zip = 9;
inline constexpr int AddFiles = 10;
inline constexpr int UnZip = 11;
inline constexpr int Files = 12;
}  // namespace dispid

// Dispatch identifiers of _DPlemoraEvents.
namespace eventid {
inline constexpr int Progress = 1;
}

// What UnZip does.
namespace unoption {
inline constexpr int16_t Extract = 0;
inline constexpr int16_t DisplayInfo = 1;  // the listing in one message box
inline constexpr int16_t GetFiles = 2;     // the file list becomes the entry names
}  // namespace unoption

// Message box titles.
inline constexpr const char* kTitleZip = "Plemora";
inline constexpr const char* kTitleUnZip = "PlemoraUnZip";

// The six stored properties, by name, in their stored order.
using PropertyValues = std::vector<std::pair<std::string, rt::Variant>>;

// An object of the runtime, so that the main window holds it as one of its components.
class IPlemora : public rt::Object {
  public:
    // Raised by Zip before each file is packed and by UnZip (Extract) before each entry is
    // extracted: 100 × k ÷ n in whole numbers (k from 1, n the list's length), and the
    // list item. A change a handler makes to the name is not read back.
    forms::Event<double, std::string&> Progress;

    virtual std::string ZipFile() const = 0;
    virtual void SetZipFile(std::string v) = 0;
    // Written as the comment of every packed entry.
    virtual std::string Comment() const = 0;
    virtual void SetComment(std::string v) = 0;
    // 0 stores without compression, 1 to 9 deflate; a set is held within 0 to 9.
    virtual int16_t LevelCompress() const = 0;
    virtual void SetLevelCompress(int16_t v) = 0;
    // Replace existing files without asking.
    virtual bool OverWrite() const = 0;
    virtual void SetOverWrite(bool v) = 0;
    virtual int16_t UnOption() const = 0;
    virtual void SetUnOption(int16_t v) = 0;
    // Extract every entry into the folder under its bare name (folder entries skipped).
    virtual bool UnWithoutPath() const = 0;
    virtual void SetUnWithoutPath(bool v) = 0;

    // The folder UnZip extracts into (not a member of _DPlemora: the process's current
    // folder is never used or changed). Extraction refuses to run without it.
    virtual std::string Folder() const = 0;
    virtual void SetFolder(std::string v) = 0;
    // The largest member UnZip extracts, in bytes; 0 for no limit (not a member of
    // _DPlemora either). A member whose header gives a larger size is refused before
    // anything of it is read, and the extraction stops there (false); no member is ever
    // inflated past the size its header gives.
    virtual uint64_t MaxSize() const = 0;
    virtual void SetMaxSize(uint64_t v) = 0;

    // The file list: paths to pack, or entry names to extract.
    virtual void ClearFiles() = 0;
    virtual int32_t CountFiles() const = 0;
    // Appends pStr without leading and trailing blanks; an empty result or an exact
    // duplicate is ignored.
    virtual void AddFiles(const std::string& pStr) = 0;
    // The item at pIndex (from 0), "" out of range.
    virtual std::string Files(int32_t pIndex) const = 0;
    // Replaces the item at pIndex as given; ignored out of range.
    virtual void SetFiles(int32_t pIndex, std::string v) = 0;

    // Packs the list into ZipFile. The archive is written beside its place under a
    // temporary name and replaces the old one only once it is complete.
    virtual bool Zip() = 0;
    // Extracts, lists or reads the entry names of ZipFile, by UnOption.
    virtual bool UnZip() = 0;
};

class Plemora final : public IPlemora {
  public:
    Plemora() = default;
    Plemora(const Plemora&) = delete;
    Plemora& operator=(const Plemora&) = delete;

    std::string ZipFile() const override { return zipFile_; }
    void SetZipFile(std::string v) override;
    std::string Comment() const override { return comment_; }
    void SetComment(std::string v) override;
    int16_t LevelCompress() const override { return levelCompress_; }
    void SetLevelCompress(int16_t v) override;
    bool OverWrite() const override { return overWrite_; }
    void SetOverWrite(bool v) override { overWrite_ = v; }
    int16_t UnOption() const override { return unOption_; }
    void SetUnOption(int16_t v) override { unOption_ = v; }
    bool UnWithoutPath() const override { return unWithoutPath_; }
    void SetUnWithoutPath(bool v) override { unWithoutPath_ = v; }
    std::string Folder() const override { return folder_; }
    void SetFolder(std::string v) override { folder_ = std::move(v); }
    uint64_t MaxSize() const override { return maxSize_; }
    void SetMaxSize(uint64_t v) override { maxSize_ = v; }

    void ClearFiles() override { files_.clear(); }
    int32_t CountFiles() const override { return static_cast<int32_t>(files_.size()); }
    void AddFiles(const std::string& pStr) override;
    std::string Files(int32_t pIndex) const override;
    void SetFiles(int32_t pIndex, std::string v) override;

    bool Zip() override;
    bool UnZip() override;

    // ---- Stored settings --------------------------------------------------------------
    // The six properties in their stored order.
    PropertyValues WriteProperties() const;
    // Takes each stored property by its name; a missing one gets its default. Values are
    // taken as stored (a level outside 0 to 9 is mended by Zip).
    void ReadProperties(const PropertyValues& values);
    // The properties back to their defaults.
    void ResetState();
    // Whether a set of ZipFile, Comment or Files changed the stored design.
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool v) { modified_ = v; }

  private:
    // Raises Progress for item k (from 0) of n.
    void RaiseProgress(size_t k, size_t n, const std::string& item);

    std::string zipFile_;
    std::string comment_;
    int16_t levelCompress_ = 0;
    bool overWrite_ = false;
    int16_t unOption_ = 0;
    bool unWithoutPath_ = false;
    std::string folder_;
    uint64_t maxSize_ = 0;
    std::vector<std::string> files_;
    bool modified_ = false;
};

std::shared_ptr<IPlemora> CreatePlemora();
// Removes from `folder` what a Zip or UnZip cut short by a kill left there (its hidden
// temporary files ".name.<pid>.XXXXXX"), leaving those of processes that still run.
// Returns how many it removed.
size_t RemoveAbandoned(const std::string& folder);
// Files the class in the factory table under kClsid and both ProgIDs.
void RegisterClasses();
// Self-registration of the class and its type library; 0 or the store's code negated.
long RegisterServer(const std::string& modulePath);
long UnregisterServer();

}  // namespace plemora
