#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The items of every drop-down list, item 0 (empty) included, in the order the user sees.
// The orders are deliberate, not sorted.
QStringList SymbolItems();
QStringList ConditionItems();
QStringList DatumLetterItems();
QStringList CompositeItems();
QStringList WeldFrontItems();
QStringList WeldTypeItems();
QStringList WeldEndItems();
QStringList TolerancePresetItems();
QStringList FontSizeItems();

inline constexpr auto SymbolFontFamily = u"Tolvex";

// One button of the symbol palette.
struct PaletteButton
{
    int number;         // SpeedButton<number>
    char16_t character; // the one character it shows and inserts
    int tab;            // index of its tab in SymbolTabControl
    int x;
    int y;
    int width;
    int fontSize;
    bool styledFont; // takes font style and colour from the platform style
};

inline constexpr int PaletteButtonHeight = 22;

const QList<PaletteButton> &PaletteButtons();
