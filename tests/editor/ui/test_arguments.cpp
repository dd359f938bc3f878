// The arena named on the editor's command line.
#include "tests/editor/ui/editorfixture.h"

#include "environment/envfile.h"

using ArgumentsTest = EditorTest;

// The arena named on the command line loads as "Načítaj..." loads it into an empty editor: its
// file is then the one Ctrl+S writes, with nothing to save.
TEST_F(ArgumentsTest, ArenaFromTheCommandLineIsTheCurrentFile)
{
    EnvHeader h;
    h.name = QStringLiteral("Moja");
    h.source = QStringLiteral("a.zki");
    h.sound = QStringLiteral("a.zks");
    h.back = QStringLiteral("back");
    EnvObject o;
    o.sprite.image = QStringLiteral("wall");
    o.sprite.x = 30;
    writeEnvironment(file("moja.env"), h, {o, o});
    display->loadFile(file("moja.env"));
    EXPECT_EQ(display->arena.objects().size(), 2u);
    EXPECT_EQ(display->currentFile, file("moja.env"));
    EXPECT_EQ(display->OpenDialog.fileName, file("moja.env"));
    EXPECT_TRUE(display->arena.history.isClean());
    EXPECT_TRUE(answers.messages.isEmpty());
}
