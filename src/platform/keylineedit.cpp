/*
 * Passes key presses through an optional key-down handler that may rewrite the key code and
 * character before QLineEdit processes them, and reports key releases and left clicks inside the
 * widget as signals. With no handler set, presses go straight to QLineEdit.
 */
#include "keylineedit.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <limits>

namespace {
QChar firstChar(const QString &text)
{
    // An empty text, as for a bare modifier key, gives a null QChar.
    return text.isEmpty() ? QChar() : text.front();
}
} // namespace

KeyLineEdit::KeyLineEdit(QWidget *parent) : QLineEdit(parent)
{
    // QLineEdit's default limit of 32767 characters cuts longer texts off without a word.
    setMaxLength(std::numeric_limits<int>::max());
}

void KeyLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_keyDown) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int key = event->key();
    const QChar typed = firstChar(event->text());
    QChar keyChar = typed;
    m_keyDown(this, key, keyChar, event->modifiers());
    // When both key and character are unchanged, the original event goes through untouched and
    // keeps its full text, which may hold more than one character.
    if (key == event->key() && keyChar == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A null character gives an empty text, so the rewritten press inserts nothing.
    const QString text = keyChar.isNull() ? QString() : QString(keyChar);
    QKeyEvent changed(event->type(), key, event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers(), text,
                      event->isAutoRepeat(), event->count());
    QLineEdit::keyPressEvent(&changed);
    // The caller sees whether the edit accepted the substitute event.
    event->setAccepted(changed.isAccepted());
}

void KeyLineEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    Q_EMIT keyUp(event->key(), firstChar(event->text()), event->modifiers());
}

void KeyLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
