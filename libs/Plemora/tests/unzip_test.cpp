// Unpacking: the listing, entry names, extraction into the caller's folder, and archives
// that must be refused without writing anything outside it.
#include "helpers.h"

namespace plemora_test {
namespace {

using forms::Answer;
using Members = std::vector<std::pair<std::string, std::string>>;

// Every test starts with an empty "destino" set as the target folder and with OverWrite on, so no
// question about existing files comes up unless a test turns it off.
class UnZip : public PlemoraTest {
  protected:
    UnZip() {
        fs::create_directory(dest_);
        z_.SetFolder(dest_.string());
        z_.SetOverWrite(true);
    }

    // Packs members under dir_/src with the control itself.
    fs::path Pack(const std::string& archive, const Members& members, int16_t level) {
        // A separate control does the packing, so the list and settings of z_ stay untouched. The
        // caller still has to point z_ at the returned archive.
        plemora::Plemora p;
        for (const auto& [name, content] : members)
            p.AddFiles(Write(dir_ / "src" / name, content).string());
        p.SetZipFile((dir_ / archive).string());
        p.SetLevelCompress(level);
        p.SetOverWrite(true);
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(p.Zip());
        return dir_ / archive;
    }

    // Each call replaces raw.zip and points z_ at it, so a test can go through many archives by
    // calling it again.
    fs::path Raw(const Members& members) {
        RawArchive(dir_ / "raw.zip", members);
        z_.SetZipFile((dir_ / "raw.zip").string());
        return dir_ / "raw.zip";
    }

