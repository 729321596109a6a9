/*
 * Supplies the fixed item lists of the drop-down combos and the table of palette buttons, as
 * literal character codes of the symbol font. Most lists come from itemsOf, which puts the empty
 * item 0 in front, so that nothing chosen is a real item the combos can select. itemsOfRange
 * yields consecutive code units without that item and serves as a building block. The palette
 * table is built once, on the first call, and gives each button its tab, position, width and font
 * size.
 */
#include "symboltables.h"

using namespace Qt::StringLiterals;

namespace {
// Each code unit becomes a one-character item after the leading empty item; a string of 7 units
// gives a list of 8 items.
QStringList itemsOf(std::u16string_view characters)
{
    QStringList items{QString()};
    for (char16_t c : characters)
        items << QString(QChar(c));
    return items;
}

// Both ends are included, so A to Z gives 26 items; no empty item is added here, and callers
// prepend one where they need it.
QStringList itemsOfRange(char16_t first, char16_t last)
{
    QStringList items;
    for (char16_t c = first; c <= last; ++c)
        items << QString(QChar(c));
    return items;
}
} // namespace

// clang-format off
QStringList SymbolItems()
{
    // Fourteen characters plus the empty item, for 15 items in the order the user sees.
    return itemsOf(u"\u00FB\u00FC\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6\u00E7\u00E8\u00B2\u00B3\u00FF\u00BA");
}

QStringList ConditionItems()
{
    // Seven characters plus the empty item, for 8 items.
    return itemsOf(u"\u00DD\u00DE\u00DF\u2026\u0178\u017E\u03C7");
}

QStringList CompositeItems()
{
    // Fourteen characters plus the empty item, for 15 items.
    return itemsOf(u"\u2500\u2502\u250C\u2510\u2514\u2518\u251C\u2524\u252C\u2534\u253C\u2550\u2551\u2552");
}

QStringList WeldFrontItems()
{
    // Ten characters plus the empty item, for 11 items.
    return itemsOf(u"\u0101\u0105\u0107\u0109\u010C\u010D\u0110\u010B\u013D\u013F");
}

QStringList WeldTypeItems()
{
    // The empty item and two characters, then the 42 consecutive units from 0x112 to 0x13B, then
    // three more whose leading empty item mid(1) drops: 3 + 42 + 3 = 48 items, with the only empty
    // one at index 0.
    return itemsOf(u"\u0103\u0111") + itemsOfRange(u'\u0112', u'\u013B') + itemsOf(u"\u0142\u0141\u0140").mid(1);
}

QStringList WeldEndItems()
{
    // Nine characters plus the empty item, for 10 items.
    return itemsOf(u"\u0102\u0106\u0108\u010A\u010E\u010F\u013C\u013E\u0104");
}

QStringList TolerancePresetItems()
{
    // Each preset is already written in the tolerance characters, so it equals what
    // MapToleranceText makes of the typed value: ".001" maps to the point character, two zero
    // characters and the zero character plus 1.
    return {QString(),
            u"\u00F9\u00EE\u00EE\u00EF"_s,  // .001
            u"\u00F9\u00EE\u00EE\u00F0"_s,  // .002
            u"\u00F9\u00EE\u00EE\u00F2"_s,  // .004
            u"\u00F9\u00EE\u00EE\u00F3"_s,  // .005
            u"\u00F9\u00EE\u00EF\u00EE"_s,  // .010
            u"\u00F9\u00EE\u00EF\u00F3"_s,  // .015
            u"\u00F9\u00EE\u00F0\u00EE"_s}; // .020
}

QStringList FontSizeItems()
{
    // Sizes are held as text; LoadSettings never selects item 0 from a stored value.
    return {QString(), u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"14"_s, u"16"_s,
            u"18"_s, u"20"_s, u"24"_s, u"28"_s, u"36"_s};
}
// clang-format on

QStringList DatumLetterItems()
{
    // Gives 27 items, the empty one and then A to Z, the same items InitSymbolCombos puts into the
    // datum combos.
    return QStringList{QString()} + itemsOfRange(u'A', u'Z');
}

