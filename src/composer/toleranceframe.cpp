/*
 * Turns the Tolerance tab's choices into one string of symbol-font characters: the chosen cells in
 * order, with separators between neighbouring cells, wrapped in the frame's start and end
 * characters. Typed tolerance digits are mapped to the font's own digit characters.
 */
#include "toleranceframe.h"

QChar BoxedDatumLetter(QChar letter)
{
    // "A" (0x41) becomes 0xC0 and "Z" (0x5A) becomes 0xD9.
    return QChar(char16_t(letter.unicode() + 0x7F));
}

QString ComposeToleranceFrame(const ToleranceInputs &in)
{
    QString body;
    if (in.symbol)
        body += *in.symbol;

    // The tolerance cell is present when any of its three parts is; a symbol on its own gets no
    // separator.
    const bool toleranceCell = in.diameter || !in.tolerance.isEmpty() || in.condition;
    if (in.symbol && toleranceCell)
        body += FrameChar::Separator;
    if (in.diameter)
        body += FrameChar::Diameter;
    body += in.tolerance;
    if (in.condition)
        body += *in.condition;

    // A separator goes before a datum only when the cell just before it is there; a datum
    // without its predecessor follows the earlier cells directly.
    bool previousPresent = in.symbol || toleranceCell;
    for (std::size_t i = 0; i < in.datum.size(); ++i) {
        const bool present = in.datum[i].has_value();
        if (present) {
            if (previousPresent)
                body += FrameChar::Separator;
            body += BoxedDatumLetter(*in.datum[i]);
            if (in.datumCondition[i])
                body += *in.datumCondition[i];
        }
        previousPresent = present;
    }

    // Only a non-empty body is wrapped, so inputs with nothing chosen give an empty string rather
    // than a bare frame.
    if (body.isEmpty())
        return {};
    return QChar(FrameChar::Start) + body + QChar(FrameChar::End);
}

QString MapToleranceText(const QString &text)
{
    if (text.isEmpty() || text == u" ")
        return {};
    QString mapped = text;
    for (QChar &c : mapped) {
        if (c == u'.')
            c = QChar(FrameChar::TolerancePoint);
        else if (c >= u'0' && c <= u'9')
            c = QChar(char16_t(FrameChar::ToleranceZero + (c.unicode() - u'0')));
    }
    return mapped;
}
