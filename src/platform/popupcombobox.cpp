#include "popupcombobox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

PopupComboBox::PopupComboBox(QWidget *parent) : QComboBox(parent) {}

void PopupComboBox::showPopup()
{
    // The list's own popup window shows and hides on every way of opening and closing it:
    // with an opening effect it shows after showPopup() returns, and a click outside closes
    // it without passing through hidePopup().
    if (QWidget *container = view()->window(); container != m_container && container != window()) {
        container->installEventFilter(this);
        m_container = container;
    }
    QComboBox::showPopup();
}

bool PopupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container) {
        if (event->type() == QEvent::Show) {
            m_popupOpen = true;
        } else if (event->type() == QEvent::Hide && m_popupOpen) {
            m_popupOpen = false;
            // A keyboard pick hides the list before it makes the item current: report later.
            QMetaObject::invokeMethod(this, &PopupComboBox::popupClosed, Qt::QueuedConnection);
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void PopupComboBox::paintEvent(QPaintEvent *)
{
    // As QComboBox paints itself, but with the chosen item's font for its label.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    painter.setFont(ItemFont(this, currentIndex()).resolve(font()));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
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
