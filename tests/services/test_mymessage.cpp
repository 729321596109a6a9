/*
 * Tests the TMy dialog and its Mess call, which runs the dialog modally and returns a code. Mess
 * blocks in its own event loop, so each case first builds a ModalDriver. The driver's 5 ms timer
 * finds the active modal window, runs the case's action on it once, and after five seconds closes
 * any modal window still open. Actions usually record what is on show through observe and then
 * press a control. my_form_created stays false for a TMy built with Design::Skip and is true once
 * a TMy with its design has been created.
 */
#include "mymessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Drives the modal window of type W from inside its own event loop: once it is shown and active,
// `act` runs on it. A window that never turns up, or a dialog the action leaves open, is closed
// after a few seconds so that the test fails instead of hanging.
template <typename W> class ModalDriver
{
public:
    // The timer starts in the constructor, so the driver must exist before the blocking call; its
    // polls then fire inside that call's event loop.
    explicit ModalDriver(std::function<void(W *)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { poll(); });
        m_timer.start(5);
    }

    bool ran() const { return m_ran; }

private:
    // Acts only on a visible, active window of type W, and only once. Any other time, it closes
    // the current modal widget once the deadline has passed, which also covers a dialog the action
    // left open.
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // qobject_cast gives null for any other window type, such as a QMessageBox when W is TMy.
        auto *window = qobject_cast<W *>(modal);
        if (!m_ran && window && window->isVisible() && window->isActiveWindow()) {
            m_ran = true;
            m_act(window);
        } else if (m_deadline.hasExpired() && modal) {
            m_timer.stop();
            // Closing ends the blocking call, so the case fails instead of waiting.
            modal->close();
        }
    }

    std::function<void(W *)> m_act;
    QTimer m_timer;
    // The five seconds count from the driver's construction, not from the moment the window
    // appears.
    QDeadlineTimer m_deadline{5000};
    bool m_ran = false;
};

// What the user sees of a shown dialog.
struct Seen
{
    QStringList buttons; // "name text" of each visible button, left to right
    QString icon;        // name of the visible icon, empty for none
    QString focus;       // name of the widget with the keyboard focus
};

// Buttons are read in the order Button1 to Button3, so the list matches the rows' left-to-right
// order. Icon names are concatenated, so two visible icons give a joined name that matches no row.
Seen observe(TMy *dialog)
{
    Seen seen;
    for (const QString &name : {u"Button1"_s, u"Button2"_s, u"Button3"_s}) {
        auto *button = dialog->findChild<QPushButton *>(name);
        if (button->isVisible())
            seen.buttons << name + u' ' + button->text();
    }
    for (const QString &name : {u"ImageWarning"_s, u"ImageStop"_s, u"ImageQuestion"_s}) {
        if (dialog->findChild<QLabel *>(name)->isVisible())
            seen.icon += name;
    }
    // The focus stays empty when no widget has the focus.
    if (QWidget *focus = QApplication::focusWidget())
        seen.focus = focus->objectName();
    return seen;
}

// "close" closes the window through the window system, as its close box does.
void press(TMy *dialog, const QString &control)
{
    // Any other value names a push button to click.
    if (control == u"close")
        dialog->windowHandle()->close();
    else
        QTest::mouseClick(dialog->findChild<QPushButton *>(control), Qt::LeftButton);
}

// Shares of the opaque pixels of `image` lying near `main` and near `mark`.
std::pair<double, double> colourShares(const QImage &image, QColor main, QColor mark)
{
    // Every channel must be within 69 of the reference. For example, (250, 205, 40) is near (200,
    // 160, 90) because the gaps of 50, 45 and 50 are all below 70.
    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 70 && qAbs(a.green() - b.green()) < 70 &&
               qAbs(a.blue() - b.blue()) < 70;
    };
    int opaque = 0, mains = 0, marks = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Pixels with alpha below 250 are skipped, so transparent surroundings and soft edges
            // do not dilute the shares.
            if (pixel.alpha() < 250)
                continue;
            ++opaque;
            mains += near(pixel, main);
            marks += near(pixel, mark);
        }
    }
    // qMax keeps an image with no opaque pixels from dividing by zero; both shares are then 0.
    return {double(mains) / qMax(opaque, 1), double(marks) / qMax(opaque, 1)};
}

} // namespace

class TestMyMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fallbackToPlainMessageBox();
    void designedWindow_data();
    void designedWindow();
    void messageTypes_data();
    void messageTypes();
    void memoFocusRule_data();
    void memoFocusRule();
    void twoCallsInARow();
    void captionTitleAndBody();
    void longBodyWrapsAndScrolls();
    void escapeKeepsTheDialogOpen();
    void textColor();
    void styleBook();
    void centredOverMainWindow();
    void iconArtwork_data();
    void iconArtwork();
};

void TestMyMessage::initTestCase()
{
    QVERIFY(!my_form_created);
}

// A TMy built with Design::Skip shows a plain QMessageBox instead. That box has the title and body
// joined by CR LF, one button, no icon, and a result of 0 for type 2. The check is repeated after
// a designed TMy has set my_form_created, to show that the global flag does not switch an
// undesigned object over.
void TestMyMessage::fallbackToPlainMessageBox()
{
    const auto runFallback = [] {
        TMy undesigned(nullptr, TMy::Design::Skip);
        QString text;
        QList<QAbstractButton *> buttons;
        QMessageBox::Icon icon = QMessageBox::Warning;
        ModalDriver<QMessageBox> driver([&](QMessageBox *box) {
            text = box->text();
            buttons = box->buttons();
            icon = box->icon();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        const int result = undesigned.Mess(u"Title"_s, u"Body"_s, 2);
        QVERIFY(driver.ran());
        QCOMPARE(text, u"Title\r\nBody"_s);
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(result, 0);
    };

    runFallback();
    QVERIFY(!my_form_created);

    // The flag outlives the dialog that set it; an object without the design still has nothing
    // of its own to show.
    delete new TMy;
    QVERIFY(my_form_created);
    runFallback();
}

void TestMyMessage::designedWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("hidden");

    // clang-format off
    QTest::newRow("TitleLabel")    << u"TitleLabel"_s    << QRect( 87,   3, 298, 40) << false;
    QTest::newRow("Memo1")         << u"Memo1"_s         << QRect( 79,  39, 294, 66) << false;
    QTest::newRow("Button1")       << u"Button1"_s       << QRect( 28, 109,  80, 22) << false;
    QTest::newRow("Button2")       << u"Button2"_s       << QRect(160, 109,  80, 22) << false;
    QTest::newRow("Button3")       << u"Button3"_s       << QRect(293, 109,  80, 22) << false;
    QTest::newRow("ImageWarning")  << u"ImageWarning"_s  << QRect( 21,  19,  50, 50) << false;
    QTest::newRow("ImageStop")     << u"ImageStop"_s     << QRect( 21,  19,  50, 50) << true;
    QTest::newRow("ImageQuestion") << u"ImageQuestion"_s << QRect( 21,  19,  50, 50) << true;
    QTest::newRow("BodyLabel")     << u"BodyLabel"_s     << QRect( 84,  36, 283, 70) << true;
    QTest::newRow("Edit1")         << u"Edit1"_s         << QRect( 84,  39, 273, 26) << false;
    // clang-format on
}

// The window is fixed at 393 x 142 with only a close button in its frame, and every control sits
// at its design rect. The three icons share one spot, with only the warning icon shown, BodyLabel
// starts hidden, and no caption is set.
void TestMyMessage::designedWindow()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, hidden);

    TMy dialog;
    QVERIFY(my_form_created);
    QCOMPARE(dialog.minimumSize(), QSize(393, 142));
    QCOMPARE(dialog.maximumSize(), QSize(393, 142));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.TitleCaption(), QString());

    auto *control = dialog.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isHidden(), hidden);
}

