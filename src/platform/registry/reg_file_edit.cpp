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
    struct TLine {
        std::size_t edit;        // which of the edits
        std::size_t begin, end;  // within text
    };
    std::vector<TLine> lines;  // in edit order
    std::string newKey;        // the path of a key block made here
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

// A hive read from no file has no lines to keep: it is written whole and read back
// for its places.
bool WriteWhole(TRegHive& original, const std::vector<TRegValueEdit>& edits, std::string& bytes)
{
    TRegHive whole = original;
    for (const TRegValueEdit& e : edits)
        whole.AddKey(e.KeyPath).SetValue(e.Value.Name, e.Value.Type, e.Value.Data);
    std::string text;
    if (!WriteRegFile(whole, text))
        return false;
    original = ParseRegFile(text);
    bytes = std::move(text);
    return true;
}

struct TContinuation {
    bool closed = false;
    std::size_t cutAt = kNoSource;  // the backslash to take out
};

// A continuation left open at the end takes every line after it as its own. When a
// line goes after it, or its value is written anew, it closes at the end of its own
// line, as a fresh read of the new text finds it; a line added after it needs its
// backslash gone, which leaves the value's bytes as they were.
TContinuation CloseOpenContinuation(TRegHive& hive, const std::vector<TRegValueEdit>& edits, bool addsAtTheEnd)
{
    const std::size_t open = hive.OpenContinuation;
    TContinuation result;
    if (open == kNoSource)
        return result;
    const bool rewritten = std::any_of(edits.begin(), edits.end(), [&](const TRegValueEdit& e) {
        const TRegValue* old = DefinedValue(hive, e);
        return old && old->SourceBegin <= open && open < old->SourceEnd;
    });
    result.closed = rewritten || addsAtTheEnd;
    if (!result.closed)
        return result;
    const std::size_t lineEnd = NextLine(hive.Source, open);
    for (TRegKeyEntry& key : hive.Keys) {
        key.SourceEnd = key.SourceEnd != kNoSource && key.SourceEnd > open ? lineEnd : key.SourceEnd;
        for (TRegValue& v : key.Values)
            if (v.SourceEnd != kNoSource && v.SourceEnd > open)
                v.SourceEnd = lineEnd;
    }
    if (!rewritten)
        result.cutAt = open;
    return result;
}

// Where each edit's line goes: replacements by the begin of the line they replace,
// insertions after a key's last line by that place, new key blocks at the end, one
// per key.
struct TEditPlan {
    std::map<std::size_t, TSplice> splices;
    std::vector<TSplice> blocks;
};

bool PlanSplices(const TRegHive& hive, const std::vector<TRegValueEdit>& edits, std::size_t cutAt, TEditPlan& plan)
{
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const TRegValueEdit& e = edits[i];
        std::string line;
        if (!AppendRegValue(line, e.Value, hive.Version5))
            return false;
        const TRegKeyEntry* key = hive.FindKey(e.KeyPath);
        TSplice* splice = nullptr;
        if (const TRegValue* old = DefinedValue(hive, e)) {
            splice = &plan.splices[old->SourceBegin];
            splice->begin = old->SourceBegin;
            splice->end = old->SourceEnd;
            // A value set twice in one change: the last setting holds.
            splice->text.clear();
            splice->lines.clear();
        } else if (key && key->SourceEnd != kNoSource) {
            splice = &plan.splices[key->SourceEnd];
            splice->begin = splice->end = key->SourceEnd;
        } else {
            auto it = std::find_if(plan.blocks.begin(), plan.blocks.end(),
                                   [&](const TSplice& b) { return SameText(b.newKey, e.KeyPath); });
            if (it == plan.blocks.end()) {
                if (!FitsOnOneLine(e.KeyPath))
                    return false;
                plan.blocks.emplace_back();
                it = std::prev(plan.blocks.end());
                it->newKey = e.KeyPath;
                it->text = "[" + e.KeyPath + "]" + std::string(kEol);
            }
            splice = &*it;
        }
        splice->lines.push_back({i, splice->text.size(), splice->text.size() + line.size()});
        splice->text += line;
    }
    if (cutAt != kNoSource) {
        TSplice& cut = plan.splices[cutAt];
        cut.begin = cutAt;
        cut.end = cutAt + 1;
    }
    return true;
}

struct TShift {
    std::size_t from;  // an old place; from there on, the text moved by
    std::ptrdiff_t by;
    bool insertion;
};

struct TComposed {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> placed;  // each edit's line
    std::vector<TShift> shifts;                               // in the order of from
};

