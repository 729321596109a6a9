/*
 * Builds the about box in code: a black dialog showing the star ring picture, which looping
 * animations rotate and blur, with a group of labels and a button that slide up when the box is
 * shown. The labels and the button follow Layout2 through moveLayout2, which places each one at
 * its design offset from Layout2's position. Showing the box enables the blur and all three
 * animations, and closing it disables them. AboutBox points at the most recently constructed box
 * until that box is destroyed.
 */
#include "aboutunit.h"

#include "aboutimage.h"
#include "floatanimation.h"
#include "regtypes.h"

#include <QCloseEvent>
#include <QGraphicsBlurEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

TAboutBox *AboutBox = nullptr;

namespace {
const QColor claBlack(0x00, 0x00, 0x00);
const QColor claRed(0xFF, 0x00, 0x00);
const QColor claAqua(0x00, 0xFF, 0xFF);

struct LabelDesign
{
    // Pointer to the member that receives the created label.
    QLabel *TAboutBox::*field;
    const char16_t *name;
    QRect geometry;
    bool titleStyle; // size 20, bold, red; otherwise the default label font in aqua
};

// clang-format off
const LabelDesign labelDesigns[] = {
    {&TAboutBox::Label1, u"Label1", {-29, -12, 275, 39}, true},
    {&TAboutBox::Label2, u"Label2", {-33,  14, 275, 35}, true},
    {&TAboutBox::Label3, u"Label3", {-41,  44, 275, 25}, true},
    {&TAboutBox::Label4, u"Label4", {-35,  73, 275, 15}, false},
    {&TAboutBox::Label6, u"Label6", {-35, 103, 275, 15}, false},
};
// clang-format on

constexpr QSize clientSize(305, 273);
// The 600 x 600 design picture is shown at 480 x 480 with its corner at (-85, -100), so it
// overhangs the dialog and its centre (155, 140) lies near the centre of the 305 x 273 client
// area.
constexpr qreal pictureScale = 0.8;
constexpr QPoint picturePosition(-85, -100);
constexpr QSize pictureSize(600, 600);
constexpr QRect layout2Design(50, 24, 205, 225);
constexpr QRect closeButtonDesign(62, 150, 80, 22);
// Layout2's y before and after the slide: 280 lies below the 273-pixel-high client area, and 50 is
// its design position.
constexpr int layout2Hidden = 280;
constexpr int layout2Shown = 50;
} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    AboutBox = this;
    createComponents();
    FormCreate(this);
}

