// SPDX-License-Identifier: GPL-2.0-or-later
// The window's bookmark handlers, handing over to the bookmark list's operations on
// BookMark and the browser's controls.
#include "app/main_form.h"

#include "app/bookmark_list.h"
#include "browser/browser.h"
#include "widgets/combo_box.h"

namespace minateru {

void TMainForm::AddFolderBookmark()
{
    minateru::AddFolderBookmark(*BookMark, *browser_);
}

void TMainForm::AddFileBookmark()
{
    minateru::AddFileBookmark(*BookMark, *browser_);
}

void TMainForm::RemoveBookmark()
{
    minateru::RemoveBookmark(*BookMark);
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
    JumpToBookmark(*BookMark, *browser_);
}

}  // namespace minateru
