#pragma once

#include <QDialog>

class FloatAnimation;
class ImageControl;
class QCloseEvent;
class QGraphicsBlurEffect;
class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;

// The about box: product title, maker line, legal notice, version and web address,
// sliding up over a turning, pulsing ring of stars. Closing hides it; it is kept for
// the next showing.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    // Points AboutBox at the new box before FormCreate runs.
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    QWidget *Layout1 = nullptr;
    FloatAnimation *FloatAnimation1 = nullptr;
    QWidget *Layout2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label6 = nullptr;
    QGraphicsBlurEffect *GaussianBlurEffect1 = nullptr;
    FloatAnimation *FloatAnimation2 = nullptr;
    FloatAnimation *FloatAnimation3 = nullptr;
    QPushButton *CloseButton = nullptr;
    ImageControl *ImageControl1 = nullptr;

    void FormCreate(QObject *sender);
    void FormShow(QObject *sender);
    // Leaves the close event as it comes, so the box is hidden, not freed.
    void FormClose(QObject *sender, QCloseEvent *event);
    void CloseButtonClick(QObject *sender);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createComponents();
    void moveLayout2(int y);

    // The texts and the button are laid out within Layout2 but are children of the box:
    // their centred lines are wider than Layout2 and must not be clipped to it.
    QList<std::pair<QWidget *, QPoint>> m_layout2Items;
};

// The one about box, created at start after the main window.
extern TAboutBox *AboutBox;
