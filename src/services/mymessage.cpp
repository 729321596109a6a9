/*
 * Shows messages in a fixed-layout dialog whose controls are built in code; a dialog made without
 * the design falls back to a plain QMessageBox. Mess puts the title in a label and the body in a
 * read-only memo. It then takes the visible buttons, their captions and results, the icon and the
 * focused button from the table row that the message type selects, centres the dialog over the
 * main window and runs it modally. A button's modal result ends the showing through done(), the
 * close box gives the cancel result, and Escape is swallowed. A global flag records that some
 * dialog has been built with the design.
 */
#include "mymessage.h"

#include <QApplication>
#include <QBrush>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QRadialGradient>
#include <QScrollBar>
#include <QStringView>
#include <QTransform>
#include <QtMath>

#include <initializer_list>
#include <iterator>

using namespace Qt::StringLiterals;

bool my_form_created = false;

namespace {

// Closing through the window's close box counts as Cancel.
constexpr int CloseBoxResult = TMy::ResultCancel;

enum class Icon
{
    None,
    Warning,
    Stop,
    Question
};

struct ButtonSetting
{
    // A null text leaves the button hidden, with its last text and result.
    const char16_t *text = nullptr;
    int result = 0;
};

struct MessageLayout
{
    ButtonSetting left, middle, right;
    Icon icon;
    int focusedButton; // 1 to 3
};

// clang-format off
const MessageLayout messageLayouts[] = {
    //  Button1 (left)               Button2 (middle)               Button3 (right)                   icon            focus
    { {},                           {},                            {u"OK",     TMy::ResultOk},     Icon::Warning,  3 },
    { {},                           {u"Yes", TMy::ResultYes},      {u"No",     TMy::ResultNo},     Icon::Question, 2 },
    { {u"Yes", TMy::ResultYes},     {u"No",  TMy::ResultNo},       {u"Cancel", TMy::ResultCancel}, Icon::Question, 1 },
    { {},                           {u"Yes", TMy::ResultYes},      {u"No",     TMy::ResultNo},     Icon::Stop,     2 },
    { {},                           {u"OK",  TMy::ResultOk},       {u"Cancel", TMy::ResultCancel}, Icon::Stop,     2 },
    { {},                           {u"OK",  TMy::ResultOk},       {u"Cancel", TMy::ResultCancel}, Icon::Question, 2 },
    { {},                           {u"Save", TMy::ResultSave},    {u"Cancel", TMy::ResultCancel}, Icon::Question, 2 },
};
// clang-format on

// The form's focus request: a hidden control keeps the focus where it is.
void requestFocus(QWidget *control)
{
    // Visibility is tested against the window, so a control counts as visible even before the
    // dialog itself is shown.
    if (control->isVisibleTo(control->window()))
        control->setFocus(Qt::OtherFocusReason);
}

// Icons are drawn at the size of the original artwork and shown fitted into a 50 x 50 image.
QPixmap drawWarningIcon()
{
    QPixmap pixmap(84, 84);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // The triangle spans x 4 to 80 and y 5 to 76, which leaves room for the 3-pixel outline inside
    // the 84-pixel square.
    const QPolygonF triangle{{QPointF(42, 5), QPointF(80, 76), QPointF(4, 76)}};
    QLinearGradient fill(0, 5, 0, 76);
    fill.setColorAt(0, QColor(255, 226, 84));
    fill.setColorAt(1, QColor(247, 186, 0));
    p.setPen(QPen(QColor(138, 104, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPolygon(triangle);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath bar;
    // The exclamation bar narrows from 9 pixels wide at the top to 4.6 at the bottom, with rounded
    // ends.
    bar.moveTo(37.5, 27);
    bar.quadTo(42, 23, 46.5, 27);
    bar.lineTo(44.3, 56);
    bar.quadTo(42, 58.5, 39.7, 56);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(42, 65.5), 4.6, 4.6);
    return pixmap;
}

QPixmap drawStopIcon()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const auto octagon = [](qreal radius) {
        QPolygonF polygon;
        for (int corner = 0; corner < 8; ++corner) {
            // Starting the corners at 22.5 degrees gives the octagon flat top, bottom and side
            // edges.
            const qreal angle = qDegreesToRadians(22.5 + 45.0 * corner);
            polygon << QPointF(24 + radius * qCos(angle), 24 + radius * qSin(angle));
        }
        return polygon;
    };
    p.setPen(QPen(QColor(120, 10, 14), 1.5));
    p.setBrush(QColor(214, 32, 38));
    p.drawPolygon(octagon(23));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
    p.setBrush(Qt::NoBrush);
    // A thinner, translucent white ring lies 2.5 pixels inside the red edge.
    p.drawPolygon(octagon(20.5));

    // A raised open hand, palm towards the viewer.
    QPainterPath hand;
    hand.addRoundedRect(QRectF(16.5, 21, 15, 15.5), 4.5, 4.5);
    // clang-format off
    const QRectF fingers[] = {
        {16.6, 13.5, 3.4, 12}, {20.4, 10.5, 3.4, 14}, {24.2, 10, 3.4, 14}, {28, 12.5, 3.4, 12},
    };
    // clang-format on
    for (const QRectF &finger : fingers)
        hand.addRoundedRect(finger, 1.7, 1.7);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-1.8, -7, 3.6, 10), 1.8, 1.8);
    // The thumb is built upright about its own origin, then turned 40 degrees anticlockwise and
    // moved to the left of the palm.
    hand.addPath(QTransform().translate(15, 28).rotate(-40).map(thumb));
    // Winding fill and simplified() merge the overlapping palm, fingers and thumb into one
    // outline, so overlaps are not cut out as holes.
    hand.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(hand.simplified());
    return pixmap;
}

