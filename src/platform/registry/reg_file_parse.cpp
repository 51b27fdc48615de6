// SPDX-License-Identifier: GPL-2.0-or-later
// Reader of the export format. Windows skips a line it cannot read; a store that
// did so would drop that data at its next save, so every such line is an error.
#include "platform/registry/reg_file.h"

#include "platform/text/hex_digit.h"
#include "platform/text/line_end.h"
#include "platform/text/mbstring.h"
#include "platform/text/utf16.h"
#include "platform/text/utf8.h"

#include <optional>
#include <unordered_map>

namespace minateru {

namespace {

// Turns the bytes of an export into a TRegHive. ParseRegFile settles the encoding and the header,
// then TParser splits the decoded text into lines and Run hands each one to KeyLine or ValueLine,
// which fill hive_. The line views point into that text, and the source places are offsets in it,
// so it must outlive the parser and become Source unchanged. line_ is shared by all the steps: it
// gives errors their line number, and HexBytes moves it forward over continuation lines.
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// pos must not exceed text.size(), or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word)
{
    return text.size() - pos >= word.size() && SameText(text.substr(pos, word.size()), word);
}

class TParser {
public:
    TParser(std::string_view text, bool unicode) : unicode_(unicode), text_(text) { SplitLines(text); }

    TRegHive Run();

private:
    [[noreturn]] void Fail(const std::string& reason) const { throw ERegFileError(line_ + 1, reason); }

    void SplitLines(std::string_view text);
    void KeyLine(std::string_view line, std::size_t pos);
    void ValueLine(std::string_view line, std::size_t pos);
    // The type and data of a value line from pos on; none when it deletes the value.
    using TData = std::optional<std::pair<uint32_t, std::string>>;
    TData ValueData(std::string_view line, std::size_t pos);
    TData TypedHexData(std::string_view line, std::size_t pos);
    void SetValue(std::string name, TData value, std::size_t first);
    std::string QuotedText(std::string_view line, std::size_t& pos) const;
    void EndOfData(std::string_view line, std::size_t pos) const;
    std::string HexBytes(std::size_t pos);
    bool NextContinuationLine(std::string_view& line, std::size_t& pos);
    char HexByte(std::string_view line, std::size_t& pos) const;
    std::string DwordData(std::string_view line, std::size_t pos) const;

    // Where line i starts, and where the line after it starts.
    std::size_t Begin(std::size_t i) const { return static_cast<std::size_t>(lines_[i].data() - text_.data()); }
    // The last line ends where the text does, whether or not a line end closes it.
    std::size_t Next(std::size_t i) const { return i + 1 < lines_.size() ? Begin(i + 1) : text_.size(); }

    // The values of one key while the file is read, found by their folded names so
    // that a key of many values is read in linear time; they go into the hive at
    // the end, without the ones a later line deleted.
    struct TKeyValues {
        std::string Path;
        std::vector<TRegValue> Values;  // in creation order
        std::vector<bool> Deleted;
        std::unordered_map<std::string, std::size_t> Live;  // by folded name
    };
    void DeleteKeyValues();
    void StoreValues();

    bool unicode_;
    std::string_view text_;
    std::vector<std::string_view> lines_;
    std::size_t line_ = 0;
    TRegHive hive_;
    std::optional<std::size_t> key_;  // index of the key the value lines belong to
    TKeyValues* values_ = nullptr;    // its values
    std::unordered_map<std::string, TKeyValues> keyValues_;  // by folded key path
    // Value lines under a "[-key]" line are still checked in full but not stored.
    bool inDeletedKey_ = false;
    bool sawKey_ = false;
};

// Lines are stored without their line ends. "a\n\nb" gives "a", "" and "b"; a line end that closes
// the text adds no empty line after it.
void TParser::SplitLines(std::string_view text)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t eol = LineEndLength(text, i);
        if (eol == 0) {
            ++i;
            continue;
        }
        lines_.push_back(text.substr(start, i - start));
        i += eol;
        start = i;
    }
    if (start < text.size())
        lines_.push_back(text.substr(start));
}