// Types 0 to 6 each choose a set of buttons and an icon, and focus starts on the first visible
// button. The rows pair OK with 1, Cancel with 2, Yes with 6, No with 7 and Save with 9. Closing
// through the window system gives 2 in every row.
void TestMyMessage::messageTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("result");

    const QStringList ok{u"Button3 OK"_s};
    const QStringList yesNo{u"Button2 Yes"_s, u"Button3 No"_s};
    const QStringList yesNoCancel{u"Button1 Yes"_s, u"Button2 No"_s, u"Button3 Cancel"_s};
    const QStringList okCancel{u"Button2 OK"_s, u"Button3 Cancel"_s};
    const QStringList saveCancel{u"Button2 Save"_s, u"Button3 Cancel"_s};
    const QString warning = u"ImageWarning"_s, stop = u"ImageStop"_s, question = u"ImageQuestion"_s;
    const QString b1 = u"Button1"_s, b2 = u"Button2"_s, b3 = u"Button3"_s, close = u"close"_s;

    // clang-format off
    QTest::newRow("0 OK")          << 0 << b3    << ok          << warning  << b3 << 1;
    QTest::newRow("0 close box")   << 0 << close << ok          << warning  << b3 << 2;
    QTest::newRow("1 Yes")         << 1 << b2    << yesNo       << question << b2 << 6;
    QTest::newRow("1 No")          << 1 << b3    << yesNo       << question << b2 << 7;
    QTest::newRow("1 close box")   << 1 << close << yesNo       << question << b2 << 2;
    QTest::newRow("2 Yes")         << 2 << b1    << yesNoCancel << question << b1 << 6;
    QTest::newRow("2 No")          << 2 << b2    << yesNoCancel << question << b1 << 7;
    QTest::newRow("2 Cancel")      << 2 << b3    << yesNoCancel << question << b1 << 2;
    QTest::newRow("2 close box")   << 2 << close << yesNoCancel << question << b1 << 2;
    QTest::newRow("3 Yes")         << 3 << b2    << yesNo       << stop     << b2 << 6;
    QTest::newRow("3 No")          << 3 << b3    << yesNo       << stop     << b2 << 7;
    QTest::newRow("3 close box")   << 3 << close << yesNo       << stop     << b2 << 2;
    QTest::newRow("4 OK")          << 4 << b2    << okCancel    << stop     << b2 << 1;
    QTest::newRow("4 Cancel")      << 4 << b3    << okCancel    << stop     << b2 << 2;
    QTest::newRow("4 close box")   << 4 << close << okCancel    << stop     << b2 << 2;
    QTest::newRow("5 OK")          << 5 << b2    << okCancel    << question << b2 << 1;
    QTest::newRow("5 Cancel")      << 5 << b3    << okCancel    << question << b2 << 2;
    QTest::newRow("5 close box")   << 5 << close << okCancel    << question << b2 << 2;
    QTest::newRow("6 Save")        << 6 << b2    << saveCancel  << question << b2 << 9;
    QTest::newRow("6 Cancel")      << 6 << b3    << saveCancel  << question << b2 << 2;
    QTest::newRow("6 close box")   << 6 << close << saveCancel  << question << b2 << 2;
    // Outside the table: no button to focus, so the focus is not checked.
    QTest::newRow("7 close box")   << 7 << close << QStringList() << QString() << QString() << 2;
    QTest::newRow("-1 close box")  << -1 << close << QStringList() << QString() << QString() << 2;
    // clang-format on
}

void TestMyMessage::messageTypes()
{
    QFETCH(int, type);
    QFETCH(QString, press);
    QFETCH(QStringList, buttons);
    QFETCH(QString, icon);
    QFETCH(QString, focus);
    QFETCH(int, result);

    TMy dialog;
    Seen seen;
    ModalDriver<TMy> driver([&](TMy *shown) {
        seen = observe(shown);
        ::press(shown, press);
    });
    QCOMPARE(dialog.Mess(u"Title"_s, u"Body"_s, type), result);
    QVERIFY(driver.ran());
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(seen.icon, icon);
    if (!focus.isNull())
        QCOMPARE(seen.focus, focus);
    // The dialog is hidden again once Mess returns.
    QVERIFY(!dialog.isVisible());
}

// Only the exact title "Memo" moves the focus to Memo1. A different case or an added blank leaves
// the focus on the type's first visible button, for example Button1 for type 2.
void TestMyMessage::memoFocusRule_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("focus");

    QTest::newRow("Memo, type 0") << u"Memo"_s << 0 << u"Memo1"_s;
    QTest::newRow("Memo, type 2") << u"Memo"_s << 2 << u"Memo1"_s;
    QTest::newRow("memo") << u"memo"_s << 0 << u"Button3"_s;
    QTest::newRow("MEMO") << u"MEMO"_s << 2 << u"Button1"_s;
    QTest::newRow("Memo and a blank") << u"Memo "_s << 0 << u"Button3"_s;
    QTest::newRow("a blank and Memo") << u" Memo"_s << 1 << u"Button2"_s;
}

// Closing through the window system makes Mess return 2 for every type used here.
void TestMyMessage::memoFocusRule()
{
    QFETCH(QString, title);
    QFETCH(int, type);
    QFETCH(QString, focus);

    TMy dialog;
    Seen seen;
    ModalDriver<TMy> driver([&](TMy *shown) {
        seen = observe(shown);
        press(shown, u"close"_s);
    });
    QCOMPARE(dialog.Mess(title, u"Body"_s, type), 2);
    QVERIFY(driver.ran());
    QCOMPARE(seen.focus, focus);
}

