// Changing a hive file line by line: the lines a change does not touch stay as they
// were, comments and overridden duplicates included, and the places of everything
// after a change are moved by what it added, so the text need not be read again.
#include "platform/registry/reg_file.h"

#include "platform/text/mbstring.h"
#include "platform/text/utf16.h"

#include <algorithm>
#include <map>

namespace minateru {

namespace {

constexpr std::string_view kEol = "\r\n";

bool EndsWithLineEnd(std::string_view s) { return !s.empty() && (s.back() == '\r' || s.back() == '\n'); }

// One stretch of the old text [begin, end) and what replaces it (end == begin: an
// insertion). The edits of one stretch keep their order.
struct TSplice {
    std::size_t begin = 0, end = 0;
    std::string text;
    std::vector<std::size_t> edits;       // in edit order
    std::vector<std::size_t> lineStarts;  // of each edit's line within text
    std::string newKey;                   // the path of a key block made here
};

}  // namespace

bool EditRegFile(TRegHive& hive, const std::vector<TRegValueEdit>& edits, std::string& bytes)
{
    if (hive.Encoding == TRegEncoding::None) {
        TRegHive whole = hive;
        for (const TRegValueEdit& e : edits)
            whole.AddKey(e.KeyPath).SetValue(e.Value.Name, e.Value.Type, e.Value.Data);
        std::string text;
        if (!WriteRegFile(whole, text))
            return false;
        hive = ParseRegFile(text);
        bytes = std::move(text);
        return true;
    }

    const std::string& source = hive.Source;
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
        const TRegValue* old = key ? key->FindValue(e.Value.Name) : nullptr;
        TSplice* splice = nullptr;
        if (old && old->SourceBegin != kNoSource) {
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
                if (e.KeyPath.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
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

    std::string text;
    text.reserve(source.size() + 256);
    std::size_t cursor = 0;
    // The new places: of each edit's line, and of the end of each key that grew.
    std::vector<std::pair<std::size_t, std::size_t>> placed(edits.size());
    std::vector<std::pair<std::size_t, std::ptrdiff_t>> shifts;  // from an old place on, the shift
    std::ptrdiff_t shift = 0;
    auto emit = [&](TSplice& s) {
        std::size_t start = text.size();
        if (s.begin == source.size() && !EndsWithLineEnd(text) && !text.empty()) {
            text += kEol;
            start += kEol.size();
        }
        text += s.text;
        for (std::size_t k = 0; k < s.edits.size(); ++k)
            placed[s.edits[k]] = {start + s.lineStarts[k], start + s.lineStarts[k] + lineLength[s.edits[k]]};
        shift = static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(s.end);
        shifts.emplace_back(s.end, shift);
    };
    for (auto& [at, s] : splices) {
        text.append(source, cursor, s.begin - cursor);
        emit(s);
        cursor = s.end;
    }
    text.append(source, cursor, source.size() - cursor);
    for (TSplice& b : blocks) {
        if (!text.empty() && !EndsWithLineEnd(text))
            text += kEol;
        // An empty line between keys, as an export has.
        if (!text.empty() && !std::string_view(text).ends_with("\n\r\n") && !std::string_view(text).ends_with("\n\n") &&
            !std::string_view(text).ends_with("\r\r"))
            text += kEol;
        b.begin = b.end = source.size();
        b.text += kEol;
        const std::size_t start = text.size();
        text += b.text;
        for (std::size_t k = 0; k < b.edits.size(); ++k)
            placed[b.edits[k]] = {start + b.lineStarts[k], start + b.lineStarts[k] + lineLength[b.edits[k]]};
    }

    std::string encoded;
    if (hive.Encoding == TRegEncoding::Utf16) {
        if (!CodePageToUtf16(text, TUtf16Order::Little, encoded, TCodePage::Utf8))
            return false;
        encoded.insert(0, "\xFF\xFE");
    } else {
        encoded = (hive.Encoding == TRegEncoding::Utf8Bom ? "\xEF\xBB\xBF" : "") + text;
    }

    // Everything not written here moves by the shift of the last change before it.
    auto moved = [&](std::size_t place) {
        if (place == kNoSource)
            return place;
        auto it = std::upper_bound(shifts.begin(), shifts.end(), place,
                                   [](std::size_t p, const auto& s) { return p < s.first; });
        return it == shifts.begin() ? place : static_cast<std::size_t>(static_cast<std::ptrdiff_t>(place) + std::prev(it)->second);
    };
    for (TRegKeyEntry& key : hive.Keys) {
        key.SourceEnd = moved(key.SourceEnd);
        for (TRegValue& v : key.Values) {
            v.SourceBegin = moved(v.SourceBegin);
            v.SourceEnd = moved(v.SourceEnd);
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
    hive.Source = std::move(text);
    bytes = std::move(encoded);
    return true;
}

}  // namespace minateru
