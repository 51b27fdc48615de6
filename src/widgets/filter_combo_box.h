// SPDX-License-Identifier: GPL-2.0-or-later
// The file-type filter: (label, mask) items built from one "label|mask|..." text;
// the user's choice sets the linked file list's mask, a choice by the program does not.
#pragma once

#include "platform/text/codepage.h"

#include <QComboBox>
#include <string>
#include <string_view>
#include <vector>

namespace minateru {

class TFileListBox;

struct TFilterItem {
    std::string label;
    std::string mask;
    bool operator==(const TFilterItem&) const = default;
};

// The items of a filter text; "|" is found only as a character of its own, and a
// last label with no "|" after it is dropped.
std::vector<TFilterItem> ParseFilter(std::string_view filter, TCodePage cp = SystemCodePage());

class TFilterComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TFilterComboBox(QWidget* parent = nullptr);

    const std::string& Filter() const { return filter_; }
    // Builds the items and selects item 0.
    void SetFilter(const std::string& filter);
    const std::vector<TFilterItem>& Items() const { return items_; }

    // The selected item's mask. With none selected the last item is selected first;
    // with no items at all the mask is "*.*".
    std::string Mask();

    int ItemIndex() const { return currentIndex(); }
    // Selects from the program: the file list's mask stays as it is.
    void SetItemIndex(int index);

    TFileListBox* FileList() const { return fileList_; }
    void SetFileList(TFileListBox* fileList) { fileList_ = fileList; }

private:
    void UserChose(int index);

    TFileListBox* fileList_ = nullptr;
    std::string filter_;
    std::vector<TFilterItem> items_;
};

}  // namespace minateru
