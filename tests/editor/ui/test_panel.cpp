// The "Sprite manager" panel: its controls, the function list toggle, the apply rule and the
// collection pickers.
#include "tests/editor/ui/editorfixture.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QToolButton>

using editor::Tstaticsprite;

// Checks the panel as it is built, before any file is loaded: window flags, fixed place and size,
// the geometry, tooltip and object name of each control, the placeholders, spin box ranges, button
// labels and enabled states, the function table's layout, and the file dialogs' filters and
// folders.
TEST_F(EditorTest, PanelControls)
{
    TMain &w = *panel;
    EXPECT_EQ(w.windowTitle(), "Sprite manager");
    EXPECT_TRUE(w.windowFlags() & Qt::Tool);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.pos(), QPoint(154, 109));
    EXPECT_EQ(w.size(), QSize(381, 539));
    EXPECT_EQ(w.GroupBox1->geometry(), QRect(0, 0, 185, 161));
    EXPECT_EQ(w.GroupBox2->geometry(), QRect(0, 168, 185, 337));
    EXPECT_EQ(w.GroupBox3->geometry(), QRect(192, 0, 185, 505));
    EXPECT_EQ(w.GroupBox2->title(), "Obecné");

    // Each row pairs a control with the rectangle it must hold inside its group box and its exact
    // tooltip; an empty hint means the control must carry no tooltip at all.
    const struct
    {
        QWidget *control;
        QRect geometry; // height not checked
        QString hint;
    } controls[] = {
        {w.prev, {8, 16, 169, 105}, ""},
        {w.list, {8, 128, 169, 0}, ""},
        {w.Medit, {8, 32, 169, 0}, "Meno prostredia."},
        {w.Vedit, {8, 72, 169, 0}, "Verzia prostredia."},
        {w.Cedit, {8, 112, 169, 0}, "Meno tvorcu prostredia."},
        {w.Iedit, {8, 152, 145, 0}, "Lokácia kolekcie obrázkov."},
        {w.SpeedButton1, {152, 152, 23, 22}, ""},
        {w.Sedit, {8, 192, 145, 0}, "Lokácia kolekcie zvukov."},
        {w.SpeedButton2, {152, 192, 23, 22}, ""},
        {w.Bedit, {8, 232, 169, 0}, "Obrázok pozadia."},
        {w.Addmem, {8, 272, 169, 57}, "Poznámky k prostrediu."},
        {w.sprimg, {8, 16, 169, 105}, ""},
        {w.Piclist, {8, 128, 169, 0}, "Meno obrázka."},
        {w.Xspin, {24, 152, 153, 0}, "Umiestnenie na osi X."},
        {w.Yspin, {24, 176, 153, 0}, "Umiestnenie na osi Y."},
        {w.Zspin, {24, 200, 153, 0}, "Umiestnenie na osi Z.\n -2 Pozadie\n  2 Hráči a strely."},
        {w.Lspin,
         {56, 224, 121, 0},
         "Počet zásahov, po ktorych sa obrázok zničí.\nPri materiali 1-2 nutné."},
        {w.Ohedit,
         {56, 248, 121, 0},
         "Zvuk, ktorý sa prehrá po náreze strely do obrázka.\nPri materiali 1-2 nutné."},
        {w.Obedit,
         {56, 272, 121, 0},
         "Zvuk, ktorý sa prehrá po výbuchu obrázka.\nPri materiali 2 nutné."},
        {w.Gedit, {56, 296, 121, 0}, "Obrázok výbuch.\nPri materiali 2 nutné."},
        {w.Mspin,
         {56, 320, 121, 0},
         "Material.\n 0. Nehmotný\n 1. Hmotný\n 2. Hmotný, zničiteľný\n 3. Voda"},
        {w.Hspin, {56, 344, 121, 0}, "Hodnota, ktorá sa odpočíta pri náraze do hráča."},
        {w.angbox, {56, 368, 121, 0}, "Rotácia objektu 0-265."},
        {w.aspin, {56, 392, 121, 0}, "Priehladnost objektu 0-265."},
        {w.Pushbox, {8, 414, 97, 17}, "Pôsobenie gravitácie na obrázok."},
        {w.Button1, {8, 456, 49, 25}, ""},
        {w.Button2, {56, 456, 49, 25}, ""},
        {w.Button4, {104, 456, 65, 25}, ""},
        {w.Button7, {8, 480, 161, 17}, ""},
        {w.funclist, {184, 16, 201, 459}, ""},
        {w.Button8, {192, 480, 185, 17}, ""},
        {w.Button3, {8, 512, 75, 25}, ""},
        {w.Button5, {88, 512, 75, 25}, ""},
        {w.Button6, {168, 512, 75, 25}, ""},
    };
    for (const auto &c : controls) {
        const QString name = c.control->objectName();
        QRect g = c.control->geometry();
        // A zero height in the table means the actual height is zeroed too, so only x, y and width
        // are compared: Xspin's {24, 152, 153, 0} passes whatever height the style gives the spin
        // box.
        if (c.geometry.height() == 0)
            g.setHeight(0);
        EXPECT_EQ(g, c.geometry) << name.toStdString();
        EXPECT_EQ(c.control->toolTip(), c.hint) << name.toStdString();
        // findChild returns the first child with that object name, so this fails if the name is
        // missing or if another widget found earlier has the same name.
        EXPECT_EQ(w.findChild<QWidget *>(name), c.control) << name.toStdString();
    }

    // Medit and Iedit are both line edits; the cast to QWidget only lets them share one
    // initializer list, and each is cast back to read its text.
    for (QWidget *field : {static_cast<QWidget *>(w.Medit), static_cast<QWidget *>(w.Iedit)})
        EXPECT_EQ(static_cast<QLineEdit *>(field)->text(), "<empty>");
    // Each of these combo boxes starts on the placeholder and accepts typed names, not only picks
    // from its list.
    for (QComboBox *box : {w.list, w.Bedit, w.Piclist, w.Ohedit, w.Obedit, w.Gedit}) {
        EXPECT_EQ(box->currentText(), "<empty>") << box->objectName().toStdString();
        EXPECT_TRUE(box->isEditable());
    }
    EXPECT_EQ(w.Addmem->toPlainText(), "<empty>");
    // Each spin box with its bounds: Zspin takes any int, and Xspin stops at plus or minus 2^20,
    // 1048576, the same bound the save and load tests see positions held to.
    const struct
    {
        QSpinBox *box;
        int minimum, maximum;
    } ranges[] = {{w.Mspin, 0, 3},
                  {w.angbox, 0, 256},
                  {w.aspin, 0, 256},
                  {w.Zspin, INT_MIN, INT_MAX},
                  {w.Xspin, -(1 << 20), 1 << 20}};
    for (const auto &r : ranges) {
        EXPECT_EQ(r.box->minimum(), r.minimum) << r.box->objectName().toStdString();
        EXPECT_EQ(r.box->maximum(), r.maximum) << r.box->objectName().toStdString();
    }
    EXPECT_EQ(w.Pushbox->text(), "Pushable");
    EXPECT_EQ(w.Button1->text(), "Create");
    EXPECT_EQ(w.Button4->text(), "select none");
    EXPECT_EQ(w.Button3->text(), "Ulož...");
    EXPECT_EQ(w.Button5->text(), "Načítaj...");
    EXPECT_EQ(w.Button6->text(), "Ukonči");
    EXPECT_EQ(w.Button8->text(), "Použi");
    // With nothing selected only Create can act: Button2, which the history tests click to delete
    // the selection, and "select none" start disabled.
    EXPECT_TRUE(w.Button1->isEnabled());
    EXPECT_FALSE(w.Button2->isEnabled());
    EXPECT_FALSE(w.Button4->isEnabled());
    EXPECT_FALSE(w.credit->isEnabled());

    // The function list: two titled columns, 23 named rows with empty values.
    QTableWidget *f = w.funclist;
    // The function table starts hidden; Button7 shows it in the toggle test.
    EXPECT_TRUE(f->isHidden());
    EXPECT_EQ(f->horizontalHeaderItem(0)->text(), "Meno");
    EXPECT_EQ(f->horizontalHeaderItem(1)->text(), "Hodnota");
    EXPECT_EQ(f->columnWidth(0), 98);
    EXPECT_EQ(f->columnWidth(1), 97);
    EXPECT_EQ(f->rowHeight(0), 18);
    // ASSERT rather than EXPECT, since the item() calls below would return null for rows that are
    // not there.
    ASSERT_EQ(f->rowCount(), 23);
    EXPECT_EQ(f->item(0, 0)->text(), "active");
    EXPECT_EQ(f->item(13, 0)->text(), "tbottom");
    EXPECT_EQ(f->item(22, 0)->text(), "rotmain");
    // The name column is read-only and only the value column is editable, which setCell in the
    // other tests relies on.
    EXPECT_FALSE(f->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(f->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(f->item(4, 1)->text(), "");
    EXPECT_EQ(f->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Filters are written as one "label|pattern" pair: images for Open1, sounds for Open2,
    // environments for the save dialog.
    EXPECT_EQ(w.Open1.filter, "ZKI|*.zki");
    EXPECT_EQ(w.Open2.filter, "ZKS|*.zks");
    EXPECT_EQ(w.Open1.initialDir, programDir);
    EXPECT_EQ(display->SaveDialog.filter, "Enviroment|*.env");
    EXPECT_EQ(display->OpenDialog.defaultExt, "*.env");
    EXPECT_EQ(display->OpenDialog.initialDir, programDir);
    EXPECT_TRUE(display->SaveDialog.forSaving);
    EXPECT_FALSE(display->OpenDialog.forSaving);
}

// Button7 toggles the function table: it widens GroupBox3 and the panel, flips its own label, and
// Button8 ("Použi") can be reached only while the table shows.
TEST_F(EditorTest, FunctionListToggleAndUseOnlyWhenShown)
{
    showBoth();
    // "Použi" lies beyond the collapsed group: nothing of it can be seen or clicked.
    EXPECT_TRUE(panel->Button8->visibleRegion().isEmpty());
    panel->Button7->click();
    EXPECT_EQ(panel->Button7->text(), "<< func");
    // GroupBox3 grows from 185 to 393, 208 wider, so the panel goes from 381 to 589; with the
    // frame the outer width is 595, and 387 once collapsed, which makes the frame 6 pixels across.
    EXPECT_EQ(panel->GroupBox3->width(), 393);
    EXPECT_EQ(panel->width() + TMain::frameWidth, 595);
    EXPECT_TRUE(panel->funclist->isVisible());
    EXPECT_FALSE(panel->Button8->visibleRegion().isEmpty());
    panel->Button7->click();
    EXPECT_EQ(panel->Button7->text(), "func >>");
    EXPECT_EQ(panel->GroupBox3->width(), 185);
    EXPECT_EQ(panel->width() + TMain::frameWidth, 387);
    EXPECT_FALSE(panel->funclist->isVisible());
    EXPECT_TRUE(panel->Button8->visibleRegion().isEmpty());
    // At x 154 there is room to the right for the wider panel, so neither toggle moves it.
    EXPECT_EQ(panel->pos(), QPoint(154, 109)); // room enough: it stays

    // Near the screen's right edge the wider panel moves left until it fits, and stays there.
    const QRect area = panel->screen()->availableGeometry();
    // Placed 40 and then 300 pixels short of the screen's right edge, the 595-wide panel would
    // overrun; expanding must shift it left until the whole frame lies in the available area with
    // y kept at 109, and collapsing must leave it at that place.
    for (int right : {40, 300}) {
        panel->move(area.left() + area.width() - right, 109);
        panel->Button7->click();
        EXPECT_LE(panel->frameGeometry().right(), area.right()) << right;
        EXPECT_GE(panel->frameGeometry().left(), area.left()) << right;
        EXPECT_EQ(panel->frameGeometry().top(), 109) << right;
        const QPoint at = panel->pos();
        panel->Button7->click();
        EXPECT_EQ(panel->pos(), at) << right;
    }
}

// Each of the 23 function rows must have a tooltip unlike every other row's, shared by its name
// and value cells, and some rows must name the unit or scale their value is read in.
TEST_F(EditorTest, EveryFunctionRowSaysWhatItsValueDoes)
{
    // Each row a tip of its own, in Slovak, with the value's unit where it has one.
    const struct
    {
        int row;
        QString says;
    } units[] = {
        {3, "milisekundách"}, // atcinterval
        {6, "256"},           // interval
        {10, "256-inách"},    // spin
        {13, "pixeloch"},     // tbottom
        {14, "pixeloch"},     // tleft
        {17, "pixeloch"},     // x
        {2, "šíp"},           // atack
        {21, "milisekúnd"},   // liv
    };
    // Tips go into a set: had two rows the same tip, the set would end smaller than rowCount and
    // the check after the loop would fail.
    QSet<QString> tips;
    for (int row = 0; row < panel->funclist->rowCount(); ++row) {
        const QString tip = panel->funclist->item(row, 0)->toolTip();
        EXPECT_FALSE(tip.isEmpty()) << row;
        EXPECT_EQ(panel->funclist->item(row, 1)->toolTip(), tip) << row;
        tips << tip;
    }
    EXPECT_EQ(tips.size(), panel->funclist->rowCount());
    // Only one word of each tip is matched, so the wording may change while the unit stays; the
    // row numbers follow the order pinned in PanelControls, where row 13 is tbottom.
    for (const auto &u : units)
        EXPECT_TRUE(panel->funclist->item(u.row, 0)->toolTip().contains(u.says))
            << panel->funclist->item(u.row, 0)->text().toStdString();
    // A value shown for an object keeps its row's tip.
    loadCollections();
    // Clicking the new box selects it and writes its function values into the value cells; those
    // writes must not replace the cells' tips, checked on row 14.
    createAt("box", QPoint(10, 10));
    click(QPoint(12, 12));
    EXPECT_EQ(panel->funclist->item(14, 1)->toolTip(), panel->funclist->item(14, 0)->toolTip());
}

// The panel applies to the selected object only while the panel window is active; filling it from
// a click or a drag with the display active must leave the object unchanged.
TEST_F(EditorTest, ChangesApplyOnlyWhileThePanelIsActive)
{
    loadCollections();
    showBoth();
    Tstaticsprite *o = createAt("wall", QPoint(100, 100));
    ASSERT_NE(o, nullptr);

    // With the display active a click selects and fills the panel, and nothing is applied back.
    activate(display.get());
    click(QPoint(110, 110));
    ASSERT_EQ(display->arena.selected(), o);
    // Both changes happen with the display active, so the object keeps x 100 and push off, while
    // the panel keeps X 300 and the checked box for later.
    panel->Xspin->setValue(300);
    panel->Pushbox->click();
    EXPECT_EQ(o->x(), 100);
    EXPECT_FALSE(o->push);

    // With the panel active every field applies the whole panel at once.
    activate(panel.get());
    // One field changed with the panel active applies every field, so the X of 300 set earlier and
    // the Pushable check arrive together with Y 50.
    panel->Yspin->setValue(50);
    EXPECT_EQ(QPointF(o->x(), o->y()), QPointF(300, 50));
    EXPECT_TRUE(o->push); // the check box's state went with it
    panel->Gedit->setEditText("box");
    EXPECT_EQ(o->gibs, "box");
    panel->angbox->setValue(64);
    EXPECT_EQ(o->angle, 64);

    // A function value waits for the next applied change, normally "Použi".
    panel->Button7->click();
    // Editing a value cell alone applies nothing, so tleft stays 0 until Button8 applies the
    // panel; then row 14 reads 12 and the untouched active row stays 0.
    setCell(14, "12"); // tleft
    EXPECT_EQ(o->funct->tleft, 0);
    panel->Button8->click();
    EXPECT_EQ(o->funct->tleft, 12);
    EXPECT_EQ(o->funct->active, 0);

    // A dragged sprite writes its place into the panel; that applies nothing either.
    activate(display.get());
    // The drag runs with the display active: the object moves and Xspin follows, yet tleft keeps
    // the 12 applied earlier, since writing the place into the panel applies nothing.
    display->outputMouseDown(QPoint(310, 60));
    display->outputMouseMove(QPoint(400, 400));
    display->outputMouseUp();
    EXPECT_EQ(QPointF(o->x(), o->y()), QPointF(380, 385));
    EXPECT_EQ(panel->Xspin->value(), 380);
    EXPECT_EQ(o->funct->tleft, 12);

    // Without a selection a change of the panel changes nothing.
    click(QPoint(5, 5));
    activate(panel.get());
    const ObjectState before = display->arena.stateOf(*o);
    panel->Xspin->setValue(7);
    EXPECT_EQ(display->arena.stateOf(*o), before);
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
}

// The "..." buttons open Open1 and Open2, write the chosen file's name without its folder into the
// field and load that collection; a cancelled dialog loads again whatever the field names.
TEST_F(EditorTest, CollectionPickers)
{
    // "..." with a chosen file names it without its folder and loads it.
    answers.answers = {file("a.zki")};
    panel->SpeedButton1->click();
    EXPECT_EQ(panel->Iedit->text(), "a.zki");
    // The a.zki collection holds three pictures, named back, wall and box in the list below.
    EXPECT_EQ(display->arena.imglist.count(), 3);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].objectName, "Open1");
    EXPECT_EQ(answers.asked[0].initialDir, programDir);

    // Cancelled: the collection already named loads again.
    display->arena.imglist.clear();
    answers.answers = {std::nullopt};
    panel->SpeedButton1->click();
    EXPECT_EQ(panel->Iedit->text(), "a.zki");
    EXPECT_EQ(display->arena.imglist.count(), 3);
    // After two loads of the same collection each picture name is listed once, so a reload does
    // not append a second copy.
    EXPECT_EQ(items(panel->list), (QStringList{"back", "wall", "box"})); // each name once

    // Enter reloads even an unchanged name; so does leaving the field for another control.
    display->arena.imglist.clear();
    QTest::keyClick(panel->Iedit, Qt::Key_Return);
    EXPECT_EQ(display->arena.imglist.count(), 3);

    answers.answers = {file("a.zks")};
    panel->SpeedButton2->click();
    EXPECT_EQ(panel->Sedit->text(), "a.zks");
    // Both sound combo boxes list the collection's two sounds, and a cancel that loads it again
    // keeps them at two.
    EXPECT_EQ(items(panel->Ohedit), (QStringList{"tuk", "bum"}));
    EXPECT_EQ(items(panel->Obedit), (QStringList{"tuk", "bum"}));
    answers.answers = {std::nullopt};
    panel->SpeedButton2->click();
    EXPECT_EQ(items(panel->Ohedit), (QStringList{"tuk", "bum"}));
    EXPECT_EQ(items(panel->Obedit), (QStringList{"tuk", "bum"}));
    EXPECT_EQ(answers.asked.back().objectName, "Open2");
    EXPECT_TRUE(answers.errors.isEmpty()) << answers.errors.join('\n').toStdString();
}

