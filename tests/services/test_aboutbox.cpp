/*
 * Qt Test cases for TAboutBox. They drive the box through creation, showing, closing and modal
 * runs, and check its texts, fixed layout, drawn picture and three FloatAnimations.
 * FloatAnimation1 turns the ImageControl1 picture, FloatAnimation2 drives the blur radius of
 * GaussianBlurEffect1, and FloatAnimation3 slides Layout2 upward. Most cases move an animation
 * with setCurrentTime to read its value at a known point of its curve, and only a few wait on real
 * time. Helpers in the anonymous namespace close the box in three ways, classify pixels by colour
 * and place sample points on the star ring, and some cases read and write the shared globals
 * AboutBox and exe_*.
 */
#include "aboutimage.h"
#include "aboutunit.h"
#include "floatanimation.h"
#include "regtypes.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {
// The three routes a test uses to close the box. It is registered with Q_DECLARE_METATYPE below so
// that data rows can carry it.
enum class CloseBy
{
    Button,
    CloseBox,
    CloseCall
};

// Every route must leave the box hidden and not deleted, with its animations stopped, and
// showCloseShowAgain and modal check this for each route.
void closeBox(TAboutBox &box, CloseBy how)
{
    switch (how) {
    case CloseBy::Button:
        // A real left click on the button, so the button's clicked handling runs as it does for a
        // user.
        QTest::mouseClick(box.CloseButton, Qt::LeftButton);
        break;
    case CloseBy::CloseBox:
        // The route a window manager's close request takes.
        box.windowHandle()->close();
        break;
    case CloseBy::CloseCall:
        // QWidget::close called from code, which bypasses both the button and the window system.
        box.close();
        break;
    }
}

// The thresholds are loose so that antialiasing at the sampled point does not matter. For example,
// (255, 220, 30) counts as yellow, but (255, 180, 30) does not because its green of 180 is not
// above 200.
bool isYellow(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) < 80;
}

// All three channels must be below 40. For example, (30, 30, 30) counts as black, but (30, 30, 50)
// does not.
bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
}

// Gives the point at `degrees` on a circle round `centre`. 0 degrees points right, and angles grow
// clockwise because image y grows downward, so -90 is straight up. For centre (400, 400), radius
// 100 and -90 degrees, cos is about 0 and sin is -1, so toPoint rounds the result to (400, 300).
QPoint onRing(QPointF centre, double radius, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return (centre + QPointF(radius * std::cos(radians), radius * std::sin(radians))).toPoint();
}

// Whether any animation of the box asks the shared animation timer for ticks.
bool anyAnimationRuns(const TAboutBox &box)
{
    // findChildren searches recursively, so an animation owned by any descendant also counts.
    const auto animations = box.findChildren<QAbstractAnimation *>();
    return std::any_of(animations.begin(), animations.end(), [](const QAbstractAnimation *a) {
        return a->state() == QAbstractAnimation::Running;
    });
}

// Checks the state every close route must leave: the blur effect off, and each of the three
// animations both disabled and not running. QVERIFY returns only from this helper, so callers test
// QTest::currentTestFailed before going on.
void verifyStopped(const TAboutBox &box)
{
    QVERIFY(!box.GaussianBlurEffect1->isEnabled());
    for (const FloatAnimation *animation :
         {box.FloatAnimation1, box.FloatAnimation2, box.FloatAnimation3}) {
        // The object name in the message tells which of the three animations failed.
        QVERIFY2(!animation->enabled(), qPrintable(animation->objectName()));
        QVERIFY2(!animation->isRunning(), qPrintable(animation->objectName()));
    }
}
} // namespace

// Lets QTest::addColumn<CloseBy> and QFETCH carry the enum in a QVariant.
Q_DECLARE_METATYPE(CloseBy)

class TestAboutBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void texts();
    void creationWritesGlobals_data();
    void creationWritesGlobals();
    void globalRefersToTheBox();
    void window();
    void componentGeometry_data();
    void componentGeometry();
    void labelStyles_data();
    void labelStyles();
    void picture();
    void pictureTurnsAboutItsCentre_data();
    void pictureTurnsAboutItsCentre();
    void stateAfterCreation();
    void firstShowingFindsTheRingTurned_data();
    void firstShowingFindsTheRingTurned();
    void firstShowingOnTheWallClock();
    void showCloseShowAgain_data();
    void showCloseShowAgain();
    void escapeDoesNotClose();
    void modal_data();
    void modal();
    void slidesInOnTheClock();
};

// Label3 and Label6 must match LegalNotice and MakerWebAddress rather than literals. The closing
// loop covers every QLabel in the box, including unlisted ones, so no label text can be read as
// rich text.
void TestAboutBox::texts()
{
    TAboutBox box;
    QCOMPARE(box.Label1->text(), u"Tolvex Wizard"_s);
    QCOMPARE(box.Label2->text(), u"By Vantrel Software"_s);
    QCOMPARE(box.Label3->text(), LegalNotice());
    // Checks the ending on its own, apart from the comparison with LegalNotice above.
    QVERIFY(box.Label3->text().endsWith(u"2025"_s));
    QCOMPARE(box.Label4->text(), u"Ver.  4.0.5.0"_s);
    QCOMPARE(box.Label6->text(), MakerWebAddress());
    QCOMPARE(box.CloseButton->text(), u"Close"_s);
    for (const QLabel *label : box.findChildren<QLabel *>())
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestAboutBox::creationWritesGlobals_data()
{
    QTest::addColumn<QString>("commentsBefore");
    QTest::addColumn<QString>("commentsAfter");

    QTest::newRow("empty address replaced") << QString() << MakerWebAddress();
    QTest::newRow("address kept") << u"other.example"_s << u"other.example"_s;
}

// Creating a box always rewrites exe_description and exe_legalTradmarks, so the "stale" value must
// be gone. It sets exe_comments to MakerWebAddress only when it holds no text, and a non-empty
// exe_comments survives and is what Label6 shows. The earlier exe_comments is saved and put back
// at the end.
void TestAboutBox::creationWritesGlobals()
{
    QFETCH(QString, commentsBefore);
    QFETCH(QString, commentsAfter);

    const QString savedComments = exe_comments;
    exe_comments = commentsBefore;
    // Cleared so that the equality after creation proves the box wrote the value.
    exe_description.clear();
    exe_legalTradmarks = u"stale"_s;
    {
        // Scoped so that the box is destroyed before the saved exe_comments goes back.
        TAboutBox box;
        QCOMPARE(exe_description, u"Tolvex Wizard"_s);
        QCOMPARE(exe_legalTradmarks, LegalNotice());
        QCOMPARE(exe_comments, commentsAfter);
        QCOMPARE(box.Label6->text(), commentsAfter);
        QCOMPARE(box.Label3->text(), LegalNotice());
    }
    exe_comments = savedComments;
}

// AboutBox points at the most recently constructed box. After `other` is destroyed it is null,
// even though `first` still exists, so destruction clears it. The case expects AboutBox to be null
// on entry and leaves it null.
void TestAboutBox::globalRefersToTheBox()
{
    QCOMPARE(AboutBox, nullptr);
    AboutBox = new TAboutBox;
    TAboutBox *first = AboutBox;
    {
        TAboutBox other;
        QCOMPARE(AboutBox, &other);
    }
    QCOMPARE(AboutBox, nullptr);
    // Points the global back at the first box, so that deleting through it also checks that this
    // destructor clears it.
    AboutBox = first;
    delete AboutBox;
    QCOMPARE(AboutBox, nullptr);
}

// The box has a fixed 305 x 273 size and only a system menu and close button in its frame. It
// fills its own black background, which is checked on a grab at pixels one in from opposite
// corners.
void TestAboutBox::window()
{
    TAboutBox box;
    QCOMPARE(box.windowTitle(), u"About"_s);
    QCOMPARE(box.size(), QSize(305, 273));
    QCOMPARE(box.minimumSize(), QSize(305, 273));
    QCOMPARE(box.maximumSize(), QSize(305, 273));

    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    QVERIFY(box.autoFillBackground());
    QCOMPARE(box.palette().color(QPalette::Window), QColor(Qt::black));
    const QImage shot = box.grab().toImage();
    QVERIFY(isBlack(shot.pixel(1, 1)));
    QVERIFY(isBlack(shot.pixel(303, 271)));
}

// Layout1 covers the client area, and ImageControl1 overhangs it on every side. Layout2 starts at
// y 280, below the 273-pixel client area. The rects of the Layout2 rows are relative to Layout2's
// position, and several of them start at a negative x.
void TestAboutBox::componentGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");

    // clang-format off
    QTest::newRow("Layout1")       << u"Layout1"_s       << u"AboutBox"_s << QRect(  0,    0, 305, 273);
    QTest::newRow("ImageControl1") << u"ImageControl1"_s << u"Layout1"_s  << QRect(-85, -100, 480, 480);
    QTest::newRow("Layout2")       << u"Layout2"_s       << u"AboutBox"_s << QRect( 50,  280, 205, 225);
    QTest::newRow("Label1")        << u"Label1"_s        << u"Layout2"_s  << QRect(-29,  -12, 275,  39);
    QTest::newRow("Label2")        << u"Label2"_s        << u"Layout2"_s  << QRect(-33,   14, 275,  35);
    QTest::newRow("Label3")        << u"Label3"_s        << u"Layout2"_s  << QRect(-41,   44, 275,  25);
    QTest::newRow("Label4")        << u"Label4"_s        << u"Layout2"_s  << QRect(-35,   73, 275,  15);
    QTest::newRow("Label6")        << u"Label6"_s        << u"Layout2"_s  << QRect(-35,  103, 275,  15);
    QTest::newRow("CloseButton")   << u"CloseButton"_s   << u"Layout2"_s  << QRect( 62,  150,  80,  22);
    // clang-format on
}

