/*
 * Checks that the tolerance frame is built from the form's inputs and copied to the clipboard. The
 * inputs are the drop-down lists, the typed value, the presets and the diameter toggle. Each test
 * makes a fresh FormFixture, drives the widgets with QTest key and mouse events, and compares the
 * display line, caret, focus and clipboard against sequences built with codes(). Building waits
 * for a trigger: a list's popup closing, a diameter change or a value change. A choice changed
 * from code, or with arrow keys on a closed list, only shows up at the next trigger. The globals
 * skip_preview_flag and skip_tolerance_combo_change hold building off, and cleanup() clears them
 * after every test.
 */
#include "formfixture.h"

#include "blockfont.h"
#include "editselection.h"
#include "symboltables.h"

#include <QFontDatabase>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The frame of a body; nothing chosen gives the empty line.
QString frameOf(const QString &body)
{
    // A null QString for an empty body, so an empty value compares equal to an empty Top line; a
    // one-character body U+00EE gives the three characters U+00EB U+00EE U+00ED.
    return body.isEmpty() ? QString() : QChar(u'\u00EB') + body + QChar(u'\u00ED');
}

// True when no character falls in U+002E..U+0039, that is '.', '/' and the digits 0 to 9, so typed
// digits and full stops must all have been replaced.
bool onlyFontCharacters(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(),
                        [](QChar c) { return c >= u'\u002E' && c <= u'\u0039'; });
}

void setClipboard(const QString &text)
{
    // Tests write "elsewhere" first so that a later clipboard check proves a new copy was made,
    // not a leftover.
    QGuiApplication::clipboard()->setText(text);
}

void clickIndicator(QCheckBox *box)
{
    // initFrom fills the option with the box's rect and state, which subElementRect needs to place
    // the indicator as the current style draws it.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    // Clicking the indicator's centre toggles the box itself rather than relying on a click on its
    // text.
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// The line holds the text with the caret behind it, nothing selected, and has the window's
// focus (offscreen, a closed list's popup stays the application's active window).
void verifyComposedInto(KeyLineEdit *line, const QString &text)
{
    QCOMPARE(line->text(), text);
    // Caret at text.size() means the caret sits after the last character, so a line that was not
    // rewritten after the caret moved would fail here.
    QCOMPARE(CaretPosition(line), text.size());
    QCOMPARE(SelLength(line), 0);
    QCOMPARE(line->window()->focusWidget(), line);
}

} // namespace

// Qt Test runs every private slot as a test; a slot with a _data companion runs once per row that
// the companion adds.
class TestTolerance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void pickComposes_data();
    void pickComposes();
    void escapeRebuildsAndCopies();
    void codeSelectionWaitsForTrigger_data();
    void codeSelectionWaitsForTrigger();
    void typingZeroPointZeroFive();
    void typing_data();
    void typing();
    void fontCharactersNotRewritten();
    void presets();
    void presetCloseWhileFocusMoves();
    void diameterFlips_data();
    void diameterFlips();
    void bottomLineReceivesFrame();
    void heldOff_data();
    void heldOff();
    void paletteTextReplaced();
    void lists_data();
    void lists();
    void closedListShowsItsSymbol_data();
    void closedListShowsItsSymbol();
    void lookups();
};

void TestTolerance::cleanup()
{
    // A failed check must not leave a flag set for the next test.
    skip_preview_flag = false;
    skip_tolerance_combo_change = false;
}

