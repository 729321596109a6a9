#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>

class QVariantAnimation;

// Animates one floating-point value of a target from a start to a stop value.
//
// Enabled: setting it true starts a run from the start value unless the animation is already
// enabled; setting it false stops a running run and leaves the target at the run's end value
// (the stop value, or the start value when Inverse is set). A run that ends by itself leaves
// the animation enabled, so enabling it again changes nothing until it has been disabled.
class FloatAnimation : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ enabled WRITE setEnabled)

public:
    enum class Interpolation
    {
        Linear,      // start + (stop - start) * t
        SinusoidalIn // start + (stop - start) * (1 - cos(t * pi / 2))
    };
    using Setter = std::function<void(double)>;
    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit FloatAnimation(QObject *parent = nullptr);

    // The target is either a setter, which is no longer called once context is destroyed,
    // or a Qt property of an object.
    void setTarget(QObject *context, Setter setter);
    void setTargetProperty(QObject *object, const QByteArray &propertyName);

    double startValue() const { return m_start; }
    void setStartValue(double value) { m_start = value; }
    double stopValue() const { return m_stop; }
    void setStopValue(double value) { m_stop = value; }
    // Milliseconds of one pass from start to stop.
    int duration() const { return m_duration; }
    void setDuration(int msecs);
    Interpolation interpolation() const { return m_interpolation; }
    void setInterpolation(Interpolation interpolation) { m_interpolation = interpolation; }
    // A run goes forward and then back along the same curve, taking twice the duration.
    bool autoReverse() const { return m_autoReverse; }
    void setAutoReverse(bool autoReverse);
    // Each run starts again from the start value when the previous one ends.
    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    // Runs from the stop value to the start value.
    bool inverse() const { return m_inverse; }
    void setInverse(bool inverse) { m_inverse = inverse; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // A run in progress, also while held.
    bool isRunning() const;
    // A held run writes nothing and wakes nobody up, but its time counts on by the clock, so
    // when it is let go it goes on from where it would have been had it run all along (or
    // ends there, when a run that does not loop would have ended meanwhile).
    void setHeld(bool held);
    bool isHeld() const { return m_held; }
    // The clock that a held run counts by, a monotonic one unless set; changing it keeps the
    // time that a held run has reached.
    void setClock(Clock clock);

    // Milliseconds into the current run, counting on while held; a reversing run counts on
    // through its way back.
    int currentTime() const;
    // Moves the time of a running animation to msecs after its start (earlier runs
    // included) and writes the target; does nothing when it is not running.
    void setCurrentTime(int msecs);

    static double interpolate(Interpolation interpolation, double start, double stop, double t);

private:
    double valueAt(double msecs) const;
    void write(double value);
    void configureDriver();
    qint64 heldRunTime() const;
    int withinRun(qint64 msecs) const;

    double m_start = 0.0;
    double m_stop = 0.0;
    int m_duration = 200;
    Interpolation m_interpolation = Interpolation::Linear;
    bool m_autoReverse = false;
    bool m_loop = false;
    bool m_inverse = false;
    bool m_enabled = false;
    bool m_held = false;
    // While held: the run's time (earlier runs included) when it was held, and the clock then.
    qint64 m_heldTime = 0;
    qint64 m_heldSince = 0;
    Clock m_clock;

    QPointer<QObject> m_targetObject;
    QByteArray m_propertyName;
    Setter m_setter;

    QVariantAnimation *m_driver = nullptr;
};
