#pragma once

// A TrueType font built in code whose chosen characters all draw as one solid block, one em
// wide and one em high, so a test can tell from the pixels which font drew a character.

#include <QByteArray>
#include <QRect>
#include <QString>

class QComboBox;
class QImage;

namespace BlockFont {

// A font of the family in which every character of `characters` (Basic Multilingual Plane,
// U+FFFF excluded) maps to the block; every other character is missing from it.
QByteArray image(const QString &family, const QString &characters);

// The dark pixels of an area: their bounding box and the share of it they fill.
struct Ink
{
    QRect bounds;
    double filled = 0.0;
};
Ink inkIn(const QImage &image, const QRect &area);
// A block: at least 10 pixels wide and high and nearly all dark. Letters fill far less.
bool isSolid(const Ink &ink);

// The part of a closed combo box where its chosen item's text goes, inside the frame.
QRect comboLabelArea(const QComboBox *combo);

} // namespace BlockFont
