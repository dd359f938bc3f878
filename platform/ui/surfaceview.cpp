/*
 * Paints a caller-owned image from the top-left corner at each paint and fills the rest with
 * black, or the whole widget when there is no image. Since every pixel gets painted,
 * WA_OpaquePaintEvent skips erasing, and present repaints at once.
 */
#include "platform/ui/surfaceview.h"

#include <QImage>
#include <QPainter>

SurfaceView::SurfaceView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceView::present()
{
    repaint();
}

void SurfaceView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!frame_ || frame_->isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawImage(0, 0, *frame_);
    // Whatever the frame does not cover (a window larger than the picture) stays black.
    const QRect shown(QPoint(0, 0), frame_->size());
    if (!shown.contains(rect())) {
        p.fillRect(QRect(shown.width(), 0, width() - shown.width(), height()), Qt::black);
        p.fillRect(QRect(0, shown.height(), shown.width(), height() - shown.height()), Qt::black);
    }
}
