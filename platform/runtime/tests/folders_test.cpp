/*
 * Points TEKAL_ROOT at a temporary folder and checks that the root follows it and that asking for
 * a subfolder creates it, closed to group and others.
 */
#include "rt/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(Folders, RootFollowsTekalRootAndCreatesSubfolders) {
    // The process number keeps simultaneous runs out of each other's folder.
    fs::path base = fs::temp_directory_path() / ("tekal-folders-" + std::to_string(::getpid()));
    fs::remove_all(base);
    ::setenv("TEKAL_ROOT", base.c_str(), 1);
    rt::folders::Reset();
    EXPECT_EQ(rt::folders::Root(), base);
    EXPECT_TRUE(fs::is_directory(rt::folders::Registry()));
    EXPECT_EQ(rt::folders::Trace().parent_path(), base);
    auto perms = fs::status(rt::folders::Trace()).permissions();
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    fs::remove_all(base);
    ::unsetenv("TEKAL_ROOT");
    rt::folders::Reset();
}
