/*
 * Checks the fixed choice lists and the button palette from symboltables.h against literal
 * expectations. lists runs once per lists_data row: it compares a list function's result entry by
 * entry and checks that no entry repeats. weldTypeCorners does the same for the longer weld-type
 * list but pins only its size and a few positions. palette expands the compact designRows table
 * through numbers() into one expected PaletteButton per button. It then matches each shipped
 * button to its expected one by number and compares every field.
 */
#include "symboltables.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
QStringList itemsOf(std::initializer_list<char16_t> units)
{
    QStringList items{QString()};
    for (char16_t u : units)
        items << QString(QChar(u));
    return items;
}

// Expands comma-separated single numbers and inclusive ranges in written order: "16-26,130,27-29"
// gives 16 to 26, then 130, then 27 to 29, fifteen values. A range whose first number exceeds its
// second adds nothing, and a part that is not a number adds 0 through toInt.
QList<int> numbers(const QString &list)
{
    QList<int> values;
    for (const QString &part : list.split(u',')) {
        if (part.contains(u'-')) {
            const auto range = part.split(u'-');
            for (int n = range[0].toInt(); n <= range[1].toInt(); ++n)
                values << n;
        } else {
            values << part.toInt();
        }
    }
    return values;
}

// The palette as the design lays it out: one row of buttons at a time.
struct Row
{
    int tab;
    int y;
    QString buttons; // "16-26,130,27-29"
    // Space-separated hexadecimal code units, one per entry of buttons, read with toUShort in base
    // 16.
    QString characters;
    QString xs;
    QString widths; // a single value means every button of the row
};

// clang-format off
const Row designRows[] = {
    {1,  4, u"1-15"_s, u"C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC CD CE"_s,
        u"2,26,51,76,100,125,150,175,199,224,249,273,298,323,348"_s, u"24"_s},
    {1, 27, u"16-26,130,27-29"_s, u"CF D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 18B A1 B1 B0"_s,
        u"2,26,51,76,100,125,150,174,199,224,249,274,298,323,348"_s, u"24,24,24,24,24,24,24,25,24,24,24,22,24,24,24"_s},
    {1, 50, u"30-43"_s, u"FB E8 E7 E1 E2 E3 E5 E4 E6 B2 B3 FF 2013 BA"_s,
        u"2,28,55,81,108,135,161,188,214,241,268,294,321,348"_s, u"25"_s},
    {1, 74, u"44-59"_s, u"EB EC ED EE EF F0 F1 F2 F3 F4 F5 F6 F7 F9 FA 3CD"_s,
        u"2,25,49,73,97,121,145,169,192,216,240,264,288,312,336,360"_s, u"24,24,24,24,24,24,24,24,24,24,24,24,24,24,25,25"_s},
    {1, 97, u"60-66,129,67-72"_s, u"E9 EA B9 B6 3C7 E0 2022 18A DF DE DD 2026 17E 178"_s,
        u"1,36,62,86,110,152,177,199,218,242,266,294,318,342"_s, u"24,24,24,24,24,24,22,20,24,24,24,24,24,24"_s},
    {2,  4, u"73-86"_s, u"FE BF AC DB DA B4 BB AB 401 402 403 404 3C9 3CA"_s,
        u"4,30,57,84,111,138,165,191,218,245,272,299,326,355"_s, u"27"_s},
    {2, 30, u"87-100"_s, u"201A 2020 2021 2C6 2030 160 2039 152 192 A2 FD 3CB 3CC 405"_s,
        u"4,30,57,84,111,138,165,192,219,246,273,300,327,355"_s, u"25,25,29,27,29,27,29,25,25,25,25,27,27,27"_s},
    {2, 54, u"101-114"_s, u"2018 2019 201C 201D 201E A8 B8 153 AE 2DC 161 AF 3C8 3CE"_s,
        u"4,31,58,85,112,139,166,193,220,247,274,301,328,356"_s, u"29,27,25,25,27,25,25,25,25,25,25,25,25,26"_s},
    {2, 80, u"115-128"_s, u"2500 2502 250C 2510 2514 2518 251C 2524 252C 2534 253C 2550 2551 2552"_s,
        u"4,31,58,85,112,139,166,194,221,248,275,302,329,357"_s, u"29,27,27,27,25,27,27,27,27,27,27,27,27,25"_s},
};
// clang-format on
} // namespace

class TestSymbolTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lists_data();
    void lists();
    void weldTypeCorners();
    void palette();
};

