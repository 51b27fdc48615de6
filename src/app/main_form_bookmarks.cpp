// SPDX-License-Identifier: GPL-2.0-or-later
// The window's bookmark handlers and operations, handing over to the bookmark list.
#include "app/main_form.h"

#include "app/bookmark_list.h"

namespace minateru {

void TMainForm::AddFolderBookmark()
{
    bookmarks_->AddFolder();
}

void TMainForm::AddFileBookmark()
{
    bookmarks_->AddFile();
}

void TMainForm::RemoveBookmark()
{
    bookmarks_->Remove();
}

void TMainForm::AddFolderButtonClick()
{
    AddFolderBookmark();
}

void TMainForm::AddFileButtonClick()
{
    AddFileBookmark();
}

void TMainForm::RemoveButtonClick()
{
    RemoveBookmark();
}

void TMainForm::BookMarkChange()
{
    bookmarks_->Jump();
}

}  // namespace minateru
