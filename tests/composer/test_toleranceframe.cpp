/*
 * Tests the tolerance-frame composer and its two character mappings. grammar turns each
 * grammar_data row into ToleranceInputs, where 0 or a blank means no choice, and compares
 * ComposeToleranceFrame's string with the expected one. The rows pin which separators appear
 * between cells and which inputs are dropped. toleranceText checks MapToleranceText on typed text,
 * that the length is kept except for a lone space, and that mapping a second time changes nothing.
 */
#include "toleranceframe.h"

#include "testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Zero becomes no choice, so a table row cannot ask for the character U+0000 itself.
std::optional<QChar> pick(char16_t c)
{
    return c ? std::optional<QChar>(QChar(c)) : std::nullopt;
}

} // namespace

class TestToleranceFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void grammar_data();
    void grammar();
    void boxedLetters();
    void toleranceText_data();
    void toleranceText();
};

void TestToleranceFrame::grammar_data()
{
    QTest::addColumn<int>("symbol");
    QTest::addColumn<bool>("dia");
    QTest::addColumn<QString>("tolerance");
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("datums");     // three letters, blank for none
    QTest::addColumn<QString>("conditions"); // three characters, blank for none
    QTest::addColumn<QString>("expected");

    // The mapping of "0.05", as the first toleranceText row expects.
    const QString toleranceOf005 = codes({0xEE, 0xF9, 0xEE, 0xF3});
    // clang-format off
    QTest::newRow("all inputs") << 0xFB << true << toleranceOf005 << 0xDD << u"ABC"_s << u"\u00DE  "_s
        << codes({0xEB, 0xFB, 0xEC, 0xE0, 0xEE, 0xF9, 0xEE, 0xF3, 0xDD, 0xEC, 0xC0, 0xDE, 0xEC, 0xC1, 0xEC, 0xC2, 0xED});
    QTest::newRow("symbol and datum 1") << 0xFB << false << QString() << 0 << u"A  "_s << u"   "_s
        << codes({0xEB, 0xFB, 0xEC, 0xC0, 0xED});
    QTest::newRow("preset only") << 0 << false << codes({0xF9, 0xEE, 0xEE, 0xF3}) << 0 << u"   "_s << u"   "_s
        << codes({0xEB, 0xF9, 0xEE, 0xEE, 0xF3, 0xED});
    // Datum 2 with no datum 1 gets no 0xEC before it; the next row expects the same of datum 3
    // when datum 2 is blank.
    QTest::newRow("datum 2 without datum 1") << 0xFB << false << QString() << 0 << u" B "_s << u"   "_s
        << codes({0xEB, 0xFB, 0xC1, 0xED});
    QTest::newRow("datum 3 without datum 2") << 0xFB << false << QString() << 0 << u"A C"_s << u"\u00DE  "_s
        << codes({0xEB, 0xFB, 0xEC, 0xC0, 0xDE, 0xC2, 0xED});
    // A datum condition whose datum letter is blank is dropped.
    QTest::newRow("datum condition without its letter") << 0xFB << false << QString() << 0 << u"   "_s << u"\u00DE\u00DF\u00DD"_s
        << codes({0xEB, 0xFB, 0xED});
    QTest::newRow("only the diameter") << 0 << true << QString() << 0 << u"   "_s << u"   "_s
        << codes({0xEB, 0xE0, 0xED});
    QTest::newRow("only a symbol") << 0xE5 << false << QString() << 0 << u"   "_s << u"   "_s
        << codes({0xEB, 0xE5, 0xED});
    QTest::newRow("symbol and condition") << 0xFB << false << QString() << 0xDD << u"   "_s << u"   "_s
        << codes({0xEB, 0xFB, 0xEC, 0xDD, 0xED});
    QTest::newRow("tolerance without symbol") << 0 << false << codes({0xEF}) << 0 << u"   "_s << u"   "_s
        << codes({0xEB, 0xEF, 0xED});
    // Nothing precedes datum 1 here, so no 0xEC comes before it.
    QTest::newRow("datum 1 alone") << 0 << false << QString() << 0 << u"A  "_s << u"   "_s
        << codes({0xEB, 0xC0, 0xED});
    QTest::newRow("datum 3 alone with condition") << 0 << false << QString() << 0 << u"  Z"_s << u"  \u00DF"_s
        << codes({0xEB, 0xD9, 0xDF, 0xED});
    QTest::newRow("tolerance cell then datums") << 0 << true << QString() << 0 << u"AB "_s << u"   "_s
        << codes({0xEB, 0xE0, 0xEC, 0xC0, 0xEC, 0xC1, 0xED});
    // With nothing chosen, even the enclosing 0xEB and 0xED pair is left out.
    QTest::newRow("nothing chosen") << 0 << false << QString() << 0 << u"   "_s << u"   "_s << QString();
    // clang-format on
}

