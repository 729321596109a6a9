/*
 * Qt Test suite that checks the main form's built layout, fonts, tabs, menu, focus order,
 * activation and closing against fixed expected values. Each slot gets a fresh FormFixture from
 * init and loses it in cleanup, so no form state carries from one slot to the next. The two
 * data-driven slots, controls and closing, each pair a _data table with a body that uses QFETCH to
 * read its columns. In controls, the row tag also serves as the objectName of the widget to look
 * up.
 */
#include "formfixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>

using namespace Qt::StringLiterals;

// QtTest runs the private slots in declaration order, calling init before each test slot and
// cleanup after it, and calling a slot once per row of its _data table.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { fixture = std::make_unique<FormFixture>(); }
    void cleanup() { fixture.reset(); }

    void controls_data();
    void controls();
    void window();
    void tabs();
    void menu();
    void focusOrder();
    void activation();
    void closing_data();
    void closing();

private:
    std::unique_ptr<FormFixture> fixture;
};

namespace {
// Tries the four widget kinds in turn and returns an empty string for any other widget. For
// example, the combo box "SymbolCombobox" yields {}, which matches the QString() in its table row.
QString captionOf(QWidget *w)
{
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->title();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    return {};
}
} // namespace

// Each row tag is a widget's objectName, and the parent column is the objectName of its direct
// parent widget. The geometry column is relative to that parent. The caption column holds what
// captionOf reads, so rows for combo boxes, tab controls and the image expect an empty caption.
void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    // clang-format off
    QTest::newRow("GroupBox1")          << u"TabItem1"_s       << QRect(6, 10, 77, 53)    << u"Symbol"_s;
    QTest::newRow("SymbolCombobox")     << u"GroupBox1"_s      << QRect(12, 20, 53, 23)   << QString();
    QTest::newRow("GroupBox2")          << u"TabItem1"_s       << QRect(88, 10, 177, 53)  << u"Tolerance"_s;
    QTest::newRow("DiaCheckbox")        << u"GroupBox2"_s      << QRect(6, 19, 35, 19)    << QString();
    QTest::newRow("ToleranceCombobox")  << u"GroupBox2"_s      << QRect(44, 18, 73, 23)   << QString();
    QTest::newRow("ConditionCombobox")  << u"GroupBox2"_s      << QRect(125, 18, 47, 23)  << QString();
    QTest::newRow("ToleranceText")      << u"GroupBox2"_s      << QRect(44, 18, 54, 23)   << QString();
    QTest::newRow("GroupBox3")          << u"TabItem1"_s       << QRect(270, 10, 113, 109) << u"Datums"_s;
    QTest::newRow("Datum1Combobox")     << u"GroupBox3"_s      << QRect(8, 18, 43, 23)    << QString();
    QTest::newRow("DatumCond1ComboBox") << u"GroupBox3"_s      << QRect(58, 18, 47, 23)   << QString();
    QTest::newRow("Datum2Combobox")     << u"GroupBox3"_s      << QRect(8, 48, 43, 23)    << QString();
    QTest::newRow("DatumCond2ComboBox") << u"GroupBox3"_s      << QRect(58, 48, 47, 23)   << QString();
    QTest::newRow("Datum3Combobox")     << u"GroupBox3"_s      << QRect(9, 77, 43, 23)    << QString();
    QTest::newRow("DatumCond3ComboBox") << u"GroupBox3"_s      << QRect(58, 77, 47, 23)   << QString();
    QTest::newRow("CompositeGroup")     << u"TabItem1"_s       << QRect(6, 70, 84, 51)    << u"Composite"_s;
    QTest::newRow("Composite")          << u"CompositeGroup"_s << QRect(12, 20, 53, 22)   << QString();
    QTest::newRow("Image1")             << u"TabItem1"_s       << QRect(88, 74, 182, 50)  << QString();
    QTest::newRow("GroupBox4")          << u"TabItem4"_s       << QRect(10, 8, 89, 51)    << u"Front"_s;
    QTest::newRow("WeldFrontCombo")     << u"GroupBox4"_s      << QRect(10, 18, 68, 22)   << QString();
    QTest::newRow("GroupBox5")          << u"TabItem4"_s       << QRect(143, 8, 89, 51)   << u"Type"_s;
    QTest::newRow("WeldTypeCombo")      << u"GroupBox5"_s      << QRect(10, 18, 68, 22)   << QString();
    QTest::newRow("GroupBox6")          << u"TabItem4"_s       << QRect(272, 8, 89, 51)   << u"End"_s;
    QTest::newRow("WeldEndCombo")       << u"GroupBox6"_s      << QRect(10, 18, 68, 22)   << QString();
    QTest::newRow("GroupBox7")          << u"TabItem4"_s       << QRect(10, 58, 98, 74)   << u"Before"_s;
    QTest::newRow("BeforeAbove")        << u"GroupBox7"_s      << QRect(13, 16, 73, 22)   << QString();
    QTest::newRow("BeforeBelow")        << u"GroupBox7"_s      << QRect(12, 43, 73, 22)   << QString();
    QTest::newRow("GroupBox8")          << u"TabItem4"_s       << QRect(264, 58, 98, 74)  << u"After"_s;
    QTest::newRow("AfterAbove")         << u"GroupBox8"_s      << QRect(13, 16, 73, 22)   << QString();
    QTest::newRow("AfterBelow")         << u"GroupBox8"_s      << QRect(13, 43, 73, 22)   << QString();
    QTest::newRow("GroupBox9")          << u"TabItem5"_s       << QRect(6, 3, 120, 57)    << u"Paste Font Size"_s;
    QTest::newRow("FontSizeCombo")      << u"GroupBox9"_s      << QRect(16, 22, 57, 22)   << QString();
    QTest::newRow("Label1")             << u"TabItem5"_s       << QRect(145, 4, 169, 15)  << u"Installed Font File Name:"_s;
    QTest::newRow("FontFileNameLabel")  << u"TabItem5"_s       << QRect(130, 18, 255, 31) << u"Tolvex-4001.ttf"_s;
    QTest::newRow("FontVersionLabel")   << u"TabItem5"_s       << QRect(145, 48, 224, 19) << u"Font Version:"_s;
    QTest::newRow("Label5")             << u"TabItem5"_s       << QRect(146, 66, 120, 15) << u"Embedding:"_s;
    QTest::newRow("FontEmbedLabel")     << u"TabItem5"_s       << QRect(159, 81, 202, 19) << u"---"_s;
    QTest::newRow("ImageOnly")          << u"TabItem5"_s       << QRect(12, 56, 117, 49)  << u"Image Only and Composite"_s;
    QTest::newRow("Label3")             << u"TabItem5"_s       << QRect(17, 101, 361, 32) << QString(); // the data folder
    QTest::newRow("SymbolTabControl")   << u"Layout1"_s        << QRect(6, 7, 388, 157)   << QString();
    QTest::newRow("EditTabControl")     << u"Layout1"_s        << QRect(6, 168, 388, 69)  << QString();
    QTest::newRow("TopDisplayEdit")     << u"TopTabItem"_s     << QRect(7, 5, 373, 35)    << QString();
    QTest::newRow("BottomDisplayEdit")  << u"BottomTabItem"_s  << QRect(7, 5, 374, 35)    << QString();
    QTest::newRow("ClearButton")        << u"Layout1"_s        << QRect(20, 245, 80, 25)  << u"Clear"_s;
    QTest::newRow("ClipboardButton")    << u"Layout1"_s        << QRect(142, 245, 115, 25) << u"To Clipboard"_s;
    QTest::newRow("CloseButton")        << u"Layout1"_s        << QRect(300, 245, 80, 25) << u"Close"_s;
    // clang-format on
}

