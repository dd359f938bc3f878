#pragma once

// The editor's two windows over a program folder (also the working folder) holding a small
// image collection "a.zki" ("back", "wall" 40 x 30, "box" 20 x 20), a second one "b.zki" and a
// sound collection "a.zks"; dialogs answered from a script.
#include "editor/ui/tdisplay.h"
#include "editor/ui/tmain.h"
#include "platform/core/collection.h"
#include "platform/ui/dialogs.h"
#include "tests/support/testfiles.h"
#include "tests/support/workingfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

inline ImageRecord pictureRecord(const QString &name, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return ImageRecord{name, image};
}

inline void writeSoundNames(const QString &path, const QStringList &names)
{
    std::vector<SoundRecord> records;
    for (const QString &name : names) {
        SoundRecord r;
        r.name = name;
        r.data = silentWav(100);
        r.fileName = QStringLiteral("s.wav");
        records.push_back(r);
    }
    writeSoundCollection(path, records);
}

class EditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        programDir = dir.path() + QLatin1Char('/');
        writeImageCollection(file("a.zki"), {pictureRecord("back", 32, 32, Qt::darkGreen),
                                             pictureRecord("wall", 40, 30, Qt::gray),
                                             pictureRecord("box", 20, 20, Qt::yellow)});
        writeImageCollection(file("b.zki"), {pictureRecord("kamen", 10, 10, Qt::white),
                                             pictureRecord("strom", 50, 60, Qt::green)});
        writeSoundNames(file("a.zks"), {"tuk", "bum"});
        restart();
    }

    // A freshly started editor.
    void restart()
    {
        display.reset();
        panel.reset();
        panel = std::make_unique<TMain>(programDir);
        panel->setAttribute(Qt::WA_QuitOnClose, false);
        display = std::make_unique<TDisplay>(*panel, programDir);
        display->setAttribute(Qt::WA_QuitOnClose, false);
        panel->setDisplay(display.get());
    }

    QString file(const char *name) const { return programDir + QLatin1String(name); }

    // Picks the collections the way the user does: a name in the field, then Enter.
    void loadCollections(const QString &images = "a.zki", const QString &sounds = "a.zks")
    {
        panel->Iedit->setText(images);
        panel->IeditExit();
        panel->Sedit->setText(sounds);
        panel->SeditExit();
    }
    // A click on the display at a point of the view.
    void click(QPoint at)
    {
        display->outputMouseDown(at);
        display->outputMouseUp();
    }
    // Creates an object of that picture with its corner at the point, as a click on empty
    // ground and "Create" do; where an object lies, its place is typed into the panel.
    editor::Tstaticsprite *createAt(const QString &picture, QPoint at)
    {
        click(at);
        if (!panel->Button1->isEnabled()) {
            panel->Button4->click();
            const TMain::Filling typed(*panel);
            panel->Xspin->setValue(at.x());
            panel->Yspin->setValue(at.y());
        }
        panel->Piclist->setEditText(picture);
        panel->Button1->click();
        return display->arena.objects().empty() ? nullptr : display->arena.objects().back();
    }
    void showBoth()
    {
        display->show();
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(display.get()));
    }
    void activate(QWidget *window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QString cell(int row) const { return panel->funclist->item(row, 1)->text(); }
    void setCell(int row, const QString &text) { panel->funclist->item(row, 1)->setText(text); }
    static QStringList items(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    WorkingFolder dir;
    QString programDir;
    ScriptedDialogs answers;
    DialogsOverride installed{answers};
    std::unique_ptr<TMain> panel;
    std::unique_ptr<TDisplay> display;
};
