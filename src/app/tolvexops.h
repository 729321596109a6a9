#pragma once

#include <QString>

class KeyLineEdit;
class QComboBox;

// Combo-box queries: item 0 (empty) and no selection both mean nothing is chosen.
bool ComboHasSelection(const QComboBox *combo);
QString ComboText(const QComboBox *combo);
QChar ComboChar(const QComboBox *combo);

// The routines below reach the controls through MainForm.

// The Bottom line for line 1, the Top line for any other line.
KeyLineEdit *DisplayLine(int line);
void InitSymbolCombos();
void BuildToleranceFrame();
void BuildWeldSymbol();
void CopyResultToClipboard();

void SaveLineState(int line);
void LoadLineState(int line);
void RestoreLineText(int line);
void ClearInputs();
void ApplyImageOnly();

void LoadSettings();
void SaveSettings();

QString InstalledFontFileName(const QString &family);
void ShowFontInfo(const QString &fileName);
void RefreshFontInfo();

QString HelpPageAddress();
void OpenHelpPage();
void AfterActivate();
