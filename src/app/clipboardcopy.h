#pragma once

#include <QString>

class QLineEdit;

// The text without any U+0000, every other character kept in order.
QString StripNulls(const QString &text);

// Removes NUL characters from the Top line and, when it is then not empty, puts the whole
// line on the clipboard as plain text, leaving its selection and caret as they were.
// The Bottom line is only tidied (NULs removed), and only when stripBottom is set; it is
// never copied.
void CopyLinesToClipboard(QLineEdit *top, QLineEdit *bottom, bool stripBottom);

// The one place that writes the clipboard.
void SetClipboardText(const QString &text);
