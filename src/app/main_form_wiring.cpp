// SPDX-License-Identifier: GPL-2.0-or-later
// The event wiring of the form: every control event that has a handler. Each
// handler runs guarded, so what it throws ends in the error box.
#include "app/main_form.h"

#include "widgets/application.h"
#include "widgets/combo_box.h"
#include "widgets/directory_list_box.h"
#include "widgets/file_list_box.h"
#include "widgets/panel.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

namespace minateru {

namespace {
template <class Sender, class Signal>
void On(Sender* sender, Signal signal, TMainForm* form, void (TMainForm::*handler)())
{
    QObject::connect(sender, signal, form, [form, handler] { Application::Guarded([&] { (form->*handler)(); }); });
}
}  // namespace

void TMainForm::Wire()
{
    // created and closing: the constructor and closeEvent; files dropped: dropEvent.
    On(DoButton,        &QPushButton::clicked,     this, &TMainForm::DoButtonClick);
    On(FileListBox,     &TFileListBox::DblClick,   this, &TMainForm::FileListBoxDblClick);
    On(FileListBox,     &TFileListBox::Change,     this, &TMainForm::FileListBoxChange);
    On(Panel1,          &TPanel::Resized,          this, &TMainForm::Panel1Resize);
    On(AddFolderButton, &QPushButton::clicked,     this, &TMainForm::AddFolderButtonClick);
    On(AddFileButton,   &QPushButton::clicked,     this, &TMainForm::AddFileButtonClick);
    On(RemoveButton,    &QPushButton::clicked,     this, &TMainForm::RemoveButtonClick);
    On(BookMark,        &TComboBox::Change,        this, &TMainForm::BookMarkChange);
    On(Explore1,        &QAction::triggered,       this, &TMainForm::Explore1Click);
    On(HelpButton,      &QPushButton::clicked,     this, &TMainForm::HelpButtonClick);
    On(CloseButton,     &QPushButton::clicked,     this, &TMainForm::CloseButtonClick);
    // Beside the form's own events: F5 anywhere in the window reads the lists again.
    On(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &TMainForm::RefreshLists);

    for (QWidget* list : std::initializer_list<QWidget*>{FileListBox, DirectoryListBox})
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { PopupMenu1->popup(list->mapToGlobal(at)); });
}

}  // namespace minateru