// Each row names a list by objectName and gives the index to pick with the keyboard, an optional
// list set from code beforehand, and the Top line expected afterwards.
void TestTolerance::pickComposes_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("given"); // a list set from code beforehand, composing nothing
    QTest::addColumn<int>("givenIndex");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("symbol")            << u"SymbolCombobox"_s     << 7  << QString()              << 0  << codes({0xEB, 0xE5, 0xED});
    // The symbol list set to item 1 gives U+00FB; picking condition 1 puts U+00EC U+00DD after it
    // inside the frame.
    QTest::newRow("condition")         << u"ConditionCombobox"_s  << 1  << u"SymbolCombobox"_s    << 1  << codes({0xEB, 0xFB, 0xEC, 0xDD, 0xED});
    QTest::newRow("datum 1")           << u"Datum1Combobox"_s     << 1  << QString()              << 0  << codes({0xEB, 0xC0, 0xED});
    QTest::newRow("datum 1 condition") << u"DatumCond1ComboBox"_s << 2  << u"Datum1Combobox"_s    << 1  << codes({0xEB, 0xC0, 0xDE, 0xED});
    QTest::newRow("datum 2")           << u"Datum2Combobox"_s     << 2  << u"SymbolCombobox"_s    << 1  << codes({0xEB, 0xFB, 0xC1, 0xED});
    QTest::newRow("datum 2 condition") << u"DatumCond2ComboBox"_s << 3  << u"Datum2Combobox"_s    << 2  << codes({0xEB, 0xC1, 0xDF, 0xED});
    // Index 26 is the last of the 27 datum letter items counted in lists_data.
    QTest::newRow("datum 3")           << u"Datum3Combobox"_s     << 26 << QString()              << 0  << codes({0xEB, 0xD9, 0xED});
    // Datum 3 at item 3 gives U+00C2, and condition item 7 on its list gives U+03C7.
    QTest::newRow("datum 3 condition") << u"DatumCond3ComboBox"_s << 7  << u"Datum3Combobox"_s    << 3  << codes({0xEB, 0xC2, 0x03C7, 0xED});
    // Composite adds no character of its own; its close rebuilds with the other inputs.
    QTest::newRow("composite")         << u"Composite"_s          << 3  << u"SymbolCombobox"_s    << 1  << codes({0xEB, 0xFB, 0xED});
    // clang-format on
}

void TestTolerance::pickComposes()
{
    QFETCH(QString, combo);
    QFETCH(int, index);
    QFETCH(QString, given);
    QFETCH(int, givenIndex);
    QFETCH(QString, expected);

    FormFixture fixture;
    TMainForm *form = fixture.get();
    if (combo == u"Composite")
        form->ImageOnly->setChecked(true); // shows the Composite group
    if (!given.isEmpty()) {
        // setCurrentIndex from code must not build anything; the next check proves the Top line is
        // still empty.
        form->findChild<QComboBox *>(given)->setCurrentIndex(givenIndex);
        QCOMPARE(form->TopDisplayEdit->text(), QString());
    }
    // The fixture starts with "before" on the clipboard, so nothing has been copied yet.
    QCOMPARE(FormFixture::clipboard(), u"before"_s);

    auto *list = form->findChild<PopupComboBox *>(combo);
    QVERIFY(list);
    // Picking with the keyboard opens and closes the popup as a user would; the close is what
    // triggers building.
    pickWithKeyboard(list, index);
    QCOMPARE(list->currentIndex(), index);
    verifyComposedInto(form->TopDisplayEdit, expected);
    QCOMPARE(FormFixture::clipboard(), expected);
}

void TestTolerance::escapeRebuildsAndCopies()
{
    FormFixture fixture;
    TMainForm *form = fixture.get();
    pickWithKeyboard(form->SymbolCombobox, 1);
    const QString frame = codes({0xEB, 0xFB, 0xED});
    QCOMPARE(FormFixture::clipboard(), frame);

    // Unchanged selection: the frame is built and copied again all the same.
    setClipboard(u"elsewhere"_s);
    // The caret is moved to 0 so that verifyComposedInto's caret-at-end check proves the line was
    // written again.
    form->TopDisplayEdit->setCursorPosition(0);
    openAndEscape(form->SymbolCombobox);
    QCOMPARE(form->SymbolCombobox->currentIndex(), 1);
    verifyComposedInto(form->TopDisplayEdit, frame);
    QCOMPARE(FormFixture::clipboard(), frame);

    // Any of the nine lists does it, the one holding the empty item too.
    setClipboard(u"elsewhere"_s);
    // DatumCond3ComboBox was never touched and still sits on its empty item 0, yet closing it
    // still rebuilds the frame from the symbol choice.
    openAndEscape(form->DatumCond3ComboBox);
    QCOMPARE(FormFixture::clipboard(), frame);
}

