/*
 * Checks how the Weld tab builds the Top line from the front, type and end lists and the four text
 * fields BeforeAbove, BeforeBelow, AfterAbove and AfterBelow. init() gives every test a new
 * FormFixture with symbol tab 3, the Weld tab, shown, and cleanup() destroys it. A build happens
 * when a key is released in a field or when a list's popup closes. Text set from code, or a choice
 * moved with arrow keys on a closed list, waits for the next build. The expected lines put front,
 * BeforeAbove, BeforeBelow, type, AfterAbove, AfterBelow and end in that order, and each build
 * copies a non-empty line to the clipboard.
 */
#include "formfixture.h"

#include <QPushButton>
#include <QTabBar>

using namespace Qt::StringLiterals;

// The Weld tab driven through its controls: key events in the four text fields, the three
// drop-down lists opened and closed like a user does.
class TestWeld : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Resetting the pointer destroys the window after every test, so no state carries into the
    // next test.
    void cleanup() { fixture.reset(); }

    void typedLettersBecomeCapitals();
    void fieldsUseTheirRows_data();
    void fieldsUseTheirRows();
    void fieldOrder();
    void arrowKeyCopiesAgain();
    void pastedLowerCaseStaysInField_data();
    void pastedLowerCaseStaysInField();
    void longTextReachesTheLine();
    void workedExample_data();
    void workedExample();
    void closingAListComposes_data();
    void closingAListComposes();
    void escapeComposesTooWithoutChange();
    void selectionChangeWithoutPopupComposesNothing();
    void replacesToleranceFrame();
    void alwaysTheTopLine();
    void emptyInputsEmptyTopLine();
    void inputsSurviveClear();
    void weldTabForcesTopLine();

private:
    void selectWeldTab();
    TMainForm *form() const { return fixture->get(); }
    KeyLineEdit *fieldNamed(const QString &name) const
    {
        return form()->findChild<KeyLineEdit *>(name);
    }

    // Held by pointer so that init() can build a new fixture before each test.
    std::unique_ptr<FormFixture> fixture;
};

namespace {
// First items of the three lists, as the font numbers them.
constexpr char16_t front1 = 0x0101;
// The digit in each name is the item index, for example front2 is item 2 of WeldFrontCombo, as
// closingAListComposes picks it.
constexpr char16_t front2 = 0x0105;
constexpr char16_t type1 = 0x0103;
constexpr char16_t type2 = 0x0111;
constexpr char16_t type3 = 0x0112;
constexpr char16_t end1 = 0x0102;
constexpr char16_t end2 = 0x0106;

} // namespace

void TestWeld::init()
{
    fixture = std::make_unique<FormFixture>();
    // Every test starts with the Weld tab visible, so its fields can take key events.
    selectWeldTab();
}

void TestWeld::selectWeldTab()
{
    // Symbol tab 3 is the Weld tab; the visibility check confirms the tab's fields are shown.
    clickTab(form()->SymbolTabControl, 3);
    QVERIFY(form()->BeforeAbove->isVisible());
}

void TestWeld::typedLettersBecomeCapitals()
{
    pickWithKeyboard(form()->WeldFrontCombo, 1);
    pickWithKeyboard(form()->WeldTypeCombo, 1);
    // The offscreen platform leaves the activation on the closed drop-down list.
    form()->activateWindow();
    // QTRY_COMPARE waits for the window manager to activate the form before focus is given to the
    // field.
    QTRY_COMPARE(QApplication::activeWindow(), form());
    form()->BeforeAbove->setFocus();
    // The lower case "weld" appears as "WELD" in the field, and the line maps the capitals between
    // the front and type characters.
    QTest::keyClicks(form()->BeforeAbove, u"weld"_s);

    QCOMPARE(form()->BeforeAbove->text(), u"WELD"_s);
    const QString line = codes({front1, 0x03A7, 0x0395, 0x039C, 0x0394, type1});
    QCOMPARE(form()->TopDisplayEdit->text(), line);
    QCOMPARE(FormFixture::clipboard(), line);
    // The builder leaves the focus and the caret in the field being typed in.
    QVERIFY(form()->BeforeAbove->hasFocus());
    // The caret stays at 4, after the last typed letter.
    QCOMPARE(form()->BeforeAbove->cursorPosition(), 4);
}

