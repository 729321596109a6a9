/*
 * Maps typed weld text onto the font's symbol characters and joins the Weld tab's inputs into one
 * welding-symbol string in a fixed order.
 */
#include "weldsymbol.h"

namespace {
struct RowBase
{
    char16_t letters; // for A to Z
    char16_t signs;   // for ( ) * + , - . / and 0 to 9
};

constexpr RowBase rowBase(WeldRow row)
{
    return row == WeldRow::Above ? RowBase{u'\u0391', u'\u03AF'} : RowBase{u'\u0200', u'\u021E'};
}

constexpr char16_t ReferenceLinePiece = u'\u0390';
} // namespace

QString MapWeldText(const QString &text, WeldRow row)
{
    const RowBase base = rowBase(row);
    QString mapped;
    mapped.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Letters map from the row's letter base, the run '(' to '9' from its sign base, and a
        // space to the reference-line piece; e.g. 'C' in the Below row gives 0x0200 + 2 = U+0202.
        // Any other character is dropped.
        if (u >= u'A' && u <= u'Z')
            mapped += QChar(char16_t(base.letters + (u - u'A')));
        else if (u >= u'(' && u <= u'9')
            mapped += QChar(char16_t(base.signs + (u - u'(')));
        else if (u == u' ')
            mapped += QChar(ReferenceLinePiece);
    }
    return mapped;
}

QString ComposeWeldSymbol(const WeldInputs &in)
{
    return in.front + MapWeldText(in.beforeAbove, WeldRow::Above) +
           MapWeldText(in.beforeBelow, WeldRow::Below) + in.type +
           MapWeldText(in.afterAbove, WeldRow::Above) + MapWeldText(in.afterBelow, WeldRow::Below) +
           in.end;
}

QChar UpperCaseWeldKey(QChar typed)
{
    const char16_t u = typed.unicode();
    // Subtracting 32 moves 'q' (0x71) to 'Q' (0x51).
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : typed;
}
