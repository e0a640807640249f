/*
 * Checks that the clean-up removes what a killed process left in a shared folder and spares what a
 * living one holds. A child process creates a work folder and a hidden file, reports "holding" and
 * halts; the parent sweeps once while it lives and once after killing it. The parent must wait for
 * that report, or it could list the folder too early.
 */
#include "rt/workfiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/process.h"

namespace fs = std::filesystem;

namespace {

// Sorted, because directory iteration has no defined order and the lists are compared whole.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Tells the sweep which name beginnings to consider; "other." is not among them, so that file
// stays even when its process is dead.
bool OfWork(std::string_view head) {
    return head == "work." || head == ".a.zip.";
}

}  // namespace

TEST(WorkFiles, WhatAKilledProcessLeftGoesAndWhatARunningOneUsesStays) {
    const fs::path dir = fs::temp_directory_path() / ("tekal-work-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    testsupport::process::Child child([&](const testsupport::process::Child& self) {
        // A folder with a file in it and a hidden file, both held, then waits to be killed.
        rt::work::Folder folder(dir, "work.");
        std::ofstream(folder.Path() / "ART") << "rows";
        std::string file = rt::work::Pattern(dir, ".a.zip.");
        // Fills in the pattern in place, hence the writable string. The descriptor is not closed
        // here and stays open until the process ends.
        const int fd = ::mkostemp(file.data(), O_CLOEXEC);
        if (fd < 0 || !rt::work::Hold(fd)) ::_exit(1);
        self.HaltAt("holding");
    });
    ASSERT_EQ(child.Receive(), "holding");
    const std::string pid = std::to_string(child.Pid());
    ASSERT_EQ(Names(dir).size(), 2u);

    {
        rt::work::Folder mine(dir, "work.");  // this process's own
        std::ofstream(dir / ("other." + pid + ".abcdef")) << "not ours";
        std::ofstream(dir / ("work." + pid + ".abc")) << "another shape";
        // While the child runs, nothing of it is touched.
        EXPECT_EQ(rt::work::RemoveAbandoned(dir, OfWork), 0u);
        // The child's two entries, this process's folder and the two files just written.
        EXPECT_EQ(Names(dir).size(), 5u);

        child.Kill();
        child.Wait();
        // The link carries the dead child's number but leads to a folder in use. It has to stay,
        // and the permissions checked below show that the sweep did not reach through it.
        fs::create_directory_symlink(mine.Path(), dir / ("work." + pid + ".linkXX"));
        EXPECT_EQ(rt::work::RemoveAbandoned(dir, OfWork), 2u);
        const std::string own = mine.Path().filename().string();
        std::vector<std::string> left = {"other." + pid + ".abcdef", "work." + pid + ".abc",
                                         "work." + pid + ".linkXX", own};
        std::sort(left.begin(), left.end());
        EXPECT_EQ(Names(dir), left);
        EXPECT_EQ(fs::status(mine.Path()).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    // The folder goes with its object.
    EXPECT_EQ(Names(dir).size(), 3u);
    fs::remove_all(dir);
}
