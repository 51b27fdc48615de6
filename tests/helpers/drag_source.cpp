// SPDX-License-Identifier: GPL-2.0-or-later
// Started by the journey test as another program: a window that drags the one file
// URL it is given when it is pressed. Exits 0 once the drop was taken as a copy.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace minateru {

namespace {
class TDragSource : public QWidget {
public:
    explicit TDragSource(const QString& path) : path_(path) {}
    bool done = false;
    Qt::DropAction result = Qt::IgnoreAction;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path_)});
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        result = drag->exec(Qt::CopyAction);
        done = true;
    }

private:
    QString path_;
};
}  // namespace

}  // namespace minateru

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    minateru::TDragSource widget(QString::fromLocal8Bit(argv[1]));
    widget.setWindowTitle("drag source");
    widget.setGeometry(700, 500, 120, 120);
    widget.show();
    for (int i = 0; i < 300 && !widget.done; ++i)
        QTest::qWait(50);
    if (!widget.done) {
        std::fputs("never pressed\n", stderr);
        return 3;
    }
    // The drag ends when the drop is sent; the target fetches the data afterwards.
    QTest::qWait(3000);
    if (widget.result != Qt::CopyAction) {
        std::fputs("the drop was not taken\n", stderr);
        return 4;
    }
    return 0;
}