// Leaving a collection field loads the name typed into it; Enter followed by leaving loads it
// twice, yet each list keeps one entry per name.
TEST_F(EditorTest, LeavingACollectionFieldLoadsIt)
{
    showBoth();
    activate(panel.get());
    panel->Iedit->setFocus();
    panel->Iedit->setText("b.zki");
    // Moving the focus to another control, as Tab would, makes the field lose focus; processEvents
    // lets any queued handling of that run before the check.
    panel->Medit->setFocus(); // Tab to the next field
    QApplication::processEvents();
    EXPECT_EQ(display->arena.imageNames(), (QStringList{"kamen", "strom"}));
    panel->Sedit->setFocus();
    panel->Sedit->setText("a.zks");
    panel->Addmem->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(display->arena.soundNames(), (QStringList{"tuk", "bum"}));
    // Enter, then leaving the field, loads it twice: the lists hold each name once.
    for (QLineEdit *field : {panel->Iedit, panel->Sedit}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        panel->Medit->setFocus();
        QApplication::processEvents();
    }
    EXPECT_EQ(items(panel->list), (QStringList{"kamen", "strom"}));
    EXPECT_EQ(items(panel->Piclist), (QStringList{"kamen", "strom"}));
    EXPECT_EQ(items(panel->Ohedit), (QStringList{"tuk", "bum"}));
}

