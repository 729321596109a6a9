#pragma once

#include <QMainWindow>

class ClickLabel;
class KeyLineEdit;
class PopupComboBox;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TabControl;

// The main window. Its controls carry the design's names, as members and as object names.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window as designed and binds the handlers; FormCreate() does the start-up.
    explicit TMainForm(QWidget *parent = nullptr);

    QWidget *Layout1 = nullptr;
    TabControl *SymbolTabControl = nullptr;
    QWidget *TabItem1 = nullptr;
    QWidget *TabItem2 = nullptr;
    QWidget *TabItem3 = nullptr;
    QWidget *TabItem4 = nullptr;
    QWidget *TabItem5 = nullptr;

    // Tolerance tab
    QGroupBox *GroupBox1 = nullptr;
    PopupComboBox *SymbolCombobox = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QCheckBox *DiaCheckbox = nullptr;
    PopupComboBox *ToleranceCombobox = nullptr;
    PopupComboBox *ConditionCombobox = nullptr;
    KeyLineEdit *ToleranceText = nullptr;
    ClickLabel *DiaLabel = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    PopupComboBox *Datum1Combobox = nullptr;
    PopupComboBox *DatumCond1ComboBox = nullptr;
    PopupComboBox *Datum2Combobox = nullptr;
    PopupComboBox *DatumCond2ComboBox = nullptr;
    PopupComboBox *Datum3Combobox = nullptr;
    PopupComboBox *DatumCond3ComboBox = nullptr;
    QGroupBox *CompositeGroup = nullptr;
    PopupComboBox *Composite = nullptr;
    QLabel *Image1 = nullptr;

    // Weld tab
    PopupComboBox *WeldFrontCombo = nullptr;
    PopupComboBox *WeldTypeCombo = nullptr;
    PopupComboBox *WeldEndCombo = nullptr;
    KeyLineEdit *BeforeAbove = nullptr;
    KeyLineEdit *BeforeBelow = nullptr;
    KeyLineEdit *AfterAbove = nullptr;
    KeyLineEdit *AfterBelow = nullptr;

    // Settings tab
    PopupComboBox *FontSizeCombo = nullptr;
    QLabel *FontFileNameLabel = nullptr;
    QLabel *FontVersionLabel = nullptr;
    QLabel *FontEmbedLabel = nullptr;
    QCheckBox *ImageOnly = nullptr;
    ClickLabel *Label3 = nullptr;

    // Display lines and buttons
    TabControl *EditTabControl = nullptr;
    QWidget *TopTabItem = nullptr;
    QWidget *BottomTabItem = nullptr;
    KeyLineEdit *TopDisplayEdit = nullptr;
    KeyLineEdit *BottomDisplayEdit = nullptr;
    QPushButton *ClearButton = nullptr;
    QPushButton *ClipboardButton = nullptr;
    QPushButton *CloseButton = nullptr;

    // Menu
    QMenu *MenuItem6 = nullptr;
    QAction *MenuItem8 = nullptr;
    QAction *MenuItem9 = nullptr;
    QAction *MenuItem11 = nullptr;
    QAction *MenuItem12 = nullptr;

    // Window events
    void FormCreate();
    void FormActivate();
    void FormShow();
    void FormClose();

    // Tolerance frame and value
    void SymbolComboboxClosePopup();
    void DiaCheckboxChange();
    void DiaLabelClick();
    void do_tolerance();
    void ToleranceTextChangeTracking();
    void ToleranceComboboxChange();

    // Welding symbol
    void BeforeAboveKeyDown(KeyLineEdit *sender, int &key, QChar &keyChar, Qt::KeyboardModifiers);
    void BeforeBelowKeyUp();
    void WeldTypeComboClosePopup();
    void WeldFrontComboChange();

    // Palette
    void SpeedButton1Click(QToolButton *sender);

    // Display lines and clipboard
    void TopDisplayEditClick();
    void BottomDisplayEditClick();
    void TopDisplayEditKeyUp();
    void BottomDisplayEditKeyUp();
    void ClipboardButtonClick();
    void FontSizeComboChange();

    // Line switching
    void EditTabControlChange();
    void ClearButtonClick();
    void ImageOnlyChange();
    void SymbolTabControlChange();

    // Menu and buttons
    void MenuItem2Click();
    void MenuItem9Click();
    void MenuItem5Click();
    void MenuItem4Click();
    void CloseButtonClick();
    void Label3MouseUp();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildDesign();
    void buildPalette();
    void buildMenu();
    void bindHandlers();
};

// The application's main window; refers to it before its creation handler runs.
extern TMainForm *MainForm;

// Creates the main window into MainForm and runs its creation handler.
TMainForm *CreateMainForm();
