// The main window as designed: every control with its place, size and caption.

#include "mainform.h"

#include "clicklabel.h"
#include "keylineedit.h"
#include "popupcombobox.h"
#include "symboltables.h"
#include "tabcontrol.h"
#include "wrapcheckbox.h"

#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Chooses the widget class that createControl builds for a design row; Label and Image both become
// a plain QLabel, and only Group, Check, Label, Image and Button take the row's text through their
// constructor.
enum class Kind
{
    Group,
    Combo,
    Check,
    WrapCheck,
    Edit,
    Label,
    ClickLabel,
    Image,
    Button
};

// One row of designControls: a widget, the container it goes into, its geometry in that
// container's pixels, its caption and an optional pixel font size.
struct Control
{
    Kind kind;
    // Becomes the widget's object name, by which later rows name it as their parent and
    // buildDesign binds it to its member.
    const char16_t *name;
    // Must be Layout1, one of the tab pages made in buildDesign, or the name of an earlier row; an
    // unknown name leaves the widget with no parent.
    const char16_t *parent;
    int x, y, width, height;
    // Shown only by widgets that take it in their constructor or that cast to QLabel or QCheckBox
    // in setText; the rows for combo boxes and line edits leave it empty.
    const char16_t *text;
    // Any value above zero goes through setPixelSize, for example 20 for both display lines.
    int fontSize; // 0: the style's size
};

// Within a container a later control lies over an earlier one.
// clang-format off
const Control designControls[] = {
    // Tolerance tab
    {Kind::Group,      u"GroupBox1",          u"TabItem1",       6,  10,  77,  53, u"Symbol", 0},
    {Kind::Combo,      u"SymbolCombobox",     u"GroupBox1",     12,  20,  53,  23, u"", 0},
    {Kind::Group,      u"GroupBox2",          u"TabItem1",      88,  10, 177,  53, u"Tolerance", 0},
    {Kind::Check,      u"DiaCheckbox",        u"GroupBox2",      6,  19,  35,  19, u"", 14},
    {Kind::Combo,      u"ToleranceCombobox",  u"GroupBox2",     44,  18,  73,  23, u"", 0},
    {Kind::Combo,      u"ConditionCombobox",  u"GroupBox2",    125,  18,  47,  23, u"", 0},
    {Kind::Edit,       u"ToleranceText",      u"GroupBox2",     44,  18,  54,  23, u"", 0},
    {Kind::ClickLabel, u"DiaLabel",           u"GroupBox2",     24,  20,  20,  22, u"\u00A1", 16},
    {Kind::Group,      u"GroupBox3",          u"TabItem1",     270,  10, 113, 109, u"Datums", 0},
    {Kind::Combo,      u"Datum1Combobox",     u"GroupBox3",      8,  18,  43,  23, u"", 0},
    {Kind::Combo,      u"DatumCond1ComboBox", u"GroupBox3",     58,  18,  47,  23, u"", 0},
    {Kind::Combo,      u"Datum2Combobox",     u"GroupBox3",      8,  48,  43,  23, u"", 0},
    {Kind::Combo,      u"DatumCond2ComboBox", u"GroupBox3",     58,  48,  47,  23, u"", 0},
    {Kind::Combo,      u"Datum3Combobox",     u"GroupBox3",      9,  77,  43,  23, u"", 0},
    {Kind::Combo,      u"DatumCond3ComboBox", u"GroupBox3",     58,  77,  47,  23, u"", 0},
    {Kind::Group,      u"CompositeGroup",     u"TabItem1",       6,  70,  84,  51, u"Composite", 0},
    {Kind::Combo,      u"Composite",          u"CompositeGroup",12,  20,  53,  22, u"", 0},
    {Kind::Image,      u"Image1",             u"TabItem1",      88,  74, 182,  50, u"", 0},
    // Weld tab
    {Kind::Group,      u"GroupBox4",          u"TabItem4",      10,   8,  89,  51, u"Front", 0},
    {Kind::Combo,      u"WeldFrontCombo",     u"GroupBox4",     10,  18,  68,  22, u"", 0},
    {Kind::Group,      u"GroupBox5",          u"TabItem4",     143,   8,  89,  51, u"Type", 0},
    {Kind::Combo,      u"WeldTypeCombo",      u"GroupBox5",     10,  18,  68,  22, u"", 0},
    {Kind::Group,      u"GroupBox6",          u"TabItem4",     272,   8,  89,  51, u"End", 0},
    {Kind::Combo,      u"WeldEndCombo",       u"GroupBox6",     10,  18,  68,  22, u"", 0},
    {Kind::Group,      u"GroupBox7",          u"TabItem4",      10,  58,  98,  74, u"Before", 0},
    {Kind::Edit,       u"BeforeAbove",        u"GroupBox7",     13,  16,  73,  22, u"", 0},
    {Kind::Edit,       u"BeforeBelow",        u"GroupBox7",     12,  43,  73,  22, u"", 0},
    {Kind::Group,      u"GroupBox8",          u"TabItem4",     264,  58,  98,  74, u"After", 0},
    {Kind::Edit,       u"AfterAbove",         u"GroupBox8",     13,  16,  73,  22, u"", 0},
    {Kind::Edit,       u"AfterBelow",         u"GroupBox8",     13,  43,  73,  22, u"", 0},
    // Settings tab
    {Kind::Group,      u"GroupBox9",          u"TabItem5",       6,   3, 120,  57, u"Paste Font Size", 0},
    {Kind::Combo,      u"FontSizeCombo",      u"GroupBox9",     16,  22,  57,  22, u"", 0},
    {Kind::Label,      u"Label1",             u"TabItem5",     145,   4, 169,  15, u"Installed Font File Name:", 0},
    {Kind::Label,      u"FontFileNameLabel",  u"TabItem5",     130,  18, 255,  31, u"---", 0},
    {Kind::Label,      u"FontVersionLabel",   u"TabItem5",     145,  48, 224,  19, u"Font Version:", 0},
    {Kind::Label,      u"Label5",             u"TabItem5",     146,  66, 120,  15, u"Embedding:", 0},
    {Kind::Label,      u"FontEmbedLabel",     u"TabItem5",     159,  81, 202,  19, u"---", 0},
    {Kind::WrapCheck,  u"ImageOnly",          u"TabItem5",      12,  56, 117,  49, u"Image Only and Composite", 0},
    {Kind::ClickLabel, u"Label3",             u"TabItem5",      17, 101, 361,  32, u"---", 10},
    // Display lines and buttons
    {Kind::Edit,       u"TopDisplayEdit",     u"TopTabItem",     7,   5, 373,  35, u"", 20},
    {Kind::Edit,       u"BottomDisplayEdit",  u"BottomTabItem",  7,   5, 374,  35, u"", 20},
    {Kind::Button,     u"ClearButton",        u"Layout1",       20, 245,  80,  25, u"Clear", 14},
    {Kind::Button,     u"ClipboardButton",    u"Layout1",      142, 245, 115,  25, u"To Clipboard", 14},
    {Kind::Button,     u"CloseButton",        u"Layout1",      300, 245,  80,  25, u"Close", 14},
};
// clang-format on

