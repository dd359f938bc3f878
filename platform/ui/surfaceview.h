#pragma once

#include <QWidget>

class QImage;

// A drawing surface: shows a back-buffer picture (a sprite world's) from its top-left corner;
// whatever the picture does not cover stays black. The picture belongs to the caller and is
// shown as it is at each paint.
class SurfaceView : public QWidget
{
    Q_OBJECT
public:
    explicit SurfaceView(QWidget *parent = nullptr);

    // The picture to show; null shows black.
    void setFrame(const QImage *frame) { frame_ = frame; }
    const QImage *frame() const { return frame_; }
    // Shows the current frame at once.
    void present();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage *frame_ = nullptr;
};