void TestWeld::fieldsUseTheirRows_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("line");

    // Front, type and end are items 1: the texts sit before or after the type character.
    const QString above = codes({0x03A2, 0x03B9, 0x03B5, 0x03BC, 0x0390, 0x0391, 0x03AA});
    const QString below = codes({0x0211, 0x0228, 0x0224, 0x022B, 0x0390, 0x0200, 0x0219});
    const QString f = codes({front1});
    const QString t = codes({type1});
    const QString e = codes({end1});
    QTest::newRow("BeforeAbove") << u"BeforeAbove"_s << u"r2.5 az"_s << u"R2.5 AZ"_s
                                 << f + above + t + e;
    QTest::newRow("BeforeBelow") << u"BeforeBelow"_s << u"r2.5 az"_s << u"R2.5 AZ"_s
                                 << f + below + t + e;
    QTest::newRow("AfterAbove") << u"AfterAbove"_s << u"r2.5 az"_s << u"R2.5 AZ"_s
                                << f + t + above + e;
    QTest::newRow("AfterBelow") << u"AfterBelow"_s << u"r2.5 az"_s << u"R2.5 AZ"_s
                                << f + t + below + e;
    // Typed characters outside the map stay in the field and give nothing.
    QTest::newRow("unmapped above")
        << u"AfterAbove"_s << u"!#:@[_]`{"_s << u"!#:@[_]`{"_s << f + t + e;
    // Only three of the four typed characters have a mapping in the below row, and the line holds
    // just those three.
    QTest::newRow("unmapped below") << u"BeforeBelow"_s << u"(?9)"_s << u"(?9)"_s
                                    << f + codes({0x021E, 0x022F, 0x021F}) + t + e;
}

void TestWeld::fieldsUseTheirRows()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, line);

    // Items 1 of all three lists are picked first, so every row's line has front, type and end
    // around the field's characters.
    pickWithKeyboard(form()->WeldFrontCombo, 1);
    pickWithKeyboard(form()->WeldTypeCombo, 1);
    pickWithKeyboard(form()->WeldEndCombo, 1);
    KeyLineEdit *edit = fieldNamed(field);
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClicks(edit, typed);

    QCOMPARE(edit->text(), shown);
    QCOMPARE(form()->TopDisplayEdit->text(), line);
    QCOMPARE(FormFixture::clipboard(), line);
}

void TestWeld::fieldOrder()
{
    // Without front and end the line begins with BeforeAbove and ends with AfterBelow.
    QTest::keyClicks(form()->AfterBelow, u"d"_s);
    // The fields are typed in reverse order, so the line's order comes from the fields and not
    // from when each was typed.
    QTest::keyClicks(form()->AfterAbove, u"c"_s);
    QTest::keyClicks(form()->BeforeBelow, u"b"_s);
    QTest::keyClicks(form()->BeforeAbove, u"a"_s);
    QCOMPARE(form()->TopDisplayEdit->text(), codes({0x0391, 0x0201, 0x0393, 0x0203}));

    pickWithKeyboard(form()->WeldTypeCombo, 2);
    // The type character goes between the two Before fields and the two After fields.
    QCOMPARE(form()->TopDisplayEdit->text(), codes({0x0391, 0x0201, type2, 0x0393, 0x0203}));
    QCOMPARE(FormFixture::clipboard(), form()->TopDisplayEdit->text());
}

void TestWeld::arrowKeyCopiesAgain()
{
    pickWithKeyboard(form()->WeldFrontCombo, 2);
    QTest::keyClicks(form()->BeforeBelow, u"X1"_s);
    // "X1" in BeforeBelow gives two characters after front2.
    const QString line = codes({front2, 0x0217, 0x0227});
    QCOMPARE(FormFixture::clipboard(), line);

    QGuiApplication::clipboard()->setText(u"elsewhere"_s);
    // The line is overwritten by hand and the clipboard replaced, so the next checks need a new
    // build and copy.
    form()->TopDisplayEdit->setText(u"edited by hand"_s);
    QTest::keyClick(form()->BeforeBelow, Qt::Key_Left);
    // The Left key moves the caret from 2 to 1 without changing the text, and its release still
    // builds the line again and copies it.
    QCOMPARE(form()->BeforeBelow->cursorPosition(), 1);
    QCOMPARE(form()->TopDisplayEdit->text(), line);
    QCOMPARE(FormFixture::clipboard(), line);

    // A modifier key alone counts as well.
    QGuiApplication::clipboard()->setText(u"elsewhere"_s);
    QTest::keyClick(form()->AfterAbove, Qt::Key_Shift);
    QCOMPARE(FormFixture::clipboard(), line);
}