QWidget *createControl(Kind kind, QWidget *parent, const QString &text)
{
    // Each Kind maps to one widget class, created as a child of parent so that it is deleted with
    // its container.
    switch (kind) {
    case Kind::Group:
        return new QGroupBox(text, parent);
    case Kind::Combo:
        return new PopupComboBox(parent);
    case Kind::Check:
        return new QCheckBox(text, parent);
    case Kind::WrapCheck:
        return new WrapCheckBox(parent);
    case Kind::Edit:
        return new KeyLineEdit(parent);
    case Kind::Label:
    case Kind::Image:
        return new QLabel(text, parent);
    case Kind::ClickLabel:
        return new ClickLabel(parent);
    case Kind::Button:
        return new QPushButton(text, parent);
    }
    return nullptr;
}

void setText(QWidget *widget, const QString &text)
{
    // Widgets that are neither labels nor check boxes are left untouched, so a row's text reaches
    // them only through createControl.
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        // Labels show file names, font names and the program's path: never take them as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        check->setText(text);
    }
}

// A font of the given pixel size only; family, style and colour stay the style's.
void setPixelSize(QWidget *widget, int size)
{
    // Called once per row right after creation; later setFont calls in buildDesign, as for
    // DiaCheckbox and TopDisplayEdit, replace this font with one that also names the symbol
    // family.
    QFont font;
    font.setPixelSize(size);
    widget->setFont(font);
}

