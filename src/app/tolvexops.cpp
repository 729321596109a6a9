/*
 * Reads the main window's controls through MainForm, turns them into text for the two display
 * lines and the clipboard, and keeps per-line and on-disk state. Tolerance input goes from the
 * combos and checkbox into a ToleranceInputs, through ComposeToleranceFrame, into whichever
 * display line the edit tab selects, and then to the clipboard; weld input always lands in the Top
 * line. SaveLineState and LoadLineState swap the Tolerance tab's inputs with tab_store entries 0
 * and 1. While LoadLineState runs, skip_preview_flag is raised so that the change handlers it sets
 * off do not recompose.
 */
#include "tolvexops.h"

#include "clipboardcopy.h"
#include "editselection.h"
#include "fontunit.h"
#include "keylineedit.h"
#include "mainform.h"
#include "popupcombobox.h"
#include "regtypes.h"
#include "settingsfile.h"
#include "symboltables.h"
#include "tabcontrol.h"
#include "toleranceframe.h"
#include "tolvextypes.h"
#include "weldsymbol.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The symbol font's family, given to each item of the combos that show symbol characters.
const QString fontFamily = QString::fromUtf16(SymbolFontFamily);

// Nothing chosen (no index, or the empty item 0) becomes nullopt, so the composer can leave that
// cell out; otherwise the result is the first character of the item text.
std::optional<QChar> chosenChar(const QComboBox *combo)
{
    if (!ComboHasSelection(combo))
        return std::nullopt;
    return ComboChar(combo);
}

// The first item whose text matches, ignoring letter case; a text stored from a list finds
// its own item, and the empty text finds item 0.
int IndexOfText(const QComboBox *combo, const QString &text)
{
    // Scans in item order, so when two items have the same text the lower index wins.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    // No match: selectText then passes -1, which clears a QComboBox's selection, and
    // ComboHasSelection reports nothing chosen.
    return -1;
}

void selectText(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(IndexOfText(combo, text));
}

// Every item gets size 14, and gets the symbol font only when withFamily is set; the datum letter
// combos pass false and keep the default family.
void styleItems(QComboBox *combo, bool withFamily)
{
    const int count = combo->count();
    for (int i = 0; i < count; ++i) {
        if (withFamily)
            SetItemFontFamily(combo, i, fontFamily);
        SetItemFontSize(combo, i, 14);
    }
}

QString settingsFileName()
{
    // The two parts are joined as they are, with no separator added between them.
    return user_data_path + SettingsFileName();
}

const QString installedFontName = u"Tolvex-4001.ttf"_s;

} // namespace

bool ComboHasSelection(const QComboBox *combo)
{
    // Both tests count: index -1 means no selection, and item 0 holds the empty text, so either
    // one means nothing chosen.
    return combo->currentIndex() >= 0 && !combo->currentText().isEmpty();
}

QString ComboText(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentText() : QString();
}

QChar ComboChar(const QComboBox *combo)
{
    const QString text = ComboText(combo);
    // The NUL character stands for nothing chosen; the weld composer receives it as it is.
    return text.isEmpty() ? QChar(u'\0') : text.front();
}

KeyLineEdit *DisplayLine(int line)
{
    return line == 1 ? MainForm->BottomDisplayEdit : MainForm->TopDisplayEdit;
}

void InitSymbolCombos()
{
    TMainForm *f = MainForm;
    // Item 0 of each datum combo is empty, then come A to Z, for 27 items; the three combos are
    // filled in step.
    QComboBox *datums[] = {f->Datum1Combobox, f->Datum2Combobox, f->Datum3Combobox};
    for (QComboBox *combo : datums)
        combo->addItem(QString());
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        for (QComboBox *combo : datums)
            combo->addItem(QString(QChar(letter)));
    }
    for (QComboBox *combo : datums)
        styleItems(combo, false);

    QComboBox *datumConditions[] = {f->DatumCond1ComboBox, f->DatumCond2ComboBox,
                                    f->DatumCond3ComboBox};
    // The three datum condition combos get the same texts as ConditionCombobox, in the same order;
    // the source list itself gets size 14 but keeps its family.
    const int conditions = f->ConditionCombobox->count();
    for (int i = 0; i < conditions; ++i) {
        const QString text = f->ConditionCombobox->itemText(i);
        SetItemFontSize(f->ConditionCombobox, i, 14);
        for (QComboBox *combo : datumConditions) {
            combo->addItem(text);
            SetItemFontFamily(combo, i, fontFamily);
            SetItemFontSize(combo, i, 14);
        }
    }

    // These combos keep the items they already hold and only get the symbol font at size 14.
    for (QComboBox *combo : {f->Composite, f->SymbolCombobox, f->ToleranceCombobox,
                             f->WeldFrontCombo, f->WeldTypeCombo, f->WeldEndCombo})
        styleItems(combo, true);
}

