#pragma once

#include <QChar>
#include <QString>

enum class WeldRow
{
    Above,
    Below
};

// What the Weld tab holds; a list with nothing chosen gives the NUL character.
struct WeldInputs
{
    QChar front;
    QString beforeAbove;
    QString beforeBelow;
    QChar type;
    QString afterAbove;
    QString afterBelow;
    QChar end;
};

// The font's character for one typed character in the given row, or nothing.
QString MapWeldText(const QString &text, WeldRow row);

// The whole welding symbol; NUL characters of empty lists are left in place.
QString ComposeWeldSymbol(const WeldInputs &inputs);

// Typed lower-case letters a to z become capitals; every other character stays.
QChar UpperCaseWeldKey(QChar typed);
