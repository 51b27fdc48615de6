// SPDX-License-Identifier: GPL-2.0-or-later
// The profile functions on real INI files: the reading rules, the buffer cut, and
// writes that change one line and keep every other byte.
#include "platform/files/files.h"
#include "platform/profile/profile.h"
#include "platform/text/utf16.h"
#include "support/temp_dir.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

using namespace win32;

namespace {

// Runs the profile functions on files in a temporary folder and compares values, return counts and
// whole file contents. Reads go through Get and List, which also check the returned count against
// the buffer. Write tests share a fixture that starts without a settings file; they write through
// it and then compare every byte, so that a change to a neighbouring line shows up as well.
std::string Get(const char* section, const char* key, const std::string& file, const char* def = "default",
                TCodePage cp = SystemCodePage())
{
    char buffer[2048];
    const uint32_t n = GetPrivateProfileString(section, key, def, buffer, sizeof buffer, file, cp);
    // The count leaves out the closing NUL, so for a single value it equals the string length.
    EXPECT_EQ(n, std::strlen(buffer));
    return std::string(buffer, n);
}

// Names as the list forms give them, NULs turned into "|".
std::string List(const char* section, const std::string& file, uint32_t size = 2048)
{
    // Filled with X so that a NUL found later was put there by the call and not by the vector's
    // zero fill. The extra byte keeps buffer[n] inside the vector even if n came back equal to
    // size.
    std::vector<char> buffer(size + 1, 'X');
    const uint32_t n = GetPrivateProfileString(section, nullptr, "", buffer.data(), size, file);
    std::string s(buffer.data(), n);
    for (char& c : s)
        if (c == '\0')
            c = '|';
    // Each name brings its own NUL, which n counts; this one is the second NUL, the one that ends
    // the list.
    EXPECT_EQ(buffer[n], '\0');
    return s;
}

TEST(ProfileRead, FollowsTheFileRules)
{
    TTempDir dir;
    // CRLF, lone LF and lone CR are mixed to show that each ends a line. The section comes back at
    // the end in capitals, and its keys must not be found: only the first block of a name is read.
    const std::string file = dir.Write("rules.ini",
                                       "junk before any section\r\n"
                                       "[ section1 ]\r\n"
                                       "name1=val1\n"
                                       "  key  =  a b  \r"
                                       "name2=\"val2\"\r\n"
                                       "q1=' x'\r\n"
                                       "q2=''x''\r\n"
                                       "q3=\"lone\r\n"
                                       "q4=\"mixed'\r\n"
                                       "; hidden=comment\r\n"
                                       "   ;also=comment\r\n"
                                       "#hash=kept\r\n"
                                       "pepsi=diet ;gag\r\n"
                                       "name3\r\n"
                                       "empty=\r\n"
                                       "eq=a=b\r\n"
                                       "dup=first\r\n"
                                       "dup=second\r\n"
                                       "\r\n"
                                       "[other]\r\n"
                                       "name1=other\r\n"
                                       "[SECTION1]\r\n"
                                       "late=never read\r\n"
                                       "last=no line end");
    // One pair of equal quotes is taken off, and only one: ''x'' gives 'x'. A lone quote or a
    // mixed pair stays. Names are trimmed and compared without case, on both the file's side and
    // the caller's. A semicolon starts a comment only at the beginning of a line, so "diet ;gag"
    // is kept whole. A key without an equals sign counts as missing, while one with nothing after
    // it is an empty value.
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"section1", "name1", "val1"},
        {"SeCtIoN1", "NaMe1", "val1"},
        {"  section1 ", " name1  ", "val1"},
        {"section1", "key", "a b"},
        {"section1", "name2", "val2"},
        {"section1", "q1", " x"},
        {"section1", "q2", "'x'"},
        {"section1", "q3", "\"lone"},
        {"section1", "q4", "\"mixed'"},
        {"section1", "hidden", "default"},
        {"section1", ";also", "default"},
        {"section1", "#hash", "kept"},
        {"section1", "pepsi", "diet ;gag"},
        {"section1", "name3", "default"},
        {"section1", "empty", ""},
        {"section1", "eq", "a=b"},
        {"section1", "dup", "first"},
        {"section1", "late", "default"},
        {"other", "name1", "other"},
        {"other", "last", "default"},
        {"missing", "name1", "default"},
        {"", "name1", "default"},
        {"section1", "", "default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get(c.section, c.key, file), c.expected) << c.section << " / " << c.key;
}

TEST(ProfileRead, LastLineWithoutLineEndAndBom)
{
    TTempDir dir;
    // If the three mark bytes were not skipped, the first line would not start with a bracket and
    // section a would not be found.
    const std::string file = dir.Write("bom.ini", "\xEF\xBB\xBF[a]\r\nk=v\r\n[b]\nlast=no line end");
    EXPECT_EQ(Get("a", "k", file), "v");
    EXPECT_EQ(Get("b", "last", file), "no line end");
}

TEST(ProfileRead, DefaultForMissingOrUnreadableFile)
{
    TTempDir dir;
    const std::string folder = dir.MakeDir("folder.ini");
    // Three ways to have nothing to read: no such file, a folder in its place, and an empty path.
    for (const std::string& file : {dir.File("missing.ini"), folder, std::string()}) {
        EXPECT_EQ(Get("s", "k", file), "default") << file;
        // The default loses its trailing blanks before it is handed back.
        EXPECT_EQ(Get("s", "k", file, "default  "), "default") << file;
        EXPECT_EQ(Get("s", "k", file, nullptr), "") << file;
    }
}

TEST(ProfileRead, BufferCutToSizeLessOne)
{
    TTempDir dir;
    const std::string file = dir.Write("cut.ini", "[s]\r\nk=val1\r\none=a\r\n");
    // The size counts the closing NUL: 4 leaves room for "val", and 1 for the NUL alone. A default
    // is cut by the same rule, so "default" at size 3 gives "de". The returned count is that of
    // the cut text, not of the full value.
    const struct {
        const char* key;
        uint32_t size;
        const char* expected;
    } cases[] = {{"k", 4, "val"}, {"k", 5, "val1"}, {"k", 100, "val1"}, {"one", 1, ""}, {"none", 3, "de"}};
    for (const auto& c : cases) {
        char buffer[128];
        const uint32_t n = GetPrivateProfileString("s", c.key, "default", buffer, c.size, file);
        EXPECT_EQ(std::string(buffer), c.expected) << c.key << " " << c.size;
        EXPECT_EQ(n, std::strlen(c.expected));
    }
    char untouched[4] = "abc";
    // With size 0 there is no room even for the NUL, so the buffer must not be written at all.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", untouched, 0, file), 0u);
    EXPECT_STREQ(untouched, "abc");
}

TEST(ProfileRead, ListsKeysAndSections)
{
    TTempDir dir;
    // name2 is listed although its value is empty; name3 has no equals sign and ;c=d is a comment,
    // so neither appears. A null section asks for the section names instead.
    const std::string file = dir.Write("list.ini", "[s]\r\nname1=a\r\nname2=\r\nname3\r\n;c=d\r\n[t]\r\n");
    EXPECT_EQ(List("s", file), "name1|name2|");
    EXPECT_EQ(List("t", file), "");
    EXPECT_EQ(List(nullptr, file), "s|t|");
    // A list that does not fit is cut and still ends with two NULs.
    EXPECT_EQ(List("s", file, 8), "name1|");
}

TEST(ProfileRead, ShiftJisNamesStepOverTrailBytes)
{
    TTempDir dir;
    // 0x83 0x41 is one character whose trail byte looks like "A"; 0x81 0x5D ends in "]".
    const std::string file = dir.Write("sjis.ini", "[\x81\x5D]\r\n\x83\x41=kana\r\n");
    // The section header ends at the second 0x5D; the first is half of a character.
    EXPECT_EQ(Get("\x81\x5D", "\x83\x41", file, "default", TCodePage::ShiftJis), "kana");
    // 0x41 and 0x61 are A and a when taken as single bytes. Folding them here would make two
    // different characters the same key, so this lookup must miss.
    EXPECT_EQ(Get("\x81\x5D", "\x83\x61", file, "default", TCodePage::ShiftJis), "default");
}

// Gives each test a folder of its own and the path of a settings file that does not exist until
// the test makes it, so the first write can also be tested as a creation.
class ProfileWrite : public ::testing::Test {
protected:
    TTempDir dir;
    // Built from dir, which must therefore stay declared above it: members are initialised in the
    // order of declaration.
    std::string file = dir.File("test.ini");