// A field showing the "<empty>" placeholder holds no name: a click and typing must yield the typed
// text alone, and an object created with untouched name fields gets empty sound and debris names.
TEST_F(EditorTest, PlaceholderIsNoNameAndTypingReplacesIt)
{
    showBoth();
    activate(panel.get());
    // A click at the end of a field that shows the placeholder, then typing.
    const auto lineOf = [](QWidget *w) -> QWidget * {
        if (auto *box = qobject_cast<QComboBox *>(w))
            return box->lineEdit();
        if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            return memo->viewport();
        return w;
    };
    // Reads the text of whichever kind of field it is; anything not a combo box or plain text
    // editor is taken as a line edit.
    const auto textOf = [](QWidget *w) {
        if (auto *box = qobject_cast<QComboBox *>(w))
            return box->currentText();
        if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            return memo->toPlainText();
        return static_cast<QLineEdit *>(w)->text();
    };
    for (QWidget *field :
         std::initializer_list<QWidget *>{panel->Medit, panel->Cedit, panel->Piclist, panel->Ohedit,
                                          panel->Gedit, panel->Addmem}) {
        ASSERT_EQ(textOf(field), "<empty>") << field->objectName().toStdString();
        QWidget *line = lineOf(field);
        // The click lands 4 pixels from the right end, behind the placeholder text; the typed
        // "Moja" must come out alone, so the placeholder is replaced rather than appended to.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() - 4, line->height() / 2));
        QApplication::processEvents();
        // Keys go to whatever widget the click focused, which for a combo box is its inner line
        // edit.
        QTest::keyClicks(QApplication::focusWidget(), "Moja");
        EXPECT_EQ(textOf(field), "Moja") << field->objectName().toStdString();
    }
    // A field with a text of its own keeps the cursor where the click put it.
    QTest::mouseClick(panel->Medit, Qt::LeftButton, {},
                      QPoint(panel->Medit->width() - 4, panel->Medit->height() / 2));
    QApplication::processEvents();
    QTest::keyClicks(panel->Medit, "X");
    EXPECT_EQ(panel->Medit->text(), "MojaX");

    // A new object with the name fields untouched has no sounds and no debris.
    restart();
    loadCollections();
    Tstaticsprite *o = createAt("wall", QPoint(300, 300));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(panel->Ohedit->currentText(), "<empty>");
    // The placeholder is not copied into the object: onhit, onbrake and gibs are empty strings.
    EXPECT_EQ(QStringList({o->onhit, o->onbrake, o->gibs}), QStringList({"", "", ""}));
}
