// SPDX-License-Identifier: GPL-2.0-or-later
// A reader of GVariant text: tuples, arrays, dictionaries, variants, strings,
// numbers and booleans, with the type words and annotations gdbus puts before some.
#include "backends/gvariant_text.h"

#include <cctype>
#include <cstdlib>

namespace minateru {

namespace {

// Turns one GVariant text into a tree of TGVariant nodes by recursive descent, and looks values up
// in that tree afterwards. ParseGVariantText runs a TReader over the text: Value picks a reader by
// the next character, and List and the variant branch call Value again for what they hold. The
// methods share one position, which moves forward as pieces are accepted and is not put back when
// a value fails, so a false result ends the whole parse. The text is viewed, not copied, and must
// outlive the reader.
class TReader {
public:
    explicit TReader(std::string_view text) : text_(text) {}

    bool Value(TGVariant& out, int depth)
    {
        // A reply nests a handful of levels; a wild text must not exhaust the stack.
        if (depth > 64)
            return false;
        // Has to come before the character is looked at: in "uint32 7" the value starts at the 7.
        SkipTypeWords();
        if (pos_ >= text_.size())
            return false;
        const char c = text_[pos_];
        if (c == '(')
            return List(out, TGVariant::TKind::Tuple, ')', depth);
        if (c == '[')
            return List(out, TGVariant::TKind::Array, ']', depth);
        if (c == '{')
            return List(out, TGVariant::TKind::Array, '}', depth);
        if (c == '<') {
            ++pos_;
            out.Kind = TGVariant::TKind::Variant;
            // The variant keeps its value as a single child, so <7> becomes a Variant node holding
            // the Number 7.
            out.Items.emplace_back();
            return Value(out.Items.back(), depth + 1) && Take('>');
        }
        if (c == '\'' || c == '"')
            return String(out);
        for (const bool truth : {true, false})
            if (Word(truth ? "true" : "false")) {
                out.Kind = TGVariant::TKind::Boolean;
                out.Number = truth ? 1 : 0;
                return true;
            }
        return NumberValue(out);
    }

    bool AtEnd()
    {
        SkipBlanks();
        return pos_ == text_.size();
    }

private:
    void SkipBlanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\t'))
            ++pos_;
    }

    bool Take(char c)
    {
        SkipBlanks();
        if (pos_ >= text_.size() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    // Moves past word only when it stands whole, with no letter, digit or underscore after it:
    // "int16" is not taken from "int1600". A refused word leaves the position alone, so callers
    // can try one word after another.
    bool Word(std::string_view word)
    {
        if (text_.substr(pos_, word.size()) != word)
            return false;
        const std::size_t end = pos_ + word.size();
        if (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_'))
            return false;
        pos_ = end;
        return true;
    }

    // "uint32 7", "@a{sv} {}", "objectpath '/x'": the type goes, the value stays.
    void SkipTypeWords()
    {
        for (;;) {
            SkipBlanks();
            if (pos_ < text_.size() && text_[pos_] == '@') {
                // A type such as a{sv} has no space in it, so the first space ends the annotation.
                while (pos_ < text_.size() && text_[pos_] != ' ')
                    ++pos_;
                continue;
            }
            bool skipped = false;
            for (const std::string_view word : {"uint32", "int32", "uint64", "int64", "uint16", "int16", "byte",
                                                "double", "handle", "objectpath", "signature"})
                if (Word(word)) {
                    skipped = true;
                    break;
                }
            if (!skipped)
                return;
        }
    }

    // Reads items up to close, starting on the opening bracket that Value saw. A dictionary
    // becomes an Array of Entry nodes: {'a': 1} gives one Entry holding the String a and the
    // Number 1.
    bool List(TGVariant& out, TGVariant::TKind kind, char close, int depth)
    {
        ++pos_;
        out.Kind = kind;
        const bool dictionary = close == '}';
        if (Take(close))
            return true;
        for (;;) {
            TGVariant item;
            if (!Value(item, depth + 1))
                return false;
            if (dictionary) {
                TGVariant entry;
                entry.Kind = TGVariant::TKind::Entry;
                entry.Items.push_back(std::move(item));
                entry.Items.emplace_back();
                if (!Take(':') || !Value(entry.Items.back(), depth + 1))
                    return false;
                out.Items.push_back(std::move(entry));
            } else {
                out.Items.push_back(std::move(item));
            }
            if (Take(close))
                return true;
            if (!Take(','))
                return false;
            // A one-item tuple ends in a comma: "(5,)".
            if (Take(close))
                return true;
        }
    }

    bool String(TGVariant& out)
    {
        const char quote = text_[pos_++];
        out.Kind = TGVariant::TKind::String;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            // Only the kind of quote that opened the string ends it, so "it's" keeps its
            // apostrophe.
            if (c == quote)
                return true;
            if (c == '\\') {
                if (pos_ >= text_.size())
                    return false;
                c = text_[pos_++];
                switch (c) {
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case 'r': c = '\r'; break;
                case 'u':
                case 'U':
                case 'x':
                    // Characters gdbus spells out; a name of a monitor never needs them.
                    c = '?';
                    break;
                default: break;
                }
            }
            out.Text += c;
        }
        return false;
    }

    bool NumberValue(TGVariant& out)
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.' ||
                                       text_[pos_] == '-' || text_[pos_] == '+'))
            ++pos_;
        if (pos_ == start)
            return false;
        // strtod needs a terminated string, which a view into the text is not. The whole token
        // must convert: "1e-05" passes, while "12ab" stops at the a and fails.
        const std::string number(text_.substr(start, pos_ - start));
        char* end = nullptr;
        out.Kind = TGVariant::TKind::Number;
        out.Number = std::strtod(number.c_str(), &end);
        return end && *end == '\0';
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

const TGVariant& TGVariant::operator[](std::size_t i) const
{
    // One shared empty node outlives the call, so chained lookups such as m[6].Find(key) work on a
    // reply with fewer items and just find nothing.
    static const TGVariant none;
    return i < Items.size() ? Items[i] : none;
}

// The reference points into this tree and lasts as long as the tree does. A variant without a
// child is returned itself.
const TGVariant& TGVariant::Unwrapped() const
{
    const TGVariant* value = this;
    while (value->Kind == TKind::Variant && !value->Items.empty())
        value = &value->Items.front();
    return *value;
}

// The first entry with a matching string key wins. For {'layout-mode': <uint32 1>} the result is
// the Number node 1, not the variant around it.
const TGVariant* TGVariant::Find(std::string_view key) const
{
    for (const TGVariant& entry : Items)
        if (entry.Kind == TKind::Entry && entry.Items.size() == 2 && entry.Items[0].Kind == TKind::String &&
            entry.Items[0].Text == key)
            return &entry.Items[1].Unwrapped();
    return nullptr;
}

std::optional<TGVariant> ParseGVariantText(std::string_view text)
{
    TReader reader(text);
    TGVariant value;
    // Text left over after the value fails the parse, but trailing blanks, such as a final
    // newline, do not.
    if (!reader.Value(value, 0) || !reader.AtEnd())
        return std::nullopt;
    return value;
}

}  // namespace minateru
