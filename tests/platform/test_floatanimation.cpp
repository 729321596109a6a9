/*
 * Tests FloatAnimation, which writes a value moving from a start to a stop value to a target over
 * a duration. The Probe fixture records each write, and most tests jump the animation with
 * setCurrentTime instead of waiting. Held runs are driven by an injected clock, and only two tests
 * use real time. The rules checked are the curve shapes and their reversed, looped and inverse
 * forms, what enabling and disabling write, how a held run counts time without ticking, and that a
 * destroyed target is no longer written.
 */
#include "floatanimation.h"

#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QObject>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

using Interpolation = FloatAnimation::Interpolation;

// Needed so the enum can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(FloatAnimation::Interpolation)

namespace {
// An animation from 10 to 30 over one second whose setter records every write.
struct Probe
{
    QObject context;
    // Starting as NaN makes any check made before the first write fail, since NaN compares unequal
    // to every number.
    double value = std::nan("");
    int writes = 0;
    FloatAnimation animation;

    Probe()
    {
        animation.setTarget(&context, [this](double v) {
            value = v;
            ++writes;
        });
        animation.setStartValue(10.0);
        animation.setStopValue(30.0);
        animation.setDuration(1000);
    }
};

bool near(double actual, double expected)
{
    // The tolerance of 1e-4 covers the six decimals of the expected sine values.
    return std::abs(actual - expected) < 1e-4;
}

// Whether anything of the animation asks the shared animation timer for ticks.
bool wakesUp(const FloatAnimation &animation)
{
    // Drivers are found as child objects, so any QAbstractAnimation the animation parents counts.
    const auto drivers = animation.findChildren<QAbstractAnimation *>();
    return std::any_of(drivers.begin(), drivers.end(), [](const QAbstractAnimation *driver) {
        return driver->state() == QAbstractAnimation::Running;
    });
}
} // namespace

class TestFloatAnimation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void curves_data();
    void curves();
    void enableRules();
    void disableLeavesEndValue_data();
    void disableLeavesEndValue();
    void runEndingByItselfStaysEnabled();
    void heldRunCountsOn_data();
    void heldRunCountsOn();
    void heldRunRules();
    void heldRunCountsOnTheWallClock();
    void propertyTarget();
    void destroyedTargetIsLeftAlone();
    void runsOnTheClock();
};

void TestFloatAnimation::curves_data()
{
    QTest::addColumn<Interpolation>("interpolation");
    QTest::addColumn<bool>("autoReverse");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<int>("msecs");
    QTest::addColumn<double>("expected");

    const auto lin = Interpolation::Linear;
    const auto sine = Interpolation::SinusoidalIn;
    // clang-format off
    QTest::newRow("linear start")        << lin << false << false << false <<    0 << 10.0;
    QTest::newRow("linear quarter")      << lin << false << false << false <<  250 << 15.0;
    QTest::newRow("linear half")         << lin << false << false << false <<  500 << 20.0;
    QTest::newRow("linear end")          << lin << false << false << false << 1000 << 30.0;
    // The sine rows fit 10 + 20 × (1 − cos(π/2 × t/1000)): at 250 ms, 1 − cos(π/8) ≈ 0.07612 gives
    // 11.522409.
    QTest::newRow("sine quarter")        << sine << false << false << false <<  250 << 11.522409;
    QTest::newRow("sine half")           << sine << false << false << false <<  500 << 15.857864;
    QTest::newRow("sine end")            << sine << false << false << false << 1000 << 30.0;
    // With autoReverse a run lasts twice the duration, and the way back mirrors the way out: 1250
    // ms is 250 ms into the return and gets the value of 750 ms, which is 25.
    QTest::newRow("reverse turning")     << lin << true  << false << false << 1000 << 30.0;
    QTest::newRow("reverse way back")    << lin << true  << false << false << 1250 << 25.0;
    QTest::newRow("reverse sine back")   << sine << true  << false << false << 1500 << 15.857864;
    QTest::newRow("reverse end")         << lin << true  << false << false << 2000 << 10.0;
    // Looping wraps the time at the period: 2250 ms becomes 250 ms, giving 15; with autoReverse
    // the period is 2000 ms, so 3500 ms becomes 1500 ms, halfway back, giving 20.
    QTest::newRow("loop second run")     << lin << false << true  << false << 2250 << 15.0;
    QTest::newRow("loop reverse back")   << lin << true  << true  << false << 3500 << 20.0;
    // Inverse plays the curve backwards in time: at 250 ms it gives the value of 750 ms, which is
    // 25 when linear and 10 + 20 × (1 − cos(3π/8)) ≈ 22.346331 for the sine curve.
    QTest::newRow("inverse start")       << lin << false << false << true  <<    0 << 30.0;
    QTest::newRow("inverse quarter")     << lin << false << false << true  <<  250 << 25.0;
    QTest::newRow("inverse sine")        << sine << false << false << true  <<  250 << 22.346331;
    // clang-format on
}

