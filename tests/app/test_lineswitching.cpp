/*
 * Checks how the main window keeps two display lines, Top (index 0) and Bottom (index 1), each
 * with its own Tolerance-tab inputs saved in tab_store. Leaving a line through EditTabControl
 * saves it when it holds text and restores the other line. The Clear button, the view check box on
 * the Settings tab and the tab at index 3 of SymbolTabControl also save, restore or hide lines.
 * The helpers enter inputs with keys and clicks as a user would, and render the shown inputs and a
 * stored line as name=value lists, so a failed comparison names the field that differs. The
 * composite choice is stored only in entry 0 and is shared by both lines.
 */
#include "formfixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>

using namespace Qt::StringLiterals;

namespace {

// The Tolerance-tab lists in the order of their fields in a stored line, Composite last.
QList<QComboBox *> toleranceLists(const TMainForm *f)
{
    // Indices 0 to 7 match the eight per-line fields that storedAs() reads through itemText().
    // Index 8, Composite, stands apart because its choice is shared and stored only in
    // tab_store[0].
    return {f->SymbolCombobox,     f->ConditionCombobox,  f->Datum1Combobox,
            f->DatumCond1ComboBox, f->Datum2Combobox,     f->DatumCond2ComboBox,
            f->Datum3Combobox,     f->DatumCond3ComboBox, f->Composite};
}

// One line's worth of Tolerance-tab inputs: an item index for each of toleranceLists(),
// the diameter box and the tolerance text as typed.
struct Inputs
{
    // Needs one entry for each list of toleranceLists(), nine in all, since shownAs() and
    // storedAs() index it without a size check.
    QList<int> picks;
    bool dia = false;
    QString typed;
};

// Item 0 of every list: the state that a never-stored line and a cleared one show.
const QList<int> nothingPicked(9, 0);

KeyLineEdit *lineEdit(const TMainForm *f, int line)
{
    // Any line number other than 1 gives the Top line.
    return line == 1 ? f->BottomDisplayEdit : f->TopDisplayEdit;
}

// What the Tolerance tab shows, named so that a failed comparison says which input differs.
QStringList shown(const TMainForm *f)
{
    QStringList s;
    for (const QComboBox *combo : toleranceLists(f))
        s << combo->objectName() + u'=' + QString::number(combo->currentIndex());
    s << u"DiaCheckbox="_s + (f->DiaCheckbox->isChecked() ? u"on"_s : u"off"_s);
    s << u"ToleranceText="_s + f->ToleranceText->text();
    return s;
}

QStringList shownAs(const TMainForm *f, const QList<int> &picks, bool dia, const QString &tolerance)
{
    QStringList s;
    const QList<QComboBox *> lists = toleranceLists(f);
    for (int i = 0; i < lists.size(); ++i)
        s << lists[i]->objectName() + u'=' + QString::number(picks[i]);
    s << u"DiaCheckbox="_s + (dia ? u"on"_s : u"off"_s);
    s << u"ToleranceText="_s + tolerance;
    return s;
}

// A stored line without the shared composite choice.
QStringList stored(int line)
{
    // Reads the global store directly. The names and order here differ from toleranceLists(), with
    // dia and tolerance placed after the symbol.
    const tab_data_type &e = tab_store[line];
    return {u"symbol="_s + e.symbol,
            u"dia="_s + (e.dia ? u"on"_s : u"off"_s),
            u"tolerance="_s + e.tolerance,
            u"condition="_s + e.condition,
            u"datum1="_s + e.datum1,
            u"datum1condition="_s + e.datum1condition,
            u"datum2="_s + e.datum2,
            u"datum2condition="_s + e.datum2condition,
            u"datum3="_s + e.datum3,
            u"datum3condition="_s + e.datum3condition,
            u"preview_string="_s + e.preview_string};
}

QStringList storedAs(const TMainForm *f, const QList<int> &picks, bool dia,
                     const QString &tolerance, const QString &preview)
{
    const QList<QComboBox *> l = toleranceLists(f);
    // Turns each pick into its item text, since the store keeps texts rather than indices. l[8] is
    // never read, so the composite pick plays no part here.
    auto item = [&](int i) { return l[i]->itemText(picks[i]); };
    return {u"symbol="_s + item(0),        u"dia="_s + (dia ? u"on"_s : u"off"_s),
            u"tolerance="_s + tolerance,   u"condition="_s + item(1),
            u"datum1="_s + item(2),        u"datum1condition="_s + item(3),
            u"datum2="_s + item(4),        u"datum2condition="_s + item(5),
            u"datum3="_s + item(6),        u"datum3condition="_s + item(7),
            u"preview_string="_s + preview};
}

// The check box lies on the Settings tab; the user goes there and back to the Tolerance tab.
void toggleView(TMainForm *f)
{
    const bool before = f->ImageOnly->isChecked();
    clickTab(f->SymbolTabControl, 4);
    QTest::mouseClick(f->ImageOnly, Qt::LeftButton);
    QCOMPARE(f->ImageOnly->isChecked(), !before);
    clickTab(f->SymbolTabControl, 0);
}

// Enters the inputs as a user does; every step composes, the last one from all inputs.
void enter(TMainForm *f, const Inputs &in)
{
    // The space key is sent only when the box differs, so an input already in place is left
    // untouched.
    if (f->DiaCheckbox->isChecked() != in.dia)
        QTest::keyClick(f->DiaCheckbox, Qt::Key_Space);
    // keyClicks adds to what the field already holds rather than replacing it.
    if (!in.typed.isEmpty())
        QTest::keyClicks(f->ToleranceText, in.typed);
    const QList<QComboBox *> lists = toleranceLists(f);
    // Walked from Composite back to the symbol list, so the symbol is picked last. A list already
    // on its wanted item gets no keys.
    for (int i = lists.size() - 1; i >= 0; --i) {
        if (lists[i]->currentIndex() != in.picks[i])
            pickWithKeyboard(lists[i], in.picks[i]);
    }
}

// Empties a display line with the keyboard.
void eraseByHand(KeyLineEdit *line)
{
    // Ctrl+A selects the whole line and Backspace deletes it, so the line is emptied through its
    // own key handling rather than through setText().
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(line->text(), QString());
}

} // namespace

