/*
 * Builds a minimal TrueType font image in memory and measures what gets drawn with it. image
 * assembles nine tables, and the FontFixtures helpers do the big-endian encoding and the table
 * directory. Glyph 0 is empty, glyph 1 is a square filling the em from descent to ascent, and the
 * cmap sends each chosen character to glyph 1. inkIn and isSolid then judge from a rendered image
 * whether that square was drawn, and comboLabelArea gives the rectangle of a closed combo box to
 * look in.
 */
#include "blockfont.h"

#include "fontfixtures.h"

#include <QComboBox>
#include <QImage>
#include <QList>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <bit>

using namespace FontFixtures;

namespace BlockFont {

namespace {

// All metrics are in units of this em, so the ascent of 800 and descent of -200 span exactly one
// em, making the block as tall as it is wide.
constexpr quint16 unitsPerEm = 1000;
constexpr qint16 ascent = 800;
constexpr qint16 descent = -200;

// A signed value goes out as its two's complement bit pattern, so -200 is written as the 16-bit
// value 65336.
QByteArray s16(qint16 value)
{
    return bigEndian16(quint16(value));
}

QByteArray headTable()
{
    QByteArray table = bigEndian32(0x00010000) + bigEndian32(0x00010000); // version, revision
    table += bigEndian32(0) + bigEndian32(0x5F0F3CF5); // checksum adjustment, magic number
    table += bigEndian16(0x0003) + bigEndian16(unitsPerEm);
    table += QByteArray(16, '\0');                                          // created, modified
    table += s16(0) + s16(descent) + s16(qint16(unitsPerEm)) + s16(ascent); // bounding box
    table += bigEndian16(0) + bigEndian16(8); // style, smallest readable size
    // The zero in the middle selects short loca offsets, which is why loca below stores offsets
    // divided by two.
    table += s16(2) + s16(0) + s16(0);        // direction, short offsets, glyph format
    return table;
}

QByteArray hheaTable(quint16 glyphs)
{
    QByteArray table = bigEndian32(0x00010000) + s16(ascent) + s16(descent) + s16(0);
    table += bigEndian16(unitsPerEm) + s16(0) + s16(0) + s16(qint16(unitsPerEm)); // extents
    table += s16(1) + s16(0) + s16(0);                                            // upright caret
    table += QByteArray(10, '\0'); // reserved, metric data format
    // Each of the two glyphs gets its own metrics entry, matching the two entries written to hmtx.
    table += bigEndian16(glyphs);  // horizontal metrics
    return table;
}

QByteArray maxpTable(quint16 glyphs)
{
    QByteArray table = bigEndian32(0x00010000) + bigEndian16(glyphs);
    table += bigEndian16(4) + bigEndian16(1) + bigEndian16(0) + bigEndian16(0); // points, contours
    table += bigEndian16(2) + QByteArray(16, '\0');                             // zones, no hinting
    return table;
}

QByteArray postTable()
{
    return bigEndian32(0x00030000) + bigEndian32(0) + s16(-100) + s16(50) + QByteArray(20, '\0');
}

// Glyph 1: one clockwise contour around the em square.
QByteArray blockGlyph()
{
    // The x and y steps are deltas from the previous point, so the contour runs through (0,-200),
    // (0,800), (1000,800) and (1000,-200).
    const qint16 width = qint16(unitsPerEm);
    return s16(1) + s16(0) + s16(descent) + s16(width) + s16(ascent) // contours, bounds
           + bigEndian16(3) + bigEndian16(0)                         // last point, no hints
           + QByteArray(4, '\x01')                                   // four points on the curve
           + s16(0) + s16(0) + s16(width) + s16(0)                   // x steps
           + s16(descent) + s16(ascent - descent) + s16(0) + s16(descent - ascent); // y steps
}

// Format 4 with one segment per character, each shifted onto glyph 1.
QByteArray cmapTable(const QString &characters)
{
    QList<quint16> codes;
    for (const QChar c : characters) {
        // U+FFFF is skipped here because it is appended below as the closing segment that format 4
        // requires; duplicates are dropped so that the segments stay unique once sorted.
        if (c.unicode() != 0xFFFF && !codes.contains(c.unicode()))
            codes.append(c.unicode());
    }
    std::sort(codes.begin(), codes.end());
    codes.append(0xFFFF);
    const auto segments = quint16(codes.size());
    // With 5 characters plus the closing segment there are 6 segments, so bit_floor gives 4, the
    // search range is 8, the entry selector is 2 and the range shift is 12 - 8 = 4.
    const quint16 searchRange = quint16(2 * std::bit_floor(segments));
    QByteArray ends, starts, deltas;
    for (const quint16 code : codes) {
        ends += bigEndian16(code);
        starts += bigEndian16(code);
        // The 16-bit sum wraps: code plus (1 - code) gives glyph 1, while the closing segment's
        // 0xFFFF plus 1 wraps to glyph 0.
        deltas += bigEndian16(code == 0xFFFF ? 1 : quint16(1 - code));
    }
    // A 16-bit zero pad follows the end codes, and one zero range offset per segment follows the
    // deltas, so every lookup uses the delta alone.
    QByteArray subtable = bigEndian16(2 * segments) + bigEndian16(searchRange) +
                          bigEndian16(quint16(std::bit_width(searchRange / 2u) - 1)) +
                          bigEndian16(quint16(2 * segments - searchRange)) + ends + bigEndian16(0) +
                          starts + deltas + QByteArray(2 * segments, '\0');
    // The length also counts the six bytes of the format, length and language fields.
    subtable =
        bigEndian16(4) + bigEndian16(quint16(subtable.size() + 6)) + bigEndian16(0) + subtable;
    // One eight-byte encoding record follows the four-byte header, so the subtable starts 12 bytes
    // in.
    return bigEndian16(0) + bigEndian16(1) + bigEndian16(3) + bigEndian16(1) + bigEndian32(12) +
           subtable;
}

QByteArray nameRecords(const QString &family)
{
    QList<NameRecord> records;
    // Only the name with ID 6 gets the family with its spaces removed.
    const QString postScript = QString(family).remove(u' ');
    const QString texts[] = {family, QStringLiteral("Regular"),     family,
                             family, QStringLiteral("Version 1.0"), postScript};
    for (quint16 id = 1; id <= 6; ++id)
        records.append({3, id, utf16BigEndian(texts[id - 1])});
    return nameTable(records);
}

} // namespace

QByteArray image(const QString &family, const QString &characters)
{
    const quint16 glyphs = 2; // .notdef, empty, and the block
    const QByteArray glyph = blockGlyph();
    return fontImage({
        {"cmap", cmapTable(characters)},
        {"glyf", glyph},
        {"head", headTable()},
        {"hhea", hheaTable(glyphs)},
        {"hmtx", bigEndian16(unitsPerEm) + s16(0) + bigEndian16(unitsPerEm) + s16(0)},
        {"loca", bigEndian16(0) + bigEndian16(0) + bigEndian16(quint16(glyph.size() / 2))},
        {"maxp", maxpTable(glyphs)},
        {"name", nameRecords(family)},
        {"post", postTable()},
    });
}

Ink inkIn(const QImage &image, const QRect &area)
{
    QRect bounds;
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // A pixel counts as dark when its gray level is below 96 of 255, so antialiased edges
            // lighter than that are left out.
            if (qGray(image.pixel(x, y)) < 96) {
                bounds |= QRect(x, y, 1, 1);
                ++dark;
            }
        }
    }
    const int boxed = bounds.width() * bounds.height();
    // filled is the dark share of the bounding box, so 90 dark pixels in a 10 by 10 box give 0.9;
    // with no dark pixels the box is empty and filled is 0.
    return {bounds, boxed > 0 ? double(dark) / boxed : 0.0};
}

bool isSolid(const Ink &ink)
{
    // Size and fill must both pass, so a thin line or a large hollow letter is not taken for a
    // block.
    return ink.bounds.width() >= 10 && ink.bounds.height() >= 10 && ink.filled >= 0.8;
}

QRect comboLabelArea(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = combo->hasFrame();
    option.editable = combo->isEditable();
    // The edit field is shrunk by one pixel on each side to keep frame pixels out of the measured
    // area.
    return combo->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
        .adjusted(1, 1, -1, -1);
}

} // namespace BlockFont
