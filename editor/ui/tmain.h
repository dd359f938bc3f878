#pragma once

#include "editor/model/objectstate.h"
#include "platform/ui/dialogs.h"

#include <QHash>
#include <QWidget>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
class TDisplay;

// The "Sprite manager": the editor's main window, a small tool window on top of the display.
// It holds the environment's header, the collection pickers, the values of one object and of its
// function, and the buttons. Almost every handler forwards to the display; what the panel
// decides itself is when a change applies.
class TMain : public QWidget
{
    Q_OBJECT
public:
    static const QString applicationTitle;
    // What a tool window's width holds beyond its client area (both borders).
    static constexpr int frameWidth = 6;
    static constexpr int collapsedWidth = 387; // window widths as the function list toggles
    static constexpr int expandedWidth = 595;

    // programDir ends with a separator.
    explicit TMain(const QString &programDir, QWidget *parent = nullptr);
    ~TMain() override;

    // Links the panel to the display: the header, the title's unsaved mark and the shortcuts
    // follow the display's arena from then on.
    void setDisplay(TDisplay *display);
    const QString &programDir() const { return programDir_; }

    // Whether a change of a field applies now: only while this window is the active one, and
    // never while the display writes into it.
    bool applies() const;
    // While one lives, the display is writing into the panel: nothing it writes applies.
    class Filling
    {
    public:
        explicit Filling(TMain &panel) : panel_(panel) { ++panel_.filling_; }
        ~Filling() { --panel_.filling_; }
        Filling(const Filling &) = delete;
        Filling &operator=(const Filling &) = delete;

    private:
        TMain &panel_;
    };

    // The panel's values of one object, as changeset and createsprite read them.
    PanelValues values() const;
    // Writes an object's values (the display's fill on selection); applies nothing.
    void showValues(const PanelValues &values);
    // The notes memo as its lines.
    QStringList notes() const;

    // The header fields as typed become the arena's header (a step of its history each);
    // showHeader writes the arena's header into the fields.
    void commitHeader();
    void showHeader();
    // Whether a text field or a cell of the function list is being edited.
    bool typing() const;
    // The menu's marks for the grid and the reach of every turret.
    void showGrid(int size);
    int lastGrid() const { return lastGrid_; }
    void showReach(bool shown);
    static const QString title; // "Sprite manager"

    // Handlers.
    void FormCreate();
    void listChange();
    void PiclistChange();
    void IeditExit();
    void SeditExit();
    void BeditExit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void XspinChange();
    void PushboxClick();
    void Button1Click(); // Create
    void Button2Click(); // Delete
    void Button4Click(); // select none
    void Button7Click(); // func >> / << func
    void Button3Click(); // Ulož...
    void Button5Click(); // Načítaj...
    void Button6Click(); // Ukonči

    TDisplay *display = nullptr;

    // Controls, under the names the display uses.
    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3; // "Obrázky", "Obecné", "Sprite"
    QLabel *prev;
    QComboBox *list;
    QLineEdit *Medit, *Vedit, *Cedit, *Iedit, *Sedit;
    QToolButton *SpeedButton1, *SpeedButton2;
    QComboBox *Bedit;
    QPlainTextEdit *Addmem;
    QLabel *sprimg;
    QComboBox *Piclist;
    QSpinBox *Xspin, *Yspin, *Zspin, *Lspin;
    QComboBox *Ohedit, *Obedit, *Gedit;
    QSpinBox *Mspin, *Hspin, *angbox, *aspin;
    QCheckBox *Pushbox;
    QPushButton *Button1, *Button2, *Button4, *Button7;
    QTableWidget *funclist;
    QPushButton *Button8, *Button3, *Button5, *Button6;
    QLabel *credit;
    FileDialog Open1, Open2;
    // The panel's menu (right button): grid, reach, check, play, undo and redo.
    QMenu *Menu1;
    QAction *gridOff, *grid8, *grid16, *grid32, *reach, *check, *play, *undoAction, *redoAction;

signals:
    // The panel has closed: the program ends.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildPictures();
    void buildHeader();
    void buildSprite();
    void buildButtons();
    void buildMenu();
    // Keys of either window: the editor's shortcuts, unless a field takes them.
    bool editorKey(QWidget *receiver, QKeyEvent *key);
    // Whether the focused text field can take back (or redo) its own typing.
    bool textUndo(bool redo) const;
    // A label at (left, top) of a group.
    QLabel *caption(QWidget *group, const QString &text, int left, int top);
    QSpinBox *spin(const char *name, int left, int top, int width, int minimum, int maximum);
    QComboBox *textList(QWidget *group, const char *name, int left, int top, int width);

    // The picture of a typed name shows (and applies) only once the name exists, so that a name
    // can be typed letter by letter; Enter (and for Bedit leaving the field) with an unknown name
    // shows the error, once for the same text.
    void nameTyped(QComboBox *field);
    void nameCommitted(QComboBox *field);
    void namePicked(QComboBox *field);
    void runNameHandler(QComboBox *field);
    // A field that shows the placeholder "<empty>" selects it when it gets the focus, so that
    // typing replaces it.
    void selectPlaceholder(QWidget *field);
    // Runs an operation of the display as an event handler (its error in the error box).
    void onDisplay(void (TDisplay::*operation)());
    QString reportedName_; // the last failing text whose error was shown
    QComboBox *reportedField_ = nullptr;
    QHash<QComboBox *, QString> handled_; // the text each name field last acted on

    QMetaObject::Connection focusWatch_;

    QString programDir_;
    int filling_ = 0;
    int lastGrid_ = 16; // the size G switches the grid on at
    QList<QMetaObject::Connection> arenaWatch_;
};
