#pragma once

#include <QComboBox>

// A combo box that reports the close of its drop-down list once the new selection is in
// place, whether or not the choice changed (Escape and a click outside included).
// Selections changed from code never report a close.
// Closed, it draws the chosen item as the open list draws it: in the item's font as far as
// the item sets it (a size alone included), and in its own font for the rest.
class PopupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit PopupComboBox(QWidget *parent = nullptr);

    void showPopup() override;

Q_SIGNALS:
    void popupClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_container = nullptr;
    bool m_popupOpen = false;
};

// Item fonts: an item draws its text with its own family and size once they are set.
void SetItemFontFamily(QComboBox *combo, int index, const QString &family);
void SetItemFontSize(QComboBox *combo, int index, int pixelSize);
QFont ItemFont(const QComboBox *combo, int index);
