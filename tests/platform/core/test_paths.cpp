// Where the programs keep their files: a program folder that is writable and holds the default
// files keeps everything; an installed one reads the default files from its data folder and keeps
// the user's files in the XDG folders; bare names are looked up beyond the working folder only
// by an installed program.
#include "platform/core/paths.h"
#include "tests/support/workingfolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// XDG_CONFIG_HOME and XDG_DATA_HOME pointed into a temporary folder while this lives.
class XdgFolders
{
public:
    XdgFolders() : config_(qgetenv("XDG_CONFIG_HOME")), data_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("data")));
    }
    ~XdgFolders()
    {
        qputenv("XDG_CONFIG_HOME", config_);
        qputenv("XDG_DATA_HOME", data_);
    }
    QString path(const char *name) const { return dir_.filePath(name) + '/'; }

private:
    QTemporaryDir dir_;
    QByteArray config_, data_;
};

} // namespace

TEST(ProgramFolders, WhereEachFileLives)
{
    const XdgFolders xdg;
    const struct
    {
        const char *what;
        bool defaultsBeside; // zem.env beside the program
        bool installedData;  // zem.env in the data folder beside bin/
        bool installed;
        bool defaultsInData;
    } cases[] = {
        {"the build folder or a portable copy", true, false, false, false},
        {"a portable copy beside an installation", true, true, false, false},
        {"a program folder without the default files", false, false, false, false},
        // A writable bin/ of an installation (root runs it): the data folder tells.
        {"an installation", false, true, true, true},
    };
    for (const auto &c : cases) {
        QTemporaryDir prefix;
        const QString bin = prefix.filePath("bin") + '/';
        QDir().mkpath(bin);
        if (c.defaultsBeside)
            touch(bin + "zem.env");
        if (c.installedData)
            touch(installedDataFolder(bin) + "zem.env");
        const ProgramFolders f = findProgramFolders(prefix.filePath("bin"));
        EXPECT_EQ(f.program, bin) << c.what;
        EXPECT_EQ(f.installed, c.installed) << c.what;
        EXPECT_EQ(f.defaults, c.defaultsInData ? installedDataFolder(bin) : bin) << c.what;
        EXPECT_EQ(f.settings, c.installed ? xdg.path("config") + "zarkul3/" : bin) << c.what;
        EXPECT_EQ(f.userData, c.installed ? xdg.path("data") + "zarkul3/" : bin) << c.what;
    }
    EXPECT_EQ(installedDataFolder("/opt/zk/bin"), "/opt/zk/share/zarkul3/");
}

TEST(ProgramFolders, BareNamesAreLookedUpBeyondTheWorkingFolderWhenInstalled)
{
    const WorkingFolder working;
    QTemporaryDir user, defaults;
    touch(working.filePath("tu.zki"));
    touch(user.filePath("moje.zki"));
    touch(user.filePath("obe.zki"));
    touch(defaults.filePath("obe.zki"));
    touch(defaults.filePath("zem.zki"));
    touch(defaults.filePath("tu.zki"));
    touch(defaults.filePath("sub/v.zki"));
    QDir(user.path()).mkdir("priecinok.zki"); // a folder is no collection
    touch(defaults.filePath("priecinok.zki"));
    const struct
    {
        QString name;
        QString found;
    } cases[] = {
        {"tu.zki", "tu.zki"}, // the working folder first, as named
        {"moje.zki", user.filePath("moje.zki")},
        {"obe.zki", user.filePath("obe.zki")}, // the user's before the defaults
        {"zem.zki", defaults.filePath("zem.zki")},
        {"sub/v.zki", defaults.filePath("sub/v.zki")},
        {"priecinok.zki", defaults.filePath("priecinok.zki")},
        {"nikde.zki", "nikde.zki"},           // missing: as named, so its error names it so
        {"/nikde/zem.zki", "/nikde/zem.zki"}, // a full path is never looked for elsewhere
        {"", ""},
    };
    setFileSearchFolders({user.path(), defaults.path()});
    for (const auto &c : cases)
        EXPECT_EQ(locateFile(c.name), c.found) << c.name.toStdString();
    // A program in its own folder looks only in the working folder.
    setFileSearchFolders({});
    for (const auto &c : cases)
        EXPECT_EQ(locateFile(c.name), c.name) << c.name.toStdString();
}
