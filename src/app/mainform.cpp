/*
 * Runs the main window. The constructor builds the design, the palette and the menu, and only then
 * connects the controls to their handlers; CreateMainForm publishes the form in MainForm before
 * calling FormCreate. Activation, showing and closing reach FormActivate, FormShow and FormClose.
 * Most handlers end in a shared step: rebuilding the tolerance frame, rebuilding the weld symbol,
 * or copying the result to the clipboard. The Top and Bottom lines keep states saved by index 0
 * and 1, which are saved and loaded as the Edit tabs switch.
 */
#include "mainform.h"

#include "aboutunit.h"
#include "clicklabel.h"
#include "clipboardcopy.h"
#include "editselection.h"
#include "keylineedit.h"
#include "myappdata.h"
#include "popupcombobox.h"
#include "regtypes.h"
#include "symboltables.h"
#include "tabcontrol.h"
#include "toleranceframe.h"
#include "tolvexops.h"
#include "tolvextypes.h"
#include "weldsymbol.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

using namespace Qt::StringLiterals;

// Null until CreateMainForm assigns the form it creates.
TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    buildDesign();
    buildPalette();
    buildMenu();
    bindHandlers();
}

TMainForm *CreateMainForm()
{
    auto *form = new TMainForm;
    // MainForm is set before FormCreate runs, so any code FormCreate reaches through the global
    // already finds this form.
    MainForm = form;
    form->FormCreate();
    return form;
}

void TMainForm::bindHandlers()
{
    // These nine combos all rebuild the frame when their popup closes, not when their index
    // changes.
    for (PopupComboBox *combo :
         {SymbolCombobox, ConditionCombobox, Datum1Combobox, DatumCond1ComboBox, Datum2Combobox,
          DatumCond2ComboBox, DatumCond3ComboBox, Datum3Combobox, Composite})
        connect(combo, &PopupComboBox::popupClosed, this, &TMainForm::SymbolComboboxClosePopup);
    connect(DiaCheckbox, &QCheckBox::toggled, this, &TMainForm::DiaCheckboxChange);
    connect(DiaLabel, &ClickLabel::clicked, this, &TMainForm::DiaLabelClick);
    connect(ToleranceCombobox, &PopupComboBox::popupClosed, this,
            &TMainForm::ToleranceComboboxChange);
    // Every text change, whether typed or written by code, runs do_tolerance.
    connect(ToleranceText, &QLineEdit::textChanged, this, &TMainForm::ToleranceTextChangeTracking);

    for (PopupComboBox *combo : {WeldFrontCombo, WeldTypeCombo, WeldEndCombo}) {
        // WeldFrontComboChange does nothing, so for the weld combos only closing the popup
        // rebuilds the symbol.
        connect(combo, &QComboBox::currentIndexChanged, this, &TMainForm::WeldFrontComboChange);
        connect(combo, &PopupComboBox::popupClosed, this, &TMainForm::WeldTypeComboClosePopup);
    }
    for (KeyLineEdit *field : {BeforeAbove, BeforeBelow, AfterAbove, AfterBelow}) {
        field->setKeyDownHandler(
            [this](KeyLineEdit *sender, int &key, QChar &keyChar, Qt::KeyboardModifiers shift) {
                BeforeAboveKeyDown(sender, key, keyChar, shift);
            });
        connect(field, &KeyLineEdit::keyUp, this, &TMainForm::BeforeBelowKeyUp);
    }

    connect(FontSizeCombo, &QComboBox::currentIndexChanged, this, &TMainForm::FontSizeComboChange);
    connect(ImageOnly, &QCheckBox::toggled, this, &TMainForm::ImageOnlyChange);
    connect(Label3, &ClickLabel::mouseUp, this, &TMainForm::Label3MouseUp);
    connect(EditTabControl, &QTabWidget::currentChanged, this, &TMainForm::EditTabControlChange);
    connect(SymbolTabControl, &QTabWidget::currentChanged, this,
            &TMainForm::SymbolTabControlChange);
    connect(TopDisplayEdit, &KeyLineEdit::keyUp, this, &TMainForm::TopDisplayEditKeyUp);
    connect(TopDisplayEdit, &KeyLineEdit::clicked, this, &TMainForm::TopDisplayEditClick);
    connect(BottomDisplayEdit, &KeyLineEdit::keyUp, this, &TMainForm::BottomDisplayEditKeyUp);
    connect(BottomDisplayEdit, &KeyLineEdit::clicked, this, &TMainForm::BottomDisplayEditClick);
    connect(CloseButton, &QPushButton::clicked, this, &TMainForm::CloseButtonClick);
    connect(ClipboardButton, &QPushButton::clicked, this, &TMainForm::ClipboardButtonClick);
    connect(ClearButton, &QPushButton::clicked, this, &TMainForm::ClearButtonClick);

    // Action names and handler names differ: About runs MenuItem2Click, Help runs MenuItem9Click,
    // Install Font runs MenuItem5Click and Quit runs MenuItem4Click.
    connect(MenuItem8, &QAction::triggered, this, &TMainForm::MenuItem2Click);
    connect(MenuItem9, &QAction::triggered, this, &TMainForm::MenuItem9Click);
    connect(MenuItem11, &QAction::triggered, this, &TMainForm::MenuItem5Click);
    connect(MenuItem12, &QAction::triggered, this, &TMainForm::MenuItem4Click);
}