TRegHive TParser::Run()
{
    for (line_ = 1; line_ < lines_.size(); ++line_) {
        const std::string_view line = lines_[line_];
        if (line.find('\0') != std::string_view::npos)
            Fail("NUL 文字があります");
        std::size_t pos = 0;
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos == line.size() || line[pos] == ';' || line[pos] == '#')
            continue;
        if (line[pos] == '[')
            KeyLine(line, pos);
        else if (line[pos] == '"' || line[pos] == '@')
            ValueLine(line, pos);
        else
            Fail("キーの行でも値の行でもありません");
    }
    StoreValues();
    return std::move(hive_);
}

// After a key and those below it went: their values go with them.
void TParser::DeleteKeyValues()
{
    std::erase_if(keyValues_, [&](const auto& entry) { return !hive_.FindKey(entry.second.Path); });
}

void TParser::StoreValues()
{
    for (auto& [folded, key] : keyValues_) {
        TRegKeyEntry* entry = hive_.FindKey(key.Path);
        for (std::size_t i = 0; i < key.Values.size(); ++i)
            if (!key.Deleted[i])
                entry->Values.push_back(std::move(key.Values[i]));
    }
}

void TParser::KeyLine(std::string_view line, std::size_t pos)
{
    ++pos;
    const bool remove = pos < line.size() && line[pos] == '-';
    if (remove)
        ++pos;
    if (pos < line.size() && IsBlank(line[pos]))
        Fail("[ の後に空白があります");
    std::size_t end = line.size();
    while (end > pos && IsBlank(line[end - 1]))
        --end;
    if (end == pos || line[end - 1] != ']')
        Fail("] がありません");
    std::string_view name = line.substr(pos, end - 1 - pos);
    const std::size_t slash = FindChar(name, '\\');
    const std::string root = CanonicalRootName(name.substr(0, slash));
    if (root.empty())
        Fail("ルート キーが不正です");
    std::string path = root;
    if (slash != std::string_view::npos) {
        std::string_view rest = name.substr(slash + 1);
        if (EndsWithDelimiter(rest, '\\'))
            rest.remove_suffix(1);
        for (std::size_t from = 0;;) {
            const std::size_t next = FindChar(rest, '\\', from);
            const std::size_t len = (next == std::string_view::npos ? rest.size() : next) - from;
            if (len == 0 && !(from == 0 && rest.empty()))
                Fail("空のキー名があります");
            if (next == std::string_view::npos)
                break;
            from = next + 1;
        }
        if (!rest.empty())
            path += "\\" + std::string(rest);
    }
    sawKey_ = true;
    if (remove) {
        hive_.DeleteKey(path);
        DeleteKeyValues();
        key_.reset();
        values_ = nullptr;
        inDeletedKey_ = true;
        return;
    }
    TRegKeyEntry& entry = hive_.AddKey(path);
    entry.SourceEnd = Next(line_);
    key_ = static_cast<std::size_t>(&entry - hive_.Keys.data());
    values_ = &keyValues_[LowerCaseAscii(entry.Path)];
    values_->Path = entry.Path;
    inDeletedKey_ = false;
}

std::string TParser::QuotedText(std::string_view line, std::size_t& pos) const
{
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        if (c == '\\') {
            if (pos + 1 < line.size() && (line[pos + 1] == '\\' || line[pos + 1] == '"')) {
                text += line[++pos];
                continue;
            }
            Fail("不正なエスケープがあります");
        }
        text += c;
    }
    Fail("引用符が閉じていません");
}

// Only blanks or a ;comment may follow the data.
void TParser::EndOfData(std::string_view line, std::size_t pos) const
{
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    if (pos < line.size() && line[pos] != ';')
        Fail("データの後に余分な文字があります");
}

