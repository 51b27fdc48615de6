// SPDX-License-Identifier: GPL-2.0-or-later
// The filter selector and the parsing of its filter text.
#include "widgets/filter_combo_box.h"

#include "platform/text/mbstring.h"
#include "widgets/file_list_box.h"
#include "widgets/list_popup.h"

#include <QSignalBlocker>

namespace minateru {

// Splits a filter text into items, fills the combo box from them and answers with the mask of the
// selected one. The items and the rows of the box are built together in the same order, so the
// current index of the box also indexes items_. Qt's activated signal, which comes from the user
// alone, leads through UserChose to the linked file list, if there is one.
std::vector<TFilterItem> ParseFilter(std::string_view filter, TCodePage cp)
{
    std::vector<TFilterItem> items;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = FindChar(filter, '|', from, cp);
        if (bar == std::string_view::npos)
            break;
        std::size_t end = FindChar(filter, '|', bar + 1, cp);
        const std::size_t maskEnd = end == std::string_view::npos ? filter.size() : end;
        // "A|*.a|B|*.b" gives bar 1 and end 5, so label "A", mask "*.a", and the next label starts
        // at 6.
        items.push_back({std::string(filter.substr(from, bar - from)), std::string(filter.substr(bar + 1, maskEnd - bar - 1))});
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    return items;
}

TFilterComboBox::TFilterComboBox(QWidget* parent) : QComboBox(parent)
{
    UseListPopup(*this);
    setEditable(false);
    connect(this, &QComboBox::activated, this, &TFilterComboBox::UserChose);
}

void TFilterComboBox::SetFilter(const std::string& filter)
{
    filter_ = filter;
    items_ = ParseFilter(filter);
    // Clearing and filling move the current index; listeners must not hear of these steps.
    const QSignalBlocker quiet(this);
    clear();
    for (const TFilterItem& item : items_)
        addItem(QString::fromUtf8(item.label));
    setCurrentIndex(items_.empty() ? -1 : 0);
}

std::string TFilterComboBox::Mask()
{
    if (items_.empty())
        return "*.*";
    // An index of -1 must not reach the lookup below, where the cast would make it huge.
    if (currentIndex() < 0)
        SetItemIndex(static_cast<int>(items_.size()) - 1);
    return items_[static_cast<std::size_t>(currentIndex())].mask;
}

void TFilterComboBox::SetItemIndex(int index)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(index >= 0 && index < static_cast<int>(items_.size()) ? index : -1);
}

void TFilterComboBox::UserChose(int)
{
    if (fileList_)
        fileList_->SetMask(Mask());
}

}  // namespace minateru