void TestToleranceFrame::grammar()
{
    QFETCH(int, symbol);
    QFETCH(bool, dia);
    QFETCH(QString, tolerance);
    QFETCH(int, condition);
    QFETCH(QString, datums);
    QFETCH(QString, conditions);
    QFETCH(QString, expected);

    ToleranceInputs in;
    in.symbol = pick(char16_t(symbol));
    in.diameter = dia;
    in.tolerance = tolerance;
    in.condition = pick(char16_t(condition));
    // The three-character columns fill positions one to three; a blank becomes 0 and so no choice.
    for (int i = 0; i < 3; ++i) {
        in.datum[i] = pick(datums.at(i) == u' ' ? 0 : datums.at(i).unicode());
        in.datumCondition[i] = pick(conditions.at(i) == u' ' ? 0 : conditions.at(i).unicode());
    }
    QCOMPARE(ComposeToleranceFrame(in), expected);
}

void TestToleranceFrame::boxedLetters()
{
    // Letters shift by 0x7F: 'A' (0x41) gives 0xC0 and 'Z' (0x5A) gives 0xD9, while 0xFFFF plus
    // 0x7F is 0x1007E, kept to 16 bits as 0x7E.
    QCOMPARE(BoxedDatumLetter(u'A'), QChar(u'\u00C0'));
    QCOMPARE(BoxedDatumLetter(u'Z'), QChar(u'\u00D9'));
    // Computed on the 16-bit code unit: wraps rather than overflowing.
    QCOMPARE(BoxedDatumLetter(QChar(u'\uFFFF')), QChar(u'\u007E'));
}

// Digits 0 to 9 become 0xEE to 0xF7 in order and '.' becomes 0xF9; every other character, already
// mapped ones included, is kept.
void TestToleranceFrame::toleranceText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0.05") << u"0.05"_s << codes({0xEE, 0xF9, 0xEE, 0xF3});
    QTest::newRow("all digits") << u"0123456789"_s
                                << codes({0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6,
                                          0xF7});
    QTest::newRow("solidus stays") << u"1/2"_s << codes({0xEF, 0x2F, 0xF0});
    QTest::newRow("comma stays") << u"0,5"_s << codes({0xEE, 0x2C, 0xF3});
    QTest::newRow("letter stays") << u"a1"_s << codes({0x61, 0xEF});
    QTest::newRow("font characters stay") << codes({0xEE, 0xF9}) << codes({0xEE, 0xF9});
    // Only a string that is exactly one space is erased; two spaces, or a space among other
    // characters, stay.
    QTest::newRow("lone space erased") << u" "_s << QString();
    QTest::newRow("two spaces stay") << u"  "_s << u"  "_s;
    QTest::newRow("space within text stays") << u"1 2"_s << codes({0xEF, 0x20, 0xF0});
    QTest::newRow("empty") << QString() << QString();
}

void TestToleranceFrame::toleranceText()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    const QString mapped = MapToleranceText(typed);
    QCOMPARE(mapped, expected);
    // Each character maps to one character, so only the lone space changes the length.
    QCOMPARE(mapped.size(), typed == u" " ? 0 : typed.size());
    // Already-mapped text maps to itself, so mapping twice is harmless.
    QCOMPARE(MapToleranceText(mapped), mapped);
}

QTEST_APPLESS_MAIN(TestToleranceFrame)
#include "test_toleranceframe.moc"