// Lets Inputs serve as a QFETCH column in the data functions.
Q_DECLARE_METATYPE(Inputs)

class TestLineSwitching : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { fixture = std::make_unique<FormFixture>(); }
    // Runs before the window is dropped, so it sees the store exactly as the case left it.
    void cleanup()
    {
        // Whatever a case did, the Bottom line's own composite field was never written.
        QCOMPARE(tab_store[1].Composite, QString());
        fixture.reset();
    }

    void switchKeepsEachLine_data();
    void switchKeepsEachLine();
    void restoreComposesNothing();
    void emptiedLineKeepsLastSave_data();
    void emptiedLineKeepsLastSave();
    void clear_data();
    void clear();
    void uncheckViewOnBottomLine_data();
    void uncheckViewOnBottomLine();
    void checkView();
    void weldTab_data();
    void weldTab();
    void compositeShared();

private:
    std::unique_ptr<FormFixture> fixture;
};

void TestLineSwitching::switchKeepsEachLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<Inputs>("inputs");

    // "every" sets all nine lists, the diameter and a tolerance. The other two leave most lists on
    // item 0.
    const Inputs every{{1, 2, 1, 3, 2, 4, 3, 5, 6}, true, u"0.05"_s};
    const Inputs symbolAndDatum{{5, 0, 1, 0, 0, 0, 0, 0, 2}, false, QString()};
    const Inputs toleranceOnly{{0, 0, 0, 0, 0, 0, 0, 0, 0}, false, u"12"_s};
    QTest::newRow("Top: every input") << 0 << every;
    QTest::newRow("Top: symbol and datum") << 0 << symbolAndDatum;
    QTest::newRow("Top: tolerance only") << 0 << toleranceOnly;
    QTest::newRow("Bottom: every input") << 1 << every;
    QTest::newRow("Bottom: symbol and datum") << 1 << symbolAndDatum;
}

