// SPDX-License-Identifier: GPL-2.0-or-later
// The settings text as a list of its lines, with an index of the first section of
// each name and the first key of each name in it, so that reading and writing a
// key costs the same however long the file is.
#include "platform/profile/profile_document.h"

#include "platform/text/line_end.h"
#include "platform/text/mbstring.h"
#include "platform/text/utf8.h"

namespace minateru {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// One pair of matching outer quotes goes; a lone quote stays.
std::string_view Unquoted(std::string_view v)
{
    v = Trim(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Folds ASCII letters alone, whatever the locale; other bytes pass through unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Names that TFoldEqual holds equal have to hash alike, or a lookup misses them. A one-byte
// character is folded first, so "Ab" and "aB" give the same hash. The bytes of a longer character
// go in as they are, because its second byte may look like a capital letter without being one.
std::size_t TProfileDocument::TFoldHash::operator()(std::string_view s) const
{
    std::size_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = CharLength(s, i, cp);
        for (std::size_t j = 0; j < len; ++j)
            h = (h ^ static_cast<unsigned char>(len == 1 ? Lower(s[i]) : s[i + j])) * 1099511628211ull;
        i += len;
    }
    return h;
}

bool TProfileDocument::TFoldEqual::operator()(std::string_view a, std::string_view b) const
{
    return SameText(a, b, cp);
}

// A text above MaxSize is dropped whole and leaves an empty document. Parse has to run before
// Reindex, which walks the links that Parse sets.
TProfileDocument::TProfileDocument(std::string text, TCodePage cp)
    : text_(text.size() <= MaxSize ? std::move(text) : std::string()),
      cp_(cp),
      sections_(0, TFoldHash{cp}, TFoldEqual{cp})
{
    Parse();
    Reindex();
}

// Splits text_ into lines that hold offsets into it, not copies. Entry 0 stands for no line: it is
// the fixed start and end of the ring, so walks start at its next and stop on coming back to 0.
void TProfileDocument::Parse()
{
    const std::string_view text = text_;
    // The byte order mark stays out of the first line; otherwise a "[" right behind it would not
    // be the first character, and the header would be missed.
    prefix_ = text.starts_with(kUtf8Bom) ? static_cast<uint32_t>(kUtf8Bom.size()) : 0;
    lines_.assign(1, TLine{});
    std::size_t pos = prefix_;
    while (pos < text.size()) {
        TLine line;
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        line.begin = static_cast<uint32_t>(pos);
        line.end = static_cast<uint32_t>(end);
        line.lineEnd = static_cast<uint8_t>(LineEndLength(text, end));
        const std::size_t next = end + line.lineEnd;

        const std::string_view body = text.substr(pos, end - pos);
        std::size_t first = 0;
        while (first < body.size() && IsBlank(body[first]))
            ++first;
        std::string_view name;
        if (first < body.size() && body[first] == '[') {
            const std::string_view rest = body.substr(first + 1);
            line.kind = TKind::Section;
            // Without a "]" the name runs to the end of the line; whatever follows a "]" is
            // ignored, so "[ Main ] x" is named "Main". The code page goes along because in a
            // double-byte one "]" can be the second byte of a character.
            name = Trim(rest.substr(0, FindChar(rest, ']', 0, cp_)));
        } else if (first < body.size() && body[first] != ';') {
            const std::size_t eq = FindChar(body, '=', first, cp_);
            if (eq != std::string_view::npos) {
                line.kind = TKind::Key;
                name = Trim(body.substr(first, eq - first));
                // For "a = 1" starting at offset 10, the name is at 10 with length 1 and equals is
                // 12; the raw value is what lies from 13 to the line's end.
                line.equals = static_cast<uint32_t>(pos + eq);
            }
        }
        // The name is a view into text_, so the pointer difference is its offset. Lines without a
        // name have a null view and take pos instead.
        line.nameBegin = static_cast<uint32_t>(name.data() ? name.data() - text.data() : pos);
        line.nameLength = static_cast<uint32_t>(name.size());

        TLine& last = lines_.back();
        // The size check keeps entry 0 from being merged into. A merged entry runs from the first
        // line's begin to the last line's end, with the line ends between them inside that range.
        if (line.kind == TKind::Other && lines_.size() > 1 && last.kind == TKind::Other) {
            // Runs of other lines are one entry: they are only ever copied.
            last.end = line.end;
            last.lineEnd = line.lineEnd;
        } else {
            lines_.push_back(line);
        }
        pos = next;
    }
    const auto n = static_cast<uint32_t>(lines_.size());
    // Closes the ring: with three entries, 0 leads to 1, 2 and back to 0, and the prev of 0 is 2.
    // An empty text leaves entry 0 linked to itself.
    for (uint32_t i = 0; i < n; ++i) {
        lines_[i].next = (i + 1) % n;
        lines_[i].prev = (i + n - 1) % n;
    }
}

std::string_view TProfileDocument::NameOf(const TLine& line) const
{
    if (line.inserted)
        return owned_[line.owned].name;
    return std::string_view(text_).substr(line.nameBegin, line.nameLength);
}

// A value that was set is unquoted on reading just like one from the file, while AppendLine writes
// it with its quotes. Blanks inside the quotes survive, as trimming comes first.
std::string TProfileDocument::ValueOf(const TLine& line) const
{
    if (line.inserted || line.replaced)
        return std::string(Unquoted(owned_[line.owned].value));
    return std::string(Unquoted(std::string_view(text_).substr(line.equals + 1, line.end - line.equals - 1)));
}

// Follows the links and not the order of lines_, since inserted lines are stored at its end.
// Clearing sections_ makes every TSection pointer from an earlier Find invalid.
void TProfileDocument::Reindex()
{
    sections_.clear();
    TSection* current = nullptr;
    for (uint32_t i = lines_[0].next; i != 0; i = lines_[i].next) {
        const TLine& line = lines_[i];
        if (line.deleted)
            continue;
        if (line.kind == TKind::Section) {
            const auto [it, fresh] = sections_.try_emplace(NameOf(line));
            // A repeated section leaves current null, so its keys stay out of the index, as do
            // keys ahead of the first header.
            current = fresh ? &it->second : nullptr;
            if (current) {
                current->header = current->lastKey = i;
                current->keys = TNameMap(0, TFoldHash{cp_}, TFoldEqual{cp_});
            }
        } else if (line.kind == TKind::Key && current) {
            current->keys.try_emplace(NameOf(line), i);
            // Moves on for a repeated key too, so that a new key goes below the last key line of
            // the section. With no keys it stays at the header.
            current->lastKey = i;
        }
    }
}

TProfileDocument::TSection* TProfileDocument::Find(std::string_view section)
{
    const auto it = sections_.find(Trim(section));
    return it == sections_.end() ? nullptr : &it->second;
}

// The cast is sound because the other Find changes nothing.
const TProfileDocument::TSection* TProfileDocument::Find(std::string_view section) const
{
    return const_cast<TProfileDocument*>(this)->Find(section);
}

std::optional<std::string> TProfileDocument::Value(std::string_view section, std::string_view key) const
{
    if (Trim(section).empty() || Trim(key).empty())
        return std::nullopt;
    const TSection* s = Find(section);
    if (!s)
        return std::nullopt;
    const auto it = s->keys.find(Trim(key));
    if (it == s->keys.end())
        return std::nullopt;
    return ValueOf(lines_[it->second]);
}

// Reads the lines and not the index, which gives file order and lists a repeated section each time
// it occurs.
std::vector<std::string> TProfileDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (uint32_t i = lines_[0].next; i != 0; i = lines_[i].next)
        if (!lines_[i].deleted && lines_[i].kind == TKind::Section)
            names.emplace_back(NameOf(lines_[i]));
    return names;
}

// Covers the first section of that name only, up to the next live header. A repeated key is listed
// again, though Value answers with the first.
std::vector<std::string> TProfileDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    const TSection* s = Find(section);
    if (!s)
        return names;
    for (uint32_t i = lines_[s->header].next; i != 0; i = lines_[i].next) {
        const TLine& line = lines_[i];
        if (line.deleted)
            continue;
        if (line.kind == TKind::Section)
            break;
        if (line.kind == TKind::Key)
            names.emplace_back(NameOf(line));
    }
    return names;
}