// Reuses one dialog: the second Mess must show only its own type's buttons, icon, focus and title.
// Nothing may remain from the first call, which had three buttons.
void TestMyMessage::twoCallsInARow()
{
    TMy dialog;
    {
        // Scoped so the first driver and its timer are gone before the second call.
        ModalDriver<TMy> driver([](TMy *shown) { press(shown, u"Button2"_s); });
        QCOMPARE(dialog.Mess(u"First"_s, u"Body"_s, 2), 7);
    }
    Seen seen;
    QString title;
    ModalDriver<TMy> driver([&](TMy *shown) {
        seen = observe(shown);
        title = shown->findChild<QLabel *>(u"TitleLabel"_s)->text();
        press(shown, u"Button3"_s);
    });
    QCOMPARE(dialog.Mess(u"Second"_s, u"Body"_s, 0), 1);
    QCOMPARE(seen.buttons, QStringList{u"Button3 OK"_s});
    QCOMPARE(seen.icon, u"ImageWarning"_s);
    QCOMPARE(seen.focus, u"Button3"_s);
    QCOMPARE(title, u"Second"_s);
}

// The title reaches TitleLabel exactly as given, markup included, and the body goes unchanged into
// the read-only Memo1. BodyLabel and Edit1 stay hidden, and the caption stays empty until
// setTitleCaption sets one.
void TestMyMessage::captionTitleAndBody()
{
    TMy dialog;
    struct
    {
        QString caption, title, body;
        int titleHeight = 0;
        // Each starting value is the opposite of the expected one, so a look that never ran fails
        // the checks.
        bool memoShown = false, memoReadOnly = false, bodyLabelShown = true, editShown = true;
    } seen;
    const auto look = [&](TMy *shown) {
        seen.caption = shown->windowTitle();
        seen.title = shown->findChild<QLabel *>(u"TitleLabel"_s)->text();
        seen.titleHeight = shown->findChild<QLabel *>(u"TitleLabel"_s)->height();
        auto *memo = shown->findChild<QPlainTextEdit *>(u"Memo1"_s);
        seen.body = memo->toPlainText();
        seen.memoShown = memo->isVisible();
        seen.memoReadOnly = memo->isReadOnly();
        seen.bodyLabelShown = shown->findChild<QLabel *>(u"BodyLabel"_s)->isVisible();
        seen.editShown = shown->findChild<QLineEdit *>(u"Edit1"_s)->isVisible();
        press(shown, u"Button3"_s);
    };

    {
        ModalDriver<TMy> driver(look);
        QCOMPARE(dialog.Mess(u"<b>Title</b>"_s, u"Line one\nLine two"_s, 0), 1);
    }
    QCOMPARE(seen.caption, QString());
    QCOMPARE(seen.title, u"<b>Title</b>"_s);
    QCOMPARE(seen.body, u"Line one\nLine two"_s);
    QCOMPARE(seen.titleHeight, 37);
    QVERIFY(seen.memoShown);
    QVERIFY(seen.memoReadOnly);
    QVERIFY(!seen.bodyLabelShown);
    QVERIFY(!seen.editShown);

    // A caption that has been set is used by the next Mess.
    dialog.setTitleCaption(u"Caption"_s);
    ModalDriver<TMy> driver(look);
    QCOMPARE(dialog.Mess(u"Title"_s, u"Body"_s, 0), 1);
    QCOMPARE(seen.caption, u"Caption"_s);
}

// A body of 930 characters must wrap inside Memo1, so a vertical scroll range appears while the
// horizontal range stays 0. The horizontal value starts at -1 so that an action that never ran
// cannot pass.
void TestMyMessage::longBodyWrapsAndScrolls()
{
    TMy dialog;
    int verticalRange = 0, horizontalRange = -1;
    ModalDriver<TMy> driver([&](TMy *shown) {
        auto *memo = shown->findChild<QPlainTextEdit *>(u"Memo1"_s);
        verticalRange = memo->verticalScrollBar()->maximum();
        horizontalRange = memo->horizontalScrollBar()->maximum();
        press(shown, u"Button3"_s);
    });
    QCOMPARE(dialog.Mess(u"Title"_s, u"A long body that does not fit. "_s.repeated(30), 0), 1);
    QVERIFY(verticalRange > 0);
    QCOMPARE(horizontalRange, 0);
}