void TestLineSwitching::switchKeepsEachLine()
{
    QFETCH(int, line);
    QFETCH(Inputs, inputs);
    TMainForm *f = fixture->get();
    // Maps 0 to 1 and 1 to 0.
    const int other = 1 - line;
    // The view check box goes on first, because without it the Bottom tab cannot be reached.
    toggleView(f);
    if (line == 1)
        clickTab(f->EditTabControl, 1);

    enter(f, inputs);
    const QString frame = lineEdit(f, line)->text();
    // A composed line opens with U+00EB, so an empty or untouched line fails here.
    QVERIFY(frame.startsWith(u'\u00EB'));
    const QString tolerance = f->ToleranceText->text();
    // The field may not keep the text as typed, so the test reads it back. It only demands that
    // the field is empty exactly when nothing was typed.
    QCOMPARE(tolerance.isEmpty(), inputs.typed.isEmpty());
    const QStringList frameInputs = shownAs(f, inputs.picks, inputs.dia, tolerance);
    QCOMPARE(shown(f), frameInputs);

    QGuiApplication::clipboard()->setText(u"marker"_s);
    // Every switch below must leave the clipboard alone. The spy counts any change, even one back
    // to the same text.
    QSignalSpy copies(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    clickTab(f->EditTabControl, other);
    // Leaving a line stores its inputs as item texts and its display text as preview_string.
    QCOMPARE(stored(line), storedAs(f, inputs.picks, inputs.dia, tolerance, frame));
    // The composite choice goes to entry 0 whichever line was left.
    QCOMPARE(tab_store[0].Composite, f->Composite->itemText(inputs.picks[8]));
    // The other line was never stored since start: no choices, no text; the composite
    // choice is shared and stays.
    QList<int> empty = nothingPicked;
    empty[8] = inputs.picks[8];
    // Only the composite pick carries over to the other line, since that choice is shared.
    QCOMPARE(shown(f), shownAs(f, empty, false, QString()));
    QCOMPARE(lineEdit(f, other)->text(), QString());
    QCOMPARE(lineEdit(f, line)->text(), frame);
    // The flag is raised only while a restore runs, so it must be down again afterwards.
    QVERIFY(!skip_preview_flag);

    clickTab(f->EditTabControl, line);
    // Coming back restores the inputs and the text unchanged, without composing a new line.
    QCOMPARE(shown(f), frameInputs);
    QCOMPARE(lineEdit(f, line)->text(), frame);
    QCOMPARE(lineEdit(f, other)->text(), QString());
    QVERIFY(!skip_preview_flag);

    QCOMPARE(copies.count(), 0);
    QCOMPARE(FormFixture::clipboard(), u"marker"_s);
}

void TestLineSwitching::restoreComposesNothing()
{
    TMainForm *f = fixture->get();
    toggleView(f);
    enter(f, {{3, 1, 2, 0, 0, 0, 0, 0, 0}, true, u"7"_s});
    // A text that no frame gives: a rebuild during the restore would replace it.
    QTest::keyClick(f->TopDisplayEdit, Qt::Key_End);
    QTest::keyClicks(f->TopDisplayEdit, u"xy"_s);
    const QString text = f->TopDisplayEdit->text();
    QVERIFY(text.endsWith(u"xy"_s));
    const QStringList inputs = shown(f);

    clickTab(f->EditTabControl, 1);
    // The switch stored the hand-edited text as it stands, with xy included.
    QCOMPARE(tab_store[0].preview_string, text);
    QGuiApplication::clipboard()->setText(u"marker"_s);

    // Each restoring write that raises a handler happens inside the restore.
    QList<bool> flagSeen;
    QObject watcher;
    // Connected after the switch, so only the writes of the coming restore are recorded.
    connect(f->ToleranceText, &QLineEdit::textChanged, &watcher,
            [&flagSeen] { flagSeen << skip_preview_flag; });
    connect(f->DiaCheckbox, &QCheckBox::toggled, &watcher,
            [&flagSeen] { flagSeen << skip_preview_flag; });
    // Focus is put elsewhere first, so the check below shows that the restore moves it to
    // ToleranceText.
    f->BottomDisplayEdit->setFocus();
    QCOMPARE(f->focusWidget(), f->BottomDisplayEdit);

    clickTab(f->EditTabControl, 0);
    // The Bottom line held no inputs, so restoring the Top line changes exactly two watched
    // inputs. The tolerance goes from empty to 7 and the diameter box from off to on, and each is
    // seen with the flag raised.
    QCOMPARE(flagSeen, QList<bool>({true, true}));
    QVERIFY(!skip_preview_flag);
    // The text still ends with xy, so nothing rebuilt it.
    QCOMPARE(f->TopDisplayEdit->text(), text);
    QCOMPARE(shown(f), inputs);
    QCOMPARE(f->focusWidget(), f->ToleranceText);
    QCOMPARE(FormFixture::clipboard(), u"marker"_s);
}

void TestLineSwitching::emptiedLineKeepsLastSave_data()
{
    QTest::addColumn<int>("line");
    QTest::newRow("Top line emptied") << 0;
    QTest::newRow("Bottom line emptied") << 1;
}

void TestLineSwitching::emptiedLineKeepsLastSave()
{
    QFETCH(int, line);
    TMainForm *f = fixture->get();
    const int other = 1 - line;
    toggleView(f);

    // A frame on each line, both stored by the switches; one composite choice for both.
    const Inputs top{{1, 1, 1, 1, 0, 0, 0, 0, 2}, true, u"1"_s};
    // Both lines use composite item 2, so the stored composite has one expected value whichever
    // line is emptied.
    const Inputs bottom{{3, 0, 2, 0, 3, 2, 0, 0, 2}, false, QString()};
    enter(f, top);
    clickTab(f->EditTabControl, 1);
    enter(f, bottom);
    clickTab(f->EditTabControl, 0);
    // In the Bottom case, one more switch stores the Top line again and brings the Bottom line
    // back.
    if (line == 1)
        clickTab(f->EditTabControl, 1);
    const QString text = lineEdit(f, line)->text();
    QVERIFY(!text.isEmpty());
    const QStringList inputs = shown(f);
    const QStringList entry = stored(line);
    // The last stored field is the display text, which must match what the line shows.
    QCOMPARE(entry.last(), u"preview_string="_s + text);

    // Emptied by hand and the inputs changed without composing: none of it is stored.
    eraseByHand(lineEdit(f, line));
    // Set without keys, these changes compose nothing. If the switch stored the emptied line, they
    // would show up in the store.
    f->Datum3Combobox->setCurrentIndex(7);
    f->Composite->setCurrentIndex(9);
    clickTab(f->EditTabControl, other);
    QCOMPARE(stored(line), entry);
    // The composite stays at item 2 rather than 9, since the emptied line wrote nothing.
    QCOMPARE(tab_store[0].Composite, f->Composite->itemText(2));
    // The other line comes back with its own stored text.
    QVERIFY(!lineEdit(f, other)->text().isEmpty());

    clickTab(f->EditTabControl, line);
    // Returning brings back the last saved text and inputs, not the emptied state.
    QCOMPARE(lineEdit(f, line)->text(), text);
    QCOMPARE(shown(f), inputs);
}

void TestLineSwitching::clear_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("dia");
    QTest::addColumn<QString>("typed");
    // Every text the active line takes during the Clear, and every text the clipboard gets.
    QTest::addColumn<QStringList>("lineTexts");
    // Each clipboard change is listed, read at the moment it happens.
    QTest::addColumn<QStringList>("copied");

    // Inputs: symbol U+00FB, condition U+00DD, datum A (boxed U+00C0). The Top line holds
    // U+00EB U+00FC U+00ED while the Bottom line is cleared.
    const QString top = u"\u00EB\u00FC\u00ED"_s;
    // The diameter box unchecked first: the symbol is gone, the typed 5 still there.
    const QString withTolerance = u"\u00EB\u00F3\u00DD\u00EC\u00C0\u00ED"_s;
    // The tolerance text emptied next: the condition and the datum still there.
    const QString conditionAndDatum = u"\u00EB\u00DD\u00EC\u00C0\u00ED"_s;

    // With no diameter and no tolerance, Clear changes the line once, straight to empty, and the
    // clipboard is left alone.
    QTest::newRow("Top, nothing composed")
        << 0 << false << QString() << QStringList{QString()} << QStringList{};
    QTest::newRow("Top, diameter checked")
        << 0 << true << QString() << QStringList{conditionAndDatum, QString()}
        << QStringList{conditionAndDatum};
    QTest::newRow("Top, tolerance text")
        << 0 << false << u"5"_s << QStringList{conditionAndDatum, QString()}
        << QStringList{conditionAndDatum};
    // With both set, unchecking the box and emptying the text each recompose. That gives two
    // frames before the empty line, and each non-empty frame is copied.
    QTest::newRow("Top, both") << 0 << true << u"5"_s
                               << QStringList{withTolerance, conditionAndDatum, QString()}
                               << QStringList{withTolerance, conditionAndDatum};
    // On the Bottom line, every change of the line copies the Top line, which stays non-empty. One
    // change gives one copy of top, and three changes give three.
    QTest::newRow("Bottom, nothing composed")
        << 1 << false << QString() << QStringList{QString()} << QStringList{top};
    QTest::newRow("Bottom, both") << 1 << true << u"5"_s
                                  << QStringList{withTolerance, conditionAndDatum, QString()}
                                  << QStringList{top, top, top};
}