// Gives 0 when no line is left, which InsertAfter takes as the place right behind the prefix.
uint32_t TProfileDocument::LastLiveLine() const
{
    uint32_t i = lines_[0].prev;
    while (i != 0 && lines_[i].deleted)
        i = lines_[i].prev;
    return i;
}

// Links a new line behind entry at and returns its index. Callers keep indices because push_back
// may move lines_ and break references. An inserted line needs no added line end, as AppendLine
// writes one for it.
uint32_t TProfileDocument::InsertAfter(uint32_t at, TKind kind, std::string_view name, std::string_view value)
{
    // A last line without a line end gets one, as the line put after it needs.
    if (at == 0)
        prefixGainedLineEnd_ = prefixGainedLineEnd_ || prefix_ > 0;
    else if (!lines_[at].inserted && lines_[at].lineEnd == 0)
        lines_[at].gainedLineEnd = true;
    TLine line;
    line.kind = kind;
    line.inserted = true;
    line.owned = static_cast<uint32_t>(owned_.size());
    owned_.push_back(TOwned{std::string(name), std::string(value)});
    const auto index = static_cast<uint32_t>(lines_.size());
    line.prev = at;
    line.next = lines_[at].next;
    lines_.push_back(line);
    // The old successor is reached through the new line's next, so this has to come before or
    // apart from any change to that link.
    lines_[lines_[index].next].prev = index;
    lines_[at].next = index;
    return index;
}

