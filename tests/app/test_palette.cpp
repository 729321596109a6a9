/*
 * Checks the window's symbol palette against a table of button rows: each numbered tool button's
 * tab page, geometry, text and font, and that clicking it puts its character into the Top or
 * Bottom line and onto the clipboard. paletteRows drives both layout and
 * everyButtonInsertsItsCharacter. buttonName maps a button number to an object name, and
 * clickButton raises the button's page before clicking. init builds a new FormFixture before each
 * test function and each data row of insertAtCaret, and cleanup destroys it, so no text, clipboard
 * or tab choice carries from one case to the next.
 */
#include "formfixture.h"

#include "editselection.h"

#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QToolButton>

#include <cstdlib>

using namespace Qt::StringLiterals;

// The symbol palette in the window: its 130 buttons as laid out, and their clicks.
class TestPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { fixture = std::make_unique<FormFixture>(); }
    void cleanup() { fixture.reset(); }

    void layout();
    void everyButtonInsertsItsCharacter();
    void insertAtCaret_data();
    void insertAtCaret();

private:
    // Owns the form under test; cleanup resets it before the next init replaces it.
    std::unique_ptr<FormFixture> fixture;
};

namespace {
// One row of buttons on one tab page. The four lists run in parallel: entry i of characters, x and
// width describes button buttons[i], and layout checks that their sizes agree before indexing.
struct PaletteRow
{
    // Object name of the tab page that must be the button's parent widget.
    const char16_t *page;
    // Top edge shared by the whole row; layout requires a height of 22 for every button.
    int y;
    // Button numbers from left to right, not always ascending: 130 and 129 sit among lower
    // numbers.
    QList<int> buttons;
    // The single UTF-16 unit each button shows and inserts, so one QChar holds it.
    QList<char16_t> characters;
    QList<int> x;
    QList<int> width;
};

// One entry per row of buttons, left to right.
// clang-format off
const PaletteRow paletteRows[] = {
    {u"TabItem2", 4,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
     {0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE},
     {2, 26, 51, 76, 100, 125, 150, 175, 199, 224, 249, 273, 298, 323, 348},
     {24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24}},
    {u"TabItem2", 27,
     {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 130, 27, 28, 29},
     {0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x018B, 0x00A1, 0x00B1, 0x00B0},
     {2, 26, 51, 76, 100, 125, 150, 174, 199, 224, 249, 274, 298, 323, 348},
     {24, 24, 24, 24, 24, 24, 24, 25, 24, 24, 24, 22, 24, 24, 24}},
    {u"TabItem2", 50,
     {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43},
     {0x00FB, 0x00E8, 0x00E7, 0x00E1, 0x00E2, 0x00E3, 0x00E5, 0x00E4, 0x00E6, 0x00B2, 0x00B3, 0x00FF, 0x2013, 0x00BA},
     {2, 28, 55, 81, 108, 135, 161, 188, 214, 241, 268, 294, 321, 348},
     {25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25}},
    {u"TabItem2", 74,
     {44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59},
     {0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F9, 0x00FA, 0x03CD},
     {2, 25, 49, 73, 97, 121, 145, 169, 192, 216, 240, 264, 288, 312, 336, 360},
     {24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 25, 25}},
    {u"TabItem2", 97,
     {60, 61, 62, 63, 64, 65, 66, 129, 67, 68, 69, 70, 71, 72},
     {0x00E9, 0x00EA, 0x00B9, 0x00B6, 0x03C7, 0x00E0, 0x2022, 0x018A, 0x00DF, 0x00DE, 0x00DD, 0x2026, 0x017E, 0x0178},
     {1, 36, 62, 86, 110, 152, 177, 199, 218, 242, 266, 294, 318, 342},
     {24, 24, 24, 24, 24, 24, 22, 20, 24, 24, 24, 24, 24, 24}},
    {u"TabItem3", 4,
     {73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86},
     {0x00FE, 0x00BF, 0x00AC, 0x00DB, 0x00DA, 0x00B4, 0x00BB, 0x00AB, 0x0401, 0x0402, 0x0403, 0x0404, 0x03C9, 0x03CA},
     {4, 30, 57, 84, 111, 138, 165, 191, 218, 245, 272, 299, 326, 355},
     {27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27, 27}},
    {u"TabItem3", 30,
     {87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100},
     {0x201A, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0192, 0x00A2, 0x00FD, 0x03CB, 0x03CC, 0x0405},
     {4, 30, 57, 84, 111, 138, 165, 192, 219, 246, 273, 300, 327, 355},
     {25, 25, 29, 27, 29, 27, 29, 25, 25, 25, 25, 27, 27, 27}},
    {u"TabItem3", 54,
     {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114},
     {0x2018, 0x2019, 0x201C, 0x201D, 0x201E, 0x00A8, 0x00B8, 0x0153, 0x00AE, 0x02DC, 0x0161, 0x00AF, 0x03C8, 0x03CE},
     {4, 31, 58, 85, 112, 139, 166, 193, 220, 247, 274, 301, 328, 356},
     {29, 27, 25, 25, 27, 25, 25, 25, 25, 25, 25, 25, 25, 26}},
    {u"TabItem3", 80,
     {115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128},
     {0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C, 0x2550, 0x2551, 0x2552},
     {4, 31, 58, 85, 112, 139, 166, 194, 221, 248, 275, 302, 329, 357},
     {29, 27, 27, 27, 25, 27, 27, 27, 27, 27, 27, 27, 27, 25}},
};
// clang-format on

QString buttonName(int number)
{
    // For example, 7 gives SpeedButton7; buttons are looked up by this name only.
    return u"SpeedButton%1"_s.arg(number);
}

QToolButton *button(TMainForm *form, int number)
{
    // Searches every descendant of the form and gives null when no button has the name, which
    // layout reports by that name.
    return form->findChild<QToolButton *>(buttonName(number));
}

// Brings the button's tab to the front, as a user must before clicking it.
void clickButton(TMainForm *form, QToolButton *b)
{
    // The button's parent must be one of SymbolTabControl's pages. On a page that is not current
    // the button is not visible, and the check below fails. QVERIFY returns only from this helper,
    // so the caller goes on after recording the failure.
    form->SymbolTabControl->setCurrentWidget(b->parentWidget());
    QVERIFY(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
}
} // namespace

// Checks every button in the table, then uses sets to prove that the table holds 130 distinct
// buttons and 130 distinct characters, and that the form has no other SpeedButton.
void TestPalette::layout()
{
    TMainForm *form = fixture->get();
    QSet<int> numbers;
    QSet<QString> characters;
    for (const PaletteRow &row : paletteRows) {
        // The parallel lists must be the same length before they are indexed by i.
        QCOMPARE(row.characters.size(), row.buttons.size());
        QCOMPARE(row.x.size(), row.buttons.size());
        QCOMPARE(row.width.size(), row.buttons.size());
        for (qsizetype i = 0; i < row.buttons.size(); ++i) {
            const int n = row.buttons[i];
            QToolButton *b = button(form, n);
            QVERIFY2(b, qPrintable(buttonName(n)));
            // A Latin-1 copy of the name kept in a local, so the messages passed to the QVERIFY2
            // checks below point into live bytes.
            const QByteArray where = buttonName(n).toLatin1();
            QVERIFY2(b->parentWidget(), where.constData());
            QCOMPARE(b->parentWidget()->objectName(), QString::fromUtf16(row.page));
            // For example, the first button of the first row must sit at x 2, y 4 and measure 24
            // by 22.
            QCOMPARE(b->geometry(), QRect(row.x[i], row.y, row.width[i], 22));
            QCOMPARE(b->text(), QString(QChar(row.characters[i])));
            QCOMPARE(b->font().family(), u"Tolvex"_s);
            // Button 60 alone uses a 10-pixel font; every other button uses 15 pixels.
            QCOMPARE(b->font().pixelSize(), n == 60 ? 10 : 15);
            QVERIFY2(b->isEnabled(), where.constData());
            numbers.insert(n);
            characters.insert(b->text());
        }
    }
    // A set drops duplicates, so 130 proves no number repeats. The row sizes
    // 15+15+14+16+14+14+14+14+14 also sum to 130.
    QCOMPARE(numbers.size(), 130);
    // No two buttons may show the same text.
    QCOMPARE(characters.size(), 130);
    // No palette button beyond the table.
    int palette = 0;
    // Counts by name prefix over the whole form. With the count above, this means the form's
    // palette buttons are exactly the table's buttons.
    for (QToolButton *b : form->findChildren<QToolButton *>()) {
        if (b->objectName().startsWith(u"SpeedButton"))
            ++palette;
    }
    QCOMPARE(palette, 130);
}

// Clicks every button in the table in turn. The Top line is cleared before each click, so the line
// and the clipboard must then each hold just that button's character.
void TestPalette::everyButtonInsertsItsCharacter()
{
    TMainForm *form = fixture->get();
    for (const PaletteRow &row : paletteRows) {
        for (qsizetype i = 0; i < row.buttons.size(); ++i) {
            const QString c(QChar(row.characters[i]));
            form->TopDisplayEdit->clear();
            clickButton(form, button(form, row.buttons[i]));
            QCOMPARE(form->TopDisplayEdit->text(), c);
            QCOMPARE(FormFixture::clipboard(), c);
        }
    }
}

// Each row gives the line (0 Top, 1 Bottom), its starting text, the selection anchor and caret,
// the button and the number of clicks, and then the text and caret expected afterwards.
void TestPalette::insertAtCaret_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");