TAboutBox::~TAboutBox()
{
    // Clears the global only if no later box has replaced it.
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::createComponents()
{
    setObjectName(u"AboutBox"_s);
    setWindowTitle(u"About"_s);
    setFixedSize(clientSize);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, claBlack);
    setPalette(ground);
    setAutoFillBackground(true);

    Layout1 = new QWidget(this);
    Layout1->setObjectName(u"Layout1"_s);
    Layout1->setGeometry(QRect(QPoint(0, 0), clientSize));

    ImageControl1 = new ImageControl(Layout1);
    ImageControl1->setObjectName(u"ImageControl1"_s);
    ImageControl1->setGeometry(QRect(picturePosition, pictureSize * pictureScale));
    ImageControl1->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImageControl1->setBitmap(DrawStarRing());

    FloatAnimation1 = new FloatAnimation(ImageControl1);
    FloatAnimation1->setObjectName(u"FloatAnimation1"_s);
    FloatAnimation1->setTargetProperty(ImageControl1, "RotationAngle");
    FloatAnimation1->setStartValue(0.0);
    FloatAnimation1->setStopValue(360.0);
    FloatAnimation1->setDuration(12000);
    FloatAnimation1->setLoop(true);

    GaussianBlurEffect1 = new QGraphicsBlurEffect(ImageControl1);
    GaussianBlurEffect1->setObjectName(u"GaussianBlurEffect1"_s);
    GaussianBlurEffect1->setBlurRadius(1.0);
    // The blur starts off; FormShow enables it.
    GaussianBlurEffect1->setEnabled(false);
    ImageControl1->setGraphicsEffect(GaussianBlurEffect1);

    FloatAnimation2 = new FloatAnimation(GaussianBlurEffect1);
    FloatAnimation2->setObjectName(u"FloatAnimation2"_s);
    FloatAnimation2->setTargetProperty(GaussianBlurEffect1, "blurRadius");
    FloatAnimation2->setStartValue(0.0);
    FloatAnimation2->setStopValue(3.0);
    FloatAnimation2->setDuration(4000);
    FloatAnimation2->setInterpolation(FloatAnimation::Interpolation::SinusoidalIn);
    // Looping with auto-reverse, the radius pulses between 0 and 3.
    FloatAnimation2->setAutoReverse(true);
    FloatAnimation2->setLoop(true);

    // Created after Layout1, so the texts and the button lie above the picture.
    Layout2 = new QWidget(this);
    Layout2->setObjectName(u"Layout2"_s);
    Layout2->setGeometry(layout2Design);

    FloatAnimation3 = new FloatAnimation(Layout2);
    FloatAnimation3->setObjectName(u"FloatAnimation3"_s);
    // The animation drives moveLayout2 rather than a property, so the labels and the button, which
    // are children of the box, move with Layout2 from 280 up to 50.
    FloatAnimation3->setTarget(Layout2, [this](double y) { moveLayout2(qRound(y)); });
    FloatAnimation3->setStartValue(layout2Hidden);
    FloatAnimation3->setStopValue(layout2Shown);
    FloatAnimation3->setDuration(2000);

    for (const LabelDesign &design : labelDesigns) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromUtf16(design.name));
        label->setGeometry(design.geometry);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, design.titleStyle ? claRed : claAqua);
        label->setPalette(colours);
        if (design.titleStyle) {
            QFont font = label->font();
            font.setPixelSize(20);
            font.setBold(true);
            label->setFont(font);
        }
        // Stores the label in the member named by the design row, for example Label1.
        this->*design.field = label;
        // The design position is the label's offset inside Layout2: Label1 at (-29, -12) with
        // Layout2 at (50, 24) lands at (21, 12).
        m_layout2Items.append({label, design.geometry.topLeft()});
    }

    CloseButton = new QPushButton(u"Close"_s, this);
    CloseButton->setObjectName(u"CloseButton"_s);
    CloseButton->setGeometry(closeButtonDesign);
    // The style sheet takes the border, background and text from the widget's palette roles and
    // uses a darker background while the button is pressed.
    CloseButton->setStyleSheet(u"QPushButton { border: 1px solid palette(dark); border-radius: 3px;"
                               " background-color: palette(button); color: palette(button-text); }"
                               " QPushButton:pressed { background-color: palette(mid); }"_s);
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(CloseButton); });
    m_layout2Items.append({CloseButton, closeButtonDesign.topLeft()});
    // Places the labels and the button at their design positions; FormCreate then moves them to
    // the hidden position.
    moveLayout2(Layout2->y());

    // Enabled in the design, so the picture turns from creation on. While the box is hidden
    // the turn is held, so a hidden box wakes nobody up 60 times a second, yet its time counts
    // on: the first showing finds the picture where it would be had it turned all along.
    FloatAnimation1->setEnabled(true);
    FloatAnimation1->setHeld(true);
}

void TAboutBox::moveLayout2(int y)
{
    Layout2->move(Layout2->x(), y);
    for (const auto &[widget, position] : std::as_const(m_layout2Items))
        widget->move(Layout2->pos() + position);
}

void TAboutBox::FormCreate(QObject *)
{
    // Starts the group below the visible area, so the slide can bring it up.
    moveLayout2(layout2Hidden);
    exe_description = u"Tolvex Wizard"_s;
    exe_legalTradmarks = LegalNotice();
    Label1->setText(exe_description);
    Label2->setText(u"By Vantrel Software"_s);
    Label3->setText(exe_legalTradmarks);
    // Gives "Ver." followed by two spaces and the version.
    Label4->setText(u"Ver. "_s + u" "_s + current_long_version);
    if (exe_comments.isEmpty())
        exe_comments = MakerWebAddress();
    Label6->setText(exe_comments);
}

void TAboutBox::FormShow(QObject *)
{
    GaussianBlurEffect1->setEnabled(true);
    FloatAnimation1->setEnabled(true);
    FloatAnimation2->setEnabled(true);
    // FormClose disables all four, so each showing enables them again.
    FloatAnimation3->setEnabled(true);
}

void TAboutBox::FormClose(QObject *, QCloseEvent *)
{
    GaussianBlurEffect1->setEnabled(false);
    FloatAnimation1->setEnabled(false);
    FloatAnimation2->setEnabled(false);
    FloatAnimation3->setEnabled(false);
}

void TAboutBox::CloseButtonClick(QObject *)
{
    close();
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window manager restoring the box is no new showing.
    if (!event->spontaneous()) {
        // Only the first showing changes anything here, because nothing sets the hold again after
        // creation.
        FloatAnimation1->setHeld(false);
        FormShow(this);
    }
}

void TAboutBox::closeEvent(QCloseEvent *event)
{
    // The animations are stopped before QDialog handles the close and hides the box.
    FormClose(this, event);
    QDialog::closeEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent *event)
{
    // QDialog would hide the box on Escape without a close event, leaving the
    // animations running; the box closes only by its button or its close box.
    if (event->matches(QKeySequence::Cancel)) {
        // Accepting the event here keeps QDialog from ever seeing it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
