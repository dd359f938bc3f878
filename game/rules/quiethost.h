#pragma once

#include "game/rules/matchhost.h"

#include <QImage>
#include <QString>
#include <cstdio>

// The host of matches without anyone watching (benchmarks, fuzz targets): no window, no waits,
// no sound device, always ready to draw once drawing has started. A failure is printed, so a
// benchmark that cannot set up says why.
class QuietHost : public MatchHost
{
public:
    void showProgress(const QString &) override {}
    void hideProgress() override {}
    void wait(int) override {}
    void failed(const QString &message, const QString &details) override
    {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(message), qPrintable(details));
    }
    QImage grabScreen() override { return QImage(); }
    void enterMatchMode() override {}
    bool playsSound() const override { return false; }
    void startDrawing() override { drawing_ = true; }
    bool readyToDraw() const override { return drawing_; }
    void present() override {}
    int frameRate() const override { return 60; }
    void stopTimer() override {}
    void leaveMatchMode() override { drawing_ = false; }

private:
    bool drawing_ = false;
};
