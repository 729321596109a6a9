#include "popupcombobox.h"

#include <QAbstractItemView>
#include <QEvent>

PopupComboBox::PopupComboBox(QWidget *parent) : QComboBox(parent) {}

void PopupComboBox::showPopup()
{
    QComboBox::showPopup();
    QWidget *container = view() ? view()->window() : nullptr;
    if (container && container != window() && container != m_container) {
        // The list's own popup window hides on every way of closing it, including a click
        // outside, which does not pass through hidePopup().
        container->installEventFilter(this);
        m_container = container;
    }
    m_popupOpen = m_container && m_container->isVisible();
}

bool PopupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Hide && m_popupOpen) {
        m_popupOpen = false;
        // A keyboard pick hides the list before it makes the item current: report later.
        QMetaObject::invokeMethod(this, &PopupComboBox::popupClosed, Qt::QueuedConnection);
    }
    return QComboBox::eventFilter(watched, event);
}

QFont ItemFont(const QComboBox *combo, int index)
{
    return combo->itemData(index, Qt::FontRole).value<QFont>();
}

void SetItemFontFamily(QComboBox *combo, int index, const QString &family)
{
    QFont font = ItemFont(combo, index);
    font.setFamilies({family});
    combo->setItemData(index, font, Qt::FontRole);
}

void SetItemFontSize(QComboBox *combo, int index, int pixelSize)
{
    QFont font = ItemFont(combo, index);
    font.setPixelSize(pixelSize);
    combo->setItemData(index, font, Qt::FontRole);
}
