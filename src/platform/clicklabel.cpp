#include "clicklabel.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes the release come to this label rather than its parent.
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    Q_EMIT mouseUp(event->button(), event->modifiers(), float(pos.x()), float(pos.y()));
    if (event->button() == Qt::LeftButton && rect().contains(pos.toPoint()))
        Q_EMIT clicked();
}