// The old text with the splices in it and the new key blocks after it.
TComposed Compose(const std::string& source, const TEditPlan& plan, std::size_t edits)
{
    TComposed out;
    std::string& text = out.text;
    text.reserve(source.size() + 256);
    out.placed.resize(edits);
    auto append = [&](const TSplice& s) {
        const std::size_t start = text.size();
        text += s.text;
        for (const TSplice::TLine& line : s.lines)
            out.placed[line.edit] = {start + line.begin, start + line.end};
    };
    std::size_t cursor = 0;
    for (const auto& [at, s] : plan.splices) {
        text.append(source, cursor, s.begin - cursor);
        append(s);
        out.shifts.push_back({s.end, static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(s.end),
                              s.begin == s.end});
        cursor = s.end;
    }
    text.append(source, cursor, source.size() - cursor);
    for (const TSplice& b : plan.blocks) {
        // An empty line between keys, as an export has.
        if (!text.empty() && !std::string_view(text).ends_with("\n\r\n") && !std::string_view(text).ends_with("\n\n") &&
            !std::string_view(text).ends_with("\r\r"))
            text += kEol;
        append(b);
        text += kEol;
    }
    return out;
}

// The text in the form the file was stored in.
bool Encode(TRegEncoding encoding, const std::string& text, std::string& encoded)
{
    if (encoding == TRegEncoding::Utf16) {
        if (!CodePageToUtf16(text, TUtf16Order::Little, encoded, TCodePage::Utf8))
            return false;
        encoded.insert(0, kUtf16LeBom);
    } else {
        encoded = std::string(encoding == TRegEncoding::Utf8Bom ? kUtf8Bom : "") + text;
    }
    return true;
}

// Where an old place is in the new text: moved by the shift of the last change
// before it. An end at an insertion's place stays before what was inserted there; a
// begin there moves after it.
std::size_t Moved(const std::vector<TShift>& shifts, std::size_t place, bool end)
{
    if (place == kNoSource)
        return place;
    auto it = std::upper_bound(shifts.begin(), shifts.end(), place,
                               [](std::size_t p, const TShift& s) { return p < s.from; });
    if (end && it != shifts.begin() && std::prev(it)->from == place && std::prev(it)->insertion)
        --it;
    return it == shifts.begin() ? place
                                : static_cast<std::size_t>(static_cast<std::ptrdiff_t>(place) + std::prev(it)->by);
}

// The hive as the new text holds it: everything not written here moved, each edit's
// value set at the place of its line.
void UpdatePlaces(TRegHive& hive, const std::vector<TRegValueEdit>& edits, const TComposed& composed)
{
    for (TRegKeyEntry& key : hive.Keys) {
        key.SourceEnd = Moved(composed.shifts, key.SourceEnd, true);
        for (TRegValue& v : key.Values) {
            v.SourceBegin = Moved(composed.shifts, v.SourceBegin, false);
            v.SourceEnd = Moved(composed.shifts, v.SourceEnd, true);
        }
    }
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const TRegValueEdit& e = edits[i];
        TRegKeyEntry& key = hive.AddKey(e.KeyPath);
        key.SetValue(e.Value.Name, e.Value.Type, e.Value.Data);
        TRegValue* v = key.FindValue(e.Value.Name);
        v->SourceBegin = composed.placed[i].first;
        v->SourceEnd = composed.placed[i].second;
        if (key.SourceEnd == kNoSource || key.SourceEnd < v->SourceEnd)
            key.SourceEnd = v->SourceEnd;
    }
}

}  // namespace

bool EditRegFile(TRegHive& original, const std::vector<TRegValueEdit>& edits, std::string& bytes)
{
    if (original.Encoding == TRegEncoding::None)
        return WriteWhole(original, edits, bytes);
    TRegHive hive = original;
    const bool addsAtTheEnd = AddsAtTheEnd(hive, edits);
    if (!hive.Source.empty() && !EndsWithLineEnd(hive.Source) && addsAtTheEnd)
        EndLastLine(hive);
    const std::size_t open = hive.OpenContinuation;
    const TContinuation continuation = CloseOpenContinuation(hive, edits, addsAtTheEnd);
    TEditPlan plan;
    if (!PlanSplices(hive, edits, continuation.cutAt, plan))
        return false;
    TComposed composed = Compose(hive.Source, plan, edits.size());
    std::string encoded;
    if (!Encode(hive.Encoding, composed.text, encoded))
        return false;
    UpdatePlaces(hive, edits, composed);
    hive.OpenContinuation = continuation.closed ? kNoSource : Moved(composed.shifts, open, false);
    hive.Source = std::move(composed.text);
    original = std::move(hive);
    bytes = std::move(encoded);
    return true;
}

}  // namespace minateru