void TestLineSwitching::clear()
{
    QFETCH(int, line);
    QFETCH(bool, dia);
    QFETCH(QString, typed);
    QFETCH(QStringList, lineTexts);
    QFETCH(QStringList, copied);
    TMainForm *f = fixture->get();
    toggleView(f);
    if (line == 1) {
        // For the Bottom cases, the Top line first gets a frame of its own, which the switch then
        // stores.
        enter(f, {{2, 0, 0, 0, 0, 0, 0, 0, 0}, false, QString()});
        clickTab(f->EditTabControl, 1);
    }
    const QString topBefore = f->TopDisplayEdit->text();
    // Symbol, condition and datum 1 go on item 1 and the composite on item 4. The diameter and the
    // text come from the row.
    enter(f, {{1, 1, 1, 0, 0, 0, 0, 0, 4}, dia, typed});
    // This list lies outside toleranceLists(). It is set here so the check below shows that Clear
    // resets it too.
    f->ToleranceCombobox->setCurrentIndex(3);
    const QString frame = lineEdit(f, line)->text();
    QVERIFY(!frame.isEmpty());
    QVERIFY(f->Image1->isVisibleTo(f));

    QStringList seenTexts;
    QStringList seenCopies;
    QObject watcher;
    connect(lineEdit(f, line), &QLineEdit::textChanged, &watcher,
            [&seenTexts](const QString &text) { seenTexts << text; });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &watcher,
            [&seenCopies] { seenCopies << FormFixture::clipboard(); });

    QTest::mouseClick(f->ClearButton, Qt::LeftButton);

    QCOMPARE(seenTexts, lineTexts);
    QCOMPARE(seenCopies, copied);
    // An empty Top line is not copied: the clipboard keeps the last non-empty one.
    QCOMPARE(FormFixture::clipboard(), copied.isEmpty() ? frame : copied.last());

    // Every Tolerance-tab input goes back to item 0, with the box off and the text empty.
    QCOMPARE(shown(f), shownAs(f, nothingPicked, false, QString()));
    QCOMPARE(f->ToleranceCombobox->currentIndex(), 0);
    QCOMPARE(lineEdit(f, line)->text(), QString());
    // The cleared state is also stored for the line, and the shared composite is emptied.
    QCOMPARE(stored(line), storedAs(f, nothingPicked, false, QString(), QString()));
    QCOMPARE(tab_store[0].Composite, QString());
    // Clear does not switch lines.
    QCOMPARE(f->EditTabControl->currentIndex(), line);
    QVERIFY(f->Image1->isHidden());
    if (line == 1) {
        // Clearing the Bottom line leaves the Top line as it was.
        QCOMPARE(f->TopDisplayEdit->text(), topBefore);
    } else {
        // On the Top line, the keyboard focus ends on the Top display line.
        QCOMPARE(f->focusWidget(), f->TopDisplayEdit);
    }
}