    int Write(const char* section, const char* key, const char* value)
    {
        // Nonzero means success and 0 failure; no particular nonzero value is promised, so the
        // tests compare with 0 only.
        return WritePrivateProfileString(section, key, value, file);
    }
    void Expect(const std::string& bytes) { EXPECT_EQ(ReadFileBytes(file), bytes); }
    // Nothing but the settings file in the folder: no temporary file is left behind.
    void ExpectAloneInFolder()
    {
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
            ++entries;
        // After a refused first write there may be no settings file, and then the folder has to be
        // empty.
        EXPECT_EQ(entries, FileExists(file) ? 1 : 0);
    }
};

TEST_F(ProfileWrite, CreatesFileSectionsAndKeys)
{
    // An empty value is written as a key with nothing after the equals sign; only a null value
    // deletes.
    EXPECT_NE(Write("App", "key", ""), 0);
    Expect("[App]\r\nkey=\r\n");

    // Starts again without a file, so that the next write creates it and the following ones add to
    // it.
    std::filesystem::remove(file);
    EXPECT_NE(Write("App1", "key1", "string1"), 0);
    EXPECT_NE(Write("App1", "key2", "string2"), 0);
    EXPECT_NE(Write("App1", "key3", "string3"), 0);
    EXPECT_NE(Write("App2", "key4", "string4"), 0);
    EXPECT_NE(Write("App3", "key5", "string5"), 0);
    Expect("[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n"
           "[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n");
    EXPECT_EQ(Get("app2", "KEY4", file), "string4");
    ExpectAloneInFolder();
}

TEST_F(ProfileWrite, ChangesOneLineAndKeepsTheRest)
{
    // The length 10 is given because the text holds NULs, at which a plain C string would stop.
    // Junk above the first section has to survive the edits too.
    const std::string before = std::string("\0\0binary\0\n", 10) +
                               "; comment\n"
                               "[First]\n"
                               "key = old value\n"
                               "Other=kept\n"
                               "\n"
                               "; closing comment\n"
                               "[second]\r"
                               "x=1\r"
                               "[first]\r\n"
                               "key=duplicate section\r\n";
    dir.Write("test.ini", before);
    // The line is kept up to its equals sign, with the blank before it, the file's spelling of the
    // key and its LF ending; the blank after the sign goes with the old value. "key = old value"
    // becomes "key =new". The later [first] block stays as it is.
    EXPECT_NE(Write("FIRST", "KEY", "new"), 0);
    // A new key goes after the last key line of the section, above the empty line and the closing
    // comment, and ends in CRLF although its neighbours end in LF.
    EXPECT_NE(Write("first", "added", "v"), 0);
    EXPECT_NE(Write("Second", "x", ""), 0);
    Expect(std::string("\0\0binary\0\n", 10) +
           "; comment\n"
           "[First]\n"
           "key =new\n"
           "Other=kept\n"
           "added=v\r\n"
           "\n"
           "; closing comment\n"
           "[second]\r"
           "x=\r"
           "[first]\r\n"
           "key=duplicate section\r\n");
}

TEST_F(ProfileWrite, DuplicateKeyUpdatesTheFirstOnly)
{
    dir.Write("test.ini", "[s]\r\ndup=1\r\ndup=2\r\n");
    EXPECT_NE(Write("s", "DUP", "3"), 0);
    Expect("[s]\r\ndup=3\r\ndup=2\r\n");
}

TEST_F(ProfileWrite, AddsLineEndBeforeAppending)
{
    const std::string unterminated = "[other]\r\nkey=no line end at all";
    dir.Write("test.ini", unterminated);
    // The last line has to be closed with CRLF first, or the new header would become part of the
    // old value.
    EXPECT_NE(Write("section1", "key1", "string1"), 0);
    Expect(unterminated + "\r\n[section1]\r\nkey1=string1\r\n");

    // The file is put back as it was, to try the same with a key added to the section that is
    // already last.
    dir.Write("test.ini", unterminated);
    EXPECT_NE(Write("other", "key2", "v"), 0);
    Expect(unterminated + "\r\nkey2=v\r\n");
}

TEST_F(ProfileWrite, NullValueDeletesKeyAndNullKeyTheSection)
{
    dir.Write("test.ini", "[App1]\r\na=1\r\n[App3]\r\nkey5=x\r\n[App4]\r\nb=2\r\n; note\r\n\r\n[End]\r\n");
    // Deleting the only key leaves the section's header in place.
    EXPECT_NE(Write("App3", "key5", nullptr), 0);
    // Deleting what is not there counts as success, for a key here and for a whole section below.
    EXPECT_NE(Write("App3", "missing", nullptr), 0);
    // A section reaches to the next header, so its comment and empty lines go with it.
    EXPECT_NE(Write("App4", nullptr, nullptr), 0);
    EXPECT_NE(Write("NoSuch", nullptr, nullptr), 0);
    Expect("[App1]\r\na=1\r\n[App3]\r\n[End]\r\n");
}

TEST_F(ProfileWrite, RefusesWithoutTouchingTheFile)
{
    const std::string before = "[s]\r\nk=v\r\n";
    dir.Write("test.ini", before);
    // A line break in a value or a name would start a new line in the file: "line\r\n[File]" would
    // open a section and "a\nCount=9" would add a key. An empty key, or a section of blanks only,
    // leaves no name to write under. A null section with a key given is refused as well.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } refused[] = {
        {nullptr, "k", "v"},          {"s", "k", "line\r\n[File]"}, {"s", "k", "a\nCount=9"},
        {"s", "k", "cr\r"},           {"s", "", "v"},               {"  ", "k", "v"},
        {"s\r\n[x]", "k", "v"},       {"s", "k\nj", "v"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(Write(r.section, r.key, r.value), 0) << (r.value ? r.value : "(null)");
    Expect(before);
    ExpectAloneInFolder();
    EXPECT_EQ(WritePrivateProfileString("s", "k", "v", ""), 0);
}

TEST_F(ProfileWrite, FlushCallSucceedsWithoutCreatingAFile)
{
    // With all three null the call is a request to flush: there is nothing to write, so it
    // succeeds and makes no file.
    EXPECT_NE(Write(nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(FileExists(file));
    // A key without a section is no flush and has nowhere to go.
    EXPECT_EQ(Write(nullptr, "k", nullptr), 0);
    EXPECT_FALSE(FileExists(file));
}

TEST_F(ProfileWrite, ReadOnlyFileRefusesAlsoForRoot)
{
    dir.Write("test.ini", "[s]\r\nk=v\r\n");
    // Root can open a file without write bits, and replacing a file by renaming asks for rights on
    // the folder and not on the file. So the mode itself has to be looked at for the refusal to
    // hold.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(Write("s", "k", "changed"), 0);
    EXPECT_EQ(Write("s", "new", "x"), 0);
    Expect("[s]\r\nk=v\r\n");
    ExpectAloneInFolder();
}

TEST_F(ProfileWrite, FolderOrMissingFolderFails)
{
    const std::string folder = dir.MakeDir("folder.ini");
    // The existing folder must neither be replaced nor get a file put into it.
    EXPECT_EQ(WritePrivateProfileString("s", "k", "v", folder), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    // Folders missing from the path are not created; the write fails.
    EXPECT_EQ(WritePrivateProfileString("s", "k", "v", dir.File("no/such/folder.ini")), 0);
}

TEST_F(ProfileWrite, UnreadableFileIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    dir.Write("test.ini", "[s]\r\nk=v\r\n");
    // Write permission without read permission: if the failed read were taken for an empty file,
    // the write would go through and lose the other settings.
    ASSERT_EQ(chmod(file.c_str(), 0200), 0);
    EXPECT_EQ(Write("s", "k", "x"), 0);
    // Made readable again, since Expect has to read the file.
    chmod(file.c_str(), 0600);
    Expect("[s]\r\nk=v\r\n");
}

TEST_F(ProfileWrite, Utf16FilesAreReadAndWrittenInTheirOwnOrder)
{
    const auto utf16 = [](std::string_view text, TUtf16Order order) {
        std::string out;
        // The conversion gives the code units without a mark; the mark is put in front on the next
        // line, in the same byte order.
        EXPECT_TRUE(CodePageToUtf16(text, order, out, TCodePage::Utf8));
        return (order == TUtf16Order::Little ? "\xFF\xFE" : "\xFE\xFF") + out;
    };
    for (const TUtf16Order order : {TUtf16Order::Little, TUtf16Order::Big}) {
        dir.Write("test.ini", utf16("[App]\r\nname=壁紙\r\n", order));
        EXPECT_EQ(Get("App", "name", file), "壁紙");
        EXPECT_NE(Write("App", "more", "海"), 0);
        EXPECT_NE(Write("New", "k", "v"), 0);
        // The old text, the added lines and the new header are all in the file's own byte order,
        // and there is still just one mark at the start.
        Expect(utf16("[App]\r\nname=壁紙\r\nmore=海\r\n[New]\r\nk=v\r\n", order));
        // A value with no UTF-16 form is refused, never written in 8 bits.
        EXPECT_EQ(Write("App", "bytes", "\xC6\xFC"), 0);
        Expect(utf16("[App]\r\nname=壁紙\r\nmore=海\r\n[New]\r\nk=v\r\n", order));
    }
    // A damaged UTF-16 file (a lone surrogate) reads as missing and is not replaced.
    const std::string damaged = std::string("\xFF\xFE[\0A\0]\0\r\0\n\0\x00\xD8", 14);
    // The 14 bytes are the mark and six units; the last unit is 0xD800, the first half of a pair
    // that never comes.
    dir.Write("test.ini", damaged);
    EXPECT_EQ(Get("A", "k", file), "default");
    EXPECT_EQ(Write("A", "k", "v"), 0);
    Expect(damaged);
}

}  // namespace

}  // namespace minateru