void TestTolerance::codeSelectionWaitsForTrigger_data()
{
    // trigger selects the event that finally builds: 0 closes a list, 1 toggles the diameter box,
    // 2 types a digit in the value field.
    QTest::addColumn<int>("trigger");
    QTest::addColumn<QString>("expected");
    // Symbol U+00FB (picked), condition U+00DD and datum 1 letter A (changed without a list).
    QTest::newRow("close of a list") << 0 << codes({0xEB, 0xFB, 0xEC, 0xDD, 0xEC, 0xC0, 0xED});
    QTest::newRow("diameter change")
        << 1 << codes({0xEB, 0xFB, 0xEC, 0xE0, 0xDD, 0xEC, 0xC0, 0xED});
    // The typed '1' maps to U+00EF, as in typing_data's first row.
    QTest::newRow("value change") << 2 << codes({0xEB, 0xFB, 0xEC, 0xEF, 0xDD, 0xEC, 0xC0, 0xED});
}

void TestTolerance::codeSelectionWaitsForTrigger()
{
    QFETCH(int, trigger);
    QFETCH(QString, expected);

    FormFixture fixture;
    TMainForm *form = fixture.get();
    pickWithKeyboard(form->SymbolCombobox, 1);
    const QString frame = codes({0xEB, 0xFB, 0xED});
    QCOMPARE(form->TopDisplayEdit->text(), frame);
    setClipboard(u"elsewhere"_s);

    // Datum 1 and the condition are changed from code, which must not build the line.
    form->Datum1Combobox->setCurrentIndex(1);
    form->ConditionCombobox->setCurrentIndex(0);
    // Arrow keys on the closed list move its selection without opening it.
    QTest::keyClick(form->ConditionCombobox, Qt::Key_Down);
    QCOMPARE(form->ConditionCombobox->currentIndex(), 1);
    QVERIFY(!form->ConditionCombobox->view()->isVisible());
    // Processing pending events first means a queued build would already have changed the line
    // before the next checks run.
    QCoreApplication::processEvents();
    QCOMPARE(form->TopDisplayEdit->text(), frame);
    QCOMPARE(FormFixture::clipboard(), u"elsewhere"_s);

    // Every trigger must pick up all three pending choices at once, as the expected lines show.
    switch (trigger) {
    case 0:
        openAndEscape(form->Datum2Combobox);
        break;
    case 1:
        QTest::keyClick(form->DiaCheckbox, Qt::Key_Space);
        QVERIFY(form->DiaCheckbox->isChecked());
        break;
    case 2:
        QTest::keyClick(form->ToleranceText, Qt::Key_1);
        break;
    }
    QCOMPARE(form->TopDisplayEdit->text(), expected);
    QCOMPARE(FormFixture::clipboard(), expected);
}

// Types "0.05" one key at a time: '0' maps to U+00EE, '.' to U+00F9 and '5' to U+00F3.
void TestTolerance::typingZeroPointZeroFive()
{
    FormFixture fixture;
    TMainForm *form = fixture.get();
    KeyLineEdit *field = form->ToleranceText;
    const Qt::Key keys[] = {Qt::Key_0, Qt::Key_Period, Qt::Key_0, Qt::Key_5};
    const QString expected[] = {codes({0xEE}), codes({0xEE, 0xF9}), codes({0xEE, 0xF9, 0xEE}),
                                codes({0xEE, 0xF9, 0xEE, 0xF3})};
    for (int i = 0; i < 4; ++i) {
        // The clipboard is reset before each key, so each of the four clipboard checks needs its
        // own new copy.
        setClipboard(u"elsewhere"_s);
        QTest::keyClick(field, keys[i]);
        QCOMPARE(field->text(), expected[i]);
        QVERIFY(onlyFontCharacters(field->text()));
        // After key i the field holds i + 1 characters, and the caret must stay at the end of
        // them.
        QCOMPARE(CaretPosition(field), i + 1);
        QCOMPARE(SelLength(field), 0);
        QCOMPARE(form->focusWidget(), field);
        QCOMPARE(form->TopDisplayEdit->text(), frameOf(expected[i]));
        QCOMPARE(FormFixture::clipboard(), frameOf(expected[i]));
    }
}

