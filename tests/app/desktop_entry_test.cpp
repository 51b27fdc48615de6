// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop entry as a file manager reads it: "Open with" offers the program for
// every kind of picture it reads, by the types the system's MIME database gives their
// extensions, and hands it the file. The entries and the metadata speak English to
// every language but Japanese, which gets the program's own texts.
#include "graphics/readers/picture.h"
#include "platform/files/files.h"
#include "support/temp_dir.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace minateru {

namespace {
std::string DataFile(const std::string& name)
{
    return ReadFileBytes(TestDataDir() + "/../../data/" + name);
}

bool HasJapanese(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}
}  // namespace

TEST(DesktopEntry, OpensEveryKindOfPictureTheProgramReads)
{
    const std::string entry = ReadFileBytes(TestDataDir() + "/../../data/minateru.desktop");
    EXPECT_NE(entry.find("\nExec=minateru %f\n"), std::string::npos) << entry;
    std::set<std::string> listed;
    const std::size_t at = entry.find("\nMimeType=");
    ASSERT_NE(at, std::string::npos) << entry;
    std::istringstream types(entry.substr(at + 10, entry.find('\n', at + 1) - at - 10));
    for (std::string type; std::getline(types, type, ';');)
        listed.insert(type);

    std::ifstream globs("/usr/share/mime/globs2");
    if (!globs)
        GTEST_SKIP() << "no MIME database";
    std::set<std::string> read;
    // "weight:type:*.extension", of the globs that are a plain extension.
    for (std::string line; std::getline(globs, line);) {
        const std::size_t type = line.find(':') + 1, glob = line.find(':', type) + 1;
        if (type == 0 || glob == 0 || line.compare(glob, 2, "*.") != 0)
            continue;
        const std::string extension = line.substr(glob + 2);
        const bool plain = !extension.empty() && std::all_of(extension.begin(), extension.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0;
        });
        if (plain && SamePictureKind(extension, extension))
            read.insert(line.substr(type, glob - 1 - type));
    }
    EXPECT_FALSE(read.empty());
    EXPECT_EQ(listed, read);
}

// Desktops show a key without a language to every language that has no text of its
// own: that one is English, and each has its Japanese beside it.
TEST(DesktopEntry, EveryTextIsEnglishWithItsJapanese)
{
    for (const char* file : {"minateru.desktop", "minateru-restore.desktop"}) {
        std::map<std::string, std::string> english, japanese;
        std::istringstream lines(DataFile(file));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t equals = line.find('=');
            if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string::npos)
                continue;
            std::string key = line.substr(0, equals);
            const std::string value = line.substr(equals + 1);
            if (const std::size_t open = key.find('['); open != std::string::npos) {
                EXPECT_EQ(key.substr(open), "[ja]") << file << ": " << line;
                japanese[key.substr(0, open)] = value;
            } else if (key == "Name" || key == "GenericName" || key == "Comment" || key == "Keywords") {
                english[key] = value;
            }
        }
        EXPECT_TRUE(english.count("Name") && english.count("Comment")) << file;
        for (const auto& [key, value] : english) {
            EXPECT_FALSE(HasJapanese(QString::fromStdString(value))) << file << ": " << key << "=" << value;
            ASSERT_TRUE(japanese.count(key)) << file << ": " << key << "[ja]";
            EXPECT_TRUE(HasJapanese(QString::fromStdString(japanese[key]))) << file << ": " << key << "[ja]";
        }
        for (const auto& [key, value] : japanese)
            EXPECT_TRUE(english.count(key)) << file << ": " << key << "[ja] without " << key;
    }
}

// In the metadata each text without a language is English and is followed by its
// Japanese, as software centres pair them.
TEST(Metainfo, EveryTextIsEnglishWithItsJapanese)
{
    QXmlStreamReader xml(QByteArray::fromStdString(DataFile("minateru.metainfo.xml")));
    QString waiting;  // the element of an English text that waits for its Japanese
    int english = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (name != u"name" && name != u"summary" && name != u"p" && name != u"li")
            continue;
        const QString language = xml.attributes().value(QLatin1String("xml:lang")).toString();
        const QString text = xml.readElementText();
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(HasJapanese(text), !language.isEmpty());
        if (language.isEmpty()) {
            EXPECT_TRUE(waiting.isEmpty()) << "no Japanese after the English " << waiting.toStdString();
            waiting = name;
            ++english;
        } else {
            EXPECT_EQ(language, u"ja");
            EXPECT_EQ(name, waiting) << "a Japanese text without its English";
            waiting.clear();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GE(english, 4);
    EXPECT_TRUE(waiting.isEmpty()) << "no Japanese after the English " << waiting.toStdString();
}

}  // namespace minateru
