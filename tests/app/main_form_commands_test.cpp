// SPDX-License-Identifier: GPL-2.0-or-later
// The close and help commands: a close that cannot write the settings file keeps
// the window open with the error box, the next one closes it; help reports nothing.
#include "app/bookmark_list.h"
#include "app/main_form.h"
#include "platform/files/files.h"
#include "support/temp_dir.h"
#include "widgets/combo_box.h"
#include "widgets/message_box.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace minateru {

namespace {
// The settings file of the test, in a temporary folder.
class TSettingsFileScope {
public:
    TSettingsFileScope() : path_(dir_.File("settings.ini")) {}
    const std::string& Path() const { return path_; }

private:
    TTempDir dir_;
    std::string path_;
};
}  // namespace

TEST(Close, AFailedSaveKeepsTheWindowOpenAndTheNextCloseSaves)
{
    TSettingsFileScope settings;
    TMessageBoxRecorder boxes;
    TMainForm form(settings.Path());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Bookmarks().Append("/pictures/sea.jpg");

    // A folder in the file's place: nothing can be written there.
    std::filesystem::create_directory(settings.Path());
    QTest::mouseClick(form.CloseButton, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].Text, settings.Path() + " に書き込めません.");
    EXPECT_EQ(boxes.Records()[0].Icon, TMsgIcon::Stop);

    std::filesystem::remove(settings.Path());
    QTest::mouseClick(form.CloseButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(boxes.Records().size(), 1u);
    const std::string saved = ReadFileBytes(settings.Path());
    EXPECT_NE(saved.find("Count=1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("0=/pictures/sea.jpg"), std::string::npos) << saved;
}

TEST(Help, OpensTheReadmeBesideTheProgramAndReportsNothingItself)
{
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    // No readme.txt lies beside the test program, nor in an installed share folder.
    EXPECT_EQ(TMainForm::HelpFilePath(), exe.substr(0, exe.rfind('/') + 1) + "readme.txt");
    TMessageBoxRecorder boxes;
    TMainForm form;
    form.show();
    QTest::mouseClick(form.HelpButton, Qt::LeftButton);
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_TRUE(form.isVisible());
}

}  // namespace minateru
