// SPDX-License-Identifier: GPL-2.0-or-later
// The four browser controls linked as the window links them, over a folder of
// real pictures' names, with the file list's change events counted.
#pragma once

#include "browser/browser.h"
#include "platform/files/drives.h"
#include "support/temp_dir.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/filter_combo_box.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace minateru {

// Builds a small folder tree and links the drive box to the folder list, and both the folder list
// and the filter box to the file list, before one browser object takes all four. SetUp works
// through the filter's mask and the list's first reading before it zeroes the change counter, so a
// test counts the events of its own actions alone. The process's working directory is saved first
// and put back last, once the controls are gone.
inline const std::string kPictureFilter =
    "全ての画像(*.bmp,*.jpeg)|*.bmp;*.jpeg;*.jpg|ビットマップ(*.bmp)|*.bmp|JPEG画像(*.jpeg,*jpg)|*.jpeg;*jpg";

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        before = CurrentDirectory();
        pics = dir.MakeDir("pics");
        other = dir.MakeDir("other");
        for (const char* name : {"a.bmp", "b.bmp", "PHOTO.JPG", "photo.jpeg", "xjpg", ".hidden.jpg", "notes.txt"})
            dir.Write(std::string("pics/") + name, "x");
        // A folder whose name fits the *.bmp mask, so a list that went by the name alone would
        // take it for a picture.
        dir.MakeDir("pics/album.bmp");
        dir.Write("other/a.bmp", "x");
        dir.Write("other/c.jpg", "x");
        drives = std::make_unique<TDriveComboBox>();
        dirList = std::make_unique<TDirectoryListBox>();
        fileList = std::make_unique<TFileListBox>();
        filter = std::make_unique<TFilterComboBox>();
        drives->SetDirList(dirList.get());
        dirList->SetFileList(fileList.get());
        filter->SetFileList(fileList.get());
        filter->SetFilter(kPictureFilter);
        browser = std::make_unique<TBrowser>(*drives, *dirList, *fileList, *filter);
        QObject::connect(fileList.get(), &TFileListBox::Change, [this] { ++changes; });
        // The start-up filter step, then the list's first reading.
        filter->SetItemIndex(0);
        fileList->SetMask(filter->Mask());
        fileList->Items();
        changes = 0;
    }

    void TearDown() override
    {
        // The browser was given references to the four controls, so it goes before them; the
        // controls then go in the reverse order of their making.
        browser.reset();
        filter.reset();
        fileList.reset();
        dirList.reset();
        drives.reset();
        ASSERT_EQ(chdir(before.c_str()), 0);
    }

    // The user picks a filter item with the keyboard.
    void UserChoosesFilter(int index)
    {
        // Starts one row beside the wanted one so that a single key press lands on it: index 2
        // starts at 1 and goes down, index 0 starts at 1 and goes up.
        filter->SetItemIndex(index == 0 ? 1 : index - 1);
        filter->show();
        QTest::keyClick(filter.get(), index == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(filter->ItemIndex(), index);
    }

    // A negative index means that no row is selected and gives an empty string instead of reaching
    // into the items.
    std::string Selected() { return fileList->ItemIndex() < 0 ? "" : fileList->Items()[fileList->ItemIndex()]; }

    TTempDir dir;
    std::string before, pics, other;
    std::unique_ptr<TDriveComboBox> drives;
    std::unique_ptr<TDirectoryListBox> dirList;
    std::unique_ptr<TFileListBox> fileList;
    std::unique_ptr<TFilterComboBox> filter;
    std::unique_ptr<TBrowser> browser;
    int changes = 0;
};

}  // namespace minateru