    // clang-format off
    QTest::newRow("empty line")        << 0 << QString() << 0 << 0 << 44 << 1 << u"\u00EB"_s << 1;
    QTest::newRow("caret at 0")        << 0 << u"AB"_s << 0 << 0 << 45 << 1 << u"\u00ECAB"_s << 1;
    QTest::newRow("caret inside")      << 0 << u"AB"_s << 1 << 1 << 45 << 1 << u"A\u00ECB"_s << 2;
    QTest::newRow("caret at the end")  << 0 << u"AB"_s << 2 << 2 << 45 << 1 << u"AB\u00EC"_s << 3;
    // A selection is not replaced: the character goes in at the caret. Anchor 1 and caret 3 in
    // ABCD insert after C, and the caret ends at 4.
    QTest::newRow("selection forward") << 0 << u"ABCD"_s << 1 << 3 << 46 << 1 << u"ABC\u00EDD"_s << 4;
    // The same selection made backwards leaves the caret at 1, so the insertion comes after A and
    // the caret ends at 2.
    QTest::newRow("selection backwards") << 0 << u"ABCD"_s << 3 << 1 << 46 << 1 << u"A\u00EDBCD"_s << 2;
    // Selecting the whole line leaves the caret at 4, so the character is appended and the caret
    // ends at 5.
    QTest::newRow("whole line selected") << 0 << u"ABCD"_s << 0 << 4 << 65 << 1 << u"ABCD\u00E0"_s << 5;
    // Three clicks at caret 1 insert three copies one after another, and the caret moves from 1 to
    // 4.
    QTest::newRow("three clicks")      << 0 << u"AB"_s << 1 << 1 << 44 << 3 << u"A\u00EB\u00EB\u00EBB"_s << 4;
    QTest::newRow("small-font button") << 0 << u"AB"_s << 1 << 1 << 60 << 1 << u"A\u00E9B"_s << 2;
    QTest::newRow("second palette tab") << 0 << u"AB"_s << 0 << 0 << 128 << 1 << u"\u2552AB"_s << 1;
    QTest::newRow("bottom, empty")     << 1 << QString() << 0 << 0 << 130 << 1 << u"\u018B"_s << 1;
    QTest::newRow("bottom, inside")    << 1 << u"AB"_s << 1 << 1 << 115 << 2 << u"A\u2500\u2500B"_s << 3;
    QTest::newRow("bottom, selection") << 1 << u"ABCD"_s << 0 << 2 << 129 << 1 << u"AB\u018ACD"_s << 3;
    // As long as QLineEdit allows by default: the insertion loses nothing at the end.
    QTest::newRow("long line") << 0 << QString(32767, u'A') << 1 << 1 << 45 << 1 << u"A\u00EC"_s + QString(32766, u'A') << 2;
    // clang-format on
}

