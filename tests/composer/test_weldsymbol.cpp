/*
 * Tests the weld-symbol text mapping, the composing of a whole symbol and the upper-casing of
 * typed keys. mapping checks each typed string against both rows of MapWeldText. workedExample and
 * emptyInputsLeaveNuls fix where ComposeWeldSymbol places each WeldInputs field. keyUpperCasing
 * checks UpperCaseWeldKey one character at a time.
 */
#include "weldsymbol.h"

#include "testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestWeldSymbol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mapping_data();
    void mapping();
    void workedExample();
    void emptyInputsLeaveNuls();
    void keyUpperCasing_data();
    void keyUpperCasing();
};

// In these rows each below code is the above code minus 0x191: 'A' gives 0x0391 above and 0x0200
// below. Space is the exception and gives 0x0390 in both rows. Capitals, digits, '(' and '.' are
// mapped, and anything else, lower case included, is dropped.
void TestWeldSymbol::mapping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("above");
    QTest::addColumn<QString>("below");

    QTest::newRow("R is not skipped") << u"R"_s << codes({0x03A2}) << codes({0x0211});
    QTest::newRow("R2.5") << u"R2.5"_s << codes({0x03A2, 0x03B9, 0x03B5, 0x03BC})
                          << codes({0x0211, 0x0228, 0x0224, 0x022B});
    QTest::newRow("letter ends") << u"AZ"_s << codes({0x0391, 0x03AA}) << codes({0x0200, 0x0219});
    QTest::newRow("sign ends") << u"(9"_s << codes({0x03AF, 0x03C0}) << codes({0x021E, 0x022F});
    QTest::newRow("space") << u" "_s << codes({0x0390}) << codes({0x0390});
    QTest::newRow("outside the map") << u"!#:;<=>?@[]_`{az\u00E9\u0391"_s << QString() << QString();
    QTest::newRow("lower case dropped, rest kept")
        << u"wEld"_s << codes({0x0395}) << codes({0x0204});
}

void TestWeldSymbol::mapping()
{
    QFETCH(QString, typed);
    QFETCH(QString, above);
    QFETCH(QString, below);
    QCOMPARE(MapWeldText(typed, WeldRow::Above), above);
    QCOMPARE(MapWeldText(typed, WeldRow::Below), below);
}

void TestWeldSymbol::workedExample()
{
    // The fields come out in order, and empty texts add nothing. The first text takes above codes
    // ("A 1"), the fourth below codes ("6" gives 0x022C), and the three characters are kept even
    // when NUL.
    const WeldInputs in{QChar(u'\u0101'), u"A 1"_s, QString(),   QChar(u'\u0103'),
                        QString(),        u"6"_s,   QChar(u'\0')};
    QCOMPARE(ComposeWeldSymbol(in),
             codes({0x0101, 0x0391, 0x0390, 0x03B8, 0x0103, 0x022C, 0x0000}));
}

void TestWeldSymbol::emptyInputsLeaveNuls()
{
    // The three characters stay as NULs even when every text is empty.
    const WeldInputs empty{QChar(u'\0'), {}, {}, QChar(u'\0'), {}, {}, QChar(u'\0')};
    QCOMPARE(ComposeWeldSymbol(empty), codes({0, 0, 0}));

    // Texts alternate rows: the first and third take above codes, the second and fourth below
    // codes.
    const WeldInputs textsOnly{QChar(u'\0'), u"A"_s, u"B"_s,      QChar(u'\0'),
                               u"C"_s,       u"D"_s, QChar(u'\0')};
    QCOMPARE(ComposeWeldSymbol(textsOnly), codes({0, 0x0391, 0x0201, 0, 0x0393, 0x0203, 0}));
}

// Only a to z are raised. '`' and '{', the code units on either side of that range, pass
// unchanged, as do accented letters and a null QChar.
void TestWeldSymbol::keyUpperCasing_data()
{
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<QChar>("inserted");
    QTest::newRow("a") << QChar(u'a') << QChar(u'A');
    QTest::newRow("z") << QChar(u'z') << QChar(u'Z');
    QTest::newRow("capital") << QChar(u'W') << QChar(u'W');
    QTest::newRow("digit") << QChar(u'5') << QChar(u'5');
    QTest::newRow("backtick") << QChar(u'`') << QChar(u'`');
    QTest::newRow("brace") << QChar(u'{') << QChar(u'{');
    QTest::newRow("e acute") << QChar(u'\u00E9') << QChar(u'\u00E9');
    QTest::newRow("no character") << QChar() << QChar();
}

void TestWeldSymbol::keyUpperCasing()
{
    QFETCH(QChar, typed);
    QFETCH(QChar, inserted);
    QCOMPARE(UpperCaseWeldKey(typed), inserted);
}

QTEST_APPLESS_MAIN(TestWeldSymbol)
#include "test_weldsymbol.moc"