// All checks come before the first change, so a refused call leaves the document as it was. A line
// end inside a name or value would split it into two lines when read back.
bool TProfileDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view sectionName = Trim(section), keyName = Trim(key);
    if (sectionName.empty() || keyName.empty() || !FitsOnOneLine(sectionName) || !FitsOnOneLine(keyName) ||
        !FitsOnOneLine(value))
        return false;
    TSection* s = Find(sectionName);
    if (!s) {
        const uint32_t header = InsertAfter(LastLiveLine(), TKind::Section, sectionName, {});
        // The index is brought up to date by hand here and for a new key below, which spares a
        // Reindex over all lines.
        const auto [it, fresh] = sections_.try_emplace(NameOf(lines_[header]));
        s = &it->second;
        s->header = s->lastKey = header;
        s->keys = TNameMap(0, TFoldHash{cp_}, TFoldEqual{cp_});
    }
    if (const auto it = s->keys.find(keyName); it != s->keys.end()) {
        TLine& line = lines_[it->second];
        // A line from the file gets its slot in owned_ at the first change and reuses it
        // afterwards; an inserted line already has one.
        if (line.owned == None) {
            line.owned = static_cast<uint32_t>(owned_.size());
            owned_.emplace_back();
        }
        line.replaced = true;
        owned_[line.owned].value = value;
        return true;
    }
    // With "[a]", "x=1", a blank line and "[b]", a new key y in a lands directly below "x=1",
    // ahead of the blank line.
    const uint32_t index = InsertAfter(s->lastKey, TKind::Key, keyName, value);
    s->keys.try_emplace(NameOf(lines_[index]), index);
    s->lastKey = index;
    return true;
}

// A section or key that does not exist counts as deleted; only an unusable name gives false.
bool TProfileDocument::DeleteKey(std::string_view section, std::string_view key)
{
    const std::string_view sectionName = Trim(section), keyName = Trim(key);
    if (sectionName.empty() || keyName.empty() || !FitsOnOneLine(sectionName) || !FitsOnOneLine(keyName))
        return false;
    TSection* s = Find(sectionName);
    if (!s)
        return true;
    const auto it = s->keys.find(keyName);
    if (it == s->keys.end())
        return true;
    lines_[it->second].deleted = true;
    // Needed for more than dropping the key: a later line with the same name now becomes the one
    // that counts, and lastKey must not stay on a deleted line.
    Reindex();
    return true;
}

bool TProfileDocument::DeleteSection(std::string_view section)
{
    const std::string_view sectionName = Trim(section);
    if (sectionName.empty() || !FitsOnOneLine(sectionName))
        return false;
    const TSection* s = Find(sectionName);
    if (!s)
        return true;
    lines_[s->header].deleted = true;
    // Everything up to the next live header goes, including comments that stand just above that
    // header.
    for (uint32_t i = lines_[s->header].next; i != 0; i = lines_[i].next) {
        if (!lines_[i].deleted && lines_[i].kind == TKind::Section)
            break;
        lines_[i].deleted = true;
    }
    // A later section of the same name now becomes the one that is found. s must not be used after
    // this.
    Reindex();
    return true;
}

void TProfileDocument::AppendLine(std::string& out, const TLine& line) const
{
    const std::string_view text = text_;
    if (line.inserted) {
        const TOwned& o = owned_[line.owned];
        if (line.kind == TKind::Section) {
            out += '[';
            out += o.name;
            out += ']';
        } else {
            out += o.name;
            out += '=';
            out += o.value;
        }
        out += "\r\n";
        return;
    }
    if (line.replaced) {
        // Keeps the line as written through its "=", and replaces all that follows: "Key = 1" set
        // to "2" becomes "Key =2".
        out += text.substr(line.begin, line.equals + 1 - line.begin);
        out += owned_[line.owned].value;
    } else {
        out += text.substr(line.begin, line.end - line.begin);
    }
    out += text.substr(line.end, line.lineEnd);
    if (line.gainedLineEnd)
        out += "\r\n";
}

// Unchanged lines are copied from text_, so a document without edits gives back the text it holds
// byte for byte.
std::string TProfileDocument::Text() const
{
    std::string out;
    out.reserve(text_.size() + owned_.size() * 16);
    out += std::string_view(text_).substr(0, prefix_);
    if (prefixGainedLineEnd_)
        out += "\r\n";
    for (uint32_t i = lines_[0].next; i != 0; i = lines_[i].next)
        if (!lines_[i].deleted)
            AppendLine(out, lines_[i]);
    return out;
}

}  // namespace minateru
