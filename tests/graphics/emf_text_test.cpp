// SPDX-License-Identifier: GPL-2.0-or-later
// The EMF converter's text kept as text: its SVG with the mark prefix taken off and
// every text element's content escaped, and face names that cannot end an attribute.
#include "graphics/metafile/emf_text.h"
#include "metafile_records.h"

#include <gtest/gtest.h>

namespace minateru {

using namespace metafiles;

TEST(EmfText, TextElementsHoldTheirTextAsCharacterData)
{
    struct {
        const char* name;
        std::string svg;
        std::string out;
    } cases[] = {
        {"plain", R"(<p:svg><p:g><p:text x="1" ><![CDATA[ab]]></p:text></p:g></p:svg>)",
         R"(<svg><g><text x="1" >ab</text></g></svg>)"},
        {"markup in the text", R"(<p:text x="1"><![CDATA[]]></text><image href="data:,"/><text><![CDATA[]]></p:text>)",
         R"(<text x="1">]]&gt;&lt;/text&gt;&lt;image href="data:,"/&gt;&lt;text&gt;&lt;![CDATA[</text>)"},
        {"brackets before the end", R"(<p:text y="2"><![CDATA[a]]]]></p:text>)", R"(<text y="2">a]]</text>)"},
        {"entities", R"(<p:text y="2"><![CDATA[&amp; < >]]></p:text>)", R"(<text y="2">&amp;amp; &lt; &gt;</text>)"},
        {"closing tags another prefix", R"(<p:text y="2"><![CDATA[]]></q:text></text>]]></p:text>)",
         R"(<text y="2">]]&gt;&lt;/q:text&gt;&lt;/text&gt;</text>)"},
        {"two texts", R"(<p:text y="1"><![CDATA[a]]></p:text><p:text y="2"><![CDATA[b]]></p:text>)",
         R"(<text y="1">a</text><text y="2">b</text>)"},
        {"the converter's own unprefixed tags",
         R"(<p:defs><p:clipPath id="c"><p:path d="Z" /></clipPath></defs><image x="0"/>)",
         R"(<defs><clipPath id="c"><path d="Z" /></clipPath></defs><image x="0"/>)"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(TextAsText(c.svg, "p", out)) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
    for (const char* svg :
         {R"(<p:text x="1">a</p:text>)", R"(<p:text y="2"><![CDATA[a]]></text>)", R"(<p:text x="1")"}) {
        std::string out;
        EXPECT_FALSE(TextAsText(svg, "p", out)) << svg;
    }
    EXPECT_NE(TextMarkPrefix(), TextMarkPrefix());
}

TEST(EmfText, FaceNamesCannotEndTheirAttribute)
{
    const std::string font = EmfFont(12, R"(A"&<>'B)");
    std::string file = EmfFile(40, 20, font + EmfRecord(37, {1}));
    ASSERT_TRUE(DefuseFaceNames(file));
    EXPECT_EQ(file, EmfFile(40, 20, EmfFont(12, "A    'B") + EmfRecord(37, {1})));

    // A record that ends inside its face name: the converter would read the rest of
    // the name from the next record.
    std::string shortFont = font.substr(0, 96);
    shortFont.replace(4, 4, Le32(96));
    std::string cut = EmfFile(40, 20, shortFont + EmfRecord(37, {1}));
    EXPECT_FALSE(DefuseFaceNames(cut));
}

}  // namespace minateru
