#pragma once

#include <QLineEdit>

#include <functional>

// A single-line edit without a length limit, with key-down and key-up hooks and a click
// notification.
// The key-down handler may change the typed character before the edit inserts it.
class KeyLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    using KeyDownHandler =
        std::function<void(KeyLineEdit *sender, int &key, QChar &keyChar, Qt::KeyboardModifiers)>;

    explicit KeyLineEdit(QWidget *parent = nullptr);

    void setKeyDownHandler(KeyDownHandler handler) { m_keyDown = std::move(handler); }

Q_SIGNALS:
    // After the edit has taken the key.
    void keyUp(int key, QChar keyChar, Qt::KeyboardModifiers modifiers);
    // After the edit has handled a left click.
    void clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    KeyDownHandler m_keyDown;
};
