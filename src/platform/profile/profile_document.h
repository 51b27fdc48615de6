// SPDX-License-Identifier: GPL-2.0-or-later
// A settings text held in memory: read by the profile functions' rules and changed
// by them, giving the bytes that the same changes made one call at a time give.
#pragma once

#include "platform/text/codepage.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace minateru {

class TProfileDocument {
public:
    // A text longer than MaxSize is taken as empty; the file layer refuses such files.
    explicit TProfileDocument(std::string text = {}, TCodePage cp = SystemCodePage());
    TProfileDocument(const TProfileDocument&) = delete;
    TProfileDocument& operator=(const TProfileDocument&) = delete;

    static constexpr std::size_t MaxSize = 0xFFFFFFFEu;

    // The value of key in the first section named section (blanks around the names
    // and letter case do not count); nullopt when the section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The names of every section, and of every key of the first section named
    // section, in file order.
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;

    // Sets key to value where it stands, or adds it after the section's last key, or
    // the section at the end. False, and nothing changed, for an empty name or a
    // line end or NUL in a name or the value: it could not be read back.
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    // Remove the key, or the first section of that name with every line up to the
    // next section; a missing one is no error. False for a name SetValue refuses.
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

    std::string Text() const;

private:
    enum class TKind : uint8_t { Other, Section, Key };
    static constexpr uint32_t None = 0xFFFFFFFFu;
    // A section line, a key line, or a run of other lines, in a list in file order.
    struct TLine {
        uint32_t begin = 0, end = 0;  // in text_, without the line end
        uint32_t equals = 0;          // the "=" of a key line, in text_
        uint32_t nameBegin = 0, nameLength = 0;
        uint32_t next = 0, prev = 0;
        uint32_t owned = None;        // written name and value, in owned_
        uint8_t lineEnd = 0;          // bytes of the original line end
        TKind kind = TKind::Other;
        bool inserted = false;        // written here, ends in CRLF
        bool replaced = false;        // value written over the original one
        bool deleted = false;
        bool gainedLineEnd = false;   // a line was put after this last line
    };
    struct TOwned {
        std::string name, value;
    };
    struct TFoldHash {
        TCodePage cp;
        std::size_t operator()(std::string_view s) const;
    };
    struct TFoldEqual {
        TCodePage cp;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using TNameMap = std::unordered_map<std::string_view, uint32_t, TFoldHash, TFoldEqual>;
    struct TSection {
        uint32_t header = 0;
        uint32_t lastKey = 0;  // where a new key goes: the last key line, or the header
        TNameMap keys;         // the first line of each key
    };
    using TSectionMap = std::unordered_map<std::string_view, TSection, TFoldHash, TFoldEqual>;

    void Parse();
    std::string_view NameOf(const TLine& line) const;
    std::string ValueOf(const TLine& line) const;
    void AppendLine(std::string& out, const TLine& line) const;
    uint32_t InsertAfter(uint32_t at, TKind kind, std::string_view name, std::string_view value);
    uint32_t LastLiveLine() const;
    void Reindex();
    TSection* Find(std::string_view section);
    const TSection* Find(std::string_view section) const;

    const std::string text_;
    const TCodePage cp_;
    uint32_t prefix_ = 0;  // a UTF-8 byte order mark, skipped and kept
    bool prefixGainedLineEnd_ = false;
    std::vector<TLine> lines_;  // lines_[0] heads the circular list
    std::deque<TOwned> owned_;  // a deque, so that names keep their place
    TSectionMap sections_;      // the first section of each name
};

}  // namespace minateru
