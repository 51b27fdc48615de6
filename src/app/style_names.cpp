// SPDX-License-Identifier: GPL-2.0-or-later
// The table of the display styles' captions and short names.
#include "app/style_names.h"

#include "widgets/language.h"

#include <QString>
#include <QtGlobal>

namespace minateru {

namespace {

// Keeps one row per display style, its position being the style's value. Caption and names are
// read by that index, while text is turned into a style by trying the rows in ascending order
// until one matches.
struct TStyleRow {
    const char* caption;
    std::vector<std::string_view> names;
};

const TStyleRow& Row(TDisplayStyle style)
{
    // Built on the first call and kept until the program exits, so callers may hold the returned
    // references; style must lie in 0 to 4.
    static const TStyleRow rows[kStyleCount] = {
        {QT_TRANSLATE_NOOP("TMainForm", "中央に表示（アスペクト比固定で拡大）"), {"fit"}},
        {QT_TRANSLATE_NOOP("TMainForm", "中央に表示"), {"centre", "center"}},
        {QT_TRANSLATE_NOOP("TMainForm", "並べて表示"), {"tile"}},
        {QT_TRANSLATE_NOOP("TMainForm", "拡大して表示"), {"stretch"}},
        {QT_TRANSLATE_NOOP("TMainForm", "中央に表示（アスペクト比固定で拡大、高画質）"), {"fit-smooth"}},
    };
    return rows[style];
}

}  // namespace

const char* StyleCaption(TDisplayStyle style)
{
    return Row(style).caption;
}

const std::vector<std::string_view>& StyleNames(TDisplayStyle style)
{
    return Row(style).names;
}

std::optional<TDisplayStyle> StyleByName(std::string_view text)
{
    const QString asText = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (TDisplayStyle style = 0; style < kStyleCount; ++style) {
        // The length test comes first so that empty text is never indexed and "12" does not match
        // as 1; "3" gives the stretch row.
        if (text.size() == 1 && text[0] == '0' + style)
            return style;
        for (const std::string_view name : StyleNames(style))
            if (asText.compare(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                               Qt::CaseInsensitive) == 0)
                return style;
        // The Japanese caption must match byte for byte; it is also the key that fetches its
        // English text.
        if (text == StyleCaption(style) ||
            asText.compare(TrIn(TLanguage::English, "TMainForm", StyleCaption(style)), Qt::CaseInsensitive) == 0)
            return style;
    }
    return std::nullopt;
}

}  // namespace minateru