// Rows give the starting field text, the caret position before typing, the typed keys, and the
// field text and caret expected afterwards.
void TestTolerance::typing_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");

    // clang-format off
    QTest::newRow("digit between font digits")     << codes({0xEE, 0xF3}) << 1 << u"1"_s << codes({0xEE, 0xEF, 0xF3}) << 2;
    QTest::newRow("full stop between font digits") << codes({0xEE, 0xEE}) << 1 << u"."_s << codes({0xEE, 0xF9, 0xEE}) << 2;
    // The solidus stays U+002F while 1 and 2 become U+00EF and U+00F0, so onlyFontCharacters would
    // reject this text.
    QTest::newRow("1/2 keeps the solidus")         << QString()           << 0 << u"1/2"_s << codes({0xEF, 0x2F, 0xF0}) << 3;
    // The comma and the letter 'a' have no mapping and stay as typed; only 0 and 5 are replaced.
    QTest::newRow("comma and letter stay")         << QString()           << 0 << u"0,5a"_s << codes({0xEE, 0x2C, 0xF3, 0x61}) << 4;
    // A space in an empty field leaves the field empty, so the Top line stays empty and nothing is
    // copied.
    QTest::newRow("lone space empties the field")  << QString()           << 0 << u" "_s << QString() << 0;
    QTest::newRow("space after a digit stays")     << codes({0xEE})       << 1 << u" "_s << codes({0xEE, 0x20}) << 2;
    // With the caret at 0 the space goes before the digit and the caret ends at 1.
    QTest::newRow("space before a digit stays")    << codes({0xEE})       << 0 << u" "_s << codes({0x20, 0xEE}) << 1;
    // clang-format on
}

void TestTolerance::typing()
{
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);

    FormFixture fixture;
    TMainForm *form = fixture.get();
    KeyLineEdit *field = form->ToleranceText;
    // setText and setCursorPosition from code set up the start state without any key event.
    field->setText(start);
    field->setCursorPosition(caret);
    setClipboard(u"elsewhere"_s);

    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), expected);
    QCOMPARE(CaretPosition(field), expectedCaret);
    QCOMPARE(form->TopDisplayEdit->text(), frameOf(expected));
    // An empty Top line is not copied.
    QCOMPARE(FormFixture::clipboard(), expected.isEmpty() ? u"elsewhere"_s : frameOf(expected));
}

void TestTolerance::fontCharactersNotRewritten()
{
    FormFixture fixture;
    TMainForm *form = fixture.get();
    KeyLineEdit *field = form->ToleranceText;
    QTest::keyClicks(field, u"0."_s);
    QCOMPARE(field->text(), codes({0xEE, 0xF9}));

    // Only the edit's own change is reported: the pass writes nothing, so no nested pass.
    QSignalSpy changes(field, &QLineEdit::textChanged);
    // The key event carries U+00EE, which is already a font character, so the mapping has nothing
    // to replace.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Icircumflex, QString(QChar(u'\u00EE')),
                        Qt::NoModifier);
    QCOMPARE(field->text(), codes({0xEE, 0xF9, 0xEE}));
    // Exactly one textChanged means the insertion alone changed the text and no second write
    // followed.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(CaretPosition(field), 3);
    QCOMPARE(FormFixture::clipboard(), frameOf(field->text()));

    changes.clear();
    field->setCursorPosition(1);
    // With the caret at 1, Backspace removes the first U+00EE, leaving U+00F9 U+00EE with the
    // caret at 0.
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), codes({0xF9, 0xEE}));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(CaretPosition(field), 0);
    QCOMPARE(FormFixture::clipboard(), frameOf(field->text()));

    // Emptying the field rebuilds the frame without a value.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->text(), QString());
    QCOMPARE(form->TopDisplayEdit->text(), QString());
}

