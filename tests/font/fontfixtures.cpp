/*
 * Builds small font images byte by byte and serves them as a named catalogue. bigEndian16/32 and
 * utf16BigEndian encode values, os2Table and nameTable build single tables from them, and
 * fontImage wraps a list of tables in a header and directory whose offsets it computes itself. The
 * file-local builders patch or pad those images into edge cases, buildCatalogue names each one,
 * and catalogue() builds the list once for fixture() to search by name.
 */
#include "fontfixtures.h"

#include <QtEndian>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace FontFixtures {

// Most significant byte first, so 0x1234 becomes the bytes 0x12 0x34; both bytes are written, so
// none stays uninitialized.
QByteArray bigEndian16(quint16 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Each UTF-16 code unit becomes two big-endian bytes, so u"ab" gives 00 61 00 62; a character
// above U+FFFF comes out as its two surrogate units.
QByteArray utf16BigEndian(QStringView text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += bigEndian16(c.unicode());
    return bytes;
}

// Each byte differs from its neighbours, so a field read from the wrong offset shows up at once;
// the word at offset 2 reads 0x2223.
QByteArray os2Table(quint16 fsType)
{
    QByteArray table(84, Qt::Uninitialized);
    for (int i = 0; i < table.size(); ++i)
        table[i] = char(0x20 + i);
    // Done after the fill so that fsType alone breaks the pattern.
    table.replace(8, 2, bigEndian16(fsType));
    return table;
}

// Lays out a 6-byte header, 12 bytes per record, then the string storage. A record's default
// offset is the storage size before its own text is appended, so with the texts "ok" and "Family"
// the offsets are 0 and 2 and storage starts at 6 + 12 * 2 = 30.
QByteArray nameTable(const QList<NameRecord> &records)
{
    const auto count = quint16(records.size());
    QByteArray table = bigEndian16(0) + bigEndian16(count) + bigEndian16(6 + 12 * count);
    QByteArray storage;
    for (const NameRecord &record : records) {
        table += bigEndian16(record.platformID);
        table += bigEndian16(record.platformID == 3 ? 1 : 0);
        table += bigEndian16(record.platformID == 3 ? 0x0409 : 0);
        table += bigEndian16(record.nameID);
        // The overrides change only what the record claims; the text is still stored, so a record
        // with an empty text and an override adds nothing to storage.
        table += bigEndian16(record.length.value_or(quint16(record.text.size())));
        table += bigEndian16(record.offset.value_or(quint16(storage.size())));
        storage += record.text;
    }
    return table + storage;
}

// Writes a 12-byte header (version, table count, three zero words) and one 16-byte entry per table
// with a zero checksum. The offsets assume a 4-byte version and 4-byte tags, and the tables follow
// one another with no padding.
QByteArray fontImage(const QList<Table> &tables, QByteArray version)
{
    const auto count = quint16(tables.size());
    QByteArray image =
        version + bigEndian16(count) + bigEndian16(0) + bigEndian16(0) + bigEndian16(0);
    // First byte after the directory: 28 for one table and 44 for two, which is where the complete
    // fixture's OS/2 table sits.
    quint32 offset = 12 + 16 * count;
    QByteArray data;
    for (const Table &table : tables) {
        image += table.tag + bigEndian32(0) + bigEndian32(offset + data.size()) +
                 bigEndian32(table.data.size());
        data += table.data;
    }
    return image + data;
}

QByteArray completeNameText(quint16 nameID)
{
    return "Name " + QByteArray::number(nameID);
}

namespace {

QByteArray completeFont(QByteArray version = QByteArray("\0\1\0\0", 4))
{
    QList<NameRecord> records;
    for (quint16 id = 0; id <= 22; ++id)
        records.append({.nameID = id, .text = completeNameText(id)});
    return fontImage({{"OS/2", os2Table(2)}, {"name", nameTable(records)}}, version);
}

// A directory entry for OS/2 at `offset`, padded so that 84 bytes from offset 11 fit.
QByteArray os2AtOffset(quint32 offset)
{
    // These 28 bytes are the header and the one entry: checksum at 16-19, offset at 20-23, length
    // at 24-27. A table at 11 has its fsType in bytes 19-20, the last checksum byte and the first
    // offset byte, so it reads 0x0100.
    QByteArray image = QByteArray("\0\1\0\0", 4) + bigEndian16(1) + QByteArray(6, '\0') + "OS/2" +
                       bigEndian32(1) + bigEndian32(offset) + bigEndian32(84);
    // Pads to 95 bytes, so a table at 11 ends exactly at the end of the file and one at 10 fits as
    // well; the two fixtures differ only in the offset.
    while (image.size() < 11 + 84)
        image += char(0x60 + image.size() % 16);
    return image;
}

// Unpadded, the image is 28 bytes of header and entry plus 6 + 12 + 3 bytes of name table, 49 in
// all; one byte of padding makes 50.
QByteArray familyFont(int padding)
{
    return fontImage({{"name", nameTable({{.nameID = 1, .text = "abc"}})}}) +
           QByteArray(padding, '\0');
}

// The first record's empty text adds nothing to storage, which is why "ok" lands at 0; the name
// table is the last table, so its storage ends the file.
QByteArray stringPastEndFont()
{
    // The strings are "ok" at 0 and "Family" at 2, the last bytes of the file; the first record
    // claims one byte more of "Family" than the file holds.
    const QByteArray image = fontImage({{"name", nameTable({
                                                     {.nameID = 3, .length = 7, .offset = 2},
                                                     {.nameID = 3, .text = "ok"},
                                                     {.nameID = 1, .text = "Family"},
                                                 })}});
    return image;
}

QByteArray tooManyTablesFont()
{
    QByteArray image = fontImage({{"name", nameTable({{.nameID = 1, .text = "Tolvex"}})}});
    image.replace(4, 2, bigEndian16(0xFFFF));
    // 28 is where the name table starts, so this sets its record count to 65535 too, against one
    // real record.
    image.replace(28 + 2, 2, bigEndian16(0xFFFF));
    return image;
}

// Only the first OS/2 entry counts; here its offset points far past the end of the file.
QByteArray unusableFirstEntryFont()
{
    QByteArray image = fontImage({{"OS/2", os2Table(2)}, {"OS/2", os2Table(3)}});
    // Bytes 20-23 hold the first entry's offset. In 32-bit arithmetic 0xFFFFFFF0 + 84 wraps to 68,
    // a position inside the 212-byte image.
    image.replace(12 + 8, 4, bigEndian32(0xFFFFFFF0));
    return image;
}

QList<Fixture> buildCatalogue()
{
    const QByteArray sixtyFour(64, 'a');
    const QByteArray sixtyThree(63, 'b');
    // Among the hand-made rows, three-bytes ends inside the version, header-only-50 has 50 bytes
    // and a table count of zero, and os2-past-end drops the last byte, so the 84-byte table at 28
    // would end at 112 in a 111-byte file.
    QList<Fixture> fixtures = {
        {u"empty"_s, {}},
        {u"three-bytes"_s, QByteArray("\0\1\0", 3)},
        {u"header-only-50"_s, QByteArray("\0\1\0\0", 4) + QByteArray(46, '\0')},
        {u"family-49"_s, familyFont(0)},
        {u"family-50"_s, familyFont(1)},
        {u"complete"_s, completeFont()},
        {u"otto"_s, completeFont("OTTO")},
        {u"os2-lowercase"_s,
         fontImage({{"os/2", os2Table(2)}, {"name", nameTable({{.nameID = 3, .text = "x"}})}})},
        {u"os2-at-10"_s, os2AtOffset(10)},
        {u"os2-at-11"_s, os2AtOffset(11)},
        {u"os2-ends-at-end"_s, fontImage({{"OS/2", os2Table(2)}})},
        {u"os2-past-end"_s, fontImage({{"OS/2", os2Table(2)}}).chopped(1)},
        {u"os2-first-entry-unusable"_s, unusableFirstEntryFont()},
        {u"two-name-tables"_s, fontImage({{"name", nameTable({{.nameID = 3, .text = "first"}})},
                                          {"name", nameTable({{.nameID = 3, .text = "second"}})}})},
        {u"too-many-tables"_s, tooManyTablesFont()},
        {u"windows-utf16"_s,
         fontImage(
             {{"name", nameTable({
                           {.platformID = 3, .nameID = 1, .text = utf16BigEndian(u"Tolvex")},
                           {.platformID = 3, .nameID = 3, .text = utf16BigEndian(u"Tolvex 4.001")},
                       })}})},
        {u"name-lengths"_s, fontImage({{"name", nameTable({
                                                    {.nameID = 0, .text = sixtyFour},
                                                    {.nameID = 0, .text = sixtyThree},
                                                    {.nameID = 1, .text = sixtyFour},
                                                    {.nameID = 3, .text = QByteArray(63, 'c')},
                                                    {.nameID = 4, .text = {}},
                                                    {.nameID = 4, .text = "x"},
                                                    {.nameID = 5, .text = "y", .length = 0xFFFF},
                                                })}})},
        {u"mac-windows-order"_s,
         fontImage({{"name", nameTable({
                                 {.platformID = 1, .nameID = 3, .text = "mac"},
                                 {.platformID = 3, .nameID = 3, .text = utf16BigEndian(u"win")},
                                 {.platformID = 3, .nameID = 4, .text = utf16BigEndian(u"win")},
                                 {.platformID = 1, .nameID = 4, .text = "mac"},
                             })}})},
        {u"string-past-end"_s, stringPastEndFont()},
        {u"undecodable"_s,
         fontImage({{"name", nameTable({
                                 {.nameID = 1, .text = "T\xC3\xB6lvex"},
                                 {.platformID = 3, .nameID = 3, .text = utf16BigEndian(u"\u00E9A")},
                                 {.nameID = 4,
                                  .text = "\xEF\xBB\xBF"
                                          "A"},
                                 {.nameID = 5, .text = "A\xC3"},
                             })}})},
    };
    return fixtures;
}

} // namespace

const QList<Fixture> &catalogue()
{
    // Built on the first call and kept for the rest of the run; C++ runs this initialization once,
    // even with concurrent callers.
    static const QList<Fixture> fixtures = buildCatalogue();
    return fixtures;
}

// Linear search that returns the first fixture with the name; an unknown name prints to stderr and
// aborts, so a misspelt name never yields an empty image.
QByteArray fixture(QStringView name)
{
    for (const Fixture &f : catalogue()) {
        if (f.name == name)
            return f.image;
    }
    std::fprintf(stderr, "unknown font fixture %s\n", qPrintable(name.toString()));
    std::abort();
}

} // namespace FontFixtures