void TestWeld::pastedLowerCaseStaysInField_data()
{
    QTest::addColumn<bool>("shortcut");
    QTest::newRow("paste shortcut") << true;
    QTest::newRow("text put in without a key") << false;
}

void TestWeld::pastedLowerCaseStaysInField()
{
    QFETCH(bool, shortcut);
    // The type is picked first, so the line is just type1 before the paste.
    pickWithKeyboard(form()->WeldTypeCombo, 1);
    const QString composed = codes({type1});
    QCOMPARE(form()->TopDisplayEdit->text(), composed);

    KeyLineEdit *edit = form()->AfterAbove;
    edit->setFocus();
    if (shortcut) {
        QGuiApplication::clipboard()->setText(u"w1d E"_s);
        // Ctrl+V pastes "w1d E" from the clipboard; the build then writes the line over that
        // clipboard text.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        edit->setText(u"w1d E"_s);
        // Nothing recomposes until the next key release.
        QCOMPARE(form()->TopDisplayEdit->text(), composed);
        QCOMPARE(FormFixture::clipboard(), composed);
        // Releasing End changes no text but starts the build that the setText could not.
        QTest::keyClick(edit, Qt::Key_End);
    }

    // Pasted text keeps its lower case in the field, unlike typed letters.
    QCOMPARE(edit->text(), u"w1d E"_s);
    // The pasted text gives three characters after type1.
    const QString line = codes({type1, 0x03B8, 0x0390, 0x0395});
    QCOMPARE(form()->TopDisplayEdit->text(), line);
    QCOMPARE(FormFixture::clipboard(), line);
}

void TestWeld::longTextReachesTheLine()
{
    // Longer than the 32767 characters that QLineEdit allows by default.
    const QString letters(33000, u'A');
    pickWithKeyboard(form()->WeldTypeCombo, 1);
    KeyLineEdit *edit = form()->BeforeAbove;
    edit->setFocus();
    QGuiApplication::clipboard()->setText(letters);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);

    // The field must keep all 33000 characters, so its length limit has to be above QLineEdit's
    // default.
    QCOMPARE(edit->text().size(), letters.size());
    // Each 'A' maps to U+0391, so the line has 33000 of them followed by type1, 33001 characters
    // in all.
    const QString line = QString(letters.size(), QChar(0x0391)) + QChar(type1);
    QCOMPARE(form()->TopDisplayEdit->text().size(), line.size());
    QCOMPARE(form()->TopDisplayEdit->text(), line);
    QCOMPARE(FormFixture::clipboard(), line);
}

void TestWeld::workedExample_data()
{
    QTest::addColumn<bool>("pickEmptyEnd");
    QTest::newRow("end list untouched") << false;
    // Picking the end list's empty item must give the same line as never touching the end list.
    QTest::newRow("end list at its empty item") << true;
}

void TestWeld::workedExample()
{
    QFETCH(bool, pickEmptyEnd);
    pickWithKeyboard(form()->WeldFrontCombo, 1);
    QTest::keyClicks(form()->BeforeAbove, u"A 1"_s);
    pickWithKeyboard(form()->WeldTypeCombo, 1);
    QTest::keyClicks(form()->AfterBelow, u"6"_s);
    if (pickEmptyEnd)
        pickWithKeyboard(form()->WeldEndCombo, 0);

    // front1, then "A 1" from BeforeAbove as three characters, then type1, then the '6' typed in
    // AfterBelow.
    const QString line = codes({0x0101, 0x0391, 0x0390, 0x03B8, 0x0103, 0x022C});
    QCOMPARE(FormFixture::clipboard(), line);
    QCOMPARE(form()->TopDisplayEdit->text(), line);
}

void TestWeld::closingAListComposes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("line");

    // BeforeAbove holds "A" and AfterAbove "B"; the chosen character takes its place.
    QTest::newRow("front") << u"WeldFrontCombo"_s << 2 << codes({front2, 0x0391, 0x0392});
    QTest::newRow("type") << u"WeldTypeCombo"_s << 3 << codes({0x0391, type3, 0x0392});
    QTest::newRow("end") << u"WeldEndCombo"_s << 2 << codes({0x0391, 0x0392, end2});
    // Picking the empty item of the end list builds the line but adds no end character.
    QTest::newRow("empty item") << u"WeldEndCombo"_s << 0 << codes({0x0391, 0x0392});
}

