// SPDX-License-Identifier: GPL-2.0-or-later
// A small settings window for tests: it keeps the bookmark list in a vector and
// records what the browser was asked to do.
#pragma once

#include "settings/settings_window.h"

#include <string>
#include <utility>
#include <vector>

namespace minateru {

class TListSettingsWindow : public TSettingsWindow {
public:
    explicit TListSettingsWindow(std::string shownFolder = "/") : folder(std::move(shownFolder)) {}

    std::vector<std::string> list;
    std::vector<std::string> browser;  // "select <path>" and "change <folder>", in order
    std::string folder;

    void BookMarkClear() override { list.clear(); }
    void BookMarkAppend(const std::string& text) override { list.push_back(text); }
    void BookMarkDelete(int index) override
    {
        if (index >= 0 && index < static_cast<int>(list.size()))
            list.erase(list.begin() + index);
    }
    int BookMarkCount() const override { return static_cast<int>(list.size()); }
    std::string BookMarkText(int index) const override { return list.at(static_cast<std::size_t>(index)); }
    void SelectFilePath(const std::string& path) override { browser.push_back("select " + path); }
    void ChangeFolder(const std::string& path) override { browser.push_back("change " + path); }
    std::string CurrentFolder() override { return folder; }
};

}  // namespace minateru
