#pragma once

#include "environment/envfile.h"
#include "platform/core/images.h"

#include <QStringList>

// Everything about one placed object and its marker: what an undo puts back.
struct ObjectState
{
    ImagePtr picture; // never null for an object in the world
    EnvSprite sprite; // image is the picture's name; width and height always set
    EnvFunct funct = EnvFunct::zero();

    bool operator==(const ObjectState &) const = default;
};

// The values the panel shows for one object (or for the next one to be created), as the
// display reads and writes them.
struct PanelValues
{
    QString picture; // Piclist
    int x = 0;       // Xspin
    int y = 0;       // Yspin
    int z = 0;       // Zspin
    int live = 0;    // Lspin
    int hurt = 0;    // Hspin
    int material = 0;
    int angle = 0;   // angbox
    int alpha = 255; // aspin
    QString onhit;   // Ohedit
    QString onbrake; // Obedit
    QString gibs;    // Gedit
    bool push = false;
    QStringList funclist; // the 23 value cells, in row order

    bool operator==(const PanelValues &) const = default;
};