void TestMainWindow::controls()
{
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    // currentDataTag gives the row tag as a C string, and findChild searches the form's whole
    // subtree for it. QVERIFY stops the row before a missing widget would be dereferenced.
    auto *w = fixture->get()->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), geometry);
    // Label3's text depends on the fixture's data folder, so its empty table caption is ignored
    // and the expected text is built at run time.
    if (w->objectName() == u"Label3")
        QCOMPARE(captionOf(w), u"Data folder= "_s + fixture->dataFolder());
    else
        QCOMPARE(captionOf(w), caption);
}

void TestMainWindow::window()
{
    TMainForm *form = fixture->get();
    QCOMPARE(form->windowTitle(), u"Tolvex Wizard by Vantrel Software"_s);
    // 281 designed plus the 25 that start-up adds for the menu bar.
    QCOMPARE(form->size(), QSize(400, 306));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->centralWidget()->objectName(), u"Layout1"_s);
    // The central widget keeps the designed 400x281, while the outer window grows by the menu bar
    // height.
    QCOMPARE(form->centralWidget()->size(), QSize(400, 281));

    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // Fonts of the lines and the tolerance field.
    for (QWidget *w : {static_cast<QWidget *>(form->TopDisplayEdit),
                       static_cast<QWidget *>(form->BottomDisplayEdit)}) {
        // value(0) yields an empty string when the family list is empty, so the comparison fails
        // instead of indexing out of range.
        QCOMPARE(w->font().families().value(0), u"Tolvex"_s);
        QCOMPARE(w->font().pixelSize(), 20);
    }
    QCOMPARE(form->ToleranceText->font().families().value(0), u"Tolvex"_s);
    QCOMPARE(form->DiaLabel->font().families().value(0), u"Tolvex"_s);
    QCOMPARE(form->DiaLabel->font().pixelSize(), 16);
    QCOMPARE(form->DiaLabel->text(), u"\u00A1"_s);
}

