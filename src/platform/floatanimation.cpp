#include "floatanimation.h"

#include <QVariantAnimation>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
qint64 steadyClock()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

FloatAnimation::FloatAnimation(QObject *parent)
    : QObject(parent), m_clock(steadyClock), m_driver(new QVariantAnimation(this))
{
    // The driver only keeps the clock: its value is the time into the current run.
    m_driver->setStartValue(0.0);
    configureDriver();
    connect(m_driver, &QVariantAnimation::valueChanged, this, [this](const QVariant &time) {
        // Configuring a stopped driver also reports a value; only a run may write the target.
        if (isRunning())
            write(valueAt(time.toDouble()));
    });
}

void FloatAnimation::setTarget(QObject *context, Setter setter)
{
    m_targetObject = context;
    m_propertyName.clear();
    m_setter = std::move(setter);
}

void FloatAnimation::setTargetProperty(QObject *object, const QByteArray &propertyName)
{
    m_targetObject = object;
    m_propertyName = propertyName;
    m_setter = nullptr;
}

void FloatAnimation::setDuration(int msecs)
{
    // Bounded so that a reversing run's double length stays an int.
    m_duration = std::clamp(msecs, 0, std::numeric_limits<int>::max() / 2);
    configureDriver();
}

void FloatAnimation::setAutoReverse(bool autoReverse)
{
    m_autoReverse = autoReverse;
    configureDriver();
}

void FloatAnimation::setLoop(bool loop)
{
    m_loop = loop;
    configureDriver();
}

void FloatAnimation::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_held = false;
    if (enabled) {
        m_driver->stop();
        write(valueAt(0.0));
        m_driver->start();
    } else if (isRunning()) {
        m_driver->stop();
        write(interpolate(m_interpolation, m_start, m_stop, m_inverse ? 0.0 : 1.0));
    }
}

bool FloatAnimation::isRunning() const
{
    return m_driver->state() != QAbstractAnimation::Stopped;
}

void FloatAnimation::setHeld(bool held)
{
    if (held == m_held || !isRunning())
        return;
    if (held) {
        m_heldTime = m_driver->currentTime();
        m_heldSince = m_clock();
        // A paused driver leaves the shared animation timer, which stops when nothing runs.
        m_driver->pause();
        m_held = true;
        return;
    }
    const int time = withinRun(heldRunTime());
    m_held = false;
    m_driver->setCurrentTime(time);
    if (m_driver->state() == QAbstractAnimation::Paused)
        m_driver->resume();
}

void FloatAnimation::setClock(Clock clock)
{
    if (m_held)
        m_heldTime = heldRunTime();
    m_clock = clock ? std::move(clock) : Clock(steadyClock);
    if (m_held)
        m_heldSince = m_clock();
}

int FloatAnimation::currentTime() const
{
    if (m_held)
        return withinRun(heldRunTime());
    return m_driver->currentLoopTime();
}

void FloatAnimation::setCurrentTime(int msecs)
{
    if (!isRunning())
        return;
    m_driver->setCurrentTime(msecs);
    if (!m_held)
        return;
    if (isRunning()) {
        m_heldTime = m_driver->currentTime();
        m_heldSince = m_clock();
    } else {
        m_held = false;
    }
}

qint64 FloatAnimation::heldRunTime() const
{
    return m_heldTime + std::max<qint64>(0, m_clock() - m_heldSince);
}

// A time from the start of the run as the driver takes it: a looping run's time within its
// current pass, which keeps it an int however long the run was held; a single run's time up
// to its end.
int FloatAnimation::withinRun(qint64 msecs) const
{
    const qint64 runLength = m_driver->duration();
    if (runLength <= 0)
        return 0;
    if (m_loop)
        return int(msecs % runLength);
    return int(std::min(msecs, runLength));
}

double FloatAnimation::interpolate(Interpolation interpolation, double start, double stop, double t)
{
    switch (interpolation) {
    case Interpolation::SinusoidalIn:
        return start + (stop - start) * (1.0 - std::cos(t * std::numbers::pi / 2.0));
    case Interpolation::Linear:
        break;
    }
    return start + (stop - start) * t;
}

double FloatAnimation::valueAt(double msecs) const
{
    double t = 1.0;
    if (m_duration > 0) {
        t = msecs / m_duration;
        if (m_autoReverse && t > 1.0)
            t = 2.0 - t;
        t = std::clamp(t, 0.0, 1.0);
    }
    if (m_inverse)
        t = 1.0 - t;
    return interpolate(m_interpolation, m_start, m_stop, t);
}

void FloatAnimation::write(double value)
{
    if (!m_targetObject)
        return;
    if (m_setter)
        m_setter(value);
    else
        m_targetObject->setProperty(m_propertyName.constData(), value);
}

void FloatAnimation::configureDriver()
{
    const int runLength = m_autoReverse ? 2 * m_duration : m_duration;
    m_driver->setDuration(runLength);
    m_driver->setEndValue(double(runLength));
    m_driver->setLoopCount(m_loop ? -1 : 1);
}
