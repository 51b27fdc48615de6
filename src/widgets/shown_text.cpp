// SPDX-License-Identifier: GPL-2.0-or-later
// The table of the program's messages, as the layers below compose them, and their
// recognition in a composed text: the pattern whose words match, its placeholders
// taking what stands in their place.
#include "widgets/shown_text.h"

#include "widgets/language.h"

#include <QtGlobal>

#include <cctype>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace minateru {

namespace {

// Each text byte for byte as the layer that composes it writes it; the check of
// the translations (cmake/check_translations.py) holds every Japanese text of the
// program to its entry.
const TMessagePattern kMessages[] = {
    // The platform's messages.
    {QT_TRANSLATE_NOOP("Message", "ゼロによる除算"), 0},
    {QT_TRANSLATE_NOOP("Message", "0 による浮動小数点数除算"), 0},
    {QT_TRANSLATE_NOOP("Message", "ファイル %s を作成できません"), 0},
    {QT_TRANSLATE_NOOP("Message", "ファイル %s を開けません"), 0},
    {QT_TRANSLATE_NOOP("Message", "ストリームの読み込みエラー"), 0},
    {QT_TRANSLATE_NOOP("Message", "ストリームへの書き込みエラー"), 0},
    {QT_TRANSLATE_NOOP("Message", "JPEG エラー #%d"), 0},
    {QT_TRANSLATE_NOOP("Message", "'%s' の取得に失敗しました"), 0},
    {QT_TRANSLATE_NOOP("Message", "'%s' の設定に失敗しました"), 0},
    {QT_TRANSLATE_NOOP("Message", "'%s' のデータ型が不正です"), 0},
    {QT_TRANSLATE_NOOP("Message", "%s に書き込めません"), 0},
    {QT_TRANSLATE_NOOP("Message", "不正なファイル名 - %s"), 0},
    {QT_TRANSLATE_NOOP("Message", "拡張子 .%s の画像形式は処理できません"), 0},
    {QT_TRANSLATE_NOOP("Message", "ビットマップ イメージは有効ではありません"), 0},
    {QT_TRANSLATE_NOOP("Message", "アイコン イメージは有効ではありません"), 0},
    {QT_TRANSLATE_NOOP("Message", "メタファイルは有効ではありません"), 0},
    {QT_TRANSLATE_NOOP("Message", "メモリが不足しています"), 0},
    // The program's own.
    //: The application title: the caption of every message box.
    {QT_TRANSLATE_NOOP("Message", "ミナテル"), 0},
    //: The first entry of the bookmark list.
    {QT_TRANSLATE_NOOP("Message", "( 現在設定されている壁紙 )"), 0},
    //: The status line while the high-quality style resamples.
    {QT_TRANSLATE_NOOP("Message", "線形補完処理中 %d %%"), 0},
    //: The status line when the resampling is done.
    {QT_TRANSLATE_NOOP("Message", "完了"), 0},
    //: The status line while the close waits for the settings file.
    {QT_TRANSLATE_NOOP("Message", "ほかのプログラムが %s を使い終わるのを待っています"), 0},
    {QT_TRANSLATE_NOOP("Message", "%s はほかのプログラムが使用中のため、書き込めません"), 0},
    //: The carriage return after the path stays: the box breaks the line there.
    {QT_TRANSLATE_NOOP("Message", "%s\r は有効な画像ファイルではありません"), 0},
    //: A damaged picture of a kind beyond the form's: the kind's name (PNG, WebP, SVG...).
    {QT_TRANSLATE_NOOP("Message", "%s イメージは有効ではありません"), 0},
    //: A kind whose reader is not installed: the kind's name, then the Debian package.
    {QT_TRANSLATE_NOOP("Message", "%s 画像を読み込むには、パッケージ %s が必要です"), 0},
    //: The same in the preview's box: the path and a carriage return (the box breaks the
    //: line there) before it.
    {QT_TRANSLATE_NOOP("Message", "%s\r%s 画像を読み込むには、パッケージ %s が必要です"), 0},
    {QT_TRANSLATE_NOOP("Message", "名前に改行を含む %s はブックマークに登録できません"), 0},
    {QT_TRANSLATE_NOOP("Message", "保存先 %s は元の画像ファイルと同じファイルです"), 0},
    {QT_TRANSLATE_NOOP("Message", "ほかの ミナテル が壁紙を設定中のため、壁紙を設定できません"), 0},
    //: --monitor with a name the session does not have: the name, then the names it has
    //: ("-" when none).
    {QT_TRANSLATE_NOOP("Message", "モニター %s はありません（モニター: %s）"), 0},
    {QT_TRANSLATE_NOOP("Message", "ほかのモニターの壁紙が記録されていません。先に --set だけで壁紙を設定してください"),
     0},
    //: A file that is no picture: the path, then what it is.
    {QT_TRANSLATE_NOOP("Message", "%s は画像ファイルではなく%sです"), 0b10},
    {QT_TRANSLATE_NOOP("Message", "フォルダ"), 0},
    {QT_TRANSLATE_NOOP("Message", "名前付きパイプ"), 0},
    {QT_TRANSLATE_NOOP("Message", "ソケット"), 0},
    {QT_TRANSLATE_NOOP("Message", "デバイス"), 0},
    {QT_TRANSLATE_NOOP("Message", "ディスプレイを開けませんでした。DISPLAY（Wayland では WAYLAND_DISPLAY）に表示先を指定してください。"), 0},
    {QT_TRANSLATE_NOOP("Message", "画面の色数が %d ビットのため表示できません。15 ビット以上の色数の画面で起動してください。"), 0},
    // The hive file's faults: the file, then the line and what is wrong there.
    {QT_TRANSLATE_NOOP("Message", "レジストリ ファイル %s は壊れています (%s)"), 0b10},
    {QT_TRANSLATE_NOOP("Message", "%d 行目: %s"), 0b10},
    {QT_TRANSLATE_NOOP("Message", "16 進数のバイトがありません"), 0},
    {QT_TRANSLATE_NOOP("Message", "16 進数のバイトが不正です"), 0},
    {QT_TRANSLATE_NOOP("Message", "= がありません"), 0},
    {QT_TRANSLATE_NOOP("Message", "NUL 文字があります"), 0},
    {QT_TRANSLATE_NOOP("Message", "UTF-16 のデータが不正です"), 0},
    {QT_TRANSLATE_NOOP("Message", "UTF-16 の文字が不正です"), 0},
    {QT_TRANSLATE_NOOP("Message", "[ の後に空白があります"), 0},
    {QT_TRANSLATE_NOOP("Message", "] がありません"), 0},
    {QT_TRANSLATE_NOOP("Message", "dword の値が不正です"), 0},
    {QT_TRANSLATE_NOOP("Message", "hex(N) の型が不正です"), 0},
    {QT_TRANSLATE_NOOP("Message", "キーの前に値があります"), 0},
    {QT_TRANSLATE_NOOP("Message", "キーの行でも値の行でもありません"), 0},
    {QT_TRANSLATE_NOOP("Message", "データがありません"), 0},
    {QT_TRANSLATE_NOOP("Message", "データの形式が不正です"), 0},
    {QT_TRANSLATE_NOOP("Message", "データの後に余分な文字があります"), 0},
    {QT_TRANSLATE_NOOP("Message", "ルート キーが不正です"), 0},
    {QT_TRANSLATE_NOOP("Message", "不正なエスケープがあります"), 0},
    {QT_TRANSLATE_NOOP("Message", "引用符が閉じていません"), 0},
    {QT_TRANSLATE_NOOP("Message", "文字コードが不正です"), 0},
    {QT_TRANSLATE_NOOP("Message", "空のキー名があります"), 0},
    {QT_TRANSLATE_NOOP("Message", "継続の \\ の前にコンマがありません"), 0},
    {QT_TRANSLATE_NOOP("Message", "継続行が不正です"), 0},
    {QT_TRANSLATE_NOOP("Message", "継続行の間に # の行があります"), 0},
    {QT_TRANSLATE_NOOP("Message", "見出しが不正です"), 0},
};

// Whether a match that reached the text's end, with its arguments, is taken; a match
// not taken lets the matcher try the next way the placeholders can take the text.
using TAccept = std::function<bool(const std::vector<std::string_view>& args)>;

bool Match(std::string_view pattern, std::size_t p, std::string_view text, std::size_t t,
           std::vector<std::string_view>& args, const TAccept& accept);

// The "%s" at pattern[p]: the longest text from t on that still lets the rest match,
// since a path, which holds anything, comes before the words that follow it.
bool MatchAnyText(std::string_view pattern, std::size_t p, std::string_view text, std::size_t t,
                  std::vector<std::string_view>& args, const TAccept& accept)
{
    for (std::size_t end = text.size() + 1; end-- > t;) {
        args.push_back(text.substr(t, end - t));
        if (Match(pattern, p + 2, text, end, args, accept))
            return true;
        args.pop_back();
    }
    return false;
}

// The "%d" at pattern[p]: a "-" or none, then every digit that follows.
bool MatchNumber(std::string_view pattern, std::size_t p, std::string_view text, std::size_t t,
                 std::vector<std::string_view>& args, const TAccept& accept)
{
    std::size_t end = t + (t < text.size() && text[t] == '-');
    const std::size_t digits = end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    if (end == digits)
        return false;
    args.push_back(text.substr(t, end - t));
    if (Match(pattern, p + 2, text, end, args, accept))
        return true;
    args.pop_back();
    return false;
}

// Matches pattern[p..] against text[t..] to their ends, filling args, in the first
// way accept takes.
bool Match(std::string_view pattern, std::size_t p, std::string_view text, std::size_t t,
           std::vector<std::string_view>& args, const TAccept& accept)
{
    while (p < pattern.size()) {
        const char kind = pattern[p] == '%' && p + 1 < pattern.size() ? pattern[p + 1] : '\0';
        if (kind == 's')
            return MatchAnyText(pattern, p, text, t, args, accept);
        if (kind == 'd')
            return MatchNumber(pattern, p, text, t, args, accept);
        // "%%" stands for one "%", every other byte for itself.
        if (t >= text.size() || text[t] != pattern[p])
            return false;
        p += kind == '%' ? 2 : 1;
        ++t;
    }
    return t == text.size() && accept(args);
}

// The bytes of pattern that are no placeholder: the more, the surer the match.
std::size_t Words(std::string_view pattern)
{
    std::size_t words = pattern.size();
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i)
        if (pattern[i] == '%' && (pattern[i + 1] == 's' || pattern[i + 1] == 'd')) {
            words -= 2;
            ++i;
        }
    return words;
}

