// Packing: round trips, progress, the boxes, and failures that keep the old archive.
#include <minizip/unzip.h>

#include <random>

#include "helpers.h"
#include "internal.h"
#include "testsupport/process.h"

namespace plemora_test {
namespace {

using forms::Answer;

struct Entry {
    std::string name, comment;
    unsigned long method = 0;
    std::string content;
};

// The entries of an archive as the zip library reads them.
std::vector<Entry> Entries(const fs::path& archive) {
    std::vector<Entry> out;
    unzFile uf = unzOpen64(archive.c_str());
    EXPECT_NE(uf, nullptr);
    // The EXPECT above does not leave the function, so a null handle has to be turned away here
    // before the loop uses it.
    if (!uf) return out;
    // The loop ends at the end of the list but also on an error, so callers check the number of
    // entries as well as their content.
    for (int err = unzGoToFirstFile(uf); err == UNZ_OK; err = unzGoToNextFile(uf)) {
        unz_file_info64 info{};
        // Zero-filled, and large enough for the names and comments used here; a name of 512 bytes
        // or more would not fit with its terminator.
        char name[512] = {}, comment[512] = {};
        unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, comment, sizeof comment);
        Entry e{name, comment, info.compression_method, {}};
        EXPECT_EQ(unzOpenCurrentFile(uf), UNZ_OK);
        char buf[4096];
        // Reading stops at 0 for the end and at a negative value for an error. A wrong checksum is
        // reported by the close that follows, which is why its result is checked too.
        for (int n; (n = unzReadCurrentFile(uf, buf, sizeof buf)) > 0;) e.content.append(buf, n);
        EXPECT_EQ(unzCloseCurrentFile(uf), UNZ_OK) << name;
        out.push_back(std::move(e));
    }
    unzClose(uf);
    return out;
}

// The fixed seed gives the same bytes on every run, and random bytes hardly compress, so the
// packed data stays about as large as the input.
std::string Noise(size_t n) {
    std::mt19937 gen(7);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

// Adds sample files to the common fixture. OverWrite stays at its default of false, so a test that
// packs twice to one name has to turn it on or script an answer.
class Zip : public PlemoraTest {
  protected:
    // Three files of different kinds under dir_/datos.
    std::vector<fs::path> Three() {
        // The sizes exercise the copy loop in Zip. 20005 bytes make one full piece of 16384 and a
        // rest of 3621, the empty file makes a single read of 0, and 70000 bytes make four full
        // pieces and a rest of 4464. The "\r\n" would show any change of line ends, and "vacío"
        // tries a name outside ASCII.
        return {Write(dir_ / "datos" / "ART", std::string(20000, 'A') + "fin\r\n"),
                Write(dir_ / "datos" / "vacío", ""), Write(dir_ / "datos" / "BUL", Noise(70000))};
    }

    void Add(const std::vector<fs::path>& files) {
        for (const auto& f : files) z_.AddFiles(f.string());
    }
};

TEST_F(Zip, SeveralFilesRoundTripWithTheCommentAtEveryLevel) {
    const auto files = Three();
    // 0 is the one level that stores without packing; the others must all report deflate, as
    // checked below.
    for (int16_t level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        const fs::path archive = dir_ / ("copia" + std::to_string(level) + ".zip");
        // The list outlives a call to Zip, so without this the second round would still hold the
        // files of the first.
        z_.ClearFiles();
        Add(files);
        z_.SetZipFile(archive.string());
        z_.SetComment("Resguardo del día");
        z_.SetLevelCompress(level);
        ASSERT_TRUE(z_.Zip());
        EXPECT_EQ(z_.CountFiles(), 3);  // the list is left as it was

        const auto entries = Entries(archive);
        ASSERT_EQ(entries.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // Stored without the root, the rest of the path as given.
            EXPECT_EQ(entries[i].name, files[i].string().substr(1));
            EXPECT_EQ(entries[i].comment, "Resguardo del día");
            // Method 0 means stored. The choice follows the level alone, so even the empty file is
            // marked as deflated at levels 1, 6 and 9.
            EXPECT_EQ(entries[i].method, level == 0 ? 0u : unsigned(Z_DEFLATED));
            EXPECT_EQ(entries[i].content, Read(files[i]));
        }

        // A fresh folder for each level, so the files compared below come from this round, and no
        // question about existing files arises.
        const fs::path out = dir_ / ("out" + std::to_string(level));
        fs::create_directory(out);
        plemora::Plemora u;
        u.SetZipFile(archive.string());
        u.SetFolder(out.string());
        // Without this the files would land under the whole stored path instead of directly in the
        // folder.
        u.SetUnWithoutPath(true);
        ASSERT_TRUE(u.UnZip());
        EXPECT_EQ(u.CountFiles(), 3);
        for (const auto& f : files) {
            EXPECT_EQ(Read(out / f.filename()), Read(f)) << f;
            // Shows that the time goes both ways: Zip stores the file's last-write time and UnZip
            // sets it again.
            EXPECT_EQ(MTime(out / f.filename()), kTime) << f;
        }
    }
    EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(Zip, ProgressGivesWholePercentagesBeforeEachFile) {
    struct Case {
        size_t n;
        // Percentages are cut, not rounded: 2 of 3 gives 66, and 6 of 7 is 85.7 and gives 85. The
        // current file is already counted, so 100 is raised before the last file is packed, not
        // after.
        std::vector<double> expected;
    } cases[] = {{3, {33, 66, 100}}, {7, {14, 28, 42, 57, 71, 85, 100}}, {1, {100}}};
    // A reference to the fixture's own record, so clearing it between rounds clears what the
    // handler adds to.
    auto& seen = Watch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        seen.clear();
        z_.ClearFiles();
        for (size_t i = 0; i < c.n; ++i) Add({Write(dir_ / ("f" + std::to_string(i)), "x")});
        z_.SetZipFile((dir_ / "p.zip").string());
        // From the second round on p.zip already exists, and a question would otherwise come up.
        z_.SetOverWrite(true);
        ASSERT_TRUE(z_.Zip());
        ASSERT_EQ(seen.size(), c.n);
        for (size_t i = 0; i < c.n; ++i) {
            EXPECT_EQ(seen[i].first, c.expected[i]);
            EXPECT_EQ(seen[i].second, z_.Files(static_cast<int32_t>(i)));
        }
    }
}

TEST_F(Zip, AnEmptyListOrArchiveNameIsRefusedWithItsBox) {
    EXPECT_FALSE(z_.Zip());  // no list and no name: the list is named first
    z_.AddFiles(Write(dir_ / "a", "x").string());
    EXPECT_FALSE(z_.Zip());
    // The two calls leave one box each. Both checks come before the archive is touched, so neither
    // call needs a usable path.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Plemora", "No exiten archivos a comprimir"},
        {"Plemora", "Debe informar el nombre del archivo comprimido"}};
    EXPECT_EQ(Boxes(), expected);
    EXPECT_EQ(host_.Boxes()[0].buttons, forms::mb::OKOnly);
    EXPECT_EQ(host_.Boxes()[0].icon, 0);
}

TEST_F(Zip, ANameWithoutAnyPointGetsTheZipExtension) {
    z_.AddFiles(Write(dir_ / "a", "x").string());
    // Names relative to the test's folder, whose own path may hold a point.
    const fs::path antes = fs::current_path();
    fs::current_path(dir_);
    // The current folder belongs to the whole process. Restoring it in a destructor covers an
    // early return from ASSERT_TRUE too, so later tests are not affected.
    struct Vuelve {
        fs::path p;
        ~Vuelve() { fs::current_path(p); }
    } vuelve{antes};
    // The point may be anywhere in the path. "sub.d/copia" gets no extension because of its
    // folder, and neither does the absolute path in the last row.
    struct Case {
        fs::path given, written;
    } cases[] = {{"copia", "copia.zip"},
                 {fs::path("sub.d") / "copia", fs::path("sub.d") / "copia"},
                 {"copia.bak", "copia.bak"},
                 {dir_ / "sub.d" / "otra", dir_ / "sub.d" / "otra"}};
    // Zip does not create folders, so this one must exist before the loop.
    fs::create_directory(dir_ / "sub.d");
    for (const auto& c : cases) {
        z_.SetZipFile(c.given.string());
        ASSERT_TRUE(z_.Zip());
        // The extension is written back to the property, so the caller can read the real name of
        // the archive.
        EXPECT_EQ(z_.ZipFile(), c.written.string());
        EXPECT_TRUE(fs::is_regular_file(c.written)) << c.written;
    }
}

TEST_F(Zip, AStoredLevelOutsideTheRangeBecomesTheDefaultLevel) {
    // SetLevelCompress would hold 12 at 9; reading stored properties is the way to get such a
    // value into the control.
    z_.ReadProperties({{"LevelCompress", int16_t{12}}});
    z_.AddFiles(Write(dir_ / "a", std::string(5000, 'z')).string());
    z_.SetZipFile((dir_ / "n.zip").string());
    ASSERT_TRUE(z_.Zip());
    // The correction stays in the control after the call. It is the default level and not the
    // nearest valid one, which would be 9.
    EXPECT_EQ(z_.LevelCompress(), -1);
    ASSERT_EQ(Entries(dir_ / "n.zip").size(), 1u);
    EXPECT_EQ(Entries(dir_ / "n.zip")[0].method, unsigned(Z_DEFLATED));
}

TEST_F(Zip, AnExistingArchiveIsReplacedOnlyAfterYesUnlessOverWrite) {
    // Not an archive at all: Zip asks because a file of that name exists and does not look at its
    // content.
    const fs::path archive = Write(dir_ / "viejo.zip", "old");
    z_.AddFiles(Write(dir_ / "a", "nuevo").string());
    z_.SetZipFile(archive.string());

    host_.Answer(Answer::No);
    EXPECT_FALSE(z_.Zip());
    EXPECT_EQ(Read(archive), "old");
    ASSERT_EQ(host_.Boxes().size(), 1u);  // No ends it with no further box
    EXPECT_EQ(host_.LastBox().prompt, "The file " + archive.string() + " exist. Overwrite ?");
    EXPECT_EQ(host_.LastBox().title, "Plemora");
    EXPECT_EQ(host_.LastBox().buttons, forms::mb::YesNo);
    EXPECT_EQ(host_.LastBox().icon, forms::mb::Question);

    host_.Answer(Answer::Yes);
    ASSERT_TRUE(z_.Zip());
    // at() throws on an empty list, so an archive without entries fails the test instead of being
    // read out of bounds.
    EXPECT_EQ(Entries(archive).at(0).content, "nuevo");

    ::chmod(archive.c_str(), 0640);
    z_.SetOverWrite(true);
    ASSERT_TRUE(z_.Zip());
    // Still the two boxes from before: OverWrite skips the question.
    EXPECT_EQ(host_.Boxes().size(), 2u);
    // The new archive is a different file put in place of the old one, so the mode 0640 set above
    // has to be carried over on purpose.
    EXPECT_EQ(fs::status(archive).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Zip, AFailedZipLeavesTheOldArchiveIntactAndNoTemporaryFile) {
    const auto files = Three();
    // On Linux a folder can be opened for reading and fails at the first read, which is why its
    // box says "reading" and not "opening".
    fs::create_directory(dir_ / "carpeta");
    struct Case {
        const char* name;
        std::vector<std::string> items;
        std::string box;
    } cases[] = {
        {"missing file",
         {files[0].string(), (dir_ / "falta").string(), files[2].string()},
         "error in opening " + (dir_ / "falta").string() + " for reading"},
        {"a folder",
         {files[0].string(), (dir_ / "carpeta").string()},
         "error in reading " + (dir_ / "carpeta").string()},
    };
    const fs::path archive = dir_ / "resguardo.zip";
    z_.SetZipFile(archive.string());
    z_.SetOverWrite(true);
    z_.SetComment("antes");
    // The first archive holds just the empty file, so any trace of a failed run would change its
    // bytes.
    z_.AddFiles(files[1].string());
    ASSERT_TRUE(z_.Zip());
    const std::string before = Read(archive);
    // Taken after the first archive is in place. A temporary file left behind, hidden or not,
    // would show up as a difference.
    const auto tree = Tree(dir_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.ClearRecord();
        z_.ClearFiles();
        for (const auto& i : c.items) z_.AddFiles(i);
        EXPECT_FALSE(z_.Zip());
        EXPECT_EQ(Read(archive), before);
        EXPECT_EQ(Tree(dir_), tree);
        // Exactly one box per failure: closing the abandoned archive must not add a second
        // message.
        ASSERT_EQ(host_.Boxes().size(), 1u);
        EXPECT_EQ(host_.LastBox().prompt, c.box);
        EXPECT_EQ(host_.LastBox().title, "Plemora");
    }

    host_.ClearRecord();
    // The folder "no" does not exist, so the run fails on opening. The box names the archive the
    // user asked for, not the temporary file.
    z_.SetZipFile((dir_ / "no" / "hay.zip").string());
    EXPECT_FALSE(z_.Zip());
    EXPECT_EQ(host_.LastBox().prompt, "error opening " + (dir_ / "no" / "hay.zip").string());
    EXPECT_EQ(Tree(dir_), tree);
}

TEST_F(Zip, AProgressHandlerThatThrowsLeavesTheOldArchiveAndNoTemporaryFile) {
    const fs::path archive = Write(dir_ / "viejo.zip", "old");
    z_.AddFiles(Write(dir_ / "a", "x").string());
    z_.AddFiles(Write(dir_ / "b", "y").string());
    z_.SetZipFile(archive.string());
    z_.SetOverWrite(true);
    // With two files the handler sees 50 and then 100. It throws when "a" is already packed and
    // "b" is not, so there is a half-filled archive to discard.
    z_.Progress.Connect([](double p, std::string&) {
        if (p == 100) throw std::runtime_error("cancelled");
    });
    // Zip does not catch the exception. The cleanup comes from destructors while it passes through
    // to the caller.
    EXPECT_THROW(z_.Zip(), std::runtime_error);
    EXPECT_EQ(Read(archive), "old");
    const std::vector<std::string> tree = {"a", "b", "viejo.zip"};
    EXPECT_EQ(Tree(dir_), tree);
}

// A Zip killed half-way (SIGKILL) leaves its hidden partial archive; RemoveAbandoned takes
// it away once the process has ended, never while it runs, and leaves other hidden files.
TEST_F(Zip, WhatAKilledZipLeftIsRemovedOnceItsProcessHasEnded) {
    z_.AddFiles(Write(dir_ / "a", "x").string());
    z_.SetZipFile((dir_ / "copia.zip").string());
    // Hidden and dotted like a leftover, with a number in the middle, so a removal that went by
    // the rough shape of the name would take it too.
    Write(dir_ / ".notas.1.abcdef", "the user's");
    testsupport::process::Child child([&](const testsupport::process::Child& self) {
        // Progress is raised after the new archive has been opened, so halting in the handler
        // guarantees that the partial file is already on disk.
        z_.Progress.Connect([&](double, std::string&) { self.HaltAt("zipping"); });
        z_.Zip();
        // Not reached in a good run, since the child is killed while it is halted.
        return 1;
    });
    ASSERT_EQ(child.Receive(), "zipping");
    // The temporary name starts with a point, the archive's name and the number of the process
    // that writes it, which ties a leftover to its writer.
    const std::string partial = ".copia.zip." + std::to_string(child.Pid()) + ".";
    auto partials = [&] {
        return std::count_if(fs::directory_iterator(dir_), fs::directory_iterator(),
                             [&](const fs::directory_entry& e) {
                                 return e.path().filename().string().rfind(partial, 0) == 0;
                             });
    };
    ASSERT_EQ(partials(), 1);
    // The child is halted but still alive, so its file counts as in use and nothing may be
    // removed.
    EXPECT_EQ(plemora::RemoveAbandoned(dir_.string()), 0u);
    child.Kill();
    // A killed child keeps its process number until it has been waited for, so without this the
    // writer could still seem to be running.
    child.Wait();
    EXPECT_EQ(plemora::RemoveAbandoned(dir_.string()), 1u);
    EXPECT_EQ(partials(), 0);
    // The archive itself was never published, so copia.zip is absent and just the two files
    // written by the test remain.
    EXPECT_EQ(Tree(dir_), (std::vector<std::string>{".notas.1.abcdef", "a"}));
}

TEST(PlemoraNames, AreStoredWithoutRootOrDrive) {
    // A drive letter in either case and any leading slashes are dropped, two as in "//srv/x"
    // included. Backslashes inside the name stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/bak/ART", "tmp/bak/ART"},
        {"C:\\TEKAL\\BAK\\ART", "TEKAL\\BAK\\ART"},
        {"c:/x", "x"},
        {"//srv/x", "srv/x"},
        {"rel/x", "rel/x"},
        {"ART", "ART"},
    };
    for (auto [item, stored] : cases) EXPECT_EQ(plemora::detail::StoredName(item), stored) << item;
}

TEST(PlemoraNames, ExtractionTargetsStayBelowTheFolder) {
    // With the path kept, names that are absolute, have a drive or climb out are refused. Without
    // it the last part decides, so "../x" becomes "x", while "a/.." and "C:" leave no usable name
    // and are refused in both modes.
    struct Case {
        const char* name;
        bool withoutPath;
        const char* target;  // "" refused
    } cases[] = {
        {"a/b.txt", false, "a/b.txt"},
        {"a\\b.txt", false, "a/b.txt"},
        {"./a//b.txt", false, "a/b.txt"},
        {"../x", false, ""},
        {"a/../../x", false, ""},
        {"..\\x", false, ""},
        {"/etc/x", false, ""},
        {"\\x", false, ""},
        {"C:\\x", false, ""},
        {"C:x", false, ""},
        {"a/..", false, ""},
        {"C:\\TEKAL\\BAK\\ART", true, "ART"},
        {"/etc/passwd", true, "passwd"},
        {"../x", true, "x"},
        {"a/..", true, ""},
        {"C:", true, ""},
    };
    for (const auto& c : cases) {
        const auto t = plemora::detail::RelativeTarget(c.name, c.withoutPath);
        // An empty result means refused, so it is compared as an empty string; no accepted name in
        // the table gives an empty path.
        EXPECT_EQ(t ? t->generic_string() : "", c.target) << c.name << " " << c.withoutPath;
    }
}

}  // namespace
}  // namespace plemora_test