void TestAboutBox::componentGeometry()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);

    TAboutBox box;
    auto *widget = box.findChild<QWidget *>(name);
    QVERIFY(widget);
    // Rows outside Layout2 are true children, so their parent name and geometry are checked
    // directly.
    if (parent != u"Layout2") {
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->geometry(), geometry);
        return;
    }
    // Laid out within Layout2 and moving with it, but not clipped to its width.
    QCOMPARE(widget->parentWidget(), &box);
    QCOMPARE(widget->geometry().translated(-box.Layout2->pos()), geometry);
    box.show();
    // At the 1000 ms point the slide has Layout2 at 165, halfway from 280 to 50 (280 - 230 / 2).
    // Each row must have moved by the same amount.
    box.FloatAnimation3->setCurrentTime(1000);
    QCOMPARE(box.Layout2->y(), 165);
    QCOMPARE(widget->geometry().translated(-box.Layout2->pos()), geometry);
}

void TestAboutBox::labelStyles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("title");

    QTest::newRow("Label1") << u"Label1"_s << true;
    QTest::newRow("Label2") << u"Label2"_s << true;
    QTest::newRow("Label3") << u"Label3"_s << true;
    QTest::newRow("Label4") << u"Label4"_s << false;
    QTest::newRow("Label6") << u"Label6"_s << false;
}

// Title rows are red, bold and 20 pixels high, and the other rows are cyan with the unchanged
// default font. QApplication::font(label) gives the font Qt picks for a QLabel, so the family
// check does not depend on the platform.
void TestAboutBox::labelStyles()
{
    QFETCH(QString, name);
    QFETCH(bool, title);

    TAboutBox box;
    auto *label = box.findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    const QFont defaultFont = QApplication::font(label);
    QCOMPARE(label->font().family(), defaultFont.family());
    if (title) {
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0x00));
        QCOMPARE(label->font().pixelSize(), 20);
        QVERIFY(label->font().bold());
    } else {
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x00, 0xFF, 0xFF));
        QCOMPARE(label->font(), defaultFont);
    }
}