void TestLineSwitching::uncheckViewOnBottomLine_data()
{
    QTest::addColumn<bool>("emptied");
    QTest::newRow("Bottom line with a frame") << false;
    QTest::newRow("Bottom line emptied by hand") << true;
}

void TestLineSwitching::uncheckViewOnBottomLine()
{
    QFETCH(bool, emptied);
    TMainForm *f = fixture->get();
    toggleView(f);
    enter(f, {{4, 2, 3, 0, 0, 0, 0, 0, 3}, false, u"2"_s});
    const QString top = f->TopDisplayEdit->text();
    const QStringList topInputs = shown(f);
    clickTab(f->EditTabControl, 1);
    enter(f, {{6, 0, 5, 1, 0, 0, 0, 0, 3}, true, QString()});
    if (emptied) {
        eraseByHand(f->BottomDisplayEdit);
        f->Datum3Combobox->setCurrentIndex(4);
    }
    const QString bottom = f->BottomDisplayEdit->text();
    // Datum 3 ends on item 4 only in the emptied case, where it was set after erasing.
    const QList<int> bottomPicks = {6, 0, 5, 1, 0, 0, emptied ? 4 : 0, 0, 3};
    QCOMPARE(shown(f), shownAs(f, bottomPicks, true, QString()));

    clickTab(f->SymbolTabControl, 4);
    // Clicked directly rather than through toggleView(), so the checks below run while the
    // Settings tab is still shown.
    QTest::mouseClick(f->ImageOnly, Qt::LeftButton);
    QVERIFY(!f->ImageOnly->isChecked());

    // Stored also when its text is empty.
    QCOMPARE(stored(1), storedAs(f, bottomPicks, true, QString(), bottom));
    // Turning the view off brings back the Top line, restores its inputs and hides the Bottom tab.
    QCOMPARE(f->EditTabControl->currentIndex(), 0);
    QCOMPARE(f->TopDisplayEdit->text(), top);
    QCOMPARE(shown(f), topInputs);
    QVERIFY(!f->EditTabControl->isTabVisible(1));
    // With one line left, the Top tab's caption is cleared.
    QCOMPARE(f->EditTabControl->tabText(0), QString());
    QVERIFY(f->CompositeGroup->isHidden());
    QVERIFY(f->Image1->isHidden());
    // The change of view copies the Top line.
    QCOMPARE(FormFixture::clipboard(), top);
}

