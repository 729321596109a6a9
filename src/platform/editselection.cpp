/*
 * Wraps QLineEdit caret and selection calls so positions are clamped into the text and a selection
 * is read from its lower end.
 */
#include "editselection.h"

#include <QLineEdit>

#include <algorithm>

namespace {
int clampToText(const QLineEdit *edit, int position)
{
    // With a three-character text, 7 becomes 3 and -1 becomes 0.
    return std::clamp(position, 0, int(edit->text().size()));
}
} // namespace

void SetEditText(QLineEdit *edit, const QString &text)
{
    // QLineEdit::setText() moves the caret to the end even for an unchanged text.
    if (edit->text() != text)
        edit->setText(text);
}

int SelStart(const QLineEdit *edit)
{
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void SetSelStart(QLineEdit *edit, int position)
{
    edit->deselect();
    edit->setCursorPosition(clampToText(edit, position));
}

int SelLength(const QLineEdit *edit)
{
    return edit->hasSelectedText() ? int(edit->selectionLength()) : 0;
}

void SetSelLength(QLineEdit *edit, int length)
{
    if (length <= 0) {
        // The caret is saved across deselect so it stays where it was.
        const int caret = edit->cursorPosition();
        edit->deselect();
        edit->setCursorPosition(caret);
        return;
    }
    const int start = SelStart(edit);
    // The length is cut to what remains after start: text of 5, start 3, length 10 selects 2.
    edit->setSelection(start, std::min(length, int(edit->text().size()) - start));
}

int CaretPosition(const QLineEdit *edit)
{
    return edit->cursorPosition();
}

void SetCaretPosition(QLineEdit *edit, int position)
{
    edit->setCursorPosition(clampToText(edit, position));
}
