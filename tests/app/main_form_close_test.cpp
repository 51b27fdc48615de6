// The close sequence: a close that cannot write the settings file keeps the window
// open with the error box; the next close that can write closes it.
#include "app/main_form.h"
#include "platform/files.h"
#include "settings/settings_file_name.h"
#include "support/temp_dir.h"
#include "widgets/combo_box.h"
#include "widgets/message_box.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Keeps what the test program's settings file held before and puts it back.
class TSettingsFileGuard {
public:
    TSettingsFileGuard() : path_(SettingsFileName()), existed_(FileExists(path_))
    {
        if (existed_)
            saved_ = ReadFileBytes(path_);
    }
    ~TSettingsFileGuard()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
        if (existed_)
            SaveFileAtomically(path_, saved_);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool existed_;
    std::string saved_;
};
}  // namespace

TEST(Close, AFailedSaveKeepsTheWindowOpenAndTheNextCloseSaves)
{
    TSettingsFileGuard settings;
    TMessageBoxRecorder boxes;
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.BookMarkAppend("/pictures/sea.jpg");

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