void TestLineSwitching::checkView()
{
    TMainForm *f = fixture->get();
    // The view is still off, so entering composes on the Top line while the composite group stays
    // hidden.
    enter(f, {{2, 3, 4, 2, 0, 0, 0, 0, 0}, true, u"3"_s});
    const QString top = f->TopDisplayEdit->text();
    const QStringList inputs = shown(f);
    QVERIFY(f->CompositeGroup->isHidden());
    QVERIFY(f->Image1->isHidden());
    // Turning the view on replaces this with the Top line.
    QGuiApplication::clipboard()->setText(u"marker"_s);

    clickTab(f->SymbolTabControl, 4);
    QTest::mouseClick(f->ImageOnly, Qt::LeftButton);
    QVERIFY(f->ImageOnly->isChecked());

    // Turning the view on stores the Top line as it stands.
    QCOMPARE(stored(0),
             storedAs(f, {2, 3, 4, 2, 0, 0, 0, 0, 0}, true, f->ToleranceText->text(), top));
    QCOMPARE(f->EditTabControl->currentIndex(), 0);
    QVERIFY(f->EditTabControl->isTabVisible(1));
    // The Top tab gets its caption once both lines can be reached.
    QCOMPARE(f->EditTabControl->tabText(0), u"Top"_s);
    QVERIFY(!f->CompositeGroup->isHidden());
    QVERIFY(!f->Image1->isHidden());
    QCOMPARE(f->TopDisplayEdit->text(), top);
    QCOMPARE(shown(f), inputs);
    QCOMPARE(FormFixture::clipboard(), top);
}

void TestLineSwitching::weldTab_data()
{
    QTest::addColumn<bool>("view");
    QTest::addColumn<bool>("bottomText");
    QTest::newRow("Bottom line with a frame") << true << true;
    QTest::newRow("Bottom line emptied") << true << false;
    QTest::newRow("view off") << false << false;
}

