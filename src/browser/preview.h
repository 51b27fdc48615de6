// SPDX-License-Identifier: GPL-2.0-or-later
// The preview pane: loads the selected file into the preview image, fits the image
// into its frame, writes the info line and enables the apply and add-file buttons.
#pragma once

#include "platform/files/files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QWidget;

namespace minateru {

class TBrowser;
class TImage;
class TPicture;

// The text of the invalid-picture message: the path, a carriage return (the
// box's line break) and the reason.
std::string InvalidPictureText(std::string_view path);
// The same for a kind whose reader is not installed: the path, a carriage return and
// the reader's error, which names the package to install.
std::string MissingReaderText(std::string_view path, std::string_view reason);

class TPreviewPane {
public:
    // Shows the invalid-picture message; unset, the plain modal message box
    // (application title as caption, no icon, OK).
    using TMessageBoxHook = std::function<void(std::string_view text)>;

    // The controls are the window's: the frame (its contents rectangle is the client
    // area), the image inside it, the info line and the two buttons the pane enables.
    TPreviewPane(TBrowser& browser, QWidget& frame, TImage& image, QLabel& info, QWidget& doButton,
                 QWidget& addFileButton, TMessageBoxHook messageBox = {});

    // Runs on every change of the file list and every resize of the frame. A load
    // error shows the message (a missing reader its own), then restores the filter's
    // mask with SelectFilePath, which may run the update again inside the call.
    void Update();

    // The file the image's picture was loaded from, while it holds that picture; no
    // apply may write over it. Empty when it holds none or one set otherwise.
    std::string SourceFile() const;

private:
    void Show();
    std::string ShownFile() const;
    void LoadPicture(TPicture& picture, const std::string& p);
    void EnableButtons(bool enabled);

    TBrowser& browser_;
    QWidget& frame_;
    TImage& image_;
    QLabel& info_;
    QWidget& doButton_;
    QWidget& addFileButton_;
    TMessageBoxHook messageBox_;

    // True while the invalid-picture box is open. Resizes still reach the frame then,
    // and each would load the same file and open one more box on top of it.
    bool messageOpen_ = false;
    // The file the picture was last loaded from. An update still opens the file
    // every time, but bytes that cannot have changed (the same stamp) are not
    // loaded again: a resize then costs a scale, not a decode.
    struct {
        uint64_t generation = 0;
        std::string extension;
        TFileStamp stamp;
        std::string path;
    } loaded_;
    // The selected file when an update last loaded a new picture.
    struct {
        uint64_t generation = 0;
        std::string path;
    } source_;
};

}  // namespace minateru
