// SPDX-License-Identifier: GPL-2.0-or-later
// The class library's bevel in its line shapes: an etched line along the top or
// the bottom edge.
#pragma once

#include <QWidget>

namespace minateru {

enum class TBevelShape { TopLine, BottomLine };

class TBevel : public QWidget {
public:
    TBevel(TBevelShape shape, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelShape shape_;
};

}  // namespace minateru
