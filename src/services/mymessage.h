#pragma once

#include <QColor>
#include <QDialog>
#include <QPushButton>
#include <QString>

class QCloseEvent;
class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Set by the creation handler of any TMy; never cleared, not even when that dialog is freed.
extern bool my_form_created;

// A push button that carries a modal result; 0 means the button does not end its dialog.
class ModalResultButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

private:
    int m_modalResult = 0;
};

// General modal message dialog: a title, a body and one of seven button-and-icon sets.
class TMy : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString TitleCaption READ TitleCaption WRITE setTitleCaption)
    Q_PROPERTY(QColor TextColor READ TextColor WRITE setTextColor)
    Q_PROPERTY(QString MyStylebook READ MyStylebook WRITE setMyStylebook)

public:
    // The modal results Mess returns for the buttons; the close box gives Cancel.
    enum Result : int
    {
        ResultOk = 1,
        ResultCancel = 2,
        ResultYes = 6,
        ResultNo = 7,
        ResultSave = 9,
    };

    // Skip builds an object without the dialog's design and without running its creation
    // handler; its Mess always falls back to the plain message box.
    enum class Design
    {
        Load,
        Skip
    };

    explicit TMy(QWidget *owner = nullptr, Design design = Design::Load);

    // Shows the dialog modally and returns the pressed button's result, 2 for the close box,
    // or 0 after the plain message box of the fallback.
    int Mess(const QString &Title, const QString &Body, qint32 MessageType);

    QString TitleCaption() const { return FTitleCaption; }
    void setTitleCaption(const QString &caption) { FTitleCaption = caption; }

    // Read from the title label; written to the title and the body label.
    QColor TextColor() const;
    void setTextColor(const QColor &color);

    // A Qt style sheet stands in for the style book.
    QString MyStylebook() const { return styleSheet(); }
    void setMyStylebook(const QString &stylebook) { setStyleSheet(stylebook); }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildDesign();
    void wireButton(ModalResultButton *button, void (TMy::*clickHandler)());
    void centreOverMainWindow();

    void FormCreate();
    void FormActivate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Memo1Change();

    QLabel *TitleLabel = nullptr;
    QLabel *ImageWarning = nullptr;
    QLabel *BodyLabel = nullptr;
    ModalResultButton *Button1 = nullptr;
    ModalResultButton *Button2 = nullptr;
    ModalResultButton *Button3 = nullptr;
    QLabel *ImageStop = nullptr;
    QLabel *ImageQuestion = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QString FTitleCaption;
};