void TestFloatAnimation::curves()
{
    QFETCH(Interpolation, interpolation);
    QFETCH(bool, autoReverse);
    QFETCH(bool, loop);
    QFETCH(bool, inverse);
    QFETCH(int, msecs);
    QFETCH(double, expected);

    Probe probe;
    probe.animation.setInterpolation(interpolation);
    probe.animation.setAutoReverse(autoReverse);
    probe.animation.setLoop(loop);
    probe.animation.setInverse(inverse);
    probe.animation.setEnabled(true);
    // setCurrentTime(0) is skipped, so the start rows check only what setEnabled writes.
    if (msecs > 0)
        probe.animation.setCurrentTime(msecs);
    QVERIFY2(near(probe.value, expected), qPrintable(QString::number(probe.value)));
    // A looping run never ends by itself, so it must still be running after its first duration has
    // passed.
    if (loop)
        QVERIFY(probe.animation.isRunning());
}

void TestFloatAnimation::enableRules()
{
    Probe probe;
    FloatAnimation &animation = probe.animation;
    QVERIFY(!animation.enabled());
    QVERIFY(!animation.isRunning());
    QCOMPARE(probe.writes, 0);

    // Enabling starts a run from time 0 and writes the start value at once.
    animation.setEnabled(true);
    QVERIFY(animation.isRunning());
    QCOMPARE(animation.currentTime(), 0);
    QCOMPARE(probe.value, 10.0);

    animation.setCurrentTime(400);
    QVERIFY(near(probe.value, 18.0));
    const int writes = probe.writes;
    animation.setEnabled(true); // already enabled: not restarted
    QCOMPARE(animation.currentTime(), 400);
    QCOMPARE(probe.writes, writes);

    // Disabling stops the run and writes the stop value, whatever time has been reached.
    animation.setEnabled(false);
    QVERIFY(!animation.isRunning());
    QCOMPARE(probe.value, 30.0);

    // The sentinel -1 shows whether the next calls write at all.
    probe.value = -1.0;
    animation.setEnabled(false); // already disabled: the target is not touched
    QCOMPARE(probe.value, -1.0);
    // Moving the time of a stopped animation writes nothing either.
    animation.setCurrentTime(500);
    QCOMPARE(probe.value, -1.0);

    // Enabled is also a Qt property, and writing it through setProperty acts like setEnabled.
    QVERIFY(animation.setProperty("Enabled", true));
    QVERIFY(animation.isRunning());
    QCOMPARE(animation.currentTime(), 0);
    QCOMPARE(probe.value, 10.0);
    QVERIFY(animation.setProperty("Enabled", false));
    QCOMPARE(animation.property("Enabled").toBool(), false);
    QCOMPARE(probe.value, 30.0);
}

