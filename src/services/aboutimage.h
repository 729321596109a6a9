#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// The about box's picture: twelve yellow five-pointed stars evenly spaced on a ring,
// the ring centred on a square black ground.
inline constexpr int StarRingSize = 800;
inline constexpr int StarRingStars = 12;
inline constexpr double StarRingRadius = 180.0;
inline constexpr double StarOuterRadius = 40.0;

// The first star stands straight above the centre; the others follow clockwise.
QImage DrawStarRing();

// Shows a picture fitted into its rectangle, keeping its proportions, turned by
// RotationAngle degrees (clockwise) about the rectangle's centre.
class ImageControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal RotationAngle READ rotationAngle WRITE setRotationAngle)

public:
    explicit ImageControl(QWidget *parent = nullptr);

    QImage bitmap() const { return m_bitmap; }
    void setBitmap(const QImage &bitmap);
    qreal rotationAngle() const { return m_rotationAngle; }
    void setRotationAngle(qreal degrees);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_bitmap;
    QPixmap m_fitted;
    qreal m_rotationAngle = 0.0;
};
