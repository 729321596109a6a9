/*
 * Draws a check box's indicator through the style and its caption separately, word-wrapped in the
 * space to the right of the indicator, and makes the whole widget clickable.
 */
#include "wrapcheckbox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

WrapCheckBox::WrapCheckBox(QWidget *parent) : QCheckBox(parent) {}

void WrapCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // With the text cleared, the style draws only the indicator.
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);

    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QRect textRect = rect().adjusted(indicator.right() + 1 + spacing, 0, 0, 0);
    style()->drawItemText(&painter, textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                          option.palette, isEnabled(), caption, QPalette::WindowText);
}

bool WrapCheckBox::hitButton(const QPoint &pos) const
{
    // Clicks anywhere in the widget, wrapped lines included, toggle the box.
    return rect().contains(pos);
}