void TestTolerance::presets()
{
    FormFixture fixture;
    TMainForm *form = fixture.get();
    // Preset item 5 fills the field with these four characters.
    const QString point010 = codes({0xF9, 0xEE, 0xEF, 0xEE});

    pickWithKeyboard(form->ToleranceCombobox, 5);
    QCOMPARE(form->ToleranceText->text(), point010);
    QCOMPARE(form->TopDisplayEdit->text(), frameOf(point010));
    QCOMPARE(FormFixture::clipboard(), frameOf(point010));

    // Item 0 is the list's empty item: it clears the field, and the empty value leaves an empty
    // Top line.
    pickWithKeyboard(form->ToleranceCombobox, 0);
    QCOMPARE(form->ToleranceText->text(), QString());
    QCOMPARE(form->TopDisplayEdit->text(), QString());

    // The preset replaces whatever was typed, and the other inputs stay in the frame.
    form->SymbolCombobox->setCurrentIndex(1);
    QTest::keyClicks(form->ToleranceText, u"12"_s);
    pickWithKeyboard(form->ToleranceCombobox, 4);
    QCOMPARE(form->ToleranceText->text(), codes({0xF9, 0xEE, 0xEE, 0xF3}));
    // The symbol set from code (U+00FB) is included because the preset's close rebuilds the whole
    // frame, with U+00EC before the preset value.
    QCOMPARE(FormFixture::clipboard(), codes({0xEB, 0xFB, 0xEC, 0xF9, 0xEE, 0xEE, 0xF3, 0xED}));
}

void TestTolerance::presetCloseWhileFocusMoves()
{
    FormFixture fixture;
    TMainForm *form = fixture.get();
    pickWithKeyboard(form->ToleranceCombobox, 5);
    const QString field = form->ToleranceText->text();
    const QString line = form->TopDisplayEdit->text();
    setClipboard(u"elsewhere"_s);

    // While skip_tolerance_combo_change is set, picking presets 2 and then 0 must change neither
    // the field, the Top line nor the clipboard.
    skip_tolerance_combo_change = true;
    pickWithKeyboard(form->ToleranceCombobox, 2);
    pickWithKeyboard(form->ToleranceCombobox, 0);
    // The flag is cleared before the checks run; cleanup() also clears it.
    skip_tolerance_combo_change = false;
    QCOMPARE(form->ToleranceText->text(), field);
    QCOMPARE(form->TopDisplayEdit->text(), line);
    QCOMPARE(FormFixture::clipboard(), u"elsewhere"_s);
}

void TestTolerance::diameterFlips_data()
{
    QTest::addColumn<bool>("label");
    // The "label" row clicks DiaLabel instead of the box, and it must toggle the diameter in the
    // same way.
    QTest::newRow("check box") << false;
    QTest::newRow("label") << true;
}

void TestTolerance::diameterFlips()
{
    QFETCH(bool, label);

    FormFixture fixture;
    TMainForm *form = fixture.get();
    form->SymbolCombobox->setCurrentIndex(1);
    // The spy counts clipboard writes, so one build per click can be told apart from two.
    QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    // The first click checks the box and inserts U+00E0 after U+00EC; the second click unchecks it
    // and gives back the plain frame.
    const QString frames[] = {codes({0xEB, 0xFB, 0xEC, 0xE0, 0xED}), codes({0xEB, 0xFB, 0xED})};
    for (int i = 0; i < 2; ++i) {
        copies.clear();
        if (label)
            QTest::mouseClick(form->DiaLabel, Qt::LeftButton);
        else
            clickIndicator(form->DiaCheckbox);
        QCOMPARE(form->DiaCheckbox->isChecked(), i == 0);
        verifyComposedInto(form->TopDisplayEdit, frames[i]);
        QCOMPARE(FormFixture::clipboard(), frames[i]);
        // Exactly one clipboard write per click, whether the label or the indicator was clicked.
        QCOMPARE(copies.size(), 1);
    }
}

