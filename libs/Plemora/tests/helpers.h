#pragma once
// A private folder, the scripted user, local time at UTC, and small file helpers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plemora/plemora.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"

namespace plemora_test {

namespace fs = std::filesystem;

// 05/03/2024 14:07:30 UTC.
inline constexpr time_t kTime = 1709647650;

inline std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline fs::path Write(const fs::path& p, const std::string& content, time_t mtime = kTime) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    const timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ::utimensat(AT_FDCWD, p.c_str(), times, 0);
    return p;
}

inline time_t MTime(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mtime;
}

// An archive with members of the given names, written straight by the zip library (so
// that names the control would never store can be tried).
inline void RawArchive(const fs::path& path,
                       const std::vector<std::pair<std::string, std::string>>& members) {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& [name, content] : members) {
        zip_fileinfo zi{};
        zi.tmz_date = {30, 7, 14, 5, 2, 2024};
        ASSERT_EQ(zipOpenNewFileInZip(zf, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, 6),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zf, content.data(), static_cast<unsigned>(content.size())),
                  ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// Every file under a folder, as paths relative to it.
inline std::vector<std::string> Tree(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        out.push_back(e.path().lexically_relative(dir).generic_string() +
                      (e.is_directory() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

class PlemoraTest : public ::testing::Test {
  protected:
    PlemoraTest() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    // The prompts of the boxes shown, with their titles.
    std::vector<std::pair<std::string, std::string>> Boxes() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& b : host_.Boxes()) out.emplace_back(b.title, b.prompt);
        return out;
    }

    // Records every Progress raised.
    std::vector<std::pair<double, std::string>>& Watch() {
        z_.Progress.Connect(
            [this](double p, std::string& name) { progress_.emplace_back(p, name); });
        return progress_;
    }

    testsupport::TempRoot root_;
    testsupport::ScriptedHost host_;
    plemora::Plemora z_;
    const fs::path dir_ = root_.Path();
    std::vector<std::pair<double, std::string>> progress_;
};

}  // namespace plemora_test
