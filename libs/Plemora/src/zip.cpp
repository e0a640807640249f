// Packing: one entry per list item, in list order, into a new archive that replaces the
// old one only once it is complete.
#include <minizip/zip.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "forms/host.h"
#include "internal.h"
#include "plemora/plemora.h"

namespace plemora {

namespace {

// One buffer of this size serves all entries, and a read that comes back shorter ends the copy
// loop in Zip.
constexpr size_t kReadPiece = 16384;

// The file's last-write time as local time; all zero when it cannot be read.
zip_fileinfo EntryInfo(const std::string& item) {
    zip_fileinfo zi{};
    struct stat st {};
    struct tm local {};
    if (::stat(item.c_str(), &st) != 0 || !::localtime_r(&st.st_mtime, &local)) return zi;
    zi.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    zi.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    zi.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    zi.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    zi.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // struct tm counts years from 1900 and the zip library wants the full year, so 124 becomes
    // 2024. Months count from 0 in both and are copied as they are.
    zi.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return zi;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Drops the result of zipClose, so it suits the failure paths; the success path releases the
// handle and checks that result itself.
struct ZipCloser {
    void operator()(void* zf) const { zipClose(zf, nullptr); }
};

}  // namespace

bool Plemora::Zip() {
    using detail::Error;
    using detail::Texto;
    if (files_.empty()) return Error(kTitleZip, "No exiten archivos a comprimir"), false;
    if (zipFile_.empty())
        return Error(kTitleZip, "Debe informar el nombre del archivo comprimido"), false;
    // -1 is zlib's default level. SetLevelCompress clamps its argument, so a value such as 12
    // arrives through ReadProperties. The member itself changes, and LevelCompress() then returns
    // -1.
    if (levelCompress_ < 0 || levelCompress_ > 9) levelCompress_ = -1;
    // A point anywhere in the path counts: "copia" becomes "copia.zip", while "sub.d/copia" stays.
    // The new name is kept in the property.
    if (zipFile_.find('.') == std::string::npos) zipFile_ += ".zip";

    std::vector<char> buf;
    try {
        buf.resize(kReadPiece);
    } catch (const std::bad_alloc&) {
        return Error(kTitleZip, "Error allocating memory"), false;
    }

    struct stat old {};
    const bool exists = ::stat(zipFile_.c_str(), &old) == 0;
    if (exists && !overWrite_ &&
        forms::MsgBox(Texto("The file %s exist. Overwrite ?", zipFile_.c_str()),
                      forms::mb::YesNo | forms::mb::Question, kTitleZip) != forms::Answer::Yes)
        return false;

    // The old archive stays as it is until the new one is complete.
    detail::TempFile tmp(zipFile_);
    // Closed on every way out, also when a Progress handler throws.
    std::unique_ptr<void, ZipCloser> archive(
        tmp.Ok() ? zipOpen64(tmp.Path().c_str(), APPEND_STATUS_CREATE) : nullptr);
    // A borrowed copy; archive stays the owner. Being declared after tmp, archive is destroyed
    // first, so the handle is closed before the temporary file's destructor runs.
    zipFile zf = archive.get();
    if (!zf) return Error(kTitleZip, Texto("error opening %s", zipFile_.c_str())), false;
    // Closes the archive before showing the box. zf is dead afterwards, so callers must return at
    // once.
    auto fail = [&](const std::string& text) {
        archive.reset();
        Error(kTitleZip, text);
        return false;
    };

    const int method = levelCompress_ != 0 ? Z_DEFLATED : 0;
    const char* comment = comment_.empty() ? nullptr : comment_.c_str();
    for (size_t k = 0; k < files_.size(); ++k) {
        // A copy, so the name stays valid even if a Progress handler changes the list.
        const std::string item = files_[k];
        RaiseProgress(k, files_.size(), item);
        const zip_fileinfo zi = EntryInfo(item);
        struct stat st {};
        // Must be decided before any data is written, because the entry needs 64-bit size fields
        // from 4294967295 bytes up.
        const int zip64 = ::stat(item.c_str(), &st) == 0 && st.st_size >= 0xffffffffLL;
        const std::string name = detail::StoredName(item);
        if (zipOpenNewFileInZip64(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, comment, method,
                                  levelCompress_, zip64) != ZIP_OK)
            return fail(Texto("error in opening %s in zipfile", item.c_str()));
        std::unique_ptr<std::FILE, FileCloser> in(std::fopen(item.c_str(), "rb"));
        if (!in) {
            zipCloseFileInZip(zf);
            return fail(Texto("error in opening %s for reading", item.c_str()));
        }
        for (;;) {
            const size_t n = std::fread(buf.data(), 1, buf.size(), in.get());
            // A short read without end of file is an error. A folder ends up here: it opens, but
            // cannot be read.
            if (n < buf.size() && !std::feof(in.get()))
                return fail(Texto("error in reading %s", item.c_str()));
            if (n > 0 && zipWriteInFileInZip(zf, buf.data(), static_cast<unsigned>(n)) != ZIP_OK)
                return fail(Texto("error in writing %s in the zipfile", item.c_str()));
            // A file of exactly 32768 bytes takes two full pieces and then a read of 0, which
            // writes nothing and ends the loop.
            if (n < buf.size()) break;
        }
        if (zipCloseFileInZip(zf) != ZIP_OK)
            return fail(Texto("error in closing %s in the zipfile", item.c_str()));
    }
    // release() keeps ZipCloser from closing the handle a second time. Publishing must wait for
    // this close, which writes the archive's central directory.
    const bool closed = zipClose(archive.release(), nullptr) == ZIP_OK;
    // The mask drops the file type bits, so a replaced archive keeps its permissions, for example
    // 0640.
    if (!closed || !tmp.Publish(exists ? (old.st_mode & 07777) : detail::NewFileMode()))
        return Error(kTitleZip, Texto("error in closing %s\n", zipFile_.c_str())), false;
    return true;
}

}  // namespace plemora