// Escape, which would reject a plain QDialog, leaves this dialog open; the Button2 press
// afterwards returns Yes (6) for type 1.
void TestMyMessage::escapeKeepsTheDialogOpen()
{
    TMy dialog;
    bool visibleAfterEscape = false;
    ModalDriver<TMy> driver([&](TMy *shown) {
        QTest::keyClick(shown, Qt::Key_Escape);
        visibleAfterEscape = shown->isVisible();
        press(shown, u"Button2"_s);
    });
    QCOMPARE(dialog.Mess(u"Title"_s, u"Body"_s, 1), 6);
    QVERIFY(visibleAfterEscape);
}

// setTextColor reaches BodyLabel's palette at once, and the title's drawn text once the dialog is
// shown. More than 2% of the grabbed title's opaque pixels must be near red, and the wide letters
// give plenty of ink.
void TestMyMessage::textColor()
{
    TMy dialog;
    const QColor red(220, 0, 0);
    dialog.setTextColor(red);
    QCOMPARE(dialog.TextColor(), red);
    QCOMPARE(dialog.findChild<QLabel *>(u"BodyLabel"_s)->palette().color(QPalette::WindowText),
             red);

    QImage title;
    ModalDriver<TMy> driver([&](TMy *shown) {
        title = shown->findChild<QLabel *>(u"TitleLabel"_s)->grab().toImage();
        press(shown, u"Button3"_s);
    });
    dialog.Mess(u"MMMMMMMM"_s, u"Body"_s, 0);
    QVERIFY(colourShares(title, red, red).first > 0.02);
}

// setMyStylebook keeps the string and applies it as the dialog's style sheet. (5, 5) lies outside
// every control rect, so the grabbed pixel there shows the background.
void TestMyMessage::styleBook()
{
    TMy dialog;
    const QString green = u"TMy { background-color: rgb(0, 200, 0); }"_s;
    dialog.setMyStylebook(green);
    QCOMPARE(dialog.MyStylebook(), green);
    QCOMPARE(dialog.styleSheet(), green);

    QColor background;
    ModalDriver<TMy> driver([&](TMy *shown) {
        background = shown->grab().toImage().pixelColor(5, 5);
        press(shown, u"Button3"_s);
    });
    dialog.Mess(u"Title"_s, u"Body"_s, 0);
    QCOMPARE(background, QColor(0, 200, 0));
}

// The dialog gets no parent, yet it must be centred over the main window shown here, which carries
// the object name MainForm.
void TestMyMessage::centredOverMainWindow()
{
    QMainWindow mainWindow;
    mainWindow.setObjectName(u"MainForm"_s);
    mainWindow.setGeometry(200, 150, 700, 500);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    TMy dialog;
    QRect frame;
    ModalDriver<TMy> driver([&](TMy *shown) {
        frame = shown->frameGeometry();
        press(shown, u"Button3"_s);
    });
    dialog.Mess(u"Title"_s, u"Body"_s, 0);
    const QRect main = mainWindow.frameGeometry();
    // Both ways of splitting the odd pixel are centred.
    QVERIFY(qAbs((frame.left() - main.left()) - (main.right() - frame.right())) <= 1);
    QVERIFY(qAbs((frame.top() - main.top()) - (main.bottom() - frame.bottom())) <= 1);
}

// Gives the expected colours of each icon's body and of its mark.
void TestMyMessage::iconArtwork_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("body");
    QTest::addColumn<QColor>("mark");

    QTest::newRow("warning: yellow triangle, black mark")
        << u"ImageWarning"_s << QColor(250, 205, 40) << QColor(Qt::black);
    QTest::newRow("stop: red octagon, white hand")
        << u"ImageStop"_s << QColor(214, 32, 38) << QColor(Qt::white);
    QTest::newRow("question: blue button, white mark")
        << u"ImageQuestion"_s << QColor(60, 120, 210) << QColor(Qt::white);
}

// Each icon pixmap must fit its 50 x 50 label. More than half of its opaque pixels must be near
// the body colour, and between 5% and 40% near the mark colour.
void TestMyMessage::iconArtwork()
{
    QFETCH(QString, name);
    QFETCH(QColor, body);
    QFETCH(QColor, mark);

    TMy dialog;
    const QImage image = dialog.findChild<QLabel *>(name)->pixmap().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.width() <= 50 && image.height() <= 50);
    const auto [bodyShare, markShare] = colourShares(image, body, mark);
    QVERIFY2(bodyShare > 0.5, qPrintable(QString::number(bodyShare)));
    QVERIFY2(markShare > 0.05 && markShare < 0.4, qPrintable(QString::number(markShare)));
}

// Creates the QApplication that the dialogs need and runs every private slot as a test.
QTEST_MAIN(TestMyMessage)
#include "test_mymessage.moc"