// The list is a function-local static, built on the first call and then shared, so the returned
// reference stays valid for the life of the program. It holds 130 buttons numbered 1 to 130, none
// repeated, listed in row order by position, so 130 sits between 26 and 27 and 129 between 66 and
// 67. Tab 1 holds 74 buttons in rows at y 4, 27, 50, 74 and 97; tab 2 holds 56 in rows at y 4, 30,
// 54 and 80. Only 129 and 130 take the platform style, and only button 60 uses size 10.
const QList<PaletteButton> &PaletteButtons()
{
    // number, character, tab, x, y, width, font size, font style from the platform
    // clang-format off
    static const QList<PaletteButton> buttons = {
    {  1, u'\u00C0', 1,   2,  4, 24, 15, false},
    {  2, u'\u00C1', 1,  26,  4, 24, 15, false},
    {  3, u'\u00C2', 1,  51,  4, 24, 15, false},
    {  4, u'\u00C3', 1,  76,  4, 24, 15, false},
    {  5, u'\u00C4', 1, 100,  4, 24, 15, false},
    {  6, u'\u00C5', 1, 125,  4, 24, 15, false},
    {  7, u'\u00C6', 1, 150,  4, 24, 15, false},
    {  8, u'\u00C7', 1, 175,  4, 24, 15, false},
    {  9, u'\u00C8', 1, 199,  4, 24, 15, false},
    { 10, u'\u00C9', 1, 224,  4, 24, 15, false},
    { 11, u'\u00CA', 1, 249,  4, 24, 15, false},
    { 12, u'\u00CB', 1, 273,  4, 24, 15, false},
    { 13, u'\u00CC', 1, 298,  4, 24, 15, false},
    { 14, u'\u00CD', 1, 323,  4, 24, 15, false},
    { 15, u'\u00CE', 1, 348,  4, 24, 15, false},
    { 16, u'\u00CF', 1,   2, 27, 24, 15, false},
    { 17, u'\u00D0', 1,  26, 27, 24, 15, false},
    { 18, u'\u00D1', 1,  51, 27, 24, 15, false},
    { 19, u'\u00D2', 1,  76, 27, 24, 15, false},
    { 20, u'\u00D3', 1, 100, 27, 24, 15, false},
    { 21, u'\u00D4', 1, 125, 27, 24, 15, false},
    { 22, u'\u00D5', 1, 150, 27, 24, 15, false},
    { 23, u'\u00D6', 1, 174, 27, 25, 15, false},
    { 24, u'\u00D7', 1, 199, 27, 24, 15, false},
    { 25, u'\u00D8', 1, 224, 27, 24, 15, false},
    { 26, u'\u00D9', 1, 249, 27, 24, 15, false},
    {130, u'\u018B', 1, 274, 27, 22, 15, true},
    { 27, u'\u00A1', 1, 298, 27, 24, 15, false},
    { 28, u'\u00B1', 1, 323, 27, 24, 15, false},
    { 29, u'\u00B0', 1, 348, 27, 24, 15, false},
    { 30, u'\u00FB', 1,   2, 50, 25, 15, false},
    { 31, u'\u00E8', 1,  28, 50, 25, 15, false},
    { 32, u'\u00E7', 1,  55, 50, 25, 15, false},
    { 33, u'\u00E1', 1,  81, 50, 25, 15, false},
    { 34, u'\u00E2', 1, 108, 50, 25, 15, false},
    { 35, u'\u00E3', 1, 135, 50, 25, 15, false},
    { 36, u'\u00E5', 1, 161, 50, 25, 15, false},
    { 37, u'\u00E4', 1, 188, 50, 25, 15, false},
    { 38, u'\u00E6', 1, 214, 50, 25, 15, false},
    { 39, u'\u00B2', 1, 241, 50, 25, 15, false},
    { 40, u'\u00B3', 1, 268, 50, 25, 15, false},
    { 41, u'\u00FF', 1, 294, 50, 25, 15, false},
    { 42, u'\u2013', 1, 321, 50, 25, 15, false},
    { 43, u'\u00BA', 1, 348, 50, 25, 15, false},
    { 44, u'\u00EB', 1,   2, 74, 24, 15, false},
    { 45, u'\u00EC', 1,  25, 74, 24, 15, false},
    { 46, u'\u00ED', 1,  49, 74, 24, 15, false},
    { 47, u'\u00EE', 1,  73, 74, 24, 15, false},
    { 48, u'\u00EF', 1,  97, 74, 24, 15, false},
    { 49, u'\u00F0', 1, 121, 74, 24, 15, false},
    { 50, u'\u00F1', 1, 145, 74, 24, 15, false},
    { 51, u'\u00F2', 1, 169, 74, 24, 15, false},
    { 52, u'\u00F3', 1, 192, 74, 24, 15, false},
    { 53, u'\u00F4', 1, 216, 74, 24, 15, false},
    { 54, u'\u00F5', 1, 240, 74, 24, 15, false},
    { 55, u'\u00F6', 1, 264, 74, 24, 15, false},
    { 56, u'\u00F7', 1, 288, 74, 24, 15, false},
    { 57, u'\u00F9', 1, 312, 74, 24, 15, false},
    { 58, u'\u00FA', 1, 336, 74, 25, 15, false},
    { 59, u'\u03CD', 1, 360, 74, 25, 15, false},
    { 60, u'\u00E9', 1,   1, 97, 24, 10, false},
    { 61, u'\u00EA', 1,  36, 97, 24, 15, false},
    { 62, u'\u00B9', 1,  62, 97, 24, 15, false},
    { 63, u'\u00B6', 1,  86, 97, 24, 15, false},
    { 64, u'\u03C7', 1, 110, 97, 24, 15, false},
    { 65, u'\u00E0', 1, 152, 97, 24, 15, false},
    { 66, u'\u2022', 1, 177, 97, 22, 15, false},
    {129, u'\u018A', 1, 199, 97, 20, 15, true},
    { 67, u'\u00DF', 1, 218, 97, 24, 15, false},
    { 68, u'\u00DE', 1, 242, 97, 24, 15, false},
    { 69, u'\u00DD', 1, 266, 97, 24, 15, false},
    { 70, u'\u2026', 1, 294, 97, 24, 15, false},
    { 71, u'\u017E', 1, 318, 97, 24, 15, false},
    { 72, u'\u0178', 1, 342, 97, 24, 15, false},
    { 73, u'\u00FE', 2,   4,  4, 27, 15, false},
    { 74, u'\u00BF', 2,  30,  4, 27, 15, false},
    { 75, u'\u00AC', 2,  57,  4, 27, 15, false},
    { 76, u'\u00DB', 2,  84,  4, 27, 15, false},
    { 77, u'\u00DA', 2, 111,  4, 27, 15, false},
    { 78, u'\u00B4', 2, 138,  4, 27, 15, false},
    { 79, u'\u00BB', 2, 165,  4, 27, 15, false},
    { 80, u'\u00AB', 2, 191,  4, 27, 15, false},
    { 81, u'\u0401', 2, 218,  4, 27, 15, false},
    { 82, u'\u0402', 2, 245,  4, 27, 15, false},
    { 83, u'\u0403', 2, 272,  4, 27, 15, false},
    { 84, u'\u0404', 2, 299,  4, 27, 15, false},
    { 85, u'\u03C9', 2, 326,  4, 27, 15, false},
    { 86, u'\u03CA', 2, 355,  4, 27, 15, false},
    { 87, u'\u201A', 2,   4, 30, 25, 15, false},
    { 88, u'\u2020', 2,  30, 30, 25, 15, false},
    { 89, u'\u2021', 2,  57, 30, 29, 15, false},
    { 90, u'\u02C6', 2,  84, 30, 27, 15, false},
    { 91, u'\u2030', 2, 111, 30, 29, 15, false},
    { 92, u'\u0160', 2, 138, 30, 27, 15, false},
    { 93, u'\u2039', 2, 165, 30, 29, 15, false},
    { 94, u'\u0152', 2, 192, 30, 25, 15, false},
    { 95, u'\u0192', 2, 219, 30, 25, 15, false},
    { 96, u'\u00A2', 2, 246, 30, 25, 15, false},
    { 97, u'\u00FD', 2, 273, 30, 25, 15, false},
    { 98, u'\u03CB', 2, 300, 30, 27, 15, false},
    { 99, u'\u03CC', 2, 327, 30, 27, 15, false},
    {100, u'\u0405', 2, 355, 30, 27, 15, false},
    {101, u'\u2018', 2,   4, 54, 29, 15, false},
    {102, u'\u2019', 2,  31, 54, 27, 15, false},
    {103, u'\u201C', 2,  58, 54, 25, 15, false},
    {104, u'\u201D', 2,  85, 54, 25, 15, false},
    {105, u'\u201E', 2, 112, 54, 27, 15, false},
    {106, u'\u00A8', 2, 139, 54, 25, 15, false},
    {107, u'\u00B8', 2, 166, 54, 25, 15, false},
    {108, u'\u0153', 2, 193, 54, 25, 15, false},
    {109, u'\u00AE', 2, 220, 54, 25, 15, false},
    {110, u'\u02DC', 2, 247, 54, 25, 15, false},
    {111, u'\u0161', 2, 274, 54, 25, 15, false},
    {112, u'\u00AF', 2, 301, 54, 25, 15, false},
    {113, u'\u03C8', 2, 328, 54, 25, 15, false},
    {114, u'\u03CE', 2, 356, 54, 26, 15, false},
    {115, u'\u2500', 2,   4, 80, 29, 15, false},
    {116, u'\u2502', 2,  31, 80, 27, 15, false},
    {117, u'\u250C', 2,  58, 80, 27, 15, false},
    {118, u'\u2510', 2,  85, 80, 27, 15, false},
    {119, u'\u2514', 2, 112, 80, 25, 15, false},
    {120, u'\u2518', 2, 139, 80, 27, 15, false},
    {121, u'\u251C', 2, 166, 80, 27, 15, false},
    {122, u'\u2524', 2, 194, 80, 27, 15, false},
    {123, u'\u252C', 2, 221, 80, 27, 15, false},
    {124, u'\u2534', 2, 248, 80, 27, 15, false},
    {125, u'\u253C', 2, 275, 80, 27, 15, false},
    {126, u'\u2550', 2, 302, 80, 27, 15, false},
    {127, u'\u2551', 2, 329, 80, 27, 15, false},
    {128, u'\u2552', 2, 357, 80, 25, 15, false},
    };
    // clang-format on
    return buttons;
}