// The 800 x 800 bitmap shows twelve yellow stars on a ring of radius StarRingRadius. They are 30
// degrees apart starting straight up, with black at the centre and the corner. A sample 15 degrees
// past a star falls in the gap halfway to the next star.
void TestAboutBox::picture()
{
    TAboutBox box;
    const QImage image = box.ImageControl1->bitmap();
    QCOMPARE(image.size(), QSize(800, 800));
    const QPointF centre(400.0, 400.0);
    QVERIFY(isBlack(image.pixel(400, 400)));
    QVERIFY(isBlack(image.pixel(0, 0)));
    for (int star = 0; star < 12; ++star) {
        const double angle = -90.0 + star * 30.0;
        QVERIFY2(isYellow(image.pixel(onRing(centre, StarRingRadius, angle))),
                 qPrintable(QString::number(star)));
        QVERIFY2(isBlack(image.pixel(onRing(centre, StarRingRadius, angle + 15.0))),
                 qPrintable(QString::number(star)));
    }
    // Mouse events pass through the picture to whatever lies beneath it.
    QVERIFY(box.ImageControl1->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestAboutBox::pictureTurnsAboutItsCentre_data()
{
    QTest::addColumn<double>("angle");

    QTest::newRow("upright") << 0.0;
    QTest::newRow("half a star step") << 15.0;
    QTest::newRow("quarter turn less a bit") << 80.0;
}

// After setRotationAngle, each star moves from -90 + 30k degrees to -90 + 30k + angle degrees
// about the widget's centre. With angle 15, the stars land where picture() found gaps.
// ImageControl1 sits at (-85, -100) inside Layout1 at (0, 0), so its point (240, 240) maps to
// (155, 140) in the box.
void TestAboutBox::pictureTurnsAboutItsCentre()
{
    QFETCH(double, angle);

    TAboutBox box;
    box.ImageControl1->setRotationAngle(angle);
    const QImage shot = box.ImageControl1->grab().toImage();
    QCOMPARE(shot.size(), QSize(480, 480));
    // 800 pixels shown as 480: the ring's radius shrinks by 0.6.
    const QPointF centre(240.0, 240.0);
    const double radius = StarRingRadius * 0.6;
    QVERIFY(isBlack(shot.pixel(240, 240)));
    for (int star = 0; star < 12; ++star) {
        const double at = -90.0 + star * 30.0 + angle;
        QVERIFY2(isYellow(shot.pixel(onRing(centre, radius, at))),
                 qPrintable(QString::number(star)));
        QVERIFY2(isBlack(shot.pixel(onRing(centre, radius, at + 15.0))),
                 qPrintable(QString::number(star)));
    }
    // The picture's centre lies near the middle of the 305 x 273 client area.
    QCOMPARE(box.ImageControl1->mapTo(&box, QPoint(240, 240)), QPoint(155, 140));
}

// A new box is hidden, with Layout2 below the client area, the blur off at radius 1, and only
// FloatAnimation1 enabled. The second half traces each curve through setCurrentTime. Rotation
// loops every 12 s at 30 degrees a second, so 18000 ms gives 6000 ms and 180 degrees. The blur
// climbs to 3 over 4 s and falls back over the next 4 s, with about 0.88 at 2 s and at 6 s. The
// slide takes Layout2 from 280 to 50 in 2 s and then stops.
void TestAboutBox::stateAfterCreation()
{
    TAboutBox box;
    QVERIFY(box.isHidden());
    QCOMPARE(box.Layout2->y(), 280);
    QVERIFY(!box.GaussianBlurEffect1->isEnabled());
    QCOMPARE(box.GaussianBlurEffect1->blurRadius(), 1.0);
    // Turning from creation on, though not shown.
    QVERIFY(box.FloatAnimation1->enabled());
    QVERIFY(box.FloatAnimation1->isRunning());
    // Held while the box is hidden: nothing asks for timer ticks, the picture stands still.
    QVERIFY(box.FloatAnimation1->isHeld());
    // Processes pending events so that any animation start they hold would show before the check
    // that none runs.
    QCoreApplication::processEvents();
    QVERIFY(!anyAnimationRuns(box));
    QCOMPARE(box.ImageControl1->rotationAngle(), 0.0);
    QVERIFY(!box.FloatAnimation2->enabled());
    QVERIFY(!box.FloatAnimation3->enabled());
    // The texts and the button are drawn above the picture.
    QVERIFY(box.children().indexOf(box.Layout2) > box.children().indexOf(box.Layout1));

    // Each animation drives its own property with its own curve.
    box.FloatAnimation1->setCurrentTime(3000);
    QCOMPARE(box.ImageControl1->rotationAngle(), 90.0);
    box.FloatAnimation1->setCurrentTime(12000 + 6000);
    QCOMPARE(box.ImageControl1->rotationAngle(), 180.0);

    // Enabling starts the blur curve at time 0, which is radius 0.
    box.FloatAnimation2->setEnabled(true);
    QCOMPARE(box.GaussianBlurEffect1->blurRadius(), 0.0);
    const double blurAtHalf = 3.0 * (1.0 - std::cos(std::numbers::pi / 4.0));
    box.FloatAnimation2->setCurrentTime(2000);
    QVERIFY(std::abs(box.GaussianBlurEffect1->blurRadius() - blurAtHalf) < 1e-6);
    box.FloatAnimation2->setCurrentTime(4000);
    QCOMPARE(box.GaussianBlurEffect1->blurRadius(), 3.0);
    box.FloatAnimation2->setCurrentTime(6000);
    QVERIFY(std::abs(box.GaussianBlurEffect1->blurRadius() - blurAtHalf) < 1e-6);
    box.FloatAnimation2->setCurrentTime(8000 + 4000);
    QCOMPARE(box.GaussianBlurEffect1->blurRadius(), 3.0);
    // It is still running after a whole period because the blur loops, unlike the slide below.
    QVERIFY(box.FloatAnimation2->isRunning());

    box.FloatAnimation3->setEnabled(true);
    box.FloatAnimation3->setCurrentTime(1000);
    QCOMPARE(box.Layout2->y(), 165);
    box.FloatAnimation3->setCurrentTime(2000);
    QCOMPARE(box.Layout2->y(), 50);
    // The slide runs once and is no longer running at its end.
    QVERIFY(!box.FloatAnimation3->isRunning());
}

void TestAboutBox::firstShowingFindsTheRingTurned_data()
{
    QTest::addColumn<qint64>("hiddenFor");
    QTest::addColumn<double>("angle");

    // One turn in 12 s: 30 degrees a second.
    QTest::newRow("shown at once") << qint64(0) << 0.0;
    // The expected angle is (hiddenFor mod 12000) x 0.03 degrees. For example, 7500 gives 225,
    // 37000 leaves 1000 and gives 30, and 3604000 leaves 4000 and gives 120.
    QTest::newRow("7.5 s") << qint64(7'500) << 225.0;
    QTest::newRow("three turns and 1 s") << qint64(3 * 12'000 + 1'000) << 30.0;
    QTest::newRow("an hour and 4 s") << qint64(3'600'000 + 4'000) << 120.0;
}

// setClock gives FloatAnimation1 a fake clock, so time passes only when `now` changes. While the
// box is hidden the picture stays at 0 degrees and nothing ticks. The first show() jumps the
// animation to the time elapsed since loading, modulo the 12 s loop, and it carries on turning
// from there.
void TestAboutBox::firstShowingFindsTheRingTurned()
{
    QFETCH(qint64, hiddenFor);
    QFETCH(double, angle);

    qint64 now = 50'000;
    TAboutBox box;
    box.FloatAnimation1->setClock([&now] { return now; });
    box.FloatAnimation1->setCurrentTime(0); // loaded at this moment of the clock
    now += hiddenFor;
    QCoreApplication::processEvents();
    QCOMPARE(box.ImageControl1->rotationAngle(), 0.0);
    QVERIFY(!anyAnimationRuns(box));

    box.show();
    QCOMPARE(box.ImageControl1->rotationAngle(), angle);
    QVERIFY(!box.FloatAnimation1->isHeld());
    QVERIFY(box.FloatAnimation1->isRunning());
    // It turns on from there.
    const int reached = box.FloatAnimation1->currentTime();
    QCOMPARE(reached, int(hiddenFor % 12'000));
    // QTRY_VERIFY runs the event loop until timer ticks move the animation past the time it jumped
    // to.
    QTRY_VERIFY(box.FloatAnimation1->currentTime() > reached);

    // Later showings start again from 0 degrees.
    box.close();
    // Time that passes while the box is closed must not count toward the next showing.
    now += 5'000;
    box.show();
    QCOMPARE(box.ImageControl1->rotationAngle(), 0.0);
    box.close();
    verifyStopped(box);
}

// Repeats the catch-up on the real clock. The angle at the first showing must match some elapsed
// time between `shortest`, measured from just after construction, and `longest`, measured from
// just before it.
void TestAboutBox::firstShowingOnTheWallClock()
{
    QElapsedTimer sinceBeforeLoading;
    sinceBeforeLoading.start();
    TAboutBox box;
    QElapsedTimer sinceLoaded;
    sinceLoaded.start();
    // Keeps the box hidden for at least half a second, so that the expected angle is clearly away
    // from 0.
    QTRY_VERIFY(sinceLoaded.elapsed() >= 500);
    QVERIFY(!anyAnimationRuns(box));

    const qint64 shortest = sinceLoaded.elapsed();
    box.show();
    const double angle = box.ImageControl1->rotationAngle();
    const qint64 longest = sinceBeforeLoading.elapsed();
    box.close();

    // The turn's time since loading, give or take the 2 ms that whole milliseconds of two
    // clocks may lose; by the angle alone it is known up to whole turns of 12 s.
    double turned = angle / 360.0 * 12'000;
    // The angle converts at 12000 ms per 360 degrees. For example, 90 degrees gives 3000 ms, and
    // with shortest at 15000 one whole turn is added to reach 15000.
    while (turned < shortest - 2)
        turned += 12'000;
    QVERIFY2(turned <= longest + 2,
             qPrintable(u"%1 degrees after %2 to %3 ms"_s.arg(angle).arg(shortest).arg(longest)));
}

void TestAboutBox::showCloseShowAgain_data()
{
    QTest::addColumn<CloseBy>("closeBy");

    QTest::newRow("Close button") << CloseBy::Button;
    QTest::newRow("close box") << CloseBy::CloseBox;
    QTest::newRow("close()") << CloseBy::CloseCall;
}

// The first show enables the blur, starts all three animations and keeps FloatAnimation1's earlier
// time. Closing by any route hides the box without deleting it, gives Rejected as the result, and
// leaves every animation stopped at its end value. A second show puts slide, blur and rotation
// back at their starts.
void TestAboutBox::showCloseShowAgain()
{
    QFETCH(CloseBy, closeBy);

    TAboutBox box;
    // A time set while the box is hidden is kept by the first show, which only moves forward from
    // it.
    box.FloatAnimation1->setCurrentTime(3000);

    box.show();
    QVERIFY(box.GaussianBlurEffect1->isEnabled());
    QVERIFY(box.FloatAnimation1->isRunning());
    QVERIFY(box.FloatAnimation2->isRunning());
    QVERIFY(box.FloatAnimation3->isRunning());
    // Already turning since creation: not restarted by the first showing.
    QVERIFY(box.FloatAnimation1->currentTime() >= 3000);
    QCOMPARE(box.GaussianBlurEffect1->blurRadius(), 0.0);
    QCOMPARE(box.Layout2->y(), 280);
    box.FloatAnimation3->setCurrentTime(500);
    // A quarter of the way through the slide, Layout2 stands at 223.
    QCOMPARE(box.Layout2->y(), 223);
    // Leaves the blur mid-curve, so the radius of 3 after closing comes from the stop and not from
    // the curve.
    box.FloatAnimation2->setCurrentTime(1000);
    // Its clock goes on while the box is shown.
    QTRY_VERIFY(box.FloatAnimation1->currentTime() > 3000);

    // The QPointer would turn null if closing deleted the box, which lives on the stack.
    QPointer<TAboutBox> alive(&box);
    closeBox(box, closeBy);
    QVERIFY(alive);
    QVERIFY(box.isHidden());
    QCOMPARE(box.result(), int(QDialog::Rejected));
    verifyStopped(box);
    // A failure inside verifyStopped returns only from that helper, so the case stops here before
    // checking values that depend on the stop.
    if (QTest::currentTestFailed())
        return;
    // Stopped animations stand at their stop values.
    QCOMPARE(box.ImageControl1->rotationAngle(), 360.0);
    QCOMPARE(box.GaussianBlurEffect1->blurRadius(), 3.0);
    QCOMPARE(box.Layout2->y(), 50);

    box.show();
    QVERIFY(box.GaussianBlurEffect1->isEnabled());
    QCOMPARE(box.Layout2->y(), 280);
    QVERIFY(box.FloatAnimation3->isRunning());
    // The second showing restarts rotation from time 0 rather than catching up.
    QCOMPARE(box.FloatAnimation1->currentTime(), 0);
    QCOMPARE(box.ImageControl1->rotationAngle(), 0.0);
    QVERIFY(box.FloatAnimation1->isRunning());
    QVERIFY(box.FloatAnimation2->isRunning());
    QCOMPARE(box.Label1->text(), u"Tolvex Wizard"_s);
    QCOMPARE(box.Label4->text(), u"Ver.  4.0.5.0"_s);

    closeBox(box, closeBy);
    QVERIFY(box.isHidden());
    verifyStopped(box);
}

// QDialog rejects on Escape by default, but here the box must stay visible with its slide still
// running.
void TestAboutBox::escapeDoesNotClose()
{
    TAboutBox box;
    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(box.isVisible());
    QVERIFY(box.FloatAnimation3->isRunning());
    box.close();
    verifyStopped(box);
}

void TestAboutBox::modal_data()
{
    // Uses the same three close routes as showCloseShowAgain.
    showCloseShowAgain_data();
}

// exec() blocks in a nested event loop, so the checks and the close are queued on a 50 ms
// single-shot timer that fires inside that loop. Each of the two runs must make the box the active
// modal widget with its slide running, return Rejected and leave everything stopped. Afterwards no
// modal widget may remain.
void TestAboutBox::modal()
{
    QFETCH(CloseBy, closeBy);

    QWidget mainWindow;
    mainWindow.setObjectName(u"MainForm"_s);
    mainWindow.show();
    TAboutBox box(&mainWindow);

    // Chosen twice from the menu: the same box runs modally each time.
    for (int showing = 0; showing < 2; ++showing) {
        QWidget *modalWidget = nullptr;
        bool sliding = false;
        // Giving &box as the context object drops the callback if the box is gone before it fires.
        QTimer::singleShot(50, &box, [&] {
            modalWidget = QApplication::activeModalWidget();
            sliding = box.isVisible() && box.FloatAnimation3->isRunning();
            closeBox(box, closeBy);
        });
        QCOMPARE(box.exec(), int(QDialog::Rejected));
        QCOMPARE(modalWidget, &box);
        QVERIFY(sliding);
        QVERIFY(box.isHidden());
        verifyStopped(box);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Uses real time only. Once the box is exposed, the slide must end on its own with Layout2 at 50,
// while rotation and blur have both moved away from 0.
void TestAboutBox::slidesInOnTheClock()
{
    TAboutBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The slide's own clock ends it after 2 s; the limit only bounds a broken run.
    QTRY_VERIFY_WITH_TIMEOUT(!box.FloatAnimation3->isRunning(), 60000);
    QVERIFY(box.FloatAnimation3->enabled());
    QVERIFY(box.ImageControl1->rotationAngle() > 0.0);
    QVERIFY(box.GaussianBlurEffect1->blurRadius() > 0.0);
    QCOMPARE(box.Layout2->y(), 50);
    box.close();
    verifyStopped(box);
}

// Creates the QApplication that the widgets need and runs every private slot as a test.
QTEST_MAIN(TestAboutBox)
#include "test_aboutbox.moc"