bool TMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Settings are saved before the base class handles the close event.
    FormClose();
    QMainWindow::closeEvent(event);
}

// --- Window events ---------------------------------------------------------------------

void TMainForm::FormCreate()
{
    CompositeGroup->hide();
    // The data folder is read before LoadSettings and shown in Label3 after it.
    user_data_path = GetDataFolder();
    LoadSettings();
    Label3->setText(u"Data folder= "_s + user_data_path);
    InitSymbolCombos();
    FontFileNameLabel->setText(InstalledFontFileName(u"Tolvex"_s));
    ShowFontInfo(FontFileNameLabel->text());
    SaveLineState(0);
    SaveLineState(1);
    EditTabControl->setCurrentIndex(0);
    SymbolTabControl->setCurrentIndex(0);

    const QString family = QString::fromUtf16(SymbolFontFamily);
    // All four text widgets get the symbol family while keeping their own sizes, for example 20
    // pixels for both display lines.
    for (QWidget *widget : std::initializer_list<QWidget *>{DiaLabel, BottomDisplayEdit,
                                                            TopDisplayEdit, ToleranceText}) {
        QFont font = widget->font();
        font.setFamilies({family});
        widget->setFont(font);
    }
    // Adds the 25-pixel menu bar to the fixed size, so 400 by 281 becomes 400 by 306.
    setFixedSize(width(), height() + 25);
    // The Install Font item is hidden, though it stays connected to MenuItem5Click.
    MenuItem11->setVisible(false);
}