void TestTolerance::bottomLineReceivesFrame()
{
    FormFixture fixture;
    TMainForm *form = fixture.get();
    pickWithKeyboard(form->SymbolCombobox, 1);
    const QString top = codes({0xEB, 0xFB, 0xED});
    QCOMPARE(form->TopDisplayEdit->text(), top);

    // Checking ImageOnly and selecting edit tab 1 makes the Bottom line the one being built.
    QTest::mouseClick(form->ImageOnly, Qt::LeftButton);
    QVERIFY(form->ImageOnly->isChecked());
    clickTab(form->EditTabControl, 1);
    setClipboard(u"elsewhere"_s);

    pickWithKeyboard(form->SymbolCombobox, 2);
    // The Bottom line receives the new symbol U+00FC, while the Top line keeps U+00FB.
    verifyComposedInto(form->BottomDisplayEdit, codes({0xEB, 0xFC, 0xED}));
    QCOMPARE(form->TopDisplayEdit->text(), top);
    // The clipboard receives the Top line's text, not the frame just written to the Bottom line.
    QCOMPARE(FormFixture::clipboard(), top);

    setClipboard(u"elsewhere"_s);
    QTest::keyClick(form->ToleranceText, Qt::Key_5);
    // A typed '5' (U+00F3) also goes into the Bottom line, and the copy is again the Top line.
    QCOMPARE(form->BottomDisplayEdit->text(), codes({0xEB, 0xFC, 0xEC, 0xF3, 0xED}));
    QCOMPARE(FormFixture::clipboard(), top);
}

void TestTolerance::heldOff_data()
{
    // false builds a fixture that is not yet activated; true builds an activated fixture and sets
    // skip_preview_flag instead.
    QTest::addColumn<bool>("activated");
    QTest::newRow("before the first activation") << false;
    QTest::newRow("while a line is restored") << true;
}

void TestTolerance::heldOff()
{
    QFETCH(bool, activated);

    FormFixture fixture(activated);
    TMainForm *form = fixture.get();
    if (activated)
        skip_preview_flag = true;
    // At least one hold-off must be in effect: loading not finished, or the preview skip flag set.
    QVERIFY(!finished_loading || skip_preview_flag);

    form->SymbolCombobox->setCurrentIndex(1);
    // A list's close, as the list reports it; the window may not be shown yet.
    Q_EMIT form->SymbolCombobox->popupClosed();
    QTest::keyClick(form->DiaCheckbox, Qt::Key_Space);
    QVERIFY(form->DiaCheckbox->isChecked());
    // The value is still mapped, and the field gets its caret back.
    QTest::keyClick(form->ToleranceText, Qt::Key_5);
    QCOMPARE(form->ToleranceText->text(), codes({0xF3}));
    QCOMPARE(CaretPosition(form->ToleranceText), 1);
    // Any queued build runs now, so the following checks see its result if one was made.
    QCoreApplication::processEvents();

    QCOMPARE(form->TopDisplayEdit->text(), QString());
    QCOMPARE(form->BottomDisplayEdit->text(), QString());
    // "before" is still on the clipboard: none of the four triggers above copied anything.
    QCOMPARE(FormFixture::clipboard(), u"before"_s);

    // The hold-off is lifted either by clearing the flag or by showing the window for its first
    // activation.
    if (activated)
        skip_preview_flag = false;
    else
        fixture.show();
    QCOMPARE(form->TopDisplayEdit->text(), QString()); // activation alone composes nothing
    openAndEscape(form->SymbolCombobox);
    // The first build afterwards includes every choice made while held off: symbol U+00FB,
    // diameter U+00E0 and value U+00F3.
    QCOMPARE(FormFixture::clipboard(), codes({0xEB, 0xFB, 0xEC, 0xE0, 0xF3, 0xED}));
}