QPixmap drawQuestionIcon()
{
    QPixmap pixmap(48, 47);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QPointF centre(24, 23.5);
    QRadialGradient fill(QPointF(18, 15), 30);
    fill.setColorAt(0, QColor(104, 168, 245));
    fill.setColorAt(1, QColor(20, 78, 178));
    p.setPen(QPen(QColor(12, 52, 128), 1.5));
    p.setBrush(fill);
    p.drawEllipse(centre, 22, 22);

    QPainterPath hook;
    const QRectF hookCircle(24 - 7, 17.5 - 7, 14, 14);
    // The hook starts at 160 degrees on a 14-pixel circle centred at (24, 17.5), sweeps 235
    // degrees clockwise, then drops to the stem at (24, 27).
    hook.arcMoveTo(hookCircle, 160);
    hook.arcTo(hookCircle, 160, -235);
    hook.lineTo(24, 27);
    hook.lineTo(24, 29.5);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 36), 3.1, 3.1);
    return pixmap;
}

QLabel *makeImage(QWidget *parent, const QString &name, QPoint position, const QPixmap &artwork)
{
    auto *image = new QLabel(parent);
    image->setObjectName(name);
    image->setGeometry(QRect(position, QSize(50, 50)));
    image->setAlignment(Qt::AlignCenter);
    // The artwork keeps its proportions, so the 48 x 47 question icon comes out slightly shorter
    // than wide, centred in the 50 x 50 label.
    image->setPixmap(artwork.scaled(50, 50, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return image;
}

ModalResultButton *makeButton(QWidget *parent, const QString &name, int x)
{
    auto *button = new ModalResultButton(parent);
    button->setObjectName(name);
    button->setGeometry(x, 109, 80, 22);
    return button;
}

QWidget *applicationMainWindow()
{
    // Returns the first top-level QMainWindow, or null when there is none.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<QMainWindow *>(window))
            return window;
    }
    return nullptr;
}

} // namespace

TMy::TMy(QWidget *owner, Design design) : QDialog(owner)
{
    setObjectName(u"My"_s);
    // Without the design no controls are built, and Mess falls back to a plain message box.
    if (design == Design::Load) {
        buildDesign();
        FormCreate();
    }
}

void TMy::buildDesign()
{
    // The title bar offers the close box but no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(393, 142);

    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName(u"TitleLabel"_s);
    TitleLabel->setGeometry(87, 3, 298, 40);
    TitleLabel->setTextFormat(Qt::PlainText);
    TitleLabel->setWordWrap(true);
    QFont titleFont = TitleLabel->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    TitleLabel->setFont(titleFont);

    ImageWarning = makeImage(this, u"ImageWarning"_s, QPoint(21, 19), drawWarningIcon());

    BodyLabel = new QLabel(this);
    BodyLabel->setObjectName(u"BodyLabel"_s);
    BodyLabel->setGeometry(84, 36, 283, 70);
    BodyLabel->setTextFormat(Qt::PlainText);
    BodyLabel->setWordWrap(true);

    Button1 = makeButton(this, u"Button1"_s, 28);
    Button2 = makeButton(this, u"Button2"_s, 160);
    Button3 = makeButton(this, u"Button3"_s, 293);
    wireButton(Button1, &TMy::Button1Click);
    wireButton(Button2, &TMy::Button2Click);
    wireButton(Button3, &TMy::Button3Click);

    // The creation handler stacks these two on the warning icon.
    ImageStop = makeImage(this, u"ImageStop"_s, QPoint(), drawStopIcon());
    ImageQuestion = makeImage(this, u"ImageQuestion"_s, QPoint(), drawQuestionIcon());

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setGeometry(79, 39, 294, 66);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Click focus keeps the memo out of the tab order.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TMy::Memo1Change);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setGeometry(84, 39, 273, 26);
}

void TMy::wireButton(ModalResultButton *button, void (TMy::*clickHandler)())
{
    // The click handler runs first; then a button with a result ends the modal showing.
    connect(button, &QPushButton::clicked, this, clickHandler);
    // done() makes exec() in Mess return the button's result.
    connect(button, &QPushButton::clicked, this, [this, button] {
        if (button->ModalResult() != 0)
            done(button->ModalResult());
    });
}

