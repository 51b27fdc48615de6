// SPDX-License-Identifier: GPL-2.0-or-later
// The preview pane: loads the selected file into the preview image, fits the image
// into its frame, writes the info line and enables the apply and add-file buttons.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QWidget;

namespace minateru {

class TFileListBox;
class TFilterComboBox;
class TImage;

// The controls an update touches, as the window holds them.
struct TPreviewControls {
    TFileListBox& FileListBox;
    TFilterComboBox& FilterComboBox;
    QWidget& Panel1;  // the frame; its contents rectangle is the client area
    TImage& Image1;
    QLabel& Label4;
    QWidget& DoButton;
    QWidget& AddFileButton;
    // Shows the invalid-picture message; unset, the plain modal message box
    // (application title as caption, no icon, OK).
    std::function<void(std::string_view text)> MessageBox;
};

// The text of the invalid-picture message: the path, a carriage return (the
// box's line break) and the reason.
std::string InvalidPictureText(std::string_view path);
// The same for a kind whose reader is not installed: the path, a carriage return and
// the reader's error, which names the package to install.
std::string MissingReaderText(std::string_view path, std::string_view reason);

// Runs on every change of the file list and every resize of the frame. A load
// error shows the message (a missing reader its own), then restores the filter's
// mask with SelectFilePath, which may run the update again inside the call.
void UpdatePreview(TPreviewControls& controls);

}  // namespace minateru