void TestFloatAnimation::disableLeavesEndValue_data()
{
    QTest::addColumn<bool>("autoReverse");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<int>("msecs");
    QTest::addColumn<double>("expected");

    // clang-format off
    QTest::newRow("midway")              << false << false << false <<  300 << 30.0;
    QTest::newRow("looping, third run")  << false << true  << false << 2300 << 30.0;
    QTest::newRow("on the way back")     << true  << true  << false << 1700 << 30.0;
    QTest::newRow("inverse")             << false << false << true  <<  300 << 10.0;
    // clang-format on
}

void TestFloatAnimation::disableLeavesEndValue()
{
    QFETCH(bool, autoReverse);
    QFETCH(bool, loop);
    QFETCH(bool, inverse);
    QFETCH(int, msecs);
    QFETCH(double, expected);

    Probe probe;
    probe.animation.setAutoReverse(autoReverse);
    probe.animation.setLoop(loop);
    probe.animation.setInverse(inverse);
    probe.animation.setEnabled(true);
    probe.animation.setCurrentTime(msecs);
    probe.animation.setEnabled(false);
    QCOMPARE(probe.value, expected);
}

void TestFloatAnimation::runEndingByItselfStaysEnabled()
{
    Probe probe;
    FloatAnimation &animation = probe.animation;
    animation.setEnabled(true);
    // Reaching the duration ends a single run by itself, but the animation stays enabled, so a
    // further setEnabled(true) does nothing until it is disabled.
    animation.setCurrentTime(1000);
    QVERIFY(!animation.isRunning());
    QVERIFY(animation.enabled());
    QCOMPARE(probe.value, 30.0);

    probe.value = -1.0;
    animation.setEnabled(true); // still enabled: no new run
    QVERIFY(!animation.isRunning());
    animation.setEnabled(false); // nothing running to stop
    QCOMPARE(probe.value, -1.0);

    // After a disable, enabling again starts a fresh run from the start value.
    animation.setEnabled(true);
    QVERIFY(animation.isRunning());
    QCOMPARE(probe.value, 10.0);
}

void TestFloatAnimation::heldRunCountsOn_data()
{
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("autoReverse");
    QTest::addColumn<int>("heldAt");
    QTest::addColumn<qint64>("heldFor");
    QTest::addColumn<int>("expectedTime");
    QTest::addColumn<double>("expectedValue");
    QTest::addColumn<bool>("running");

    // Thirty days is 2,592,000,000 ms, more than an int holds, and a whole number of seconds, so
    // this row checks that a span past the int range still brings a 1000 ms loop back to 250.
    const qint64 days30 = 30LL * 24 * 60 * 60 * 1000;
    // clang-format off
    QTest::newRow("not held at all")      << false << false << 250 <<      0LL <<  250 << 15.0 << true;
    // Held at 250 ms for 500 ms, the run reaches 750 ms, which gives 25.
    QTest::newRow("single run, midway")   << false << false << 250 <<    500LL <<  750 << 25.0 << true;
    // Here the single run passes its end while held: it reports 1000 ms while held and is found
    // ended once released.
    QTest::newRow("single run ends")      << false << false << 250 <<   5000LL << 1000 << 30.0 << false;
    // 250 + 2500 = 2750 ms wraps to 750 ms, giving 25; with autoReverse, 500 + 3000 = 3500 ms
    // wraps at 2000 to 1500 ms, halfway back, giving 20.
    QTest::newRow("loop, later pass")     << true  << false << 250 <<   2500LL <<  750 << 25.0 << true;
    QTest::newRow("reversing, way back")  << true  << true  << 500 <<   3000LL << 1500 << 20.0 << true;
    QTest::newRow("loop held for a month")<< true  << false << 250 << days30   <<  250 << 15.0 << true;
    // clang-format on
}