void TestTolerance::paletteTextReplaced()
{
    FormFixture fixture;
    TMainForm *form = fixture.get();
    pickWithKeyboard(form->SymbolCombobox, 1);
    const QString frame = codes({0xEB, 0xFB, 0xED});

    // Symbol tab 1 holds the palette; SpeedButton1 appends U+00C0 to the Top line.
    clickTab(form->SymbolTabControl, 1);
    auto *button = form->findChild<QToolButton *>(u"SpeedButton1"_s);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(form->TopDisplayEdit->text(), frame + QChar(u'\u00C0'));

    clickTab(form->SymbolTabControl, 0);
    // Back on tab 0, closing the symbol list rebuilds the frame and drops the appended palette
    // character.
    openAndEscape(form->SymbolCombobox);
    verifyComposedInto(form->TopDisplayEdit, frame);
    QCOMPARE(FormFixture::clipboard(), frame);
}

void TestTolerance::lists_data()
{
    // Each row's data tag is a list's objectName; lists() finds the list by that tag.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("symbolFont"); // items with the symbol font family
    QTest::addColumn<int>("plainItem0");  // item 0 keeps the default family

    const QStringList datums = DatumLetterItems();
    // clang-format off
    QTest::newRow("SymbolCombobox")     << SymbolItems()          << 15 << true  << 0;
    // plainItem0 is 1 only for ConditionCombobox, whose empty item 0 keeps the default family
    // while items 1 to 7 use the symbol font.
    QTest::newRow("ConditionCombobox")  << ConditionItems()       << 8  << true  << 1;
    // The datum lists show plain letters, so none of their 27 items sets a family.
    QTest::newRow("Datum1Combobox")     << datums                 << 27 << false << 0;
    QTest::newRow("Datum2Combobox")     << datums                 << 27 << false << 0;
    QTest::newRow("Datum3Combobox")     << datums                 << 27 << false << 0;
    QTest::newRow("DatumCond1ComboBox") << ConditionItems()       << 8  << true  << 0;
    QTest::newRow("DatumCond2ComboBox") << ConditionItems()       << 8  << true  << 0;
    QTest::newRow("DatumCond3ComboBox") << ConditionItems()       << 8  << true  << 0;
    QTest::newRow("Composite")          << CompositeItems()       << 15 << true  << 0;
    QTest::newRow("ToleranceCombobox")  << TolerancePresetItems() << 8  << true  << 0;
    QTest::newRow("WeldFrontCombo")     << WeldFrontItems()       << 11 << true  << 0;
    QTest::newRow("WeldTypeCombo")      << WeldTypeItems()        << 48 << true  << 0;
    QTest::newRow("WeldEndCombo")       << WeldEndItems()         << 10 << true  << 0;
    // clang-format on
}

void TestTolerance::lists()
{
    QFETCH(QStringList, items);
    QFETCH(int, count);
    QFETCH(bool, symbolFont);
    QFETCH(int, plainItem0);

    FormFixture fixture;
    // The current row's tag names the list, so one test body serves all thirteen rows.
    auto *combo = fixture->findChild<PopupComboBox *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(combo);
    QCOMPARE(combo->count(), count);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, items);
    // Item 0 must be the empty item and must be the only empty item, which lookups relies on
    // through findText.
    QVERIFY(shown.front().isEmpty());
    QCOMPARE(shown.count(QString()), 1);
    // The three datum condition lists must show the same eight items as the condition list, in the
    // same order.
    if (combo->objectName().startsWith(u"DatumCond")) {
        for (int k = 0; k < count; ++k)
            QCOMPARE(combo->itemText(k), fixture->ConditionCombobox->itemText(k));
    }

    for (int i = 0; i < count; ++i) {
        const QFont font = ItemFont(combo, i);
        // Every item, empty or not, must use a 14 pixel font.
        QCOMPARE(font.pixelSize(), 14);
        if (symbolFont && !(plainItem0 && i == 0)) {
            // The family list must be exactly Tolvex, not Tolvex with fallbacks.
            QCOMPARE(font.families(), QStringList{u"Tolvex"_s});
        } else {
            // An unset FamiliesResolved bit means the item font sets no family of its own and
            // inherits the default one.
            QVERIFY2(!(font.resolveMask() & QFont::FamiliesResolved),
                     qPrintable(u"item %1 has a family"_s.arg(i)));
        }
    }
}