void TestWeld::closingAListComposes()
{
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(QString, line);

    // Text set from code builds nothing, as the next check confirms.
    form()->BeforeAbove->setText(u"A"_s);
    form()->AfterAbove->setText(u"B"_s);
    QCOMPARE(form()->TopDisplayEdit->text(), QString());

    auto *combo = form()->findChild<PopupComboBox *>(list);
    QVERIFY(combo);
    // The popup close after the pick builds the line from the chosen item and both field texts.
    pickWithKeyboard(combo, index);
    QCOMPARE(combo->currentIndex(), index);
    QCOMPARE(form()->TopDisplayEdit->text(), line);
    QCOMPARE(FormFixture::clipboard(), line);
}

void TestWeld::escapeComposesTooWithoutChange()
{
    pickWithKeyboard(form()->WeldFrontCombo, 1);
    const QString line = codes({front1});
    for (PopupComboBox *combo :
         {form()->WeldFrontCombo, form()->WeldTypeCombo, form()->WeldEndCombo}) {
        // Before each list the line and clipboard are overwritten, so each escape has to build and
        // copy again on its own.
        form()->TopDisplayEdit->setText(u"edited by hand"_s);
        QGuiApplication::clipboard()->setText(u"elsewhere"_s);
        const int before = combo->currentIndex();
        openAndEscape(combo);
        // Escape leaves the list's choice unchanged, yet its close restores the line with front1
        // alone.
        QCOMPARE(combo->currentIndex(), before);
        QCOMPARE(form()->TopDisplayEdit->text(), line);
        QCOMPARE(FormFixture::clipboard(), line);
    }
}

void TestWeld::selectionChangeWithoutPopupComposesNothing()
{
    QTest::keyClicks(form()->BeforeAbove, u"A"_s);
    const QString composed = codes({0x0391});
    QCOMPARE(form()->TopDisplayEdit->text(), composed);
    QGuiApplication::clipboard()->setText(u"elsewhere"_s);

    // Arrow keys on the closed list change its choice; so does a write from code.
    form()->WeldFrontCombo->setFocus();
    // Two Down keys on the closed list move its choice without opening the popup.
    QTest::keyClick(form()->WeldFrontCombo, Qt::Key_Down);
    QTest::keyClick(form()->WeldFrontCombo, Qt::Key_Down);
    QVERIFY(form()->WeldFrontCombo->currentIndex() > 0);
    form()->WeldTypeCombo->setCurrentIndex(1);
    // Pending events are processed first, so a queued build would already show before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(form()->TopDisplayEdit->text(), composed);
    QCOMPARE(FormFixture::clipboard(), u"elsewhere"_s);

    // The next recomposition takes the new choices into account.
    const QChar front = form()->WeldFrontCombo->currentText().front();
    // Releasing Home in BeforeAbove builds with the new front choice and with type1 set from code.
    QTest::keyClick(form()->BeforeAbove, Qt::Key_Home);
    const QString line = QString(front) + codes({0x0391, type1});
    QCOMPARE(form()->TopDisplayEdit->text(), line);
    QCOMPARE(FormFixture::clipboard(), line);
}

void TestWeld::replacesToleranceFrame()
{
    clickTab(form()->SymbolTabControl, 0);
    pickWithKeyboard(form()->SymbolCombobox, 1);
    // The tolerance frame starts with U+00EB, which shows the Top line holds a frame before
    // switching tabs.
    const QString frame = form()->TopDisplayEdit->text();
    QVERIFY(frame.startsWith(QChar(u'\u00EB')));

    selectWeldTab();
    QTest::keyClicks(form()->AfterBelow, u"7"_s);
    // The Weld build replaces the whole frame; the line holds only the '7' typed in AfterBelow.
    QCOMPARE(form()->TopDisplayEdit->text(), codes({0x022D}));
    QCOMPARE(FormFixture::clipboard(), codes({0x022D}));
}

void TestWeld::alwaysTheTopLine()
{
    // The window never shows the Weld tab with the Bottom line active; forced here, the
    // builder still writes the Top line only.
    form()->ImageOnly->setChecked(true);
    // The Bottom edit tab is shown and made current by code, a state the window's own tab switch
    // does not produce.
    form()->EditTabControl->setTabVisible(1, true);
    form()->EditTabControl->setCurrentIndex(1);
    form()->BottomDisplayEdit->setText(u"BOTTOM"_s);
    QTest::keyClicks(form()->BeforeAbove, u"Z"_s);
    QCOMPARE(form()->EditTabControl->currentIndex(), 1);
    QCOMPARE(form()->BottomDisplayEdit->text(), u"BOTTOM"_s);
    // The Top line receives the 'Z' while the Bottom line and the current edit tab are left as
    // they were.
    QCOMPARE(form()->TopDisplayEdit->text(), codes({0x03AA}));
    QCOMPARE(FormFixture::clipboard(), codes({0x03AA}));
}

