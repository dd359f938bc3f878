#pragma once

#include <QString>
#include <QStringList>

// Where the programs find the default files and keep the user's.
//
// A program folder that is writable and holds the default files (the build folder, a portable
// copy) is everything at once, as the programs always had it: zarkul.ini, replays/ and the
// default collections and arenas lie beside the executables. An installed program's folder is
// not writable, or holds no default files while the installed data folder beside it
// (../share/zarkul3 from bin/) does: the default files are then read from that data folder, the
// settings kept in the user's config folder ($XDG_CONFIG_HOME/zarkul3) and replays and the
// user's own arenas and collections in the user's data folder ($XDG_DATA_HOME/zarkul3).
//
// Every folder ends with a separator.
struct ProgramFolders
{
    QString program;  // the executables
    QString defaults; // the default collections and arenas
    QString settings; // zarkul.ini
    QString userData; // replays/, the user's arenas and collections
    bool installed = false;

    // Every folder the program folder.
    static ProgramFolders inProgramFolder(const QString &programDir);
};

// The folders of a program lying in programDir (with or without a trailing separator). Creates
// nothing.
ProgramFolders findProgramFolders(const QString &programDir);
// Where the default files of a program installed in programDir lie (share/zarkul3/ beside bin/).
QString installedDataFolder(const QString &programDir);

// The folders of this process's program (QCoreApplication::applicationDirPath()). An installed
// program's user folders are made here, and the folders where bare file names are looked up
// after the working folder are set (see locateFile).
ProgramFolders setUpProgramFolders();

// A file named without a folder, or relative to one (the collections an arena names), is opened
// from the working folder. An installed program looks further when it is not there: in the
// user's data folder, then among the default files. Returns the path to open: the first
// existing one, else the path as given (whose failure then names it as the user wrote it).
QString locateFile(const QString &path);
// The folders locateFile searches, in order; none unless installed.
void setFileSearchFolders(const QStringList &folders);

// The version every program's --version prints ("3.7.4").
QString programVersion();
