#pragma once

#include <QWidget>

class QTimer;

// The replay viewer's thin bar at the bottom of the screen: how far the replay has played, the
// current and total time and the speed. It shows itself on every change and hides again after
// two seconds without one.
class TimeBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int hideAfterMs = 2000;

    explicit TimeBar(QWidget *parent);
    // The replay's time in milliseconds, and the speed's text ("1×", "½×" ...).
    void present(qint64 position, qint64 duration, const QString &speed, bool paused);
    // Keeps the times current while it is shown, without showing it.
    void follow(qint64 position);

    // "m:ss" of a time in milliseconds.
    static QString clock(qint64 ms);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *hide_;
    qint64 position_ = 0, duration_ = 0;
    QString speed_;
    bool paused_ = false;
};
