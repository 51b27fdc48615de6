// The static text stand-in on QLabel, whose buddy takes the access key.
#include "widgets/static_text.h"

TStaticText::TStaticText(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
}