void TestMainWindow::tabs()
{
    TMainForm *form = fixture->get();
    const QStringList captions = {u"Tolerance"_s, u"Symbols"_s, u"Symbols2"_s, u"Weld"_s,
                                  u"Settings"_s};
    // Pixel widths indexed in parallel with captions. The loop reads both lists by index up to 5,
    // so both must keep exactly five entries to match the count checked below.
    const QList<int> widths = {71, 65, 71, 47, 63};
    QCOMPARE(form->SymbolTabControl->count(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(form->SymbolTabControl->tabText(i), captions[i]);
        // Tab pages are named from 1, so index i maps to TabItem(i+1); for example, index 0 maps
        // to TabItem1.
        QCOMPARE(form->SymbolTabControl->widget(i)->objectName(), u"TabItem%1"_s.arg(i + 1));
        QCOMPARE(form->SymbolTabControl->tabBar()->tabRect(i).width(), widths[i]);
        QCOMPARE(form->SymbolTabControl->tabBar()->tabRect(i).height(), 25);
    }
    QCOMPARE(form->SymbolTabControl->currentIndex(), 0);
    QCOMPARE(form->EditTabControl->count(), 2);
    QCOMPARE(form->EditTabControl->widget(0)->objectName(), u"TopTabItem"_s);
    QCOMPARE(form->EditTabControl->widget(1)->objectName(), u"BottomTabItem"_s);
    // Only the first edit tab's size is checked, because the second tab is hidden outside the
    // composite view.
    QCOMPARE(form->EditTabControl->tabBar()->tabRect(0).size(), QSize(40, 24));
    QCOMPARE(form->EditTabControl->currentIndex(), 0);
    // Outside the composite view the Top line is the only line and its tab has no caption.
    QVERIFY(!form->EditTabControl->isTabVisible(1));
    QCOMPARE(form->EditTabControl->tabText(0), QString());
}

void TestMainWindow::menu()
{
    TMainForm *form = fixture->get();
    QCOMPARE(form->menuBar()->objectName(), u"MacMainMenu"_s);
    const QList<QAction *> bar = form->menuBar()->actions();
    // The bar holds exactly one top-level menu, captioned "About", whose popup is MenuItem6.
    QCOMPARE(bar.size(), 1);
    QCOMPARE(bar.front()->text(), u"About"_s);
    QCOMPARE(bar.front()->menu()->objectName(), u"MenuItem6"_s);

    struct Entry
    {
        const char16_t *name;
        const char16_t *caption;
        bool visible;
    };
    // Order matters: entries are compared by position against MenuItem6's actions. "Install Font"
    // exists as an action but is expected to be hidden.
    const Entry entries[] = {{u"MenuItem8", u"About", true},
                             {u"MenuItem9", u"Help", true},
                             {u"MenuItem11", u"Install Font", false},
                             {u"MenuItem12", u"Quit", true}};
    const QList<QAction *> actions = form->MenuItem6->actions();
    QCOMPARE(actions.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(actions[i]->objectName(), QString::fromUtf16(entries[i].name));
        QCOMPARE(actions[i]->text(), QString::fromUtf16(entries[i].caption));
        QCOMPARE(actions[i]->isVisible(), entries[i].visible);
        // No menu entry may carry a keyboard shortcut.
        QVERIFY(actions[i]->shortcut().isEmpty());
    }
}

void TestMainWindow::focusOrder()
{
    TMainForm *form = fixture->get();
    const QList<QWidget *> expected = {form->SymbolTabControl, form->EditTabControl,
                                       form->CloseButton, form->ClipboardButton, form->ClearButton};
    // The walk starts after SymbolTabControl and stops when the chain cycles back to it. Only the
    // first sighting of each listed widget is kept, so children such as combo boxes are skipped
    // and only the relative order of the five is compared.
    QList<QWidget *> seen = {form->SymbolTabControl};
    for (QWidget *w = form->SymbolTabControl->nextInFocusChain(); w != form->SymbolTabControl;
         w = w->nextInFocusChain()) {
        if (expected.contains(w) && !seen.contains(w))
            seen << w;
    }
    QCOMPARE(seen, expected);
}

void TestMainWindow::activation()
{
    // The fixture has shown and activated the window once.
    QVERIFY(finished_loading);

    // Constructed with false, the second fixture's form is expected not to have loaded yet, so
    // finished_loading must read false until this window is shown and activated. The object is
    // local and is destroyed when the slot returns.
    FormFixture idle(false);
    QVERIFY(!finished_loading);
    idle->show();
    idle->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(idle.get()));
    QVERIFY(finished_loading);
    // A second call to FormActivate after loading must leave the window flags and visibility
    // unchanged.
    const Qt::WindowFlags before = idle->windowFlags();
    idle->FormActivate();
    QCOMPARE(idle->windowFlags(), before);
    QVERIFY(idle->isVisible());
}

void TestMainWindow::closing_data()
{
    // 0 clicks CloseButton with the mouse and 1 calls close() directly. Both paths must end with
    // the form hidden.
    QTest::addColumn<int>("how");
    QTest::newRow("Close button") << 0;
    QTest::newRow("window close control") << 1;
}

void TestMainWindow::closing()
{
    QFETCH(int, how);
    TMainForm *form = fixture->get();
    QVERIFY(form->isVisible());
    if (how == 0)
        QTest::mouseClick(form->CloseButton, Qt::LeftButton);
    else
        QVERIFY(form->close());
    QVERIFY(!form->isVisible());
}

// QTEST_MAIN supplies main(), and the .moc include is needed because a Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
