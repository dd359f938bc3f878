#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// The commands of zkcollection. Each throws Error on failure; output goes to out.
void makeCollection(const QString &indexPath, const QString &outPath);
void listCollection(const QString &path, QTextStream &out);
// The files of the collection in a new folder: each entry's file named after the entry, and an
// index naming those files (without a count, so that entries appended to it are made too).
void unpackCollection(const QString &path, const QString &folder);
// Appends an entry per file (named after it, with the default values) to an existing
// collection; refuses a name it already holds. Either every file is added or the collection
// stays as it was.
void addToCollection(const QString &path, const QStringList &files);
// What index.ini holds, for --help.
QString indexHelp();

// True when the path names an image collection (.zki), false for a sound collection (.zks);
// throws Error for any other extension.
bool isImageCollectionName(const QString &path);