std::string TParser::DwordData(std::string_view line, std::size_t pos) const
{
    uint32_t value = 0;
    std::size_t digits = 0;
    // Digits past the eighth push the high bits out of value, but they are still counted, so the
    // check below refuses the result.
    for (; pos < line.size() && HexDigit(line[pos]) >= 0; ++pos, ++digits)
        value = value << 4 | static_cast<uint32_t>(HexDigit(line[pos]));
    if (digits == 0 || digits > 8)
        Fail("dword の値が不正です");
    EndOfData(line, pos);
    // Stored low byte first: dword:00000102 becomes 02 01 00 00.
    std::string data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
    return data;
}

// Hex bytes from pos of the current line on, following ",\" continuations;
// line_ ends on the last line the data took.
std::string TParser::HexBytes(std::size_t pos)
{
    std::string data;
    bool expectByte = true;
    bool afterComma = false;
    std::string_view line = lines_[line_];
    for (;;) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos == line.size() || line[pos] == ';')
            return data;
        const char c = line[pos];
        if (c == '\\') {
            if (!afterComma)
                Fail("継続の \\ の前にコンマがありません");
            EndOfData(line, pos + 1);
            if (!NextContinuationLine(line, pos))
                return data;
            continue;
        }
        if (c == ',') {
            if (expectByte)
                Fail("16 進数のバイトがありません");
            expectByte = afterComma = true;
            ++pos;
            continue;
        }
        if (!expectByte || HexDigit(c) < 0)
            Fail("16 進数のバイトが不正です");
        data += HexByte(line, pos);
        expectByte = afterComma = false;
    }
}

// After the backslash at pos: the next line that holds data, comment lines passed
// over, with pos at its first digit. False when the text ends first, which leaves
// the continuation open.
bool TParser::NextContinuationLine(std::string_view& line, std::size_t& pos)
{
    const std::size_t backslash = Begin(line_) + pos;
    for (;;) {
        if (line_ + 1 == lines_.size()) {
            hive_.OpenContinuation = backslash;
            return false;
        }
        line = lines_[++line_];
        // As on every other line, so that closing the value never uncovers one.
        if (line.find('\0') != std::string_view::npos)
            Fail("NUL 文字があります");
        pos = 0;
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos < line.size() && line[pos] == '#')
            Fail("継続行の間に # の行があります");
        if (pos < line.size() && line[pos] != ';')
            break;
    }
    if (HexDigit(line[pos]) < 0)
        Fail("継続行が不正です");
    return true;
}

// The byte of the hex digits at pos, which moves past them.
char TParser::HexByte(std::string_view line, std::size_t& pos) const
{
    int value = 0;
    std::size_t digits = 0;
    // Counts every digit but keeps only two: a long run is refused, not overflowed.
    for (; pos < line.size() && HexDigit(line[pos]) >= 0; ++pos, ++digits)
        if (digits < 2)
            value = value * 16 + HexDigit(line[pos]);
    if (digits > 2)
        Fail("16 進数のバイトが不正です");
    return static_cast<char>(value);
}

void TParser::ValueLine(std::string_view line, std::size_t pos)
{
    const std::size_t first = line_;
    if (!sawKey_)
        Fail("キーの前に値があります");
    std::string name;
    if (line[pos] == '@')
        ++pos;
    else
        name = QuotedText(line, pos);
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    if (pos == line.size() || line[pos] != '=')
        Fail("= がありません");
    ++pos;
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    if (pos == line.size())
        Fail("データがありません");
    TData value = ValueData(line, pos);
    if (inDeletedKey_ || !key_)
        return;
    SetValue(std::move(name), std::move(value), first);
}

TParser::TData TParser::ValueData(std::string_view line, std::size_t pos)
{
    if (line[pos] == '-') {
        EndOfData(line, pos + 1);
        return std::nullopt;
    }
    if (line[pos] == '"') {
        std::string text = QuotedText(line, pos);
        EndOfData(line, pos);
        return TData(std::in_place, REG_SZ, text + '\0');
    }
    if (StartsWithNoCase(line, pos, "dword:"))
        return TData(std::in_place, REG_DWORD, DwordData(line, pos + 6));
    if (StartsWithNoCase(line, pos, "hex:"))
        return TData(std::in_place, REG_BINARY, HexBytes(pos + 4));
    if (StartsWithNoCase(line, pos, "hex("))
        return TypedHexData(line, pos + 4);
    Fail("データの形式が不正です");
}

