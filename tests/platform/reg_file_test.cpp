// SPDX-License-Identifier: GPL-2.0-or-later
// The hive text: both versions read, every doubtful line refused with its line
// number, and what the writer makes read back as it was.
#include "platform/registry/reg_file.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace minateru {

namespace {

using namespace std::string_literals;

// UTF-16LE with BOM of UTF-8 text (characters of the basic plane).
std::string Utf16WithBom(const std::string& utf8)
{
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        // Through unsigned char, because plain char may be signed; bytes from 0x80 up would then
        // be negative and fail the comparisons below.
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        std::size_t len = 1;
        if (c >= 0xE0) {
            // Four bits come from the first byte and six from each of the next two: E3 83 9F gives
            // 0x3000, 0xC0 and 0x1F, together 0x30DF.
            cp = (c & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F);
            len = 3;
        } else if (c >= 0xC0) {
            cp = (c & 0x1F) << 6 | (utf8[i + 1] & 0x3F);
            len = 2;
        }
        // Low byte first, as the mark at the start announces: 0x30DF is written DF 30.
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
        i += len;
    }
    return out;
}

const TRegValue& ValueOf(const TRegHive& hive, const std::string& key, const std::string& name)
{
    const TRegKeyEntry* entry = hive.FindKey(key);
    // Throws instead of returning null, so that callers can use the result directly; the test
    // framework reports the exception as a failure of that test. The returned reference points
    // into the hive, which has to outlive it.
    if (!entry)
        throw std::runtime_error("no key " + key);
    const TRegValue* value = entry->FindValue(name);
    if (!value)
        throw std::runtime_error("no value " + name);
    return *value;
}

const std::string kDesktop = "HKEY_USERS\\.Default\\Control Panel\\Desktop";

// One text for all three encodings. It has a wrapped value, a default value under the @ sign,
// escaped quotes and backslashes, and a key that is deleted again further down.
const std::string kVersion5 =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_USERS\\.Default\\Control Panel\\Desktop]\r\n"
    "\"TileWallpaper\"=\"0\"\r\n"
    "\"WallpaperStyle\"=\"2\"\r\n"
    "\"Wallpaper\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,\\\r\n"
    "  4c,00,45,00,25,00,5c,00,61,00,2e,00,62,00,6d,00,70,00,00,00\r\n"
    "\"Flags\"=dword:0000002a\r\n"
    "\"Blob\"=hex:01,02,ff\r\n"
    "\"Names\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
    "\"Title\"=\"ミナテル\"\r\n"
    "\r\n"
    "[HKEY_USERS\\.Default\\Software\\Sample]\r\n"
    "@=\"C:\\\\Pictures\\\\a \\\"quoted\\\" word\"\r\n"
    "\r\n"
    "[HKEY_USERS\\.Default\\Software\\Old]\r\n"
    "\"Gone\"=\"x\"\r\n"
    "[-HKEY_USERS\\.Default\\Software\\Old]\r\n"
    "\r\n";

TEST(RegFile, ReadsVersion5InEveryEncoding)
{
    // UTF-16 with its mark, plain UTF-8, and UTF-8 with a mark must all give the same hive.
    for (const std::string& bytes : {Utf16WithBom(kVersion5), kVersion5, "\xEF\xBB\xBF" + kVersion5}) {
        const TRegHive hive = ParseRegFile(bytes);
        // The s suffix makes a string that keeps its NULs; a plain literal would end at the first
        // and the comparison would fail.
        EXPECT_EQ(ValueOf(hive, kDesktop, "TileWallpaper").Data, "0\0"s);
        const TRegValue& wallpaper = ValueOf(hive, kDesktop, "wallpaper");
        EXPECT_EQ(wallpaper.Type, REG_EXPAND_SZ);
        // Version 5.00 holds string bytes as UTF-16, low byte first, and the hive holds UTF-8: the
        // pair 25,00 becomes the single character %. The two wrapped lines are joined before that.
        EXPECT_EQ(wallpaper.Data, "%USERPROFILE%\\a.bmp\0"s);
        EXPECT_EQ(ValueOf(hive, kDesktop, "Flags").Type, REG_DWORD);
        // The digits are written high to low but stored low byte first: 0000002a becomes 2a 00 00
        // 00.
        EXPECT_EQ(ValueOf(hive, kDesktop, "Flags").Data, "\x2a\0\0\0"s);
        EXPECT_EQ(ValueOf(hive, kDesktop, "Blob").Data, "\x01\x02\xff"s);
        EXPECT_EQ(ValueOf(hive, kDesktop, "Names").Type, REG_MULTI_SZ);
        EXPECT_EQ(ValueOf(hive, kDesktop, "Names").Data, "a\0b\0\0"s);
        EXPECT_EQ(ValueOf(hive, kDesktop, "Title").Data, "ミナテル\0"s);
        // An empty name asks for the default value. The key is found although it is spelled here
        // in lower case.
        EXPECT_EQ(ValueOf(hive, "hkey_users\\.default\\software\\sample", "").Data, "C:\\Pictures\\a \"quoted\" word\0"s);
        EXPECT_FALSE(hive.KeyExists("HKEY_USERS\\.Default\\Software\\Old"));
        // No header names this key; it exists because keys below it do.
        EXPECT_TRUE(hive.KeyExists("HKEY_USERS\\.DEFAULT"));
    }
}