void TMy::FormCreate()
{
    ImageStop->hide();
    ImageQuestion->hide();
    // Both images take the warning icon's place at (21, 19), so whichever icon Mess shows appears
    // in the same spot.
    ImageStop->move(ImageWarning->pos());
    ImageQuestion->move(ImageWarning->pos());
    // Any dialog built with the design sets this flag; nothing here clears it.
    my_form_created = true;
    Memo1->show();
    BodyLabel->hide();
    TitleLabel->resize(298, 40);
    BodyLabel->resize(283, 70);
}

void TMy::FormActivate()
{
    // This runs on every activation, so returning to the dialog applies this choice again.
    if (TitleLabel->text() == u"Memo")
        requestFocus(Memo1);
    else
        requestFocus(Edit1); // hidden by Mess, so the focused button keeps the focus
}

void TMy::Button1Click() {}
void TMy::Button2Click() {}
void TMy::Button3Click() {}
void TMy::Memo1Change() {}

int TMy::Mess(const QString &Title, const QString &Body, qint32 MessageType)
{
    // An object made without the design has no controls to show, even when another dialog
    // has already set the flag.
    if (!my_form_created || !TitleLabel) {
        // The fallback joins title and body with CR-LF, offers only OK and returns 0 whatever the
        // user does.
        QMessageBox box(QMessageBox::NoIcon, QString(), Title + u"\r\n"_s + Body, QMessageBox::Ok,
                        parentWidget());
        box.setObjectName(u"PlainMessageBox"_s);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 0;
    }

    // The window caption is FTitleCaption as it stands when Mess is called.
    setWindowTitle(FTitleCaption);
    TitleLabel->setText(Title);
    Memo1->show();
    BodyLabel->hide();
    Memo1->setPlainText(Body);
    Edit1->hide();
    TitleLabel->resize(TitleLabel->width(), 37);
    // Every button and icon is hidden first, so only what the chosen row names is shown; an
    // out-of-range type leaves none of them visible.
    for (QWidget *control : std::initializer_list<QWidget *>{
             Button1, Button2, Button3, ImageWarning, ImageStop, ImageQuestion})
        control->hide();

    // Types 0 to 6 index the table: type 2, for example, shows Yes, No and Cancel with the
    // question icon and focuses the left button.
    if (MessageType >= 0 && MessageType < qint32(std::size(messageLayouts))) {
        const MessageLayout &layout = messageLayouts[MessageType];
        ModalResultButton *const buttons[] = {Button1, Button2, Button3};
        const ButtonSetting *const settings[] = {&layout.left, &layout.middle, &layout.right};
        for (int i = 0; i < 3; ++i) {
            if (!settings[i]->text)
                continue;
            buttons[i]->setText(QStringView(settings[i]->text).toString());
            buttons[i]->setModalResult(settings[i]->result);
            buttons[i]->show();
        }
        switch (layout.icon) {
        case Icon::Warning:
            ImageWarning->show();
            break;
        case Icon::Stop:
            ImageStop->show();
            break;
        case Icon::Question:
            ImageQuestion->show();
            break;
        case Icon::None:
            break;
        }
        // focusedButton counts from 1, so 2 focuses Button2, the middle one.
        requestFocus(buttons[layout.focusedButton - 1]);
    }

    centreOverMainWindow();
    // exec() returns the value passed to done(): a button's modal result, or Cancel from the close
    // box.
    return exec();
}

QColor TMy::TextColor() const
{
    // Without the design the result is an invalid QColor.
    return TitleLabel ? TitleLabel->palette().color(QPalette::WindowText) : QColor();
}

void TMy::setTextColor(const QColor &color)
{
    if (!TitleLabel)
        return;
    // Without the design there are no labels and the call does nothing; the colour reaches the
    // title and body labels but not the memo.
    for (QLabel *label : {TitleLabel, BodyLabel}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
}

void TMy::centreOverMainWindow()
{
    const QWidget *mainWindow = applicationMainWindow();
    if (!mainWindow)
        return;
    // The native window must exist for the frame's size to be known.
    create();
    const QRect main = mainWindow->frameGeometry();
    const QSize frame = frameGeometry().size();
    // Integer halves of the size difference put the dialog's frame centre on the main window's
    // frame centre: for a 1000-wide main window at x 100 and a 400-wide frame, x becomes 100 + 300
    // = 400.
    move(main.x() + (main.width() - frame.width()) / 2,
         main.y() + (main.height() - frame.height()) / 2);
}

bool TMy::event(QEvent *event)
{
    // The base class handles the event first, so FormActivate runs once activation has been
    // processed, and only when the controls exist.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && TitleLabel)
        FormActivate();
    return handled;
}

void TMy::closeEvent(QCloseEvent *event)
{
    // The close is accepted and turned into done(), so exec() returns the Cancel result rather
    // than whatever QDialog's own close handling would give.
    event->accept();
    done(CloseBoxResult);
}

void TMy::keyPressEvent(QKeyEvent *event)
{
    // Only a button or the close box ends the dialog; Escape would give an undefined result.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
