/*
 * Checks that KeyLineEdit takes text longer than QLineEdit's default limit of 32767 characters in
 * each of four ways: setText, insert at the caret, paste with Ctrl+V and a typed key. Each row
 * builds the edit inside a window, sets the starting text and caret, applies one way and compares
 * the whole result.
 */
#include "keylineedit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

class TestKeyLineEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noLengthLimit_data();
    void noLengthLimit();
};

namespace {
// Longer than the 32767 characters that QLineEdit allows by default.
const QString longText(40000, u'A');
} // namespace

void TestKeyLineEdit::noLengthLimit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text written") << u"BC"_s << 1 << u"setText"_s << longText;
    // The inserted character goes at caret 1, after the first A of the long text.
    QTest::newRow("inserted at the caret")
        << longText << 1 << u"insert"_s << u"A\u00EC"_s + longText.sliced(1);
    // Pasted at caret 1 of "BC", the long text lands between B and C.
    QTest::newRow("pasted by key") << u"BC"_s << 1 << u"paste"_s << u"B"_s + longText + u"C"_s;
    QTest::newRow("typed at the end") << longText << 40000 << u"type"_s << longText + u"X"_s;
}

void TestKeyLineEdit::noLengthLimit()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, way);
    QFETCH(QString, expected);

    QWidget window;
    window.setObjectName(u"window"_s);
    auto *edit = new KeyLineEdit(&window);
    edit->setObjectName(u"edit"_s);
    edit->setText(before);
    edit->setCursorPosition(caret);

    if (way == u"setText") {
        edit->setText(longText);
    } else if (way == u"insert") {
        edit->insert(u"\u00EC"_s);
    } else if (way == u"paste") {
        // This replaces the system clipboard's text for the rest of the run.
        QGuiApplication::clipboard()->setText(longText);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClick(edit, 'X');
    }
    // Comparing sizes first gives a short failure message before the full 40000-character
    // comparison.
    QCOMPARE(edit->text().size(), expected.size());
    QCOMPARE(edit->text(), expected);
}

QTEST_MAIN(TestKeyLineEdit)
#include "test_keylineedit.moc"