TEST(RegFile, ReadsRegedit4InTheCodePage)
{
    // LF endings, with a lone CR on the last line, which has to end a line too.
    const std::string text =
        "REGEDIT4\n"
        "\n"
        "[hkey_users\\.Default\\Control Panel\\Desktop\\]\n"
        "\"TileWallpaper\"=\"1\"\n"
        "\"WallpaperStyle\" = \"0\" ; trailing comment\n"
        "\"Wallpaper\"=hex(2):25,55,53,45,52,50,52,4f,46,49,4c,45,25,5c,61,2e,62,6d,70,00\n"
        "; a comment line\n"
        "\"Obsolete\"=\"x\"\n"
        "\"Obsolete\"=-\n"
        "\"Short\"=dword:1\n"
        "\"Jp\"=hex(1):e3,83,9f\n"
        "\"Empty\"=hex(2):\n"
        "\"Wrapped\"=hex:01,\\\n"
        "\n"
        "; between\n"
        "    02,\\;comment\n"
        "  03,\n"
        "\"Twice\"=\"a\"\n"
        "\"Twice\"=\"b\"\n"
        "[HKEY_USERS\\.Default\\Trailing ]\r";
    const TRegHive hive = ParseRegFile(text);
    // The header spells the root in lower case and ends in a backslash; the path comes back with
    // the root in capitals and without the backslash.
    EXPECT_EQ(hive.Keys.front().Path, kDesktop);
    EXPECT_EQ(ValueOf(hive, kDesktop, "TileWallpaper").Data, "1\0"s);
    EXPECT_EQ(ValueOf(hive, kDesktop, "WallpaperStyle").Data, "0\0"s);
    // In this version each byte stands for itself, so there are no zeros between the letters as
    // there are in 5.00.
    EXPECT_EQ(ValueOf(hive, kDesktop, "Wallpaper").Data, "%USERPROFILE%\\a.bmp\0"s);
    EXPECT_EQ(hive.FindKey(kDesktop)->FindValue("Obsolete"), nullptr);
    EXPECT_EQ(ValueOf(hive, kDesktop, "Short").Data, "\x01\0\0\0"s);
    EXPECT_EQ(ValueOf(hive, kDesktop, "Jp").Data, "\xe3\x83\x9f\0"s);  // missing NUL added
    // A value of no bytes stays empty: the closing NUL is added only where there is some text.
    EXPECT_EQ(ValueOf(hive, kDesktop, "Empty").Data, "");
    // Between the parts of a wrapped value, empty lines and comments are stepped over, and a
    // comment may follow the backslash. The comma after 03 has no backslash behind it, so the
    // value ends there.
    EXPECT_EQ(ValueOf(hive, kDesktop, "Wrapped").Data, "\x01\x02\x03"s);
    EXPECT_EQ(ValueOf(hive, kDesktop, "Twice").Data, "b\0"s);
    // The blank before the bracket belongs to the key's name and is not trimmed.
    EXPECT_TRUE(hive.FindKey("HKEY_USERS\\.Default\\Trailing "));
}

