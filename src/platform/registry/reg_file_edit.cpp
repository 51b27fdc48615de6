// SPDX-License-Identifier: GPL-2.0-or-later
// Changing a hive file line by line: the lines a change does not touch stay as they
// were, comments and overridden duplicates included, and the places of everything
// after a change are moved by what it added, so the text need not be read again.
#include "platform/registry/reg_file.h"

#include "platform/text/line_end.h"
#include "platform/text/mbstring.h"
#include "platform/text/utf16.h"
#include "platform/text/utf8.h"

#include <algorithm>
#include <map>

namespace minateru {

namespace {

constexpr std::string_view kEol = "\r\n";

bool EndsWithLineEnd(std::string_view s)
{
    return !s.empty() && (s.back() == '\r' || s.back() == '\n');
}

// One stretch of the old text [begin, end) and what replaces it (end == begin: an
// insertion). The edits of one stretch keep their order.
struct TSplice {
    std::size_t begin = 0, end = 0;
    std::string text;
    std::vector<std::size_t> edits;       // in edit order
    std::vector<std::size_t> lineStarts;  // of each edit's line within text
    std::string newKey;                   // the path of a key block made here
};

// Where the line after the one holding at begins, as the reader splits lines.
std::size_t NextLine(std::string_view text, std::size_t at)
{
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    return end + LineEndLength(text, end);
}

// The value an edit sets where a line of the text defines it; else nullptr.
const TRegValue* DefinedValue(const TRegHive& hive, const TRegValueEdit& e)
{
    const TRegKeyEntry* key = hive.FindKey(e.KeyPath);
    const TRegValue* old = key ? key->FindValue(e.Value.Name) : nullptr;
    return old && old->SourceBegin != kNoSource ? old : nullptr;
}

// True when an edit adds a line after the last one of the text.
bool AddsAtTheEnd(const TRegHive& hive, const std::vector<TRegValueEdit>& edits)
{
    for (const TRegValueEdit& e : edits) {
        if (DefinedValue(hive, e))
            continue;
        const TRegKeyEntry* key = hive.FindKey(e.KeyPath);
        if (!key || key->SourceEnd == kNoSource || key->SourceEnd == hive.Source.size())
            return true;
    }
    return false;
}

// Ends the last line of the text with a line end, which it then owns: every place
// at the end of the text moves past it.
void EndLastLine(TRegHive& hive)
{
    const std::size_t end = hive.Source.size();
    hive.Source += kEol;
    for (TRegKeyEntry& key : hive.Keys) {
        if (key.SourceEnd == end)
            key.SourceEnd += kEol.size();
        for (TRegValue& v : key.Values)
            if (v.SourceEnd == end)
                v.SourceEnd += kEol.size();
    }
}

}  // namespace

bool EditRegFile(TRegHive& original, const std::vector<TRegValueEdit>& edits, std::string& bytes)
{
    TRegHive hive = original;
    if (hive.Encoding == TRegEncoding::None) {
        TRegHive whole = hive;
        for (const TRegValueEdit& e : edits)
            whole.AddKey(e.KeyPath).SetValue(e.Value.Name, e.Value.Type, e.Value.Data);
        std::string text;
        if (!WriteRegFile(whole, text))
            return false;
        original = ParseRegFile(text);
        bytes = std::move(text);
        return true;
    }

    const bool addsAtTheEnd = AddsAtTheEnd(hive, edits);
    if (!hive.Source.empty() && !EndsWithLineEnd(hive.Source) && addsAtTheEnd)
        EndLastLine(hive);
    const std::string& source = hive.Source;
    // A continuation left open at the end takes every line after it as its own. When
    // a line goes after it, or its value is written anew, it closes at the end of its
    // own line, as a fresh read of the new text finds it; a line added after it needs
    // its backslash gone, which leaves the value's bytes as they were.
    const std::size_t open = hive.OpenContinuation;
    std::size_t cutAt = kNoSource;
    bool closed = false;
    if (open != kNoSource) {
        const bool rewritten = std::any_of(edits.begin(), edits.end(), [&](const TRegValueEdit& e) {
            const TRegValue* old = DefinedValue(hive, e);
            return old && old->SourceBegin <= open && open < old->SourceEnd;
        });
        closed = rewritten || addsAtTheEnd;
        if (closed) {
            const std::size_t lineEnd = NextLine(source, open);
            for (TRegKeyEntry& key : hive.Keys) {
                key.SourceEnd = key.SourceEnd != kNoSource && key.SourceEnd > open ? lineEnd : key.SourceEnd;
                for (TRegValue& v : key.Values)
                    if (v.SourceEnd != kNoSource && v.SourceEnd > open)
                        v.SourceEnd = lineEnd;
            }
            if (!rewritten)
                cutAt = open;
        }
    }
    // Replacements by the begin of the line they replace; insertions after a key's
    // last line by that place; new key blocks at the end, one per key.
    std::map<std::size_t, TSplice> splices;
    std::vector<TSplice> blocks;
    std::vector<std::size_t> lineLength(edits.size());
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const TRegValueEdit& e = edits[i];
        std::string line;
        if (!AppendRegValue(line, e.Value, hive.Version5))
            return false;
        lineLength[i] = line.size();
        const TRegKeyEntry* key = hive.FindKey(e.KeyPath);
        TSplice* splice = nullptr;
        if (const TRegValue* old = DefinedValue(hive, e)) {
            splice = &splices[old->SourceBegin];
            splice->begin = old->SourceBegin;
            splice->end = old->SourceEnd;
            // A value set twice in one change: the last setting holds.
            splice->text.clear();
            splice->edits.clear();
            splice->lineStarts.clear();
        } else if (key && key->SourceEnd != kNoSource) {
            splice = &splices[key->SourceEnd];
            splice->begin = splice->end = key->SourceEnd;
        } else {
            auto it = std::find_if(blocks.begin(), blocks.end(),
                                   [&](const TSplice& b) { return SameText(b.newKey, e.KeyPath); });
            if (it == blocks.end()) {
                if (!FitsOnOneLine(e.KeyPath))
                    return false;
                blocks.emplace_back();
                it = std::prev(blocks.end());
                it->newKey = e.KeyPath;
                it->text = "[" + e.KeyPath + "]" + std::string(kEol);
            }
            splice = &*it;
        }
        splice->lineStarts.push_back(splice->text.size());
        splice->edits.push_back(i);
        splice->text += line;
    }

