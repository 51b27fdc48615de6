// SPDX-License-Identifier: GPL-2.0-or-later
// The form's preview update: the preview pane's operation over the window's own
// controls.
#include "app/main_form.h"

#include "browser/preview.h"
#include "widgets/file_list_box.h"
#include "widgets/filter_combo_box.h"
#include "widgets/image.h"
#include "widgets/panel.h"

#include <QLabel>
#include <QPushButton>

namespace minateru {

void TMainForm::UpdatePreview()
{
    const uint64_t shown = Image1->Picture().Generation();
    TPreviewControls controls{*FileListBox, *FilterComboBox, *Panel1, *Image1, *Label4, *DoButton, *AddFileButton, {}};
    minateru::UpdatePreview(controls);
    // A picture that loaded came from the selected file, which no apply may write over.
    if (Image1->Picture().Generation() != shown)
        pictureSource_ = {Image1->Picture().Generation(), FileListBox->SelectedFilePath()};
}

}  // namespace minateru