// hex(N): from pos, the type's digits, then the bytes. The string types hold UTF-16LE
// under 5.00, and their data, unless empty, gets the NUL it lacks.
TParser::TData TParser::TypedHexData(std::string_view line, std::size_t pos)
{
    uint32_t type = 0;
    std::size_t digits = 0;
    for (; pos < line.size() && HexDigit(line[pos]) >= 0; ++pos, ++digits)
        type = type << 4 | static_cast<uint32_t>(HexDigit(line[pos]));
    if (digits == 0 || digits > 8 || line.substr(pos, 2) != "):")
        Fail("hex(N) の型が不正です");
    std::string data = HexBytes(pos + 2);
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
        if (unicode_) {
            std::string text;
            if (!Utf16ToCodePage(data, TUtf16Order::Little, text, TCodePage::Utf8))
                Fail("UTF-16 のデータが不正です");
            data = std::move(text);
        }
        if (!data.empty() && data.back() != '\0')
            data += '\0';
    }
    return TData(std::in_place, type, std::move(data));
}

// The value of a line that began at line first, set in the current key, or deleted
// from it.
void TParser::SetValue(std::string name, TData value, std::size_t first)
{
    hive_.Keys[*key_].SourceEnd = Next(line_);
    TKeyValues& key = *values_;
    std::string folded = LowerCaseAscii(name);
    if (value) {
        // A name given again keeps its place and its first spelling.
        const auto [at, added] = key.Live.try_emplace(std::move(folded), key.Values.size());
        if (added) {
            key.Values.push_back(TRegValue{std::move(name), {}, {}});
            key.Deleted.push_back(false);
        }
        TRegValue& v = key.Values[at->second];
        v.Type = value->first;
        v.Data = std::move(value->second);
        v.SourceBegin = Begin(first);
        v.SourceEnd = Next(line_);
    } else if (const auto at = key.Live.find(folded); at != key.Live.end()) {
        key.Deleted[at->second] = true;
        key.Live.erase(at);
    }
}

}  // namespace

TRegHive ParseRegFile(std::string_view bytes)
{
    std::string decoded;
    std::string_view text = bytes;
    TRegEncoding encoding = TRegEncoding::Bytes;
    if (bytes.starts_with(kUtf16LeBom)) {
        if (!Utf16ToCodePage(bytes.substr(kUtf16LeBom.size()), TUtf16Order::Little, decoded, TCodePage::Utf8))
            throw ERegFileError(1, "UTF-16 の文字が不正です");
        text = decoded;
        encoding = TRegEncoding::Utf16;
    } else if (bytes.starts_with(kUtf16BeBom) || (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0'))) {
        // A NUL among the first two bytes means 16-bit text without a mark, which is refused
        // rather than read as 8-bit.
        throw ERegFileError(1, "文字コードが不正です");
    } else if (bytes.starts_with(kUtf8Bom)) {
        // Removed before parsing, so that every source place counts from the first character of
        // the header.
        text.remove_prefix(kUtf8Bom.size());
        encoding = TRegEncoding::Utf8Bom;
    }

    std::string_view header = text.substr(0, text.find_first_of("\r\n"));
    while (!header.empty() && IsBlank(header.front()))
        header.remove_prefix(1);
    while (!header.empty() && IsBlank(header.back()))
        header.remove_suffix(1);
    // Blanks around the header are ignored, but its letter case must match exactly.
    if (header != kHeader5 && header != kHeader4)
        throw ERegFileError(1, "見出しが不正です");
    TRegHive hive = TParser(text, header == kHeader5).Run();
    // The places recorded by the parser are plain offsets, so they hold for this copy after
    // decoded is gone.
    hive.Source = std::string(text);
    hive.Encoding = encoding;
    hive.Version5 = header == kHeader5;
    return hive;
}

}  // namespace minateru