// translated with its placeholders filled in turn.
std::string Fill(std::string_view translated, const std::vector<std::string>& args)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < translated.size(); ++i) {
        if (translated[i] == '%' && i + 1 < translated.size()) {
            const char kind = translated[i + 1];
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            if ((kind == 's' || kind == 'd') && next < args.size()) {
                out += args[next++];
                ++i;
                continue;
            }
        }
        out += translated[i];
    }
    return out;
}

struct TRecognised {
    const TMessagePattern* pattern = nullptr;
    std::vector<std::string_view> args;
};

// Recognises the texts that patterns composed. Strictly, a text is one of them only
// where every placeholder that holds a message holds one of them too; the parts of a
// list are held to that, as nothing else tells a part's own words (and a part whose
// words come first) from the rest of the list.
class TRecogniser {
public:
    explicit TRecogniser(std::span<const TMessagePattern> patterns) : patterns_(patterns) {}

    // The pattern that composed message: a list one of patterns joins, before any
    // other; else the match with the most words. No pattern when none matches.
    TRecognised Recognise(std::string_view message, bool strict)
    {
        TRecognised best;
        std::vector<std::string_view> args;
        for (const TMessagePattern& m : patterns_) {
            args.clear();
            TRecognised found;
            const bool matched = Match(m.pattern, 0, message, 0, args, [&](const std::vector<std::string_view>& a) {
                if ((m.joins || strict) && !MessagesIn(m, a))
                    return false;
                found = {&m, a};
                return true;
            });
            if (matched && m.joins)
                return found;
            if (matched && (!best.pattern || Words(m.pattern) > Words(best.pattern->pattern)))
                best = std::move(found);
        }
        return best;
    }

private:
    bool MessagesIn(const TMessagePattern& m, const std::vector<std::string_view>& args)
    {
        for (std::size_t i = 0; i < args.size(); ++i)
            if (m.messageArgs & (1u << i) && !IsMessage(args[i]))
                return false;
        return true;
    }

