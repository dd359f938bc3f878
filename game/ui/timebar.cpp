/*
 * Draws the replay viewer's bottom status strip and decides when it is on screen. present stores
 * the position, duration, speed text and pause flag, stretches the bar over the bottom 34 pixels
 * of its parent, shows and raises it and restarts the single-shot hide timer, so the bar
 * disappears hideAfterMs after the last present call. follow changes only the position and
 * repaints only while the bar is already visible. paintEvent draws the progress line and the text
 * that text() builds from clock().
 */
#include "game/ui/timebar.h"

#include <QPainter>
#include <QTimer>

TimeBar::TimeBar(QWidget *parent) : QWidget(parent), hide_(new QTimer(this))
{
    setObjectName(QStringLiteral("timebar"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide_->setSingleShot(true);
    hide_->setInterval(hideAfterMs);
    connect(hide_, &QTimer::timeout, this, &QWidget::hide);
    QWidget::hide();
}

QString TimeBar::clock(qint64 ms)
{
    // Negative times count as zero; 125400 ms gives 125 s, shown as "2:05" with the seconds padded
    // to two digits.
    const qint64 s = std::max<qint64>(ms, 0) / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString TimeBar::text() const
{
    QString t = clock(position_) + QStringLiteral(" / ") + clock(duration_) +
                QStringLiteral("   ") + speed_;
    if (paused_)
        t += QStringLiteral("   Pauza");
    return t;
}

void TimeBar::present(qint64 position, qint64 duration, const QString &speed, bool paused)
{
    position_ = position;
    duration_ = duration;
    speed_ = speed;
    paused_ = paused;
    const QWidget *screen = parentWidget();
    setGeometry(0, screen->height() - 34, screen->width(), 34);
    QWidget::show();
    raise();
    QWidget::update();
    hide_->start();
}

void TimeBar::follow(qint64 position)
{
    if (position == position_)
        return;
    position_ = position;
    if (isVisible())
        QWidget::update();
}

void TimeBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 170));
    // The played part of a thin line along the top edge.
    const QRect line(12, 6, width() - 24, 4);
    p.fillRect(line, QColor(255, 255, 255, 70));
    // A zero duration fills nothing instead of dividing by zero, and the clamp keeps a position
    // past the end from drawing beyond the line.
    const double done = duration_ > 0 ? double(position_) / double(duration_) : 0.0;
    p.fillRect(QRect(line.left(), line.top(), int(line.width() * std::clamp(done, 0.0, 1.0)),
                     line.height()),
               QColor(240, 200, 80));
    QFont font = p.font();
    font.setPointSize(11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(rect().adjusted(12, 12, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}
