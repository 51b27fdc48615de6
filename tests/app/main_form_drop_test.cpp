// SPDX-License-Identifier: GPL-2.0-or-later
// Files dropped on the window: wherever they land, the edit box included, the first
// one is selected; the box for a file that is no picture opens over the window,
// also when the drop came from another program's window.
#include "app/main_form.h"
#include "support/temp_dir.h"
#include "widgets/file_list_box.h"
#include "widgets/message_box.h"
#include "widgets/panel.h"

#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace minateru {

namespace {

std::string Bmp()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(20, 160, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

class DropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TMainForm>(settings.File("minateru.ini"));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        form.reset();
    }

    // A drag of path from outside, entering the window at the centre of control and
    // dropped there: delivered to the widget under the point, as the window system
    // delivers it, and from there to the first one that takes drops.
    bool DropOn(QWidget* control, const std::string& path)
    {
        // A file manager offers the file's URL also as plain text.
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
        QMimeData data;
        data.setUrls({url});
        data.setText(url.toString());
        const QPoint atForm = control->mapTo(form.get(), control->rect().center());
        QWidget* target = form->childAt(atForm);
        if (!target)
            target = form.get();
        const QPointF at = target->mapFrom(form.get(), atForm);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    TTempDir settings, pictures;
    TMessageBoxRecorder boxes;
    std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(DropTest, FileDroppedOnAnyControlIsSelected)
{
    const std::string destination = form->Destination->text().toStdString();
    int dropped = 0;
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || !control->isVisible())
            continue;
        const std::string name = control->objectName().toStdString();
        const std::string file = pictures.File(name + ".bmp");
        pictures.Write(name + ".bmp", Bmp());
        EXPECT_TRUE(DropOn(control, file)) << name;
        EXPECT_EQ(form->FileListBox->SelectedFilePath(), file) << name;
        ++dropped;
    }
    EXPECT_GE(dropped, 25);
    EXPECT_EQ(form->Destination->text().toStdString(), destination) << "no path pasted into the edit box";
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(DropTest, InvalidPictureBoxOpensOverTheWindow)
{
    pictures.Write("broken.bmp", "no picture");
    // The drag comes from another program, whose window is the active one.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_TRUE(DropOn(form->Panel1, pictures.File("broken.bmp")));
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].Text, pictures.File("broken.bmp") + "\r は有効な画像ファイルではありません");
    EXPECT_EQ(boxes.Records()[0].Owner, form.get());
}

}  // namespace minateru
