/*
 * Draws the about box's star ring into an image and provides a widget that fits an image into
 * itself and paints it rotated about its centre. The widget caches a scaled pixmap and rebuilds it
 * only when the fitted size or the device pixel ratio changes.
 */
#include "aboutimage.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {
QPointF polar(double radius, double degrees)
{
    // Because screen y points down, angles grow clockwise and -90 degrees points straight up.
    const double radians = degrees * std::numbers::pi / 180.0;
    return {radius * std::cos(radians), radius * std::sin(radians)};
}

QPolygonF fivePointedStar(double outerRadius)
{
    // The inner corners of a regular pentagram.
    const double innerRadius =
        outerRadius * std::sin(std::numbers::pi / 10.0) / std::sin(7.0 * std::numbers::pi / 10.0);
    QPolygonF star;
    // The ten corners alternate outer and inner, 36 degrees apart, starting at the top point:
    // corner 0 lies at -90 degrees on the outer radius and corner 1 at -54 degrees on the inner
    // one.
    for (int corner = 0; corner < 10; ++corner)
        star << polar(corner % 2 ? innerRadius : outerRadius, -90.0 + corner * 36.0);
    return star;
}
} // namespace

QImage DrawStarRing()
{
    QImage image(StarRingSize, StarRingSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 0));
    const QPolygonF star = fivePointedStar(StarOuterRadius);
    // Star k is centred at angle -90 + k * 30 degrees, because there are 12 stars; on radius 180
    // about (400, 400), the first centre is (400, 220).
    const QPointF centre(StarRingSize / 2.0, StarRingSize / 2.0);
    for (int k = 0; k < StarRingStars; ++k)
        painter.drawPolygon(
            star.translated(centre + polar(StarRingRadius, -90.0 + k * 360.0 / StarRingStars)));
    return image;
}

ImageControl::ImageControl(QWidget *parent) : QWidget(parent) {}

void ImageControl::setBitmap(const QImage &bitmap)
{
    m_bitmap = bitmap;
    // Dropping the cached pixmap makes paintEvent rescale from the new image.
    m_fitted = QPixmap();
    update();
}

void ImageControl::setRotationAngle(qreal degrees)
{
    if (degrees == m_rotationAngle)
        return;
    m_rotationAngle = degrees;
    update();
}

void ImageControl::paintEvent(QPaintEvent *)
{
    if (m_bitmap.isNull())
        return;
    const QSize fittedSize = m_bitmap.size().scaled(size(), Qt::KeepAspectRatio);
    const qreal ratio = devicePixelRatioF();
    if (m_fitted.deviceIndependentSize() != QSizeF(fittedSize) ||
        m_fitted.devicePixelRatio() != ratio) {
        m_fitted = QPixmap::fromImage(
            m_bitmap.scaled(fittedSize * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_fitted.setDevicePixelRatio(ratio);
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_rotationAngle);
    painter.drawPixmap(QPointF(-fittedSize.width() / 2.0, -fittedSize.height() / 2.0), m_fitted);
}