// A key's values in creation order: a name given again (in any case, in any block of
// the key) keeps its place and first spelling, a deleted one that comes back goes to
// the end, and a deleted key takes its values and those below it along.
TEST(RegFile, ValuesKeepTheirOrderAndFirstSpelling)
{
    const std::string desktop = "[" + kDesktop + "]\r\n";
    const std::string text = "REGEDIT4\r\n\r\n" + desktop +
                             "\"A\"=\"1\"\r\n\"b\"=\"2\"\r\n\"c\"=\"3\"\r\n"
                             "\"B\"=\"2 again\"\r\n\"a\"=-\r\n\"never there\"=-\r\n"
                             "[HKEY_USERS\\.Default\\Gone\\Below]\r\n\"x\"=\"y\"\r\n"
                             "[-HKEY_USERS\\.Default\\Gone]\r\n"
                             "[HKEY_USERS\\.Default\\Gone\\Below]\r\n\"z\"=\"new\"\r\n" +
                             "[hkey_users\\.default\\control panel\\desktop]\r\n"
                             "\"a\"=\"4\"\r\n\"C\"=\"3 again\"\r\n";
    const TRegHive hive = ParseRegFile(text);
    std::vector<std::pair<std::string, std::string>> values;
    for (const TRegValue& v : hive.FindKey(kDesktop)->Values)
        values.emplace_back(v.Name, v.Data);
    // The order is traced from A, b, c. "B" replaces b in its place, and deleting a leaves b, c.
    // The second block then adds a at the end, in its new spelling, and changes c where it stands.
    // Deleting a name that was never there does nothing.
    EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{
                          {"b", "2 again\0"s}, {"c", "3 again\0"s}, {"a", "4\0"s}}));
    // Each value knows the line that now defines it.
    const TRegValue& c = *hive.FindKey(kDesktop)->FindValue("c");
    // The place has moved to the second block along with the data; with the old place an edit
    // would rewrite a line that no longer counts.
    EXPECT_EQ(text.substr(c.SourceBegin, c.SourceEnd - c.SourceBegin), "\"C\"=\"3 again\"\r\n");
    const TRegKeyEntry* below = hive.FindKey("HKEY_USERS\\.Default\\Gone\\Below");
    ASSERT_TRUE(below);
    ASSERT_EQ(below->Values.size(), 1u);
    // Only z: the old x went when the parent key was deleted, and must not return with the new
    // block.
    EXPECT_EQ(below->Values[0].Name, "z");
}

TEST(RegFile, RefusesWhatWouldBeLost)
{
    const std::string key = "[HKEY_USERS\\.Default\\Control Panel\\Desktop]\n";
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"regedit4\n", 1},
        {"\nREGEDIT4\n", 1},
        {"Windows Registry Editor Version 5\n", 1},
        {"REGEDIT 4\n", 1},
        {"\xFE\xFFx", 1},
        {"R\0E\0G\0"s, 1},
        {"\xFF\xFE" "R\0E"s, 1},  // odd byte count
        {"REGEDIT4\n\"Orphan\"=\"1\"\n", 2},
        {"REGEDIT4\n[HKEY_CURRENT_USERS\\Software]\n", 2},
        {"REGEDIT4\n[HKU\\.Default]\n", 2},
        {"REGEDIT4\n[HKEY_USERS\\.Default\n", 2},
        {"REGEDIT4\n[ HKEY_USERS\\.Default]\n", 2},
        {"REGEDIT4\n[HKEY_USERS\\a\\\\b]\n", 2},
        {"REGEDIT4\n" + key + "Name=\"1\"\n", 3},
        {"REGEDIT4\n" + key + "\"Name=\"1\"\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=\"1\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=\"a\\0b\"\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=\"foo\"bar\"\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=\"1\" # no\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=dword:123456789\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=dword:0x123\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=dword:123 456\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=dword:12345678abc\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=hex:100\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=hex:01,,02\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=hex(0x2):00\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=hex(123456789):00\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=hex:01\\\n  02\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=hex:01,\\ # no\n  02\n", 3},
        {"REGEDIT4\n" + key + "\"Name\"=hex:01,\\\n# between\n  02\n", 4},
        {"REGEDIT4\n" + key + "\"Name\"=hex:01,\\\n\"Next\"=\"1\"\n", 4},
        {"REGEDIT4\n" + key + "\"Name\"=hex:01,\\\n; a\0b\n"s, 4},
        {"REGEDIT4\n" + key + "\"Name\"=text\n", 3},
        {"REGEDIT4\n" + key + "garbage\n", 3},
        {"Windows Registry Editor Version 5.00\n" + key + "\"Name\"=hex(2):41,00,42\n", 3},
        {"Windows Registry Editor Version 5.00\n" + key + "\"Name\"=hex(1):00,d8,41,00\n", 3},
    };
    for (const Case& c : cases) {
        try {
            ParseRegFile(c.text);
            // Reached only if nothing was thrown, so a text that is wrongly accepted fails here
            // and the loop goes on to the next one.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ERegFileError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text << " " << e.Message();
            EXPECT_FALSE(e.Reason().empty());
        }
    }
}