    if (cutAt != kNoSource) {
        TSplice& cut = splices[cutAt];
        cut.begin = cutAt;
        cut.end = cutAt + 1;
    }

    std::string text;
    text.reserve(source.size() + 256);
    std::size_t cursor = 0;
    // The new places: of each edit's line, and of the end of each key that grew.
    std::vector<std::pair<std::size_t, std::size_t>> placed(edits.size());
    struct TShift {
        std::size_t from;  // an old place; from there on, the text moved by
        std::ptrdiff_t by;
        bool insertion;
    };
    std::vector<TShift> shifts;
    auto append = [&](const TSplice& s) {
        const std::size_t start = text.size();
        text += s.text;
        for (std::size_t k = 0; k < s.edits.size(); ++k)
            placed[s.edits[k]] = {start + s.lineStarts[k], start + s.lineStarts[k] + lineLength[s.edits[k]]};
    };
    for (auto& [at, s] : splices) {
        text.append(source, cursor, s.begin - cursor);
        append(s);
        shifts.push_back({s.end, static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(s.end),
                          s.begin == s.end});
        cursor = s.end;
    }
    text.append(source, cursor, source.size() - cursor);
    for (TSplice& b : blocks) {
        // An empty line between keys, as an export has.
        if (!text.empty() && !std::string_view(text).ends_with("\n\r\n") && !std::string_view(text).ends_with("\n\n") &&
            !std::string_view(text).ends_with("\r\r"))
            text += kEol;
        b.text += kEol;
        append(b);
    }

    std::string encoded;
    if (hive.Encoding == TRegEncoding::Utf16) {
        if (!CodePageToUtf16(text, TUtf16Order::Little, encoded, TCodePage::Utf8))
            return false;
        encoded.insert(0, kUtf16LeBom);
    } else {
        encoded = std::string(hive.Encoding == TRegEncoding::Utf8Bom ? kUtf8Bom : "") + text;
    }

    // Everything not written here moves by the shift of the last change before it. An
    // end at an insertion's place stays before what was inserted there; a begin there
    // moves after it.
    auto moved = [&](std::size_t place, bool end) {
        if (place == kNoSource)
            return place;
        auto it = std::upper_bound(shifts.begin(), shifts.end(), place,
                                   [](std::size_t p, const TShift& s) { return p < s.from; });
        if (end && it != shifts.begin() && std::prev(it)->from == place && std::prev(it)->insertion)
            --it;
        return it == shifts.begin() ? place
                                    : static_cast<std::size_t>(static_cast<std::ptrdiff_t>(place) + std::prev(it)->by);
    };
    for (TRegKeyEntry& key : hive.Keys) {
        key.SourceEnd = moved(key.SourceEnd, true);
        for (TRegValue& v : key.Values) {
            v.SourceBegin = moved(v.SourceBegin, false);
            v.SourceEnd = moved(v.SourceEnd, true);
        }
    }
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const TRegValueEdit& e = edits[i];
        TRegKeyEntry& key = hive.AddKey(e.KeyPath);
        key.SetValue(e.Value.Name, e.Value.Type, e.Value.Data);
        TRegValue* v = key.FindValue(e.Value.Name);
        v->SourceBegin = placed[i].first;
        v->SourceEnd = placed[i].second;
        if (key.SourceEnd == kNoSource || key.SourceEnd < v->SourceEnd)
            key.SourceEnd = v->SourceEnd;
    }
    hive.OpenContinuation = closed ? kNoSource : moved(open, false);
    hive.Source = std::move(text);
    original = std::move(hive);
    bytes = std::move(encoded);
    return true;
}

}  // namespace minateru