// Sets up one line with text and a selection, clicks a button one or more times, and checks the
// text, caret, selection, focus, edit tab and clipboard.
void TestPalette::insertAtCaret()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(int, number);
    QFETCH(int, clicks);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);

    TMainForm *form = fixture->get();
    if (line == 1) {
        // The Bottom line can be reached only in the "Image Only and Composite" view.
        form->ImageOnly->setChecked(true);
        QTabBar *bar = form->EditTabControl->tabBar();
        // Clicks the middle of tab 1's rectangle, as a user would, instead of setting the index
        // directly.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(form->EditTabControl->currentIndex(), 1);
    }
    KeyLineEdit *target = line == 1 ? form->BottomDisplayEdit : form->TopDisplayEdit;
    KeyLineEdit *other = line == 1 ? form->TopDisplayEdit : form->BottomDisplayEdit;
    // The other line gets known text, TOP when the Bottom line is under test and empty otherwise,
    // so the test can show later that it was left alone.
    const QString otherText = line == 1 ? u"TOP"_s : QString();
    other->setText(otherText);
    target->setText(text);
    // Away from the line first: a line that loses the focus drops its selection.
    form->ClipboardButton->setFocus();
    QVERIFY(form->ClipboardButton->hasFocus());
    // Sets the anchor first, then extends the selection by caret minus anchor. That amount is
    // negative for a backwards selection: anchor 3 and caret 1 give -2.
    target->setCursorPosition(anchor);
    target->cursorForward(true, caret - anchor);
    QCOMPARE(target->cursorPosition(), caret);
    QCOMPARE(SelLength(target), std::abs(caret - anchor));
    // A marker on the clipboard, so the final check proves the clicks copied text rather than
    // finding old content.
    QGuiApplication::clipboard()->setText(u"before"_s);

    QToolButton *b = button(form, number);
    QVERIFY(b);
    for (int i = 0; i < clicks; ++i)
        clickButton(form, b);

    QCOMPARE(target->text(), expected);
    QCOMPARE(target->cursorPosition(), expectedCaret);
    // After the clicks no text stays selected, and the focus is back on the target line even
    // though a button was clicked.
    QVERIFY(!target->hasSelectedText());
    QVERIFY(target->hasFocus());
    // A palette click must not switch the edit tab.
    QCOMPARE(form->EditTabControl->currentIndex(), line);
    // The character goes into the active line only; the clipboard always gets the Top line.
    QCOMPARE(other->text(), otherText);
    QCOMPARE(FormFixture::clipboard(), form->TopDisplayEdit->text());
}

QTEST_MAIN(TestPalette)
#include "test_palette.moc"