void BuildToleranceFrame()
{
    // Returns before loading has finished, or while LoadLineState is restoring inputs, so control
    // changes at those times touch neither a line nor the clipboard.
    if (!finished_loading || skip_preview_flag)
        return;
    TMainForm *f = MainForm;
    ToleranceInputs in;
    in.symbol = chosenChar(f->SymbolCombobox);
    in.diameter = f->DiaCheckbox->isChecked();
    in.tolerance = f->ToleranceText->text();
    in.condition = chosenChar(f->ConditionCombobox);
    const QComboBox *datums[] = {f->Datum1Combobox, f->Datum2Combobox, f->Datum3Combobox};
    const QComboBox *conditions[] = {f->DatumCond1ComboBox, f->DatumCond2ComboBox,
                                     f->DatumCond3ComboBox};
    for (int i = 0; i < 3; ++i) {
        in.datum[i] = chosenChar(datums[i]);
        in.datumCondition[i] = chosenChar(conditions[i]);
    }
    const QString line = ComposeToleranceFrame(in);

    // Only tab 0 (Top) or tab 1 (Bottom) receives the frame; the clipboard copy below runs either
    // way.
    const int index = f->EditTabControl->currentIndex();
    if (index == 0 || index == 1) {
        KeyLineEdit *target = DisplayLine(index);
        SetEditText(target, line);
        // The flag stays true only while focus moves into the line.
        skip_tolerance_combo_change = true;
        target->setFocus();
        skip_tolerance_combo_change = false;
        // Puts the caret at the end with nothing selected: for a 6-character frame the caret goes
        // to 6, and the selection starts there with length 0.
        SetCaretPosition(target, int(line.size()));
        SetSelStart(target, CaretPosition(target));
        SetSelLength(target, 0);
    }
    CopyResultToClipboard();
}

void BuildWeldSymbol()
{
    TMainForm *f = MainForm;
    // A weld combo with nothing chosen contributes NUL; empty text fields contribute empty
    // strings.
    const WeldInputs in{ComboChar(f->WeldFrontCombo), f->BeforeAbove->text(),
                        f->BeforeBelow->text(),       ComboChar(f->WeldTypeCombo),
                        f->AfterAbove->text(),        f->AfterBelow->text(),
                        ComboChar(f->WeldEndCombo)};
    // The result always goes to the Top line, whichever edit tab is selected, and the loading
    // flags do not stop it.
    SetEditText(f->TopDisplayEdit, ComposeWeldSymbol(in));
    CopyResultToClipboard();
}

void CopyResultToClipboard()
{
    CopyLinesToClipboard(MainForm->TopDisplayEdit, MainForm->BottomDisplayEdit,
                         MainForm->ImageOnly->isChecked());
}

void SaveLineState(int line)
{
    if (line != 0 && line != 1)
        return;
    TMainForm *f = MainForm;
    tab_data_type &entry = tab_store[line];
    entry.symbol = ComboText(f->SymbolCombobox);
    entry.dia = f->DiaCheckbox->isChecked();
    entry.tolerance = f->ToleranceText->text();
    entry.condition = ComboText(f->ConditionCombobox);
    entry.datum1 = ComboText(f->Datum1Combobox);
    entry.datum1condition = ComboText(f->DatumCond1ComboBox);
    entry.datum2 = ComboText(f->Datum2Combobox);
    entry.datum2condition = ComboText(f->DatumCond2ComboBox);
    entry.datum3 = ComboText(f->Datum3Combobox);
    entry.datum3condition = ComboText(f->DatumCond3ComboBox);
    // The composite choice is kept once, in entry 0, whichever line is saved; LoadLineState reads
    // it back from entry 0 for both lines.
    tab_store[0].Composite = ComboText(f->Composite);
    // The displayed text is stored too, so a restore shows it exactly instead of recomposing it.
    entry.preview_string = DisplayLine(line)->text();
}

void LoadLineState(int line)
{
    if (line != 0 && line != 1)
        return;
    TMainForm *f = MainForm;
    const tab_data_type &entry = tab_store[line];
    // Each selection below can fire a change handler; with the flag raised, BuildToleranceFrame
    // returns at once, so half-restored inputs reach neither the line nor the clipboard.
    skip_preview_flag = true;
    // A stored text that is not in the list leaves that combo with no selection.
    selectText(f->SymbolCombobox, entry.symbol);
    SetEditText(f->ToleranceText, entry.tolerance);
    selectText(f->ConditionCombobox, entry.condition);
    selectText(f->Datum1Combobox, entry.datum1);
    selectText(f->DatumCond1ComboBox, entry.datum1condition);
    selectText(f->Datum2Combobox, entry.datum2);
    selectText(f->DatumCond2ComboBox, entry.datum2condition);
    selectText(f->Datum3Combobox, entry.datum3);
    selectText(f->DatumCond3ComboBox, entry.datum3condition);
    selectText(f->Composite, tab_store[0].Composite);
    f->DiaCheckbox->setChecked(entry.dia);
    // The line gets its saved text last, after all inputs are set and while the flag is still
    // raised.
    RestoreLineText(line);
    skip_preview_flag = false;
}

