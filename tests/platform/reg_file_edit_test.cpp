// SPDX-License-Identifier: GPL-2.0-or-later
// Changing a hive file line by line: the bytes of each kind of change, and a hive
// afterwards that holds what a fresh read of those bytes finds, places included.
#include "platform/registry/reg_file.h"

#include <gtest/gtest.h>
#include <vector>

namespace minateru {

namespace {

using namespace std::string_literals;

// Applies lists of value edits to a hive and compares the resulting bytes with the expected text.
// A parsed hive carries its source text and the place of each value in it, and EditRegFile changes
// the bytes and the hive together. So each successful edit is followed by a fresh parse of the new
// bytes, and the edited hive has to agree with it in every field compared, or a further edit would
// cut at the wrong places.
TRegValueEdit Text(const std::string& key, const std::string& name, const std::string& text)
{
    // The stored data of a string includes its closing NUL, which the quoted form in the file does
    // not show.
    return {key, TRegValue{name, REG_SZ, text + '\0'}};
}

// The hive an edit leaves must be the one its bytes read as: a later edit goes by
// these places.
void ExpectReadsAsWritten(const TRegHive& edited, const std::string& bytes, const std::string& label)
{
    const TRegHive fresh = ParseRegFile(bytes);
    EXPECT_EQ(edited.Source, fresh.Source) << label;
    EXPECT_EQ(edited.Encoding, fresh.Encoding) << label;
    EXPECT_EQ(edited.OpenContinuation, fresh.OpenContinuation) << label;
    // An ASSERT, since the loop below indexes both lists by the same number; the values are
    // guarded in the same way.
    ASSERT_EQ(edited.Keys.size(), fresh.Keys.size()) << label;
    for (std::size_t k = 0; k < fresh.Keys.size(); ++k) {
        const TRegKeyEntry &a = edited.Keys[k], &b = fresh.Keys[k];
        EXPECT_EQ(a.Path, b.Path) << label;
        EXPECT_EQ(a.SourceEnd, b.SourceEnd) << label << ", " << b.Path;
        ASSERT_EQ(a.Values.size(), b.Values.size()) << label << ", " << b.Path;
        for (std::size_t v = 0; v < b.Values.size(); ++v) {
            const std::string where = label + ", " + b.Path + " \"" + b.Values[v].Name + "\"";
            EXPECT_EQ(a.Values[v].Name, b.Values[v].Name) << where;
            EXPECT_EQ(a.Values[v].Type, b.Values[v].Type) << where;
            EXPECT_EQ(a.Values[v].Data, b.Values[v].Data) << where;
            EXPECT_EQ(a.Values[v].SourceBegin, b.Values[v].SourceBegin) << where;
            EXPECT_EQ(a.Values[v].SourceEnd, b.Values[v].SourceEnd) << where;
        }
    }
}

TEST(RegFileEdit, EachChangeTouchesOnlyItsOwnLines)
{
    const std::string a = "HKEY_USERS\\A", b = "HKEY_USERS\\B", c = "HKEY_USERS\\C";
    // Edits land where their key stands, not in the order given: C is set before A in the first
    // case, yet A's line comes first. If a value is set twice, the last one wins, 9 and not 8. A
    // rewritten line loses its trailing comment, and new lines end in CRLF even in a file of LF
    // lines. Lines that delete stay, so a value or key set again is written after them.
    const struct {
        const char* label;
        std::string before;
        std::vector<TRegValueEdit> edits;
        std::string after;
    } cases[] = {
        {"LF lines: a value changed after a comment, a key added after the empty line",
         "REGEDIT4\n\n; note\n[HKEY_USERS\\A]\n\"x\"=\"1\" ; trailing\n\"y\"=\"2\"\n\n",
         {Text(c, "v", "a"), Text(a, "x", "9")},
         "REGEDIT4\n\n; note\n[HKEY_USERS\\A]\n\"x\"=\"9\"\r\n\"y\"=\"2\"\n\n"
         "[HKEY_USERS\\C]\r\n\"v\"=\"a\"\r\n\r\n"},
        {"a value set twice in one change",
         "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"1\"\r\n\"y\"=\"2\"\r\n",
         {Text(a, "x", "8"), Text(a, "y", "3"), Text(a, "x", "9")},
         "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"9\"\r\n\"y\"=\"3\"\r\n"},
        {"a value added after its key's last line, before a comment and the next key",
         "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"1\"\r\n; about B\r\n\r\n[HKEY_USERS\\B]\r\n",
         {{a, TRegValue{"new", REG_DWORD, "\5\0\0\0"s}}},
         "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"1\"\r\n\"new\"=dword:00000005\r\n; about B\r\n\r\n"
         "[HKEY_USERS\\B]\r\n"},
        {"a removed value and a removed key set again",
         "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"1\"\r\n\"x\"=-\r\n\r\n[HKEY_USERS\\B]\r\n\"z\"=\"1\"\r\n"
         "[-HKEY_USERS\\B]\r\n",
         {Text(a, "x", "2"), Text(b, "z", "2")},
         "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"1\"\r\n\"x\"=-\r\n\"x\"=\"2\"\r\n\r\n[HKEY_USERS\\B]\r\n\"z\"=\"1\"\r\n"
         "[-HKEY_USERS\\B]\r\n\r\n[HKEY_USERS\\B]\r\n\"z\"=\"2\"\r\n\r\n"},
        {"a file without a line end at its end",
         "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"1\"",
         {Text(c, "v", "a"), Text(a, "y", "2"), Text(c, "w", "b")},
         "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"1\"\r\n\"y\"=\"2\"\r\n\r\n[HKEY_USERS\\C]\r\n"
         "\"v\"=\"a\"\r\n\"w\"=\"b\"\r\n\r\n"},
        {"5.00 with a byte-order mark",
         "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"1\"\r\n",
         {{a, TRegValue{"x", REG_EXPAND_SZ, "%a%\0"s}}},
         "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[HKEY_USERS\\A]\r\n"
         "\"x\"=hex(2):25,00,61,00,25,00,00,00\r\n"},
        {"a wrapped value cut short by the end of the file, written anew",
         "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"Bin\"=hex:01,02,\\\r\n; left over\r\n",
         {Text(a, "Bin", "x")},
         "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"Bin\"=\"x\"\r\n; left over\r\n"},
    };
    for (const auto& c : cases) {
        TRegHive hive = ParseRegFile(c.before);
        std::string bytes;
        // The hive is changed in place and the text comes back in bytes; the next two checks need
        // both.
        ASSERT_TRUE(EditRegFile(hive, c.edits, bytes)) << c.label;
        EXPECT_EQ(bytes, c.after) << c.label;
        ExpectReadsAsWritten(hive, bytes, c.label);
    }
}

TEST(RegFileEdit, HiveOfNoFileIsWrittenWhole)
{
    // Built in memory, so it has no source text to keep, and the edit writes the whole file with
    // its heading.
    TRegHive hive;
    hive.AddKey("HKEY_USERS\\A").SetValue("x", REG_SZ, "1\0"s);
    std::string bytes;
    // B is edited first but written second: A was already in the hive, and new keys go to the end.
    ASSERT_TRUE(EditRegFile(hive, {Text("HKEY_USERS\\B", "y", "2"), Text("HKEY_USERS\\A", "x", "3")}, bytes));
    EXPECT_EQ(bytes, "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"3\"\r\n\r\n[HKEY_USERS\\B]\r\n\"y\"=\"2\"\r\n\r\n");
    ExpectReadsAsWritten(hive, bytes, "whole");
}

TEST(RegFileEdit, WhatCannotBeWrittenLeavesTheHiveAsItWas)
{
    const std::string file = "REGEDIT4\r\n\r\n[HKEY_USERS\\A]\r\n\"x\"=\"1\"\r\n";
    // A line break inside a name would split the line, and no escape is used for it, so the edit
    // is refused. The flag chooses between a parsed hive and one built in memory, which are
    // written in different ways: line by line or whole.
    const struct {
        const char* label;
        bool fromFile;
        TRegValueEdit edit;
    } cases[] = {
        {"a name with a line break", true, Text("HKEY_USERS\\A", "two\nlines", "x")},
        {"a new key with a line break", true, Text("HKEY_USERS\\A\r\nB", "y", "x")},
        {"a name with a line break, no file", false, Text("HKEY_USERS\\A", "two\rlines", "x")},
    };
    for (const auto& c : cases) {
        TRegHive hive;
        if (c.fromFile)
            hive = ParseRegFile(file);
        else
            hive.AddKey("HKEY_USERS\\A").SetValue("x", REG_SZ, "1\0"s);
        // A marker text: an output cleared or partly filled before the refusal would show.
        std::string bytes = "untouched";
        // A change that can be written, before the one that cannot.
        EXPECT_FALSE(EditRegFile(hive, {Text("HKEY_USERS\\A", "x", "2"), c.edit}, bytes)) << c.label;
        EXPECT_EQ(bytes, "untouched") << c.label;
        // A hive that was built in memory has an empty source and must keep it.
        EXPECT_EQ(hive.Source, c.fromFile ? file : "") << c.label;
        ASSERT_EQ(hive.Keys.size(), 1u) << c.label;
        ASSERT_EQ(hive.Keys[0].Values.size(), 1u) << c.label;
        // Still 1 and not 2: the good edit ahead of the bad one must not remain, because a change
        // is made as a whole or not at all.
        EXPECT_EQ(hive.Keys[0].Values[0].Data, "1\0"s) << c.label;
    }
}

}  // namespace

}  // namespace minateru
