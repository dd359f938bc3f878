#pragma once

// An arena with a few pictures of known sizes, for the model's tests.
#include "editor/model/arena.h"
#include "editor/model/functrows.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

inline ImagePtr picture(const QString &name, int w, int h, QColor colour = Qt::red)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return std::make_shared<const ImageEntry>(name, image);
}

class ArenaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        arena.imglist.append(picture("back", 16, 16, Qt::darkGreen));
        arena.imglist.append(picture("wall", 40, 30, Qt::gray));
        arena.imglist.append(picture("box", 20, 20, Qt::yellow));
    }

    // The panel's values for a new object of that picture at (x, y) on layer z.
    static PanelValues panel(const QString &name, int x, int y, int z = 2)
    {
        PanelValues p;
        p.picture = name;
        p.x = x;
        p.y = y;
        p.z = z;
        p.live = 1;
        p.hurt = 1;
        for (int row = 0; row < functrows::count; ++row)
            p.funclist << functrows::cell(EnvFunct::zero(), row);
        return p;
    }

    editor::Tstaticsprite *place(const QString &name, int x, int y, int z = 2)
    {
        return arena.insert(arena.created(panel(name, x, y, z)));
    }

    Arena arena;
};
