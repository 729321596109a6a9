#include "floatanimation.h"

#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

FloatAnimation::FloatAnimation(QObject *parent)
    : QObject(parent), m_driver(new QVariantAnimation(this))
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

void FloatAnimation::setPaused(bool paused)
{
    if (paused && m_driver->state() == QAbstractAnimation::Running)
        m_driver->pause();
    else if (!paused && m_driver->state() == QAbstractAnimation::Paused)
        m_driver->resume();
}

int FloatAnimation::currentTime() const
{
    return m_driver->currentLoopTime();
}

void FloatAnimation::setCurrentTime(int msecs)
{
    if (isRunning())
        m_driver->setCurrentTime(msecs);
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
