#pragma once

#include <QApplication>
#include <QString>
#include <memory>

// How a program with windows reaches the screen.
//
// The programs place their own windows (the settings window's saved place, the editor's panel
// over its display), which a Wayland compositor does not let a program do. Where the user has
// not chosen Qt's platform (QT_QPA_PLATFORM) and a Wayland session offers X11 through XWayland
// (WAYLAND_DISPLAY and DISPLAY), X11 is asked for. A Wayland session without XWayland gets
// Qt's Wayland platform where it is installed.

struct DisplayEnvironment
{
    QByteArray qpaPlatform;     // QT_QPA_PLATFORM
    QByteArray display;         // DISPLAY
    QByteArray waylandDisplay;  // WAYLAND_DISPLAY
    bool waylandPlugin = false; // Qt's Wayland platform plugin is installed
};

struct DisplayChoice
{
    QByteArray platform; // what to set QT_QPA_PLATFORM to; empty leaves it as it is
    QString problem;     // why no window can open (Slovak); empty when one may
};

DisplayChoice chooseDisplay(const DisplayEnvironment &environment);

// The application of a program with windows, on the platform chooseDisplay picks. Where no
// window can open (no display at all, or Qt cannot open the one named), prints one line,
// "PROGRAM: ...", on standard error and returns null: the program then exits with 1.
std::unique_ptr<QApplication> openApplication(int &argc, char **argv, const char *program);