    // dir_ belongs to the base class and is therefore ready before this member is initialised; the
    // constructor body above then creates the folder.
    const fs::path dest_ = dir_ / "destino";
};

TEST_F(UnZip, DisplayInfoShowsTheListing) {
    // Three levels, because the Method column depends on them: 0 gives Stored, 9 gives Defl:X and
    // 1 gives Defl:F.
    Pack("l0.zip", {{"uno.txt", "abc"}, {"vacio", ""}}, 0);
    Pack("l9.zip", {{"dos.txt", std::string(1000, 'a')}}, 9);
    Pack("l1.zip", {{"tres.txt", std::string(1000, 'b')}}, 1);
    // The control stores names without the leading slash, so the expected path drops its first
    // character.
    const std::string src = (dir_ / "src").string().substr(1);
    const std::string head =
        " Length  Method   Size  Ratio   Date    Time   CRC-32     Name\n"
        " ------  ------   ----  -----   ----    ----   ------     ----\n";
    // Ratio is the packed size as a share of the full size, cut to a whole number: 3 of 3 is 100%,
    // 11 of 1000 is 1%. The empty file shows 0%, a case where a plain division would be by zero.
    // Dates read month-day-year, and 14:07 comes from kTime with the time zone fixed at UTC.
    const std::pair<const char*, std::string> cases[] = {
        {"l0.zip", head + "      3  Stored       3 100%  03-05-24  14:07  352441c2   " + src +
                       "/uno.txt\n" + "      0  Stored       0   0%  03-05-24  14:07  00000000   " +
                       src + "/vacio\n"},
        {"l9.zip",
         head + "   1000  Defl:X      11   1%  03-05-24  14:07  9a38da03   " + src + "/dos.txt\n"},
        {"l1.zip",
         head + "   1000  Defl:F      13   1%  03-05-24  14:07  b604a24f   " + src + "/tres.txt\n"},
    };
    z_.SetUnOption(plemora::unoption::DisplayInfo);
    for (const auto& [archive, listing] : cases) {
        SCOPED_TRACE(archive);
        z_.SetZipFile((dir_ / archive).string());
        ASSERT_TRUE(z_.UnZip());
        EXPECT_EQ(host_.LastBox().prompt, listing);
        EXPECT_EQ(host_.LastBox().title, "PlemoraUnZip");
        EXPECT_EQ(host_.LastBox().icon, forms::mb::Information);
    }
    // Listing must neither write files nor fill the control's list, unlike the other two options.
    EXPECT_TRUE(fs::is_empty(dest_));
    EXPECT_EQ(z_.CountFiles(), 0);

    // An archive without entries is valid: the listing is just the heading, and extracting
    // succeeds with nothing to do. Asking for a name in it still fails.
    Raw({});
    ASSERT_TRUE(z_.UnZip()) << host_.LastBox().prompt;
    EXPECT_EQ(host_.LastBox().prompt, head);
    z_.SetUnOption(plemora::unoption::Extract);
    EXPECT_TRUE(z_.UnZip());
    EXPECT_EQ(z_.CountFiles(), 0);
    z_.AddFiles("ART");
    EXPECT_FALSE(z_.UnZip());
    EXPECT_EQ(host_.LastBox().prompt, "file ART not found in the zipfile");
}

TEST_F(UnZip, GetFilesReplacesTheListWithTheEntryNames) {
    // 304 characters in all, long enough to expose a name cut off by a small fixed buffer.
    const std::string largo = "dir/" + std::string(300, 'n');
    Raw({{"B", "1"}, {"a/x", "2"}, {"C:\\T\\ART", "3"}, {largo, "4"}});
    z_.AddFiles("viejo");
    z_.SetUnOption(plemora::unoption::GetFiles);
    ASSERT_TRUE(z_.UnZip());
    ASSERT_EQ(z_.CountFiles(), 4);
    // "viejo" is gone, and the names come back exactly as stored, with drive and backslashes,
    // because this option does not turn them into paths on disk.
    EXPECT_EQ(z_.Files(0), "B");
    EXPECT_EQ(z_.Files(1), "a/x");
    EXPECT_EQ(z_.Files(2), "C:\\T\\ART");
    EXPECT_EQ(z_.Files(3), largo);  // read whole, however long
    EXPECT_TRUE(fs::is_empty(dest_));
    z_.SetUnOption(5);  // any other option does nothing
    EXPECT_TRUE(z_.UnZip());
    EXPECT_EQ(z_.CountFiles(), 4);
    EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(UnZip, ExtractingWithAnEmptyListExtractsEveryEntryAndKeepsTheirNames) {
    // Covers a folder entry, a name with a backslash, and "nueva/c.txt", whose folder has no entry
    // of its own and has to be created on the way.
    Raw({{"sub/", ""}, {"sub/a.txt", "A"}, {"sub\\b.txt", "B"}, {"nueva/c.txt", "C"}, {"d", "D"}});
    auto& seen = Watch();
    ASSERT_TRUE(z_.UnZip());
    const std::vector<std::string> tree = {"d",    "nueva/",    "nueva/c.txt",
                                           "sub/", "sub/a.txt", "sub/b.txt"};
    EXPECT_EQ(Tree(dest_), tree);
    EXPECT_EQ(Read(dest_ / "sub" / "b.txt"), "B");
    // RawArchive stamps 14:07:30 on 5 March 2024, the same moment as kTime. Zip times have a step
    // of two seconds, so an even second survives the round trip.
    EXPECT_EQ(MTime(dest_ / "d"), kTime);
    ASSERT_EQ(z_.CountFiles(), 5);
    // The list keeps the name from the archive, although the file on disk is sub/b.txt.
    EXPECT_EQ(z_.Files(2), "sub\\b.txt");
    // Five entries give steps of 20, and the folder entry counts as one of them.
    const std::vector<std::pair<double, std::string>> progress = {
        {20, "sub/"}, {40, "sub/a.txt"}, {60, "sub\\b.txt"}, {80, "nueva/c.txt"}, {100, "d"}};
    EXPECT_EQ(seen, progress);
    EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(UnZip, AListedNameMissingFromTheArchiveStopsThereAfterTheItemsBefore) {
    Raw({{"ART", "1"}, {"BUL", "2"}});
    // Items are taken in list order: "art" matches ART, FALTA ends the run, and BUL is not reached
    // although the archive has it.
    for (const char* n : {"art", "FALTA", "BUL"}) z_.AddFiles(n);
    EXPECT_FALSE(z_.UnZip());
    EXPECT_EQ(Tree(dest_), std::vector<std::string>{"ART"});  // found without regard to case
    EXPECT_EQ(host_.LastBox().prompt, "file FALTA not found in the zipfile");
    EXPECT_EQ(host_.LastBox().title, "PlemoraUnZip");
}

TEST_F(UnZip, WithoutPathEveryEntryLandsInTheFolderUnderItsBareName) {
    // Only the last part of each name is used, so even "../../DDT" is accepted and lands in the
    // folder. "dir/" has no last part, and no folder is made for it.
    Raw({{"C:\\TEKAL\\BAK\\ART", "a"},
         {"/tmp/bak/BUL", "b"},
         {"../../DDT", "c"},
         {"dir/", ""},
         {"x/y/PRM", "d"}});
    z_.SetUnWithoutPath(true);
    ASSERT_TRUE(z_.UnZip());
    const std::vector<std::string> tree = {"ART", "BUL", "DDT", "PRM"};
    EXPECT_EQ(Tree(dest_), tree);
    EXPECT_EQ(Read(dest_ / "DDT"), "c");
}

TEST_F(UnZip, MembersThatClimbOutOfTheFolderAreRefusedWithNothingWrittenOutside) {
    fs::create_directory(dir_ / "fuera");
    // A link inside the target folder that leads out of it. "enlace/x" contains no ".." and would
    // still be written to "fuera", so checking the text of the name is not enough.
    fs::create_directory_symlink(dir_ / "fuera", dest_ / "enlace");
    const char* names[] = {"../x", "/etc/plemora-x", "C:\\x", "a/../../x", "..\\x", "C:x",
                           "../",  "enlace/x",       "enlace"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        host_.ClearRecord();
        // An empty list is what asks for every entry, so names left from an earlier round must not
        // remain.
        z_.ClearFiles();
        // The good member comes first, which shows that the refusal happens on reaching the bad
        // one and that what was extracted before it stays.
        Raw({{"bueno", "1"}, {name, "malo"}});
        EXPECT_FALSE(z_.UnZip());
        EXPECT_EQ(host_.LastBox().prompt,
                  std::string("invalid file name ") + name + " in the zipfile");
        EXPECT_EQ(host_.LastBox().title, "PlemoraUnZip");
        EXPECT_TRUE(fs::is_empty(dir_ / "fuera"));
        // Tree shows the link with a slash because it leads to a folder, but does not descend into
        // it.
        const std::vector<std::string> left = {"bueno", "enlace/"};
        EXPECT_EQ(Tree(dest_), left);
        const std::vector<std::string> outer = {"destino/", "destino/bueno", "destino/enlace/",
                                                "fuera/", "raw.zip"};
        EXPECT_EQ(Tree(dir_), outer);
        // Removed so that the next round proves again that "bueno" was written.
        fs::remove(dest_ / "bueno");
    }
    EXPECT_FALSE(fs::exists("/etc/plemora-x"));
}

TEST_F(UnZip, TruncatedArchivesAreRefused) {
    const fs::path archive = Pack("t.zip", {{"ART", std::string(3000, 'q')}, {"BUL", "b"}}, 9);
    // The end record of a zip without an archive comment takes 22 bytes. Cutting 22 removes it
    // whole, and cutting 12 leaves its first 10 bytes.
    const std::string whole = Read(archive);
    z_.SetUnWithoutPath(true);
    // Cut before the end record, or inside it.
    for (size_t cut :
         {size_t{0}, size_t{30}, whole.size() / 2, whole.size() - 22, whole.size() - 12}) {
        SCOPED_TRACE(cut);
        host_.ClearRecord();
        std::ofstream(dir_ / "corta.zip", std::ios::binary) << whole.substr(0, cut);
        z_.SetZipFile((dir_ / "corta.zip").string());
        EXPECT_FALSE(z_.UnZip());
        const std::string p = (dir_ / "corta.zip").string();
        // The box names both attempts, the path as given and the path with ".zip" added, even when
        // the first one exists but is not readable as an archive.
        EXPECT_EQ(host_.LastBox().prompt, "Cannot open " + p + " or " + p + ".zip");
        EXPECT_TRUE(fs::is_empty(dest_));
        EXPECT_EQ(z_.CountFiles(), 0);
    }
}

TEST_F(UnZip, ABrokenMemberLeavesNeitherAPartialFileNorLosesTheOldOne) {
    // Level 0 stores the bytes unpacked, so the run of q can be found and changed directly in the
    // archive.
    const fs::path archive = Pack("c.zip", {{"ART", std::string(3000, 'q')}}, 0);
    std::string bytes = Read(archive);
    const size_t at = bytes.find("qqqq");
    ASSERT_NE(at, std::string::npos);
    // Still inside the 3000 q's and the same length, so the headers stay valid and the damage
    // shows only in the checksum. The zip library compares that when the entry is closed, after
    // all its data has been read; -105 is its CRC error.
    bytes[at + 100] = 'X';  // a stored member whose CRC no longer matches
    std::ofstream(archive, std::ios::binary) << bytes;
    Write(dest_ / "ART", "anterior");
    z_.SetZipFile(archive.string());
    z_.SetUnWithoutPath(true);
    EXPECT_FALSE(z_.UnZip());
    EXPECT_EQ(host_.LastBox().prompt, "error -105 with zipfile in unzCloseCurrentFile");
    EXPECT_EQ(Tree(dest_), std::vector<std::string>{"ART"});
    EXPECT_EQ(Read(dest_ / "ART"), "anterior");
}

TEST_F(UnZip, AMemberLargerThanMaxSizeStopsTheExtractionBeforeItIsRead) {
    // The limit is inclusive: 100 bytes pass and 101 do not. CPL would fit, but comes after the
    // stop.
    Raw({{"ART", std::string(100, 'a')}, {"BUL", std::string(101, 'b')}, {"CPL", "c"}});
    z_.SetUnWithoutPath(true);
    z_.SetMaxSize(100);
    EXPECT_FALSE(z_.UnZip());
    EXPECT_EQ(host_.LastBox().prompt, "file BUL in the zipfile is larger than 100 bytes");
    EXPECT_EQ(host_.LastBox().title, "PlemoraUnZip");
    EXPECT_EQ(Tree(dest_), std::vector<std::string>{"ART"});
    z_.SetMaxSize(0);  // no limit
    EXPECT_TRUE(z_.UnZip());
    EXPECT_EQ(Tree(dest_), (std::vector<std::string>{"ART", "BUL", "CPL"}));
}

TEST_F(UnZip, AnExistingTargetIsAskedAboutUnlessOverWrite) {
    Raw({{"ART", "nuevo"}, {"BUL", "b"}});
    Write(dest_ / "ART", "viejo");
    z_.SetOverWrite(false);
    // One answer is enough for this run, because BUL does not exist yet and raises no question.
    host_.Answer(Answer::No);
    ASSERT_TRUE(z_.UnZip());  // No skips the entry and goes on
    EXPECT_EQ(Read(dest_ / "ART"), "viejo");
    EXPECT_EQ(Read(dest_ / "BUL"), "b");
    ASSERT_EQ(host_.Boxes().size(), 1u);
    EXPECT_EQ(host_.LastBox().prompt, "The file ART exist. Overwrite ? ");
    EXPECT_EQ(host_.LastBox().title, "Plemora");
    EXPECT_EQ(host_.LastBox().buttons, forms::mb::YesNo);
    EXPECT_EQ(host_.LastBox().icon, forms::mb::Exclamation);

    // Both files exist by now, so two questions follow and the total goes from one to three.
    host_.Answer(Answer::Yes);
    host_.Answer(Answer::Yes);
    ASSERT_TRUE(z_.UnZip());
    EXPECT_EQ(Read(dest_ / "ART"), "nuevo");
    EXPECT_EQ(host_.Boxes().size(), 3u);
}

TEST_F(UnZip, MissingNamesArchivesAndFoldersAreRefusedWithTheirBoxes) {
    Raw({{"ART", "a"}});
    struct Case {
        const char* name;
        // Each row breaks one thing, so the box shows which check answered. The last row also
        // shows that a missing target folder is refused and not created.
        std::string zipFile, folder, box;
    } cases[] = {
        {"no archive name", "", dest_.string(), "No se especifico archivo a descomprimir"},
        {"no archive", (dir_ / "falta").string(), dest_.string(),
         "Cannot open " + (dir_ / "falta").string() + " or " + (dir_ / "falta").string() + ".zip"},
        {"no folder", (dir_ / "raw.zip").string(), "", "No se especifico carpeta de destino"},
        {"missing folder", (dir_ / "raw.zip").string(), (dir_ / "no").string(),
         "error opening " + (dir_ / "no").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        z_.SetZipFile(c.zipFile);
        z_.SetFolder(c.folder);
        EXPECT_FALSE(z_.UnZip());
        EXPECT_EQ(host_.LastBox().prompt, c.box);
        EXPECT_EQ(host_.LastBox().title, "PlemoraUnZip");
    }
    EXPECT_TRUE(fs::is_empty(dest_));

    z_.SetZipFile((dir_ / "raw").string());  // found with ".zip" added, the name unchanged
    z_.SetFolder(dest_.string());
    ASSERT_TRUE(z_.UnZip());
    EXPECT_EQ(z_.ZipFile(), (dir_ / "raw").string());
    EXPECT_EQ(Read(dest_ / "ART"), "a");
}

}  // namespace
}  // namespace plemora_test
