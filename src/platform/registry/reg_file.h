// SPDX-License-Identifier: GPL-2.0-or-later
// A registry hive held in memory, and its text form: the registry editor's export
// format, read in both of its versions; a new file is written as REGEDIT4 in the
// code page, an existing one changed line by line in its own form.
#pragma once

#include "platform/core/errors.h"
#include "platform/registry/registry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace minateru {

// No place: of what no line of TRegHive::Source holds, or of a key not in Keys.
inline constexpr std::size_t kNoSource = static_cast<std::size_t>(-1);

// Data is what the A functions see: code-page bytes for the string types (with
// their NULs), raw bytes for everything else.
struct TRegValue {
    std::string Name;  // "" is the default value
    uint32_t Type = REG_NONE;
    std::string Data;
    // The lines of the definition that holds, in TRegHive::Source.
    std::size_t SourceBegin = kNoSource, SourceEnd = kNoSource;
};

struct TRegKeyEntry {
    std::string Path;  // full root name, then the sub-keys, "\" between
    std::vector<TRegValue> Values;
    // After the last key or value line of the key's last block in TRegHive::Source.
    std::size_t SourceEnd = kNoSource;

    TRegValue* FindValue(std::string_view name);
    const TRegValue* FindValue(std::string_view name) const;
    // Replaces a value in place, or adds it after the others.
    void SetValue(std::string_view name, uint32_t type, std::string_view data);
};

// How a hive file's text was stored, which a change keeps: 8-bit (with or without
// a UTF-8 byte-order mark) or UTF-16LE with its mark.
enum class TRegEncoding { None, Bytes, Utf8Bom, Utf16 };

// The keys in file order. A key line also makes its parents exist, so a key exists
// when an entry has its path or lies below it.
struct TRegHive {
    std::vector<TRegKeyEntry> Keys;
    // The text it was read from (decoded, without a byte-order mark), how that
    // was stored (None for a hive made in memory) and its version.
    std::string Source;
    TRegEncoding Encoding = TRegEncoding::None;
    bool Version5 = false;
    // The backslash of a hex value's continuation cut short by the end of the text,
    // in Source: a line added after it would be read as the value's next line.
    std::size_t OpenContinuation = kNoSource;

    bool KeyExists(std::string_view path) const;
    TRegKeyEntry* FindKey(std::string_view path);
    const TRegKeyEntry* FindKey(std::string_view path) const;
    // The entry of path, made when the key had none.
    TRegKeyEntry& AddKey(std::string_view path);
    // Removes the key and everything below it.
    void DeleteKey(std::string_view path);

private:
    // Keys by folded path, for the entries Keys held when last indexed.
    mutable std::unordered_map<std::string, std::size_t> index_;
    mutable std::size_t indexed_ = 0;
    std::size_t Lookup(std::string_view path) const;
};

// A hive text that cannot be read without losing something: the line (1-based)
// and what is wrong with it.
class ERegFileError : public Exception {
public:
    ERegFileError(int line, const std::string& reason);
    int Line() const { return line_; }
    const std::string& Reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};

// The full root name for a root written in any case, or "" when it is not one.
std::string CanonicalRootName(std::string_view root);

// Throws ERegFileError on any line a careful reader must not skip.
TRegHive ParseRegFile(std::string_view bytes);

// The REGEDIT4 text of the hive, CRLF line ends. False (and nothing written) when
// a name cannot be put into the format (it holds a line break).
bool WriteRegFile(const TRegHive& hive, std::string& text);

// The line (or wrapped lines) of one value, CRLF after each; under 5.00 string
// types in hex form hold UTF-16LE. False when the name holds a line break or the
// text has no UTF-16 form.
bool AppendRegValue(std::string& out, const TRegValue& value, bool version5);

struct TRegValueEdit {
    std::string KeyPath;
    TRegValue Value;
};

// The hive file's bytes with the values set, every other line kept: a value is
// written over the line that defines it, a new one after its key's last line, a
// new key in a block at the end. A hive read from no file is written whole. The
// hive is changed to match, its Source and places included. False when a name or
// a text cannot be written in the file's form; the hive is then unchanged.
bool EditRegFile(TRegHive& hive, const std::vector<TRegValueEdit>& edits, std::string& bytes);

}  // namespace minateru
