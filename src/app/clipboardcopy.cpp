/*
 * Strips U+0000 from the two display lines and copies the Top line to the system clipboard, which
 * only SetClipboardText writes; when no clipboard is available, the write is skipped.
 */
#include "clipboardcopy.h"

#include "editselection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

QString StripNulls(const QString &text)
{
    QString stripped = text;
    stripped.remove(QChar(u'\0'));
    return stripped;
}

void SetClipboardText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

void CopyLinesToClipboard(QLineEdit *top, QLineEdit *bottom, bool stripBottom)
{
    // The line is rewritten first, so the text copied is the stripped one.
    SetEditText(top, StripNulls(top->text()));
    const QString text = top->text();
    if (!text.isEmpty()) {
        // The selection is read before the clipboard write and set back after it.
        const int start = SelStart(top);
        const int length = SelLength(top);
        SetClipboardText(text);
        // The line's selection comes back as a forward one over the same characters.
        SetSelStart(top, start);
        SetSelLength(top, length);
    }
    if (stripBottom)
        SetEditText(bottom, StripNulls(bottom->text()));
}