template <typename T> T *child(QObject *root, const char16_t *name)
{
    // findChild searches the whole tree below root by object name, so it finds controls nested in
    // group boxes and tab pages alike; in builds without assertions a missing name returns
    // nullptr.
    T *found = root->findChild<T *>(QString::fromUtf16(name));
    Q_ASSERT_X(found, "TMainForm", "control missing from the design");
    return found;
}

QStringList designedItems(const QString &name)
{
    // Built on the first call; a combo whose name is not a key, such as Datum1Combobox, gets an
    // empty list and starts with no items.
    static const QHash<QString, QStringList> items = {
        {u"SymbolCombobox"_s, SymbolItems()},
        {u"ToleranceCombobox"_s, TolerancePresetItems()},
        {u"ConditionCombobox"_s, ConditionItems()},
        {u"Composite"_s, CompositeItems()},
        {u"WeldFrontCombo"_s, WeldFrontItems()},
        {u"WeldTypeCombo"_s, WeldTypeItems()},
        {u"WeldEndCombo"_s, WeldEndItems()},
        {u"FontSizeCombo"_s, FontSizeItems()},
    };
    return items.value(name);
}

} // namespace

// Window setup comes first, then the two tab controls and their pages, then one widget per
// designControls row, then the member pointers found by name, then settings the table cannot
// express. No handler is connected yet, so the index changes made here trigger nothing.
void TMainForm::buildDesign()
{
    setWindowTitle(u"Tolvex Wizard by Vantrel Software"_s);
    // The flags give a title, system menu, minimize and close but no maximize button, and keep the
    // window above the others.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The size leaves out the menu bar: FormCreate later adds its 25 pixels, giving 400 by 306.
    setFixedSize(400, 281);
    // The designed sizes suit a 12-pixel interface font.
    QFont base = font();
    // Children inherit this 12-pixel font unless a row's fontSize or a later setFont gives them
    // their own.
    base.setPixelSize(12);
    setFont(base);

    Layout1 = new QWidget(this);
    Layout1->setObjectName(u"Layout1"_s);
    setCentralWidget(Layout1);

    SymbolTabControl = new TabControl(Layout1);
    SymbolTabControl->setObjectName(u"SymbolTabControl"_s);
    SymbolTabControl->setGeometry(6, 7, 388, 157);
    QWidget **symbolTabs[] = {&TabItem1, &TabItem2, &TabItem3, &TabItem4, &TabItem5};
    const QString symbolCaptions[] = {u"Tolerance"_s, u"Symbols"_s, u"Symbols2"_s, u"Weld"_s,
                                      u"Settings"_s};
    // The pages are named TabItem1 to TabItem5 so that the table's parent names resolve to them.
    for (int i = 0; i < 5; ++i) {
        *symbolTabs[i] = new QWidget(SymbolTabControl);
        (*symbolTabs[i])->setObjectName(u"TabItem%1"_s.arg(i + 1));
        SymbolTabControl->addTab(*symbolTabs[i], symbolCaptions[i]);
    }
    SymbolTabControl->setTabSizes({71, 65, 71, 47, 63}, 25);

    EditTabControl = new TabControl(Layout1);
    EditTabControl->setObjectName(u"EditTabControl"_s);
    EditTabControl->setGeometry(6, 168, 388, 69);
    TopTabItem = new QWidget(EditTabControl);
    TopTabItem->setObjectName(u"TopTabItem"_s);
    EditTabControl->addTab(TopTabItem, u"Top"_s);
    BottomTabItem = new QWidget(EditTabControl);
    BottomTabItem->setObjectName(u"BottomTabItem"_s);
    EditTabControl->addTab(BottomTabItem, u"Bottom"_s);
    EditTabControl->setTabSizes({40, 60}, 24);

    // Maps parent names to widgets; it starts with the fixed containers and grows with every row
    // created.
    QHash<QString, QWidget *> containers = {
        {u"Layout1"_s, Layout1},       {u"TabItem1"_s, TabItem1},
        {u"TabItem2"_s, TabItem2},     {u"TabItem3"_s, TabItem3},
        {u"TabItem4"_s, TabItem4},     {u"TabItem5"_s, TabItem5},
        {u"TopTabItem"_s, TopTabItem}, {u"BottomTabItem"_s, BottomTabItem},
    };
    // Table order matters twice: a parent row must come before its children, and among siblings it
    // decides the stacking, so ToleranceText at 44, 18 covers the left part of ToleranceCombobox,
    // which starts at the same point.
    for (const Control &c : designControls) {
        const QString name = QString::fromUtf16(c.name);
        const QString text = QString::fromUtf16(c.text);
        QWidget *widget =
            createControl(c.kind, containers.value(QString::fromUtf16(c.parent)), text);
        widget->setObjectName(name);
        widget->setGeometry(c.x, c.y, c.width, c.height);
        setText(widget, text);
        if (c.fontSize > 0)
            setPixelSize(widget, c.fontSize);
        // The cast succeeds for every PopupComboBox; adding items to an empty combo makes item 0
        // current until buildDesign resets it further down.
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            combo->addItems(designedItems(name));
        // Registering each widget lets the following rows use it as a container; SymbolCombobox,
        // for example, names GroupBox1 from the row just before it.
        containers.insert(name, widget);
    }

    // Each member is looked up by the same name its row gives, so renaming a row without changing
    // its lookup here trips the assertion in child.
    GroupBox1 = child<QGroupBox>(this, u"GroupBox1");
    SymbolCombobox = child<PopupComboBox>(this, u"SymbolCombobox");
    GroupBox2 = child<QGroupBox>(this, u"GroupBox2");
    DiaCheckbox = child<QCheckBox>(this, u"DiaCheckbox");
    ToleranceCombobox = child<PopupComboBox>(this, u"ToleranceCombobox");
    ConditionCombobox = child<PopupComboBox>(this, u"ConditionCombobox");
    ToleranceText = child<KeyLineEdit>(this, u"ToleranceText");
    DiaLabel = child<ClickLabel>(this, u"DiaLabel");
    GroupBox3 = child<QGroupBox>(this, u"GroupBox3");
    Datum1Combobox = child<PopupComboBox>(this, u"Datum1Combobox");
    DatumCond1ComboBox = child<PopupComboBox>(this, u"DatumCond1ComboBox");
    Datum2Combobox = child<PopupComboBox>(this, u"Datum2Combobox");
    DatumCond2ComboBox = child<PopupComboBox>(this, u"DatumCond2ComboBox");
    Datum3Combobox = child<PopupComboBox>(this, u"Datum3Combobox");
    DatumCond3ComboBox = child<PopupComboBox>(this, u"DatumCond3ComboBox");
    CompositeGroup = child<QGroupBox>(this, u"CompositeGroup");
    Composite = child<PopupComboBox>(this, u"Composite");
    Image1 = child<QLabel>(this, u"Image1");
    WeldFrontCombo = child<PopupComboBox>(this, u"WeldFrontCombo");
    WeldTypeCombo = child<PopupComboBox>(this, u"WeldTypeCombo");
    WeldEndCombo = child<PopupComboBox>(this, u"WeldEndCombo");
    BeforeAbove = child<KeyLineEdit>(this, u"BeforeAbove");
    BeforeBelow = child<KeyLineEdit>(this, u"BeforeBelow");
    AfterAbove = child<KeyLineEdit>(this, u"AfterAbove");
    AfterBelow = child<KeyLineEdit>(this, u"AfterBelow");
    FontSizeCombo = child<PopupComboBox>(this, u"FontSizeCombo");
    FontFileNameLabel = child<QLabel>(this, u"FontFileNameLabel");
    FontVersionLabel = child<QLabel>(this, u"FontVersionLabel");
    FontEmbedLabel = child<QLabel>(this, u"FontEmbedLabel");
    ImageOnly = child<QCheckBox>(this, u"ImageOnly");
    Label3 = child<ClickLabel>(this, u"Label3");
    TopDisplayEdit = child<KeyLineEdit>(this, u"TopDisplayEdit");
    BottomDisplayEdit = child<KeyLineEdit>(this, u"BottomDisplayEdit");
    ClearButton = child<QPushButton>(this, u"ClearButton");
    ClipboardButton = child<QPushButton>(this, u"ClipboardButton");
    CloseButton = child<QPushButton>(this, u"CloseButton");

    // Settings the table does not carry.
    QFont diaFont(QString::fromUtf16(SymbolFontFamily));
    // DiaCheckbox gets the symbol family at 14 pixels, replacing the size-only font its row gave
    // it.
    diaFont.setPixelSize(14);
    DiaCheckbox->setFont(diaFont);
    // DiaLabel is resized to fit its text in the 16-pixel font from its row, instead of keeping
    // the designed 20 by 22.
    DiaLabel->adjustSize();
    // Each preset item asks for a row 19 pixels high and as wide as the combo.
    for (int i = 0; i < ToleranceCombobox->count(); ++i)
        ToleranceCombobox->setItemData(i, QSize(ToleranceCombobox->width(), 19), Qt::SizeHintRole);
    // The condition symbols draw in the symbol font; the empty item 0 keeps the default.
    for (int i = 1; i < ConditionCombobox->count(); ++i)
        SetItemFontFamily(ConditionCombobox, i, QString::fromUtf16(SymbolFontFamily));
    FontVersionLabel->setWordWrap(false);
    FontEmbedLabel->setWordWrap(false);
    // TopDisplayEdit takes the symbol family now; BottomDisplayEdit keeps only its 20-pixel size
    // until FormCreate gives it the same family.
    QFont topFont(QString::fromUtf16(SymbolFontFamily));
    topFont.setPixelSize(20);
    TopDisplayEdit->setFont(topFont);
    // Dragging selected text out of the line is turned on for the Bottom line only.
    BottomDisplayEdit->setDragEnabled(true);
    // Every combo, with items or without, starts with no current item; because bindHandlers runs
    // after this, the resulting currentIndexChanged signals reach no handler.
    for (QComboBox *combo : findChildren<QComboBox *>())
        combo->setCurrentIndex(-1);

    // Keyboard focus moves from the symbol tabs to the edit tabs, then to Close, To Clipboard and
    // Clear, which is the buttons' right-to-left order.
    setTabOrder(SymbolTabControl, EditTabControl);
    setTabOrder(EditTabControl, CloseButton);
    setTabOrder(CloseButton, ClipboardButton);
    setTabOrder(ClipboardButton, ClearButton);

    // The design leaves the Settings tab and the Bottom line selected.
    SymbolTabControl->setCurrentIndex(4);
    EditTabControl->setCurrentIndex(1);
}