void TestWeld::emptyInputsEmptyTopLine()
{
    // The line starts with a tolerance frame set by hand.
    form()->TopDisplayEdit->setText(u"\u00EB\u00FB\u00ED"_s);
    // Right in the empty field builds from empty inputs, which empties the line; an empty line is
    // not copied, so "before" stays on the clipboard.
    QTest::keyClick(form()->BeforeAbove, Qt::Key_Right);
    QCOMPARE(form()->TopDisplayEdit->text(), QString());
    QCOMPARE(FormFixture::clipboard(), u"before"_s);

    // Deleting the last mapped character: the line empties, the clipboard keeps the last copy.
    QTest::keyClicks(form()->AfterBelow, u"a"_s);
    QCOMPARE(FormFixture::clipboard(), codes({0x0200}));
    QTest::keyClick(form()->AfterBelow, Qt::Key_Backspace);
    QCOMPARE(form()->AfterBelow->text(), QString());
    QCOMPARE(form()->TopDisplayEdit->text(), QString());
    // The clipboard still holds U+0200 because the empty line is not copied.
    QCOMPARE(FormFixture::clipboard(), codes({0x0200}));
}

void TestWeld::inputsSurviveClear()
{
    pickWithKeyboard(form()->WeldFrontCombo, 1);
    pickWithKeyboard(form()->WeldTypeCombo, 2);
    pickWithKeyboard(form()->WeldEndCombo, 1);
    QTest::keyClicks(form()->BeforeAbove, u"a"_s);
    QTest::keyClicks(form()->BeforeBelow, u"b"_s);
    QTest::keyClicks(form()->AfterAbove, u"c"_s);
    QTest::keyClicks(form()->AfterBelow, u"d"_s);
    const QString line = codes({front1, 0x0391, 0x0201, type2, 0x0393, 0x0203, end1});
    QCOMPARE(form()->TopDisplayEdit->text(), line);

    // ClearButton empties the Top line but leaves the lists and fields as they were.
    QTest::mouseClick(form()->ClearButton, Qt::LeftButton);
    QCOMPARE(form()->TopDisplayEdit->text(), QString());
    // The clipboard keeps the copy made by the last build before the clear.
    QCOMPARE(FormFixture::clipboard(), line);
    QCOMPARE(form()->WeldFrontCombo->currentIndex(), 1);
    QCOMPARE(form()->WeldTypeCombo->currentIndex(), 2);
    QCOMPARE(form()->WeldEndCombo->currentIndex(), 1);
    // The fields hold capitals because the letters were typed, not pasted or set from code.
    QCOMPARE(form()->BeforeAbove->text(), u"A"_s);
    QCOMPARE(form()->BeforeBelow->text(), u"B"_s);
    QCOMPARE(form()->AfterAbove->text(), u"C"_s);
    QCOMPARE(form()->AfterBelow->text(), u"D"_s);

    // Releasing Left builds the same line again from the inputs that survived the clear.
    QTest::keyClick(form()->AfterBelow, Qt::Key_Left);
    QCOMPARE(form()->TopDisplayEdit->text(), line);
}

void TestWeld::weldTabForcesTopLine()
{
    // Starting from symbol tab 4 lets ImageOnly and the Bottom edit tab be chosen outside the Weld
    // tab.
    clickTab(form()->SymbolTabControl, 4);
    QTest::mouseClick(form()->ImageOnly, Qt::LeftButton);
    QVERIFY(form()->ImageOnly->isChecked());
    clickTab(form()->EditTabControl, 1);
    form()->BottomDisplayEdit->setText(u"BOTTOM"_s);

    selectWeldTab();
    // Selecting the Weld tab switches the edit tabs back to the Top line and hides the Bottom tab.
    QCOMPARE(form()->EditTabControl->currentIndex(), 0);
    QVERIFY(!form()->EditTabControl->isTabVisible(1));

    QTest::keyClicks(form()->BeforeAbove, u"q"_s);
    QCOMPARE(form()->TopDisplayEdit->text(), codes({0x03A1}));
    // Typing 'q' writes U+03A1 to the Top line and leaves the Bottom line's text alone.
    QCOMPARE(form()->BottomDisplayEdit->text(), u"BOTTOM"_s);
}

// QTEST_MAIN supplies main() and runs every TestWeld slot, calling init() and cleanup() around
// each one.
QTEST_MAIN(TestWeld)
#include "test_weld.moc"
