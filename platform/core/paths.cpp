#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The default arena: a folder holding it holds the default files.
const QString defaultArena = QStringLiteral("zem.env");
const QString folderName = QStringLiteral("zarkul3");

QString withSeparator(const QString &folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

QStringList &searchFolders()
{
    static QStringList folders;
    return folders;
}

} // namespace

ProgramFolders ProgramFolders::inProgramFolder(const QString &programDir)
{
    const QString dir = withSeparator(programDir);
    return {dir, dir, dir, dir, false};
}

QString installedDataFolder(const QString &programDir)
{
    return withSeparator(withSeparator(programDir) + QStringLiteral(ZK3_DATA_FROM_BIN));
}

ProgramFolders findProgramFolders(const QString &programDir)
{
    ProgramFolders f = ProgramFolders::inProgramFolder(programDir);
    const QString installedData = installedDataFolder(f.program);
    const bool holdsDefaults = QFileInfo::exists(f.program + defaultArena);
    const bool writable = QFileInfo(f.program).isWritable();
    // A writable folder may still be an installed one (a program run by root): the data folder
    // beside it, and no default files in it, tell.
    if (writable && (holdsDefaults || !QFileInfo::exists(installedData + defaultArena)))
        return f;
    f.installed = true;
    if (!holdsDefaults)
        f.defaults = installedData;
    f.settings = withSeparator(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + folderName);
    f.userData = withSeparator(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' + folderName);
    return f;
}

ProgramFolders setUpProgramFolders()
{
    const ProgramFolders f = findProgramFolders(QCoreApplication::applicationDirPath());
    if (f.installed) {
        // Failing here is not fatal: saving the settings or a replay reports it then.
        QDir().mkpath(f.settings);
        QDir().mkpath(f.userData);
        setFileSearchFolders({f.userData, f.defaults});
    }
    return f;
}

void setFileSearchFolders(const QStringList &folders)
{
    searchFolders() = folders;
}

QString locateFile(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || QFileInfo::exists(path))
        return path;
    for (const QString &folder : searchFolders()) {
        const QString candidate = QDir(folder).filePath(path);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return path;
}

QString programVersion()
{
    return QStringLiteral(ZK3_VERSION);
}