void TestFloatAnimation::heldRunCountsOn()
{
    QFETCH(bool, loop);
    QFETCH(bool, autoReverse);
    QFETCH(int, heldAt);
    QFETCH(qint64, heldFor);
    QFETCH(int, expectedTime);
    QFETCH(double, expectedValue);
    QFETCH(bool, running);

    // A start reading far from zero shows that the run counts the clock's advance and not its
    // value.
    qint64 now = 1'000'000;
    Probe probe;
    FloatAnimation &animation = probe.animation;
    animation.setClock([&now] { return now; });
    animation.setLoop(loop);
    animation.setAutoReverse(autoReverse);
    animation.setEnabled(true);
    animation.setCurrentTime(heldAt);
    // Holding parks the run: no driver asks for ticks and the target keeps its value, while
    // currentTime still follows the clock.
    animation.setHeld(true);
    QVERIFY(animation.isHeld());
    QVERIFY(animation.isRunning());
    QVERIFY(!wakesUp(animation));

    const double valueWhenHeld = probe.value;
    const int writes = probe.writes;
    now += heldFor;
    QCOMPARE(animation.currentTime(), expectedTime);
    QCOMPARE(probe.writes, writes);
    QCOMPARE(probe.value, valueWhenHeld);

    // Releasing writes the value for the time counted meanwhile in one step, and it resumes
    // ticking unless the run has ended.
    animation.setHeld(false);
    QVERIFY(!animation.isHeld());
    QVERIFY2(near(probe.value, expectedValue), qPrintable(QString::number(probe.value)));
    QCOMPARE(animation.currentTime(), expectedTime);
    QCOMPARE(animation.isRunning(), running);
    QCOMPARE(wakesUp(animation), running);
    QVERIFY(animation.enabled());
}

void TestFloatAnimation::heldRunRules()
{
    qint64 now = 0;
    Probe probe;
    FloatAnimation &animation = probe.animation;
    animation.setClock([&now] { return now; });
    // With no run, holding is ignored and isHeld stays false.
    animation.setHeld(true); // nothing to hold yet
    QVERIFY(!animation.isHeld());

    animation.setEnabled(true);
    animation.setHeld(true);
    now += 200;
    // Enabling an already enabled animation leaves the held run as it is, so the 200 ms of clock
    // still count.
    animation.setEnabled(true); // enabled already: the held run stays held and counts on
    QVERIFY(animation.isHeld());
    QCOMPARE(animation.currentTime(), 200);

    // Moving the time of a held run writes the target, and the run counts on from there.
    animation.setCurrentTime(500);
    QCOMPARE(probe.value, 20.0);
    // 500 + 100 = 600: the held run counts on from the time it was moved to.
    now += 100;
    QCOMPARE(animation.currentTime(), 600);
    QVERIFY(animation.isHeld());

    // Another clock takes over from the time reached.
    qint64 other = -5'000;
    // After the swap the 600 ms reached is kept and only the new clock's advance counts, so the
    // old clock moving 10 s has no effect.
    animation.setClock([&other] { return other; });
    now += 10'000;
    QCOMPARE(animation.currentTime(), 600);
    other += 100;
    QCOMPARE(animation.currentTime(), 700);

    // A held run stops like any other.
    animation.setEnabled(false);
    QVERIFY(!animation.isHeld());
    QVERIFY(!animation.isRunning());
    QCOMPARE(probe.value, 30.0);
    animation.setHeld(false); // nothing held
    QVERIFY(!animation.isRunning());

    // Enabled again, it starts from the start value, not held.
    animation.setEnabled(true);
    QVERIFY(!animation.isHeld());
    QCOMPARE(animation.currentTime(), 0);
    QCOMPARE(probe.value, 10.0);

    // Moved to its end while held, a single run ends and is no longer held.
    animation.setHeld(true);
    animation.setCurrentTime(1000);
    QVERIFY(!animation.isRunning());
    QVERIFY(!animation.isHeld());
    QCOMPARE(probe.value, 30.0);
}