void TestLineSwitching::weldTab()
{
    QFETCH(bool, view);
    QFETCH(bool, bottomText);
    TMainForm *f = fixture->get();
    if (view)
        toggleView(f);
    enter(f, {{7, 0, 1, 0, 0, 0, 0, 0, 0}, false, u"4"_s});
    const QString top = f->TopDisplayEdit->text();
    const QStringList topInputs = shown(f);
    // Taken before the Bottom line gets any input, for the cases where the tab switch must store
    // nothing.
    const QStringList bottomEntry = stored(1);
    QString bottom;
    QStringList bottomInputs;
    if (view) {
        clickTab(f->EditTabControl, 1);
        enter(f, {{8, 0, 0, 0, 2, 0, 0, 0, 0}, true, QString()});
        if (!bottomText)
            eraseByHand(f->BottomDisplayEdit);
        bottom = f->BottomDisplayEdit->text();
        bottomInputs = shown(f);
    }
    QGuiApplication::clipboard()->setText(u"marker"_s);

    // Picking the tab at index 3 of SymbolTabControl switches to the Top line and hides the Bottom
    // tab.
    clickTab(f->SymbolTabControl, 3);
    QCOMPARE(f->EditTabControl->currentIndex(), 0);
    QVERIFY(!f->EditTabControl->isTabVisible(1));
    QCOMPARE(f->TopDisplayEdit->text(), top);
    QCOMPARE(shown(f), topInputs);
    // A Bottom line with text is stored when the tab is picked. An empty one keeps its earlier
    // entry.
    if (bottomText)
        QCOMPARE(stored(1), storedAs(f, {8, 0, 0, 0, 2, 0, 0, 0, 0}, true, QString(), bottom));
    else
        QCOMPARE(stored(1), bottomEntry);

    clickTab(f->SymbolTabControl, 0);
    // Back on the Tolerance tab, the Bottom tab returns only when the view is on. Neither step
    // copies.
    QCOMPARE(f->EditTabControl->isTabVisible(1), view);
    QCOMPARE(f->EditTabControl->currentIndex(), 0);
    QCOMPARE(FormFixture::clipboard(), u"marker"_s);
}

void TestLineSwitching::compositeShared()
{
    TMainForm *f = fixture->get();
    toggleView(f);
    auto composite = [f](int index) { return f->Composite->itemText(index); };

    // Chosen on the Top line, which holds a frame: still shown on the Bottom line.
    enter(f, {{1, 0, 0, 0, 0, 0, 0, 0, 3}, false, QString()});
    clickTab(f->EditTabControl, 1);
    // The Bottom line shows the choice made on the Top line.
    QCOMPARE(f->Composite->currentIndex(), 3);
    QCOMPARE(tab_store[0].Composite, composite(3));
    // The choice is stored in entry 0 only.
    QCOMPARE(tab_store[1].Composite, QString());

    // Chosen on the Bottom line while it stays empty: leaving it brings back the last save's.
    pickWithKeyboard(f->Composite, 5);
    // Picking a composite alone leaves the Bottom line empty, so leaving it stores nothing.
    QCOMPARE(f->BottomDisplayEdit->text(), QString());
    clickTab(f->EditTabControl, 0);
    // Back on the Top line, the restored composite is the saved item 3, not 5.
    QCOMPARE(f->Composite->currentIndex(), 3);
    QCOMPARE(tab_store[1].Composite, QString());

    // Chosen on the Bottom line with a frame: the Top line shows it too.
    clickTab(f->EditTabControl, 1);
    enter(f, {{2, 0, 0, 0, 0, 0, 0, 0, 6}, false, QString()});
    QVERIFY(!f->BottomDisplayEdit->text().isEmpty());
    clickTab(f->EditTabControl, 0);
    // With a frame, the Bottom line is stored: its composite 6 goes to entry 0, and the Top line
    // shows it.
    QCOMPARE(f->Composite->currentIndex(), 6);
    QCOMPARE(tab_store[0].Composite, composite(6));
    QCOMPARE(tab_store[1].Composite, QString());

    // Clear on the Bottom line stores the cleared choice for both.
    clickTab(f->EditTabControl, 1);
    QTest::mouseClick(f->ClearButton, Qt::LeftButton);
    // The Clear stores the emptied choice in entry 0.
    QCOMPARE(tab_store[0].Composite, QString());
    // Turning the view off returns to the Top line, which now shows composite item 0.
    toggleView(f);
    QCOMPARE(f->Composite->currentIndex(), 0);
    QCOMPARE(tab_store[1].Composite, QString());
}

QTEST_MAIN(TestLineSwitching)
#include "test_lineswitching.moc"