void TestTolerance::closedListShowsItsSymbol_data()
{
    // true means the closed list's label must be drawn in the block font.
    QTest::addColumn<bool>("symbol");

    QTest::newRow("SymbolCombobox") << true;
    QTest::newRow("ConditionCombobox") << true;
    QTest::newRow("DatumCond1ComboBox") << true;
    QTest::newRow("Composite") << true;
    QTest::newRow("ToleranceCombobox") << true;
    QTest::newRow("WeldFrontCombo") << true;
    QTest::newRow("WeldTypeCombo") << true;
    QTest::newRow("WeldEndCombo") << true;
    // The letters carry no family of their own and keep the interface family.
    QTest::newRow("Datum1Combobox") << false;
}

void TestTolerance::closedListShowsItsSymbol()
{
    QFETCH(bool, symbol);
    // A symbol font of the test's own, in which every item character and letter is a block.
    QString characters = DatumLetterItems().join(QString());
    // Every item character of every list is added, so the font has a block for any text a closed
    // list can show.
    for (const QStringList &items :
         {SymbolItems(), ConditionItems(), CompositeItems(), TolerancePresetItems(),
          WeldFrontItems(), WeldTypeItems(), WeldEndItems()})
        characters += items.join(QString());
    const int font =
        QFontDatabase::addApplicationFontFromData(BlockFont::image(u"Tolvex"_s, characters));
    QVERIFY(font >= 0);
    // The scope guard removes the font however the test exits, including an early return from a
    // failed QVERIFY.
    const auto removeFont = qScopeGuard([font] { QFontDatabase::removeApplicationFont(font); });

    FormFixture fixture;
    auto *combo = fixture->findChild<PopupComboBox *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(combo);
    // Item 1 is chosen because item 0 is empty and would draw no ink.
    combo->setCurrentIndex(1);
    // The rendered widget is scanned only inside the label area, so the arrow and frame are not
    // counted as ink.
    const BlockFont::Ink ink =
        BlockFont::inkIn(combo->grab().toImage(), BlockFont::comboLabelArea(combo));
    QVERIFY(!ink.bounds.isEmpty());
    // Solid ink shows the label was drawn with Tolvex; the datum letters keep the interface family
    // and so are not solid.
    QCOMPARE(BlockFont::isSolid(ink), symbol);
}

void TestTolerance::lookups()
{
    FormFixture fixture;
    TMainForm *form = fixture.get();
    PopupComboBox *lists[] = {
        form->SymbolCombobox,     form->ConditionCombobox,  form->Datum1Combobox,
        form->DatumCond1ComboBox, form->Datum2Combobox,     form->DatumCond2ComboBox,
        form->Datum3Combobox,     form->DatumCond3ComboBox, form->Composite,
        form->ToleranceCombobox,  form->WeldFrontCombo,     form->WeldTypeCombo,
        form->WeldEndCombo};
    // findText of the empty string returns 0 in all thirteen lists, which restoring an empty saved
    // text depends on.
    for (PopupComboBox *combo : lists)
        QCOMPARE(combo->findText(QString()), 0);
    // U+00E5 is item 7 of the symbol list, the same item pickComposes picks in its "symbol" row.
    QCOMPARE(form->SymbolCombobox->findText(u"\u00E5"_s), 7);

    // The window's own look-up: restoring a line finds the saved texts.
    tab_store[0].symbol = u"\u00E5"_s;
    tab_store[0].datum1 = QString();
    // Datum 1 is moved to 5 first, so that restoring to index 0 is a visible change.
    form->Datum1Combobox->setCurrentIndex(5);
    // LoadLineState(0) looks up each saved text of slot 0: U+00E5 gives symbol index 7, and the
    // empty datum gives index 0.
    LoadLineState(0);
    QCOMPARE(form->SymbolCombobox->currentIndex(), 7);
    QCOMPARE(form->Datum1Combobox->currentIndex(), 0);
}

// QTEST_MAIN supplies main() with a QApplication and runs every test slot.
QTEST_MAIN(TestTolerance)
#include "test_tolerance.moc"
