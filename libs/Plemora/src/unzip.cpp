// Unpacking: the listing, the entry names, and extraction into the caller's folder.
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <functional>
#include <new>
#include <system_error>
#include <vector>

#include "forms/host.h"
#include "internal.h"
#include "plemora/plemora.h"

namespace fs = std::filesystem;

namespace plemora {

namespace {

using detail::Error;
using detail::Texto;

// Opens the archive and, by the chosen option, lists its entries, copies their names into the file
// list, or extracts the listed items. Listing and name reading share one walk over the entries,
// while extraction locates each item by name and unpacks it through a temporary file. A null
// archive handle that gets past the opening step stands for a valid archive without entries. The
// first failure shows a box and ends the call with false; files already extracted stay.
constexpr size_t kWritePiece = 8192;

void Fail(const std::string& text) {
    Error(kTitleUnZip, text);
}

// Closes the archive on every return path of UnZip; a null handle needs no closing.
struct Archive {
    unzFile uf = nullptr;
    ~Archive() {
        if (uf) unzClose(uf);
    }
};

// Whether the file is an archive of no entries: only the end record, which the zip library
// does not find at the very start of a file.
bool IsEmptyArchive(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char end[22];
    const bool read = std::fread(end, 1, sizeof end, f) == sizeof end;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    // Numbers in the end record are little-endian. Offsets 8 and 10 hold the entry counts, and 20
    // the length of the trailing comment.
    auto u16 = [&](int at) { return end[at] | (end[at + 1] << 8); };
    // The bytes are examined only if all 22 were read. The size test proves that nothing but the
    // record and its comment is in the file: a 5-byte comment requires 27 bytes.
    return read && end[0] == 'P' && end[1] == 'K' && end[2] == 5 && end[3] == 6 && u16(8) == 0 &&
           u16(10) == 0 && size == 22 + u16(20);
}

// The current entry's information and its whole name.
int CurrentInfo(unzFile uf, unz_file_info64& info, std::string& name) {
    // The first call only learns the length of the name, so that the second can read it whole into
    // a buffer of the right size.
    int err = unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (err != UNZ_OK) return err;
    std::vector<char> buf(info.size_filename + 1, '\0');
    err = unzGetCurrentFileInfo64(uf, &info, buf.data(), buf.size(), nullptr, 0, nullptr, 0);
    name.assign(buf.data(), info.size_filename);
    return err;
}

// Calls fn for every entry in archive order; false once a failure has been shown.
bool ForEachEntry(unzFile uf,
                  const std::function<void(const unz_file_info64&, const std::string&)>& fn) {
    if (!uf) return true;  // an archive of no entries
    unz_global_info64 gi{};
    int err = unzGetGlobalInfo64(uf, &gi);
    if (err != UNZ_OK) return Fail(Texto("error %d with zipfile in unzGetGlobalInfo", err)), false;
    // The walk starts at the current entry, which is the first one just after opening.
    for (ZPOS64_T i = 0; i < gi.number_entry; ++i) {
        unz_file_info64 info{};
        std::string name;
        err = CurrentInfo(uf, info, name);
        if (err != UNZ_OK)
            return Fail(Texto("error %d with zipfile in unzGetCurrentFileInfo", err)), false;
        fn(info, name);
        // Advances only while another entry is due, because stepping past the last one returns an
        // end-of-list code that would look like a failure.
        if (i + 1 < gi.number_entry && (err = unzGoToNextFile(uf)) != UNZ_OK)
            return Fail(Texto("error %d with zipfile in unzGoToNextFile", err)), false;
    }
    return true;
}

const char* MethodText(const unz_file_info64& info) {
    if (info.compression_method == 0) return "Stored";
    if (info.compression_method != Z_DEFLATED) return "Unkn. ";
    // Bits 1 and 2 of the flags give the deflate variant as 0 to 3; 2 and 3 both show as "Defl:F".
    switch ((info.flag & 0x6) / 2) {
        case 0:
            return "Defl:N";
        case 1:
            return "Defl:X";
        default:
            return "Defl:F";
    }
}

std::string ListingLine(const unz_file_info64& info, const std::string& name) {
    using UL = unsigned long;
    // The ratio is the packed size as a percentage of the original: 250 of 1000 bytes gives 25. An
    // empty member gives 0 instead of dividing by zero.
    const UL ratio =
        info.uncompressed_size ? UL(info.compressed_size * 100 / info.uncompressed_size) : 0;
    const tm_unz& d = info.tmu_date;
    // Months count from 0, hence the + 1, and the year is cut to two digits, so 2024 shows as 24.
    // The casts make each argument match its %lu.
    return Texto("%7lu  %6s %7lu %3lu%%  %2.2lu-%2.2lu-%2.2lu  %2.2lu:%2.2lu  %8.8lx   %s\n",
                 UL(info.uncompressed_size), MethodText(info), UL(info.compressed_size), ratio,
                 UL(d.tm_mon + 1), UL(d.tm_mday), UL(d.tm_year % 100), UL(d.tm_hour), UL(d.tm_min),
                 UL(info.crc), name.c_str());
}

// The entry's date and time taken as local time.
timespec EntryTime(const tm_unz& d) {
    struct tm t {};
    t.tm_sec = static_cast<int>(d.tm_sec);
    t.tm_min = static_cast<int>(d.tm_min);
    t.tm_hour = static_cast<int>(d.tm_hour);
    t.tm_mday = static_cast<int>(d.tm_mday);
    t.tm_mon = static_cast<int>(d.tm_mon);
    // The zip library gives the full year, while struct tm counts from 1900: 2024 becomes 124.
    t.tm_year = static_cast<int>(d.tm_year) - 1900;
    // Lets mktime work out whether daylight saving applied on that date.
    t.tm_isdst = -1;
    return {std::mktime(&t), 0};
}

bool WriteAll(int fd, const char* data, size_t n) {
    // write may take only part of the data, so the rest is offered again. An interrupted call is
    // retried, and a result of 0 counts as failure so that the loop cannot spin.
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Extracts the current entry into `folder` (canonical). A member is written under a
// temporary name and takes its place only once read whole with a good CRC, so a broken
// member leaves neither a partial file nor a lost old one.
bool ExtractCurrent(unzFile uf, const fs::path& folder, bool withoutPath, bool overWrite,
                    uint64_t maxSize) {
    unz_file_info64 info{};
    std::string name;
    int err = CurrentInfo(uf, info, name);
    if (err != UNZ_OK)
        return Fail(Texto("error %d with zipfile in unzGetCurrentFileInfo", err)), false;
    std::vector<char> buf;
    try {
        buf.resize(kWritePiece);
    } catch (const std::bad_alloc&) {
        return Fail("Error allocating memory"), false;
    }
    auto refuse = [&] {
        Fail(Texto("invalid file name %s in the zipfile", name.c_str()));
        return false;
    };
    // The zip library inflates a member no further than the size its header gives, so that
    // size bounds what extraction writes.
    if (maxSize > 0 && info.uncompressed_size > maxSize) {
        Fail(Texto("file %s in the zipfile is larger than %llu bytes", name.c_str(),
                   static_cast<unsigned long long>(maxSize)));
        return false;
    }

    if (detail::BareName(name).empty()) {  // a folder entry
        // Without paths, folder entries have no use, so they are skipped as a success.
        if (withoutPath) return true;
        const auto rel = detail::RelativeTarget(name, false);
        if (!rel || !detail::Inside(folder, folder / *rel)) return refuse();
        std::error_code ec;
        // The error code is not examined, so a folder that already exists does not stop the
        // extraction.
        fs::create_directory(folder / *rel, ec);
        return true;
    }
    const auto rel = detail::RelativeTarget(name, withoutPath);
    // The text check alone is not enough: a harmless-looking "sub/file" would leave the folder if
    // "sub" were a symbolic link to elsewhere.
    if (!rel || !detail::Inside(folder, folder / *rel)) return refuse();
    const fs::path target = folder / *rel;
    const std::string shown = rel->string();

    if ((err = unzOpenCurrentFile(uf)) != UNZ_OK)
        return Fail(Texto("error %d with zipfile in unzOpenCurrentFile", err)), false;
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is missing still counts as an
    // existing file and prompts the question.
    if (!overWrite && fs::exists(fs::symlink_status(target, ec)) &&
        forms::MsgBox(Texto("The file %s exist. Overwrite ? ", shown.c_str()),
                      forms::mb::YesNo | forms::mb::Exclamation, kTitleZip) != forms::Answer::Yes) {
        // Declining skips just this member; returning true lets the caller go on with the next
        // item.
        unzCloseCurrentFile(uf);
        return true;
    }

    auto tmp = std::make_unique<detail::TempFile>(target);
    // The parent folder may be absent, for instance when its own entry was not extracted first. It
    // is then created, one level deep, and the temporary file is tried once more.
    if (!tmp->Ok() && !withoutPath && rel->has_parent_path()) {
        fs::create_directory(target.parent_path(), ec);
        tmp = std::make_unique<detail::TempFile>(target);
    }
    if (!tmp->Ok()) return Fail(Texto("error opening %s", shown.c_str())), false;

    for (;;) {
        const int n = unzReadCurrentFile(uf, buf.data(), static_cast<unsigned>(buf.size()));
        // On this and the later failures, leaving the function destroys the temporary file, and an
        // old target stays untouched.
        if (n < 0) return Fail(Texto("error %d with zipfile in unzReadCurrentFile", n)), false;
        if (n == 0) break;
        if (!WriteAll(tmp->Fd(), buf.data(), static_cast<size_t>(n)))
            return Fail("error in writing extracted file"), false;
    }
    // The access time is left alone. The times are set after the last write, which would otherwise
    // change the modification time, and before Publish closes the descriptor.
    const timespec times[2] = {{0, UTIME_OMIT}, EntryTime(info.tmu_date)};
    ::futimens(tmp->Fd(), times);
    // The CRC is verified here, once the member has been read to its end, so this must succeed
    // before the file is published.
    if ((err = unzCloseCurrentFile(uf)) != UNZ_OK)
        return Fail(Texto("error %d with zipfile in unzCloseCurrentFile", err)), false;
    if (!tmp->Publish(detail::NewFileMode())) return Fail("error in writing extracted file"), false;
    return true;
}

}  // namespace

// Opening comes before the option is looked at, so a missing or unreadable archive fails in every
// mode.
bool Plemora::UnZip() {
    if (zipFile_.empty()) return Fail("No se especifico archivo a descomprimir"), false;
    Archive a;
    a.uf = unzOpen64(zipFile_.c_str());
    std::string path = zipFile_;
    // The name is tried as given and then with ".zip" added: "data" falls back to "data.zip".
    if (!a.uf) a.uf = unzOpen64((path = zipFile_ + ".zip").c_str());
    if (!a.uf && !IsEmptyArchive(zipFile_) && !IsEmptyArchive(path))
        return Fail(Texto("Cannot open %s or %s.zip", zipFile_.c_str(), zipFile_.c_str())), false;

    switch (unOption_) {
        case unoption::DisplayInfo: {
            std::string text =
                " Length  Method   Size  Ratio   Date    Time   CRC-32     Name\n"
                " ------  ------   ----  -----   ----    ----   ------     ----\n";
            if (!ForEachEntry(a.uf, [&](const unz_file_info64& info, const std::string& name) {
                    text += ListingLine(info, name);
                }))
                return false;
            forms::MsgBox(text, forms::mb::OKOnly | forms::mb::Information, kTitleUnZip);
            return true;
        }
        case unoption::GetFiles:
            files_.clear();
            // The list was emptied beforehand, so a failure midway leaves the names read up to
            // that point.
            return ForEachEntry(a.uf, [&](const unz_file_info64&, const std::string& name) {
                files_.push_back(name);
            });
        case unoption::Extract: {
            if (folder_.empty()) return Fail("No se especifico carpeta de destino"), false;
            std::error_code ec;
            // Resolves links and requires the folder to exist; Inside depends on this canonical
            // form.
            const fs::path folder = fs::canonical(folder_, ec);
            if (ec || !fs::is_directory(folder))
                return Fail(Texto("error opening %s", folder_.c_str())), false;
            // An empty list means everything: it is filled with all entry names and stays filled
            // after the call.
            if (files_.empty() &&
                !ForEachEntry(a.uf, [&](const unz_file_info64&, const std::string& name) {
                    files_.push_back(name);
                }))
                return false;
            // Works on a copy, so a Progress handler that changes the file list cannot disturb the
            // loop.
            const std::vector<std::string> items = files_;
            for (size_t k = 0; k < items.size(); ++k) {
                RaiseProgress(k, items.size(), items[k]);
                // The 2 asks for a match that ignores case. In an archive without entries no item
                // can be found, but with an empty list the loop does not run and the call
                // succeeds.
                if (!a.uf || unzLocateFile(a.uf, items[k].c_str(), 2) != UNZ_OK)
                    return Fail(Texto("file %s not found in the zipfile", items[k].c_str())), false;
                if (!ExtractCurrent(a.uf, folder, unWithoutPath_, overWrite_, maxSize_))
                    return false;
            }
            return true;
        }
        // An unknown option does nothing beyond opening the archive and reports success.
        default:
            return true;
    }
}

}  // namespace plemora
