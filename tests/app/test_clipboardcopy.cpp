/*
 * Drives the main window through FormFixture to check when the display lines reach the clipboard
 * and how they are tidied on the way. A fresh window is made before each test and dropped after
 * it, so no case sees another's text, selection or check boxes. Copies are started by the button,
 * a key release, the view check box, the font size list and CopyResultToClipboard() called
 * directly. Each case then compares both the edit and the clipboard. StripNulls and the selection
 * helpers are also checked on their own.
 */
#include "formfixture.h"

#include "editselection.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

class TestClipboardCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { fixture = std::make_unique<FormFixture>(); }
    void cleanup() { fixture.reset(); }

    void stripNulls_data();
    void stripNulls();
    void copiesTopLine_data();
    void copiesTopLine();
    void emptyTopLineLeavesClipboard();
    void selectionComesBack_data();
    void selectionComesBack();
    void keyReleaseCopies();
    void bottomLineTidiedOnlyInCompositeView();
    void clickDropsWholeSelection();
    void fontSizeChoiceCopies();

private:
    std::unique_ptr<FormFixture> fixture;
};

void TestClipboardCopy::stripNulls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    // A text of nothing but NULs reduces to an empty string. The last row shows that dropping the
    // zeros leaves both halves of the pair 0xD83D 0xDE00 together.
    QTest::newRow("only NULs") << codes({0, 0, 0}) << QString();
    QTest::newRow("inner NUL") << codes({0x41, 0, 0x42}) << u"AB"_s;
    QTest::newRow("no NUL") << u"\u00EB\u00FB\u00ED"_s << u"\u00EB\u00FB\u00ED"_s;
    QTest::newRow("surrogate pair kept")
        << codes({0, 0xD83D, 0xDE00, 0}) << codes({0xD83D, 0xDE00});
}

void TestClipboardCopy::stripNulls()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString original = text;
    QCOMPARE(StripNulls(text), expected);
    // StripNulls returns the tidied text and leaves its argument as it was.
    QCOMPARE(text, original);
}

void TestClipboardCopy::copiesTopLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("copied");
    QTest::newRow("frame") << u"\u00EB\u00FB\u00ED"_s << u"\u00EB\u00FB\u00ED"_s;
    QTest::newRow("NULs removed") << codes({0x41, 0, 0x42}) << u"AB"_s;
}

void TestClipboardCopy::copiesTopLine()
{
    QFETCH(QString, line);
    QFETCH(QString, copied);
    TMainForm *form = fixture->get();
    form->TopDisplayEdit->setText(line);
    QTest::mouseClick(form->ClipboardButton, Qt::LeftButton);
    // The copy tidies the line in place: the edit itself loses its NULs, not only the clipboard
    // text.
    QCOMPARE(form->TopDisplayEdit->text(), copied);
    QCOMPARE(FormFixture::clipboard(), copied);
}

void TestClipboardCopy::emptyTopLineLeavesClipboard()
{
    TMainForm *form = fixture->get();
    // An empty line and one of only NULs both end up empty after tidying, so neither is copied and
    // the clipboard keeps "before".
    for (const QString &line : {QString(), codes({0, 0, 0})}) {
        form->TopDisplayEdit->setText(line);
        QTest::mouseClick(form->ClipboardButton, Qt::LeftButton);
        QCOMPARE(form->TopDisplayEdit->text(), QString());
        QCOMPARE(FormFixture::clipboard(), u"before"_s);
    }
}

void TestClipboardCopy::selectionComesBack_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("forward 2+3") << 2 << 5 << 2 << 3;
    QTest::newRow("backwards 5 to 2") << 5 << 2 << 2 << 3;
    QTest::newRow("caret only at 4") << 4 << 4 << 4 << 0;
}

void TestClipboardCopy::selectionComesBack()
{
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(int, start);
    QFETCH(int, length);
    KeyLineEdit *top = fixture->get()->TopDisplayEdit;
    top->setText(u"ABCDEFG"_s);
    top->setCursorPosition(anchor);
    // A negative count moves left. Anchor 5 with caret 2 steps back by 3, so SelStart reports the
    // lower end, 2, and SelLength reports 3.
    top->cursorForward(true, caret - anchor);
    QCOMPARE(SelStart(top), start);
    QCOMPARE(SelLength(top), length);

    // The whole line is copied whatever is selected. Afterwards the same selection, or a bare
    // caret at its old position, must be back.
    CopyResultToClipboard();
    QCOMPARE(FormFixture::clipboard(), u"ABCDEFG"_s);
    QCOMPARE(SelStart(top), start);
    QCOMPARE(SelLength(top), length);
    QCOMPARE(top->selectedText(), u"ABCDEFG"_s.mid(start, length));
    if (length == 0)
        QCOMPARE(top->cursorPosition(), caret);
}

void TestClipboardCopy::keyReleaseCopies()
{
    TMainForm *form = fixture->get();
    form->ImageOnly->setChecked(true); // makes the Bottom line reachable
    form->TopDisplayEdit->setText(u"TOP"_s);
    form->EditTabControl->setCurrentIndex(1);
    form->BottomDisplayEdit->setText(u"BOTTOM"_s);
    // Reset after the setup, so that only the key release below can put "TOP" there.
    QGuiApplication::clipboard()->setText(u"before"_s);

    // Any key counts, an arrow key too, and the Bottom line copies the Top line.
    QTest::keyClick(form->BottomDisplayEdit, Qt::Key_Left);
    QCOMPARE(FormFixture::clipboard(), u"TOP"_s);

    QGuiApplication::clipboard()->setText(u"before"_s);
    QTest::keyClick(form->TopDisplayEdit, Qt::Key_X);
    QCOMPARE(FormFixture::clipboard(), form->TopDisplayEdit->text());
    // Key_X without a modifier types a lower-case x, so the clipboard must hold the line as it is
    // after the key went in.
    QVERIFY(FormFixture::clipboard().contains(u'x'));
}

void TestClipboardCopy::bottomLineTidiedOnlyInCompositeView()
{
    TMainForm *form = fixture->get();
    form->BottomDisplayEdit->setText(codes({0x41, 0, 0x42}));
    CopyResultToClipboard();
    // With the view check box off, the copy leaves the Bottom line with its NUL.
    QCOMPARE(form->BottomDisplayEdit->text(), codes({0x41, 0, 0x42}));

    form->ImageOnly->setChecked(true); // the change copies too
    QCOMPARE(form->BottomDisplayEdit->text(), u"AB"_s);
    // The Top line is empty: nothing reached the clipboard.
    QCOMPARE(FormFixture::clipboard(), u"before"_s);
}

void TestClipboardCopy::clickDropsWholeSelection()
{
    KeyLineEdit *top = fixture->get()->TopDisplayEdit;
    top->setText(u"ABCDE"_s);
    top->selectAll();
    // The signal is emitted directly. A selection of the whole line is dropped, while a partial
    // one stays.
    emit top->clicked();
    QCOMPARE(SelLength(top), 0);

    top->setSelection(1, 2);
    emit top->clicked();
    QCOMPARE(top->selectedText(), u"BC"_s);
}

void TestClipboardCopy::fontSizeChoiceCopies()
{
    TMainForm *form = fixture->get();
    form->TopDisplayEdit->setText(u"\u00EB\u00FB\u00ED"_s);
    // Choosing a font size copies the Top line.
    form->FontSizeCombo->setCurrentIndex(5);
    QCOMPARE(FormFixture::clipboard(), u"\u00EB\u00FB\u00ED"_s);
}

QTEST_MAIN(TestClipboardCopy)
#include "test_clipboardcopy.moc"