void TestFloatAnimation::heldRunCountsOnTheWallClock()
{
    Probe probe;
    FloatAnimation &animation = probe.animation;
    // A duration of 1,000,000 ms keeps the run going for the whole test.
    animation.setDuration(1'000'000);

    // outer starts before enabling and inner after holding, so the true held time lies between
    // their readings.
    QElapsedTimer outer;
    outer.start();
    animation.setEnabled(true);
    animation.setHeld(true);
    QElapsedTimer inner;
    inner.start();
    const int writes = probe.writes;
    // Events are processed meanwhile: a held run is not woken up by them.
    QTRY_VERIFY(inner.elapsed() >= 300);
    QCOMPARE(probe.writes, writes);

    const qint64 shortest = inner.elapsed();
    animation.setHeld(false);
    const qint64 longest = outer.elapsed();
    // The run goes on from the time it counted on to, give or take the 2 ms that whole
    // milliseconds of two clocks may lose.
    const int reached = animation.currentTime();
    QVERIFY2(
        reached >= shortest - 2 && reached <= longest + 2,
        qPrintable(u"%1 ms reached, %2 to %3 ms passed"_s.arg(reached).arg(shortest).arg(longest)));
    // Over 1,000,000 ms the value moves only 0.00002 per ms, so it must match the time reached to
    // within 1e-9.
    QVERIFY(std::abs(probe.value - (10.0 + 20.0 * reached / 1'000'000)) < 1e-9);
    QVERIFY(animation.isRunning());
}

void TestFloatAnimation::propertyTarget()
{
    QObject target;
    // 99 is a sentinel that shows setup writes nothing.
    target.setProperty("level", 99.0);
    FloatAnimation animation;
    animation.setTargetProperty(&target, "level");
    animation.setStartValue(0.0);
    animation.setStopValue(360.0);
    animation.setDuration(12000);
    animation.setLoop(true);

    // Configuring writes nothing; only a run does.
    QCOMPARE(target.property("level").toDouble(), 99.0);
    animation.setEnabled(true);
    QCOMPARE(target.property("level").toDouble(), 0.0);
    animation.setCurrentTime(3000);
    // 3000 of 12000 ms is a quarter, which gives 90 of 360; 18000 ms wraps to 6000, a half, which
    // gives 180.
    QCOMPARE(target.property("level").toDouble(), 90.0);
    animation.setCurrentTime(12000 + 6000);
    QCOMPARE(target.property("level").toDouble(), 180.0);
    animation.setEnabled(false);
    // Disabling writes the stop value of 360 even on a looping run.
    QCOMPARE(target.property("level").toDouble(), 360.0);
}

void TestFloatAnimation::destroyedTargetIsLeftAlone()
{
    Probe probe;
    auto context = std::make_unique<QObject>();
    double written = -1.0;
    // Only written is checked here, and the setter is tied to context.
    probe.animation.setTarget(context.get(), [&written](double v) { written = v; });
    probe.animation.setEnabled(true);
    QCOMPARE(written, 10.0);
    // Once context is destroyed, neither moving the time nor disabling calls the setter, so
    // written keeps 10.
    context.reset();
    probe.animation.setCurrentTime(500);
    probe.animation.setEnabled(false);
    QCOMPARE(written, 10.0);

    auto object = std::make_unique<QObject>();
    FloatAnimation animation;
    animation.setTargetProperty(object.get(), "level");
    animation.setDuration(1000);
    animation.setStopValue(1.0);
    animation.setEnabled(true);
    // This half has no check: it passes if writes through a destroyed property target do not
    // crash.
    object.reset();
    animation.setCurrentTime(500);
    animation.setEnabled(false);
}

void TestFloatAnimation::runsOnTheClock()
{
    Probe probe;
    probe.animation.setDuration(150);
    probe.animation.setEnabled(true);
    // Its own clock ends it after 150 ms; the limit only bounds a broken run.
    QTRY_VERIFY_WITH_TIMEOUT(!probe.animation.isRunning(), 60000);
    QCOMPARE(probe.value, 30.0);
    // The start and the end at least; how many ticks lie between depends on the machine.
    QVERIFY(probe.writes >= 2);
    // A run that ends by itself leaves the animation enabled.
    QVERIFY(probe.animation.enabled());
}

QTEST_MAIN(TestFloatAnimation)
#include "test_floatanimation.moc"
