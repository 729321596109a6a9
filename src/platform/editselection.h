#pragma once

class QLineEdit;
class QString;

// Text, caret and selection of a single-line edit with the rules the composer relies on:
// positions count characters from 0 to the text's length and are kept within it.

// Writing the text the edit already holds changes nothing (no signal, caret and selection
// kept); a different text replaces the whole text and raises textChanged inside the call.
void SetEditText(QLineEdit *edit, const QString &text);

// The lower end of the selection (also of one made backwards), or the caret.
int SelStart(const QLineEdit *edit);
// Drops the selection and puts the caret at the position.
void SetSelStart(QLineEdit *edit, int position);
int SelLength(const QLineEdit *edit);
// Selects that many characters from SelStart; 0 drops the selection and keeps the caret.
void SetSelLength(QLineEdit *edit, int length);

int CaretPosition(const QLineEdit *edit);
void SetCaretPosition(QLineEdit *edit, int position);