    // Each part of a message is asked about once: a list's splits ask again.
    bool IsMessage(std::string_view text)
    {
        const std::pair<const char*, std::size_t> key{text.data(), text.size()};
        if (const auto known = known_.find(key); known != known_.end())
            return known->second;
        const bool is = Recognise(text, true).pattern != nullptr;
        known_[key] = is;
        return is;
    }

    std::span<const TMessagePattern> patterns_;
    std::map<std::pair<const char*, std::size_t>, bool> known_;
};

std::string Translate(std::string_view message, TRecogniser& recogniser, const char* context)
{
    const TRecognised found = recogniser.Recognise(message, false);
    if (!found.pattern)
        return std::string(message);
    std::vector<std::string> filled;
    for (std::size_t i = 0; i < found.args.size(); ++i)
        filled.push_back(found.pattern->messageArgs & (1u << i) ? Translate(found.args[i], recogniser, context)
                                                                : std::string(found.args[i]));
    return Fill(TrBytes(context, found.pattern->pattern), filled);
}

}  // namespace

std::string ShownText(std::string_view message)
{
    if (ProgramLanguage() != TLanguage::English)
        return std::string(message);
    TRecogniser recogniser(kMessages);
    return Translate(message, recogniser, "Message");
}

std::string ShownText(std::string_view message, std::span<const TMessagePattern> patterns, const char* context)
{
    TRecogniser recogniser(patterns);
    return Translate(message, recogniser, context);
}

}  // namespace minateru