TEST(RegFile, WrittenHiveReadsBackAsItWas)
{
    TRegHive hive;
    // The values of this key are set through the reference before another key is added, so the
    // test does not rest on a key staying where it is when the hive grows.
    TRegKeyEntry& desktop = hive.AddKey(kDesktop);
    desktop.SetValue("TileWallpaper", REG_SZ, "1\0"s);
    desktop.SetValue("Wallpaper", REG_EXPAND_SZ, "%HOME%/ミナテル.bmp\0"s);
    desktop.SetValue("Quote \"and\" \\slash", REG_SZ, "C:\\a \"b\"\0"s);
    // A line break cannot stand inside quotes, so this value needs a form other than the quoted
    // one, and has to come back as the same type.
    desktop.SetValue("Lines", REG_SZ, "a\r\nb\0"s);
    desktop.SetValue("Inner NUL", REG_SZ, "a\0b\0"s);
    desktop.SetValue("", REG_SZ, "default\0"s);
    desktop.SetValue("Flags", REG_DWORD, "\x2a\0\0\x80"s);
    // Two bytes are too few for the dword form, which always gives four; the value must come back
    // with its type and still only two bytes long.
    desktop.SetValue("Odd dword", REG_DWORD, "\x01\x02"s);
    desktop.SetValue("Names", REG_MULTI_SZ, "a\0b\0\0"s);
    desktop.SetValue("Empty", REG_SZ, "");
    desktop.SetValue("Quad", REG_QWORD, "\1\2\3\4\5\6\7\x08"s);
    std::string blob;
    // The 300 bytes run through every byte value from 0 to 255 and start again, and are long
    // enough to need wrapped lines.
    for (int i = 0; i < 300; ++i)
        blob += static_cast<char>(i);
    desktop.SetValue("Blob", REG_BINARY, blob);
    // The name itself ends in a bracket, so the header has two of them, and only the last may be
    // taken as its end.
    hive.AddKey("HKEY_CURRENT_USER\\Software\\Other ]").SetValue("x", REG_SZ, "y\0"s);
    // Has no values, yet must be written and counted when the text is read back.
    hive.AddKey("HKEY_USERS\\.Default\\Empty key");

    std::string text;
    ASSERT_TRUE(WriteRegFile(hive, text));
    EXPECT_TRUE(text.starts_with("REGEDIT4\r\n\r\n[HKEY_USERS\\.Default\\Control Panel\\Desktop]\r\n"));
    // The heading is REGEDIT4, so the text goes out as its UTF-8 bytes, without the zeros of
    // UTF-16.
    EXPECT_NE(text.find("\"Wallpaper\"=hex(2):25,48,4f,4d,45,25,2f,e3,83,9f"), std::string::npos);
    EXPECT_NE(text.find("\"Flags\"=dword:8000002a\r\n"), std::string::npos);
    // Steps from line end to line end and holds each line to 80 bytes, the CRLF not counted. The
    // blob keeps to this only if it is wrapped.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 80u);

    const TRegHive back = ParseRegFile(text);
    ASSERT_EQ(back.Keys.size(), hive.Keys.size());
    for (std::size_t k = 0; k < hive.Keys.size(); ++k) {
        // Compared by position, so the order of keys, and of values within them, has to survive as
        // well.
        EXPECT_EQ(back.Keys[k].Path, hive.Keys[k].Path);
        ASSERT_EQ(back.Keys[k].Values.size(), hive.Keys[k].Values.size());
        for (std::size_t v = 0; v < hive.Keys[k].Values.size(); ++v) {
            EXPECT_EQ(back.Keys[k].Values[v].Name, hive.Keys[k].Values[v].Name);
            EXPECT_EQ(back.Keys[k].Values[v].Type, hive.Keys[k].Values[v].Type) << hive.Keys[k].Values[v].Name;
            EXPECT_EQ(back.Keys[k].Values[v].Data, hive.Keys[k].Values[v].Data) << hive.Keys[k].Values[v].Name;
        }
    }
}

TEST(RegFile, WriterRefusesNamesWithLineBreaks)
{
    TRegHive hive;
    hive.AddKey(kDesktop).SetValue("two\nlines", REG_SZ, "x\0"s);
    std::string text = "untouched";
    EXPECT_FALSE(WriteRegFile(hive, text));
    // A refused write leaves the caller's text alone instead of handing back a part of the hive.
    EXPECT_EQ(text, "untouched");
}

}  // namespace

}  // namespace minateru