void RestoreLineText(int line)
{
    if (line != 0 && line != 1)
        return;
    SetEditText(DisplayLine(line), tab_store[line].preview_string);
}

void ClearInputs()
{
    // Not guarded: the change handlers compose over the half-cleared inputs as they go.
    TMainForm *f = MainForm;
    // Index 0 is the empty item in each of these combos, so each choice becomes nothing chosen.
    f->SymbolCombobox->setCurrentIndex(0);
    f->DiaCheckbox->setChecked(false);
    f->ToleranceCombobox->setCurrentIndex(0);
    SetEditText(f->ToleranceText, QString());
    for (QComboBox *combo :
         {f->ConditionCombobox, f->Datum1Combobox, f->DatumCond1ComboBox, f->Datum2Combobox,
          f->DatumCond2ComboBox, f->Datum3Combobox, f->DatumCond3ComboBox, f->Composite})
        combo->setCurrentIndex(0);
    f->Image1->hide();
}

void ApplyImageOnly()
{
    TMainForm *f = MainForm;
    const bool view = f->ImageOnly->isChecked();
    // The composite group, the Bottom tab and Image1 are shown only while the box is checked; when
    // it is unchecked, tab 0 also loses its caption.
    f->CompositeGroup->setVisible(view);
    // Hiding the selected Bottom tab already selects the Top tab, with the same change event
    // that the explicit selection below would raise.
    f->EditTabControl->setTabVisible(1, view);
    f->EditTabControl->setTabText(0, view ? u"Top"_s : QString());
    f->Image1->setVisible(view);
    f->EditTabControl->setCurrentIndex(0);
}

void LoadSettings()
{
    TMainForm *f = MainForm;
    const StoredSettings settings = ReadSettingsFile(settingsFileName());
    // Only a match above index 0 is applied; the empty size, an unknown text (-1) and item 0 all
    // keep the current selection.
    const int index = IndexOfText(f->FontSizeCombo, settings.fontSize);
    if (index > 0 && index < f->FontSizeCombo->count())
        f->FontSizeCombo->setCurrentIndex(index);
    f->ImageOnly->setChecked(settings.imageOnly);
    // Called directly, so the layout follows the stored value even when setChecked leaves the
    // box's state as it was.
    ApplyImageOnly();
}

void SaveSettings()
{
    TMainForm *f = MainForm;
    // The font size is saved as the item text, which LoadSettings matches back without regard to
    // letter case.
    const StoredSettings settings{ComboText(f->FontSizeCombo), f->ImageOnly->isChecked()};
    QString error;
    // A failed write is reported only on stderr; the program carries on.
    if (!WriteSettingsFile(settingsFileName(), settings, &error)) {
        // The reason names the file.
        std::fprintf(stderr, "TolvexWizard: settings not saved: %s\n", qUtf8Printable(error));
    }
}

QString InstalledFontFileName(const QString &)
{
    // The family argument is not used: the path is the installed font folder joined with a fixed
    // file name.
    return GetInstalledFontFolder() + installedFontName;
}

void ShowFontInfo(const QString &fileName)
{
    TMainForm *f = MainForm;
    const QFileInfo file(fileName);
    // A missing file or a directory shows dashes as the embedding status and leaves the version
    // label as it was.
    if (!file.exists() || file.isDir()) {
        f->FontEmbedLabel->setText(u"---"_s);
        return;
    }
    // The font's unique identifier, with NUL characters removed, becomes the global font_version
    // as well as the label text.
    font_version = RemoveNullChars(GetFontNameInfo(fileName).UniqueIdentifier);
    f->FontVersionLabel->setText(u"Font "_s + font_version);
    // Values 0 and 8 show as embeddable and 2 as not embeddable; any other value leaves the
    // embedding label unchanged.
    switch (GetFontOS2Info(fileName).fsType) {
    case 0:
    case 8:
        f->FontEmbedLabel->setText(u"Embeddable Font"_s);
        break;
    case 2:
        f->FontEmbedLabel->setText(u"Font is NOT Embeddable"_s);
        break;
    default:
        break;
    }
}

void RefreshFontInfo()
{
    // The label holds the path, and that same text is read back to look up the font information.
    MainForm->FontFileNameLabel->setText(InstalledFontFileName(fontFamily));
    ShowFontInfo(MainForm->FontFileNameLabel->text());
}

QString HelpPageAddress()
{
    return u"https://"_s + MakerWebAddress() + u"/tolvex/help/index.htm"_s;
}

void OpenHelpPage()
{
    const QByteArray command = QByteArrayLiteral("open ") + HelpPageAddress().toLatin1();
    // The desktop shows the page; its status and messages are not ours to report.
    [[maybe_unused]] const int status = std::system(command.constData());
}

void AfterActivate() {}