// Creates one QToolButton per PaletteButtons() entry, placing it on TabItem2 for a tab value of 1
// and on TabItem3 for 2, and wires its click to SpeedButton1Click with the button itself as the
// sender.
void TMainForm::buildPalette()
{
    QWidget *pages[] = {nullptr, TabItem2, TabItem3};
    for (const PaletteButton &b : PaletteButtons()) {
        auto *button = new QToolButton(pages[b.tab]);
        button->setObjectName(u"SpeedButton%1"_s.arg(b.number));
        button->setText(QString(QChar(b.character)));
        button->setGeometry(b.x, b.y, b.width, PaletteButtonHeight);
        // NoFocus keeps a click from taking keyboard focus away from the display line being
        // edited.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
        QFont font;
        font.setFamilies({QString::fromUtf16(SymbolFontFamily)});
        font.setPixelSize(b.fontSize);
        // Setting weight and italic explicitly stops them being inherited from the page's font; a
        // styled entry leaves both to inheritance.
        if (!b.styledFont) {
            font.setWeight(QFont::Normal);
            font.setItalic(false);
        }
        button->setFont(font);
        // The lambda passes the button itself, so one handler serves every palette button.
        connect(button, &QToolButton::clicked, this, [this, button] { SpeedButton1Click(button); });
    }
}

// Builds the single About menu on a menu bar drawn inside the window rather than the platform's
// global bar, at a fixed 25 pixels that FormCreate adds to the window height.
void TMainForm::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MacMainMenu"_s);
    bar->setNativeMenuBar(false);
    bar->setFixedHeight(25);
    MenuItem6 = bar->addMenu(u"About"_s);
    MenuItem6->setObjectName(u"MenuItem6"_s);
    MenuItem8 = MenuItem6->addAction(u"About"_s);
    MenuItem8->setObjectName(u"MenuItem8"_s);
    MenuItem9 = MenuItem6->addAction(u"Help"_s);
    MenuItem9->setObjectName(u"MenuItem9"_s);
    MenuItem11 = MenuItem6->addAction(u"Install Font"_s);
    MenuItem11->setObjectName(u"MenuItem11"_s);
    MenuItem12 = MenuItem6->addAction(u"Quit"_s);
    MenuItem12->setObjectName(u"MenuItem12"_s);
}