void TMainForm::FormActivate()
{
    // The window already stays on top; setting the flag again would re-create it.
    if (!windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // finished_loading is set only after AfterActivate returns, and this happens again on each
    // activation.
    AfterActivate();
    finished_loading = true;
}

void TMainForm::FormShow() {}

void TMainForm::FormClose()
{
    SaveSettings();
}

// --- Tolerance frame and value -----------------------------------------------------------

void TMainForm::SymbolComboboxClosePopup()
{
    BuildToleranceFrame();
}

void TMainForm::DiaCheckboxChange()
{
    BuildToleranceFrame();
}

void TMainForm::DiaLabelClick()
{
    DiaCheckbox->setChecked(!DiaCheckbox->isChecked());
}

void TMainForm::do_tolerance()
{
    // The caret is read before the text is mapped and restored afterwards with nothing selected,
    // and focus returns to the field even when a preset started the pass.
    const int caret = CaretPosition(ToleranceText);
    // An unchanged text is not written again, so a nested pass ends after one level.
    SetEditText(ToleranceText, MapToleranceText(ToleranceText->text()));
    BuildToleranceFrame();
    ToleranceText->setFocus();
    SetCaretPosition(ToleranceText, caret);
    SetSelLength(ToleranceText, 0);
}

void TMainForm::ToleranceTextChangeTracking()
{
    do_tolerance();
}

void TMainForm::ToleranceComboboxChange()
{
    if (skip_tolerance_combo_change)
        return;
    const QString preset = ComboText(ToleranceCombobox);
    SetEditText(ToleranceText, preset);
    // An empty or single-space preset is written to the field without an explicit do_tolerance
    // call.
    if (!preset.isEmpty() && preset != u" ")
        do_tolerance();
}

// --- Welding symbol ------------------------------------------------------------------------

void TMainForm::BeforeAboveKeyDown(KeyLineEdit *, int &, QChar &keyChar, Qt::KeyboardModifiers)
{
    keyChar = UpperCaseWeldKey(keyChar);
}

void TMainForm::BeforeBelowKeyUp()
{
    BuildWeldSymbol();
}

void TMainForm::WeldTypeComboClosePopup()
{
    BuildWeldSymbol();
}

void TMainForm::WeldFrontComboChange() {}

// --- Palette -------------------------------------------------------------------------------

void TMainForm::SpeedButton1Click(QToolButton *sender)
{
    // Inserts the button's character at the caret of the line under the current Edit tab: with
    // "AB" and the caret at 1, X gives "AXB" with the caret at 2; the result is then copied.
    const QString c = sender->text();
    KeyLineEdit *target = DisplayLine(EditTabControl->currentIndex());
    const int p = CaretPosition(target);
    QString text = target->text();
    if (p < text.size())
        text.insert(p, c);
    else
        text += c;
    SetEditText(target, text);
    target->setFocus();
    SetCaretPosition(target, p + 1);
    SetSelStart(target, CaretPosition(target));
    SetSelLength(target, 0);
    CopyResultToClipboard();
}

// --- Display lines and clipboard -------------------------------------------------------------

namespace {
void dropWholeSelection(QLineEdit *line)
{
    // Only a selection spanning the whole text is collapsed, so a click can place the caret;
    // partial selections stay.
    if (line->text().size() == SelLength(line))
        SetSelLength(line, 0);
}
} // namespace

void TMainForm::TopDisplayEditClick()
{
    dropWholeSelection(TopDisplayEdit);
}

void TMainForm::BottomDisplayEditClick()
{
    dropWholeSelection(BottomDisplayEdit);
}

void TMainForm::TopDisplayEditKeyUp()
{
    CopyResultToClipboard();
}

void TMainForm::BottomDisplayEditKeyUp()
{
    CopyResultToClipboard();
}

void TMainForm::ClipboardButtonClick()
{
    CopyResultToClipboard();
}

void TMainForm::FontSizeComboChange()
{
    CopyResultToClipboard();
}

// --- Line switching --------------------------------------------------------------------------

void TMainForm::EditTabControlChange()
{
    const int index = EditTabControl->currentIndex();
    // Leaving a line saves it only when it holds text, so the saved state of an empty line is not
    // overwritten; moving to Bottom, for example, saves Top first and then loads Bottom.
    if (index == 0 && !BottomDisplayEdit->text().isEmpty())
        SaveLineState(1);
    if (index == 1 && !TopDisplayEdit->text().isEmpty())
        SaveLineState(0);
    LoadLineState(index);
}

void TMainForm::ClearButtonClick()
{
    // The current line is emptied and its empty state is saved immediately, before the copy.
    ClearInputs();
    const int index = EditTabControl->currentIndex();
    SetEditText(DisplayLine(index), QString());
    SaveLineState(index);
    CopyResultToClipboard();
    TopDisplayEdit->setFocus();
}

void TMainForm::ImageOnlyChange()
{
    // The current line's state is saved before ApplyImageOnly runs.
    SaveLineState(EditTabControl->currentIndex());
    ApplyImageOnly();
    CopyResultToClipboard();
}

void TMainForm::SymbolTabControlChange()
{
    // The Weld tab, index 3, forces the Top line and hides Bottom; any other tab shows Bottom only
    // while ImageOnly is checked.
    if (SymbolTabControl->currentIndex() == 3) {
        EditTabControl->setCurrentIndex(0);
        EditTabControl->setTabVisible(1, false);
    } else {
        EditTabControl->setTabVisible(1, ImageOnly->isChecked());
    }
}

// --- Menu and buttons ------------------------------------------------------------------------

void TMainForm::MenuItem2Click()
{
    // Keeps the box above this window, which stays on top of all others.
    AboutBox->winId();
    // winId() above creates the native window, so windowHandle() has a window to make transient.
    if (QWindow *box = AboutBox->windowHandle())
        box->setTransientParent(windowHandle());
    AboutBox->exec();
}

void TMainForm::MenuItem9Click()
{
    OpenHelpPage();
}

void TMainForm::MenuItem5Click()
{
    RefreshFontInfo();
}

void TMainForm::MenuItem4Click()
{
    close();
}

void TMainForm::CloseButtonClick()
{
    close();
}

void TMainForm::Label3MouseUp() {}