// Every expected list starts with an empty entry; presets are written out in full because their
// entries are four characters long.
void TestSymbolTables::lists_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("symbols") << SymbolItems()
                             << itemsOf({0xFB, 0xFC, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8,
                                         0xB2, 0xB3, 0xFF, 0xBA});
    QTest::newRow("conditions") << ConditionItems()
                                << itemsOf({0xDD, 0xDE, 0xDF, 0x2026, 0x0178, 0x017E, 0x03C7});
    QTest::newRow("composite") << CompositeItems()
                               << itemsOf({0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C,
                                           0x2524, 0x252C, 0x2534, 0x253C, 0x2550, 0x2551, 0x2552});
    QTest::newRow("weld front") << WeldFrontItems()
                                << itemsOf({0x0101, 0x0105, 0x0107, 0x0109, 0x010C, 0x010D, 0x0110,
                                            0x010B, 0x013D, 0x013F});
    QTest::newRow("weld end") << WeldEndItems()
                              << itemsOf({0x0102, 0x0106, 0x0108, 0x010A, 0x010E, 0x010F, 0x013C,
                                          0x013E, 0x0104});
    QTest::newRow("datum letters")
        << DatumLetterItems()
        << (QStringList{QString()} +
            u"A B C D E F G H I J K L M N O P Q R S T U V W X Y Z"_s.split(u' '));
    QTest::newRow("presets") << TolerancePresetItems()
                             << QStringList{QString(),
                                            u"\u00F9\u00EE\u00EE\u00EF"_s,
                                            u"\u00F9\u00EE\u00EE\u00F0"_s,
                                            u"\u00F9\u00EE\u00EE\u00F2"_s,
                                            u"\u00F9\u00EE\u00EE\u00F3"_s,
                                            u"\u00F9\u00EE\u00EF\u00EE"_s,
                                            u"\u00F9\u00EE\u00EF\u00F3"_s,
                                            u"\u00F9\u00EE\u00F0\u00EE"_s};
    QTest::newRow("font sizes") << FontSizeItems()
                                << QStringList{QString(), u"8"_s,  u"9"_s,  u"10"_s, u"11"_s,
                                               u"12"_s,   u"14"_s, u"16"_s, u"18"_s, u"20"_s,
                                               u"24"_s,   u"28"_s, u"36"_s};
}

void TestSymbolTables::lists()
{
    QFETCH(QStringList, items);
    QFETCH(QStringList, expected);
    QCOMPARE(items, expected);
    // A set drops repeats, so equal sizes mean no entry occurs twice, the empty one included.
    QCOMPARE(QSet<QString>(items.cbegin(), items.cend()).size(), items.size());
}

// Pins only the size, the empty first entry and seven positions at both ends; the other forty
// entries are checked only for being distinct.
void TestSymbolTables::weldTypeCorners()
{
    const QStringList items = WeldTypeItems();
    QCOMPARE(items.size(), 48);
    QVERIFY(items.at(0).isEmpty());
    const QList<std::pair<int, char16_t>> corners = {{1, 0x0103},  {2, 0x0111},  {3, 0x0112},
                                                     {44, 0x013B}, {45, 0x0142}, {46, 0x0141},
                                                     {47, 0x0140}};
    for (const auto &[index, code] : corners)
        QCOMPARE(items.at(index), QString(QChar(code)));
    QCOMPARE(QSet<QString>(items.cbegin(), items.cend()).size(), items.size());
}

// Expected buttons are built in design order, but shipped buttons are looked up by number, so the
// shipped order does not matter.
void TestSymbolTables::palette()
{
    QList<PaletteButton> expected;
    for (const Row &row : designRows) {
        const QList<int> buttons = numbers(row.buttons);
        const QStringList characters = row.characters.split(u' ');
        const QList<int> xs = numbers(row.xs);
        QList<int> widths = numbers(row.widths);
        // One width stands for the whole row: the first row of tab 1 has fifteen buttons, so "24"
        // becomes fifteen 24s.
        if (widths.size() == 1)
            widths = QList<int>(buttons.size(), widths.front());
        // A design row whose lists differ in length fails here rather than pairing characters,
        // edges and widths with the wrong buttons.
        QCOMPARE(characters.size(), buttons.size());
        QCOMPARE(xs.size(), buttons.size());
        QCOMPARE(widths.size(), buttons.size());
        for (int i = 0; i < buttons.size(); ++i) {
            const int n = buttons[i];
            // fontSize is 10 for button 60 alone and 15 for every other button; styledFont is true
            // only for 129 and 130, the two numbers written out of sequence in their rows.
            expected.append({n, char16_t(characters[i].toUShort(nullptr, 16)), row.tab, xs[i],
                             row.y, widths[i], n == 60 ? 10 : 15, n == 129 || n == 130});
        }
    }

    const QList<PaletteButton> &buttons = PaletteButtons();
    QCOMPARE(buttons.size(), 130);
    QSet<int> seenNumbers;
    QSet<char16_t> seenCharacters;
    for (const PaletteButton &b : buttons) {
        seenNumbers.insert(b.number);
        seenCharacters.insert(b.character);
        // A shipped button whose number has no design entry fails with a message naming it, such
        // as SpeedButton131.
        auto match = std::find_if(expected.cbegin(), expected.cend(),
                                  [&](const PaletteButton &e) { return e.number == b.number; });
        QVERIFY2(match != expected.cend(), qPrintable(u"SpeedButton%1"_s.arg(b.number)));
        // Widens every field, character and flag included, into one QList<int>, so a mismatch is
        // reported as a whole record.
        const auto fields = [](const PaletteButton &p) {
            return QList<int>{p.number, p.character, p.tab,      p.x,
                              p.y,      p.width,     p.fontSize, p.styledFont};
        };
        QCOMPARE(fields(b), fields(*match));
    }
    // The design rows hold 130 buttons (74 on tab 1, 56 on tab 2), so 130 distinct shipped
    // numbers, each found above, mean every design button appears exactly once.
    QCOMPARE(seenNumbers.size(), 130);
    QCOMPARE(seenCharacters.size(), 130);
}

// No QApplication is created; the tests only compare strings and values.
QTEST_APPLESS_MAIN(TestSymbolTables)
#include "test_symboltables.moc"
