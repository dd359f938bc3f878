// zkcollection: makes, lists, unpacks, adds to and shows collection files (.zki pictures, .zks
// sounds).
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "tools/zkcollection/commands.h"
#include "tools/zkcollection/sheet.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Printed to stderr whenever the arguments match no command shape, and again at the top of --help.
const char usage[] = "usage:\n"
                     "  zkcollection make INDEX.ini OUT.zki|OUT.zks\n"
                     "  zkcollection list FILE\n"
                     "  zkcollection unpack FILE DIR\n"
                     "  zkcollection add FILE PICTURE-OR-SOUND...\n"
                     "  zkcollection sheet FILE OUT.png [--zoom]\n"
                     "  zkcollection --help\n"
                     "  zkcollection --version\n";

// Dispatches on the first argument, checking each command together with its exact argument count,
// so a known command given the wrong number of arguments falls through to the usage text. Returns
// 0 on success and 2 on bad usage; any Error a command throws is left for main to report.
int run(const QStringList &args)
{
    QTextStream out(stdout);
    const QString command = args.value(0);
    // The version and help flags are honoured only when they stand alone.
    if (command == QLatin1String("--version") && args.size() == 1) {
        out << "zkcollection " << programVersion() << Qt::endl;
    } else if ((command == QLatin1String("--help") || command == QLatin1String("-h")) &&
               args.size() == 1) {
        out << usage << "\n"
            << "make    builds a collection from a folder's index.ini (below)\n"
            << "list    prints its entries, in order\n"
            << "unpack  writes its files, named after their entries, and an index.ini that\n"
            << "        make takes back\n"
            << "add     appends pictures (to a .zki) or sounds (to a .zks), each named after\n"
            << "        its file; the collection is replaced only once all are added\n"
            << "sheet   draws every picture with its name and size\n\n"
            << indexHelp();
    } else if (command == QLatin1String("add") && args.size() >= 3) {
        // Takes every argument after the collection path as a file to add, so at least one file is
        // required.
        addToCollection(args[1], args.mid(2));
    } else if (command == QLatin1String("make") && args.size() == 3) {
        makeCollection(args[1], args[2]);
    } else if (command == QLatin1String("list") && args.size() == 2) {
        listCollection(args[1], out);
    } else if (command == QLatin1String("unpack") && args.size() == 3) {
        unpackCollection(args[1], args[2]);
    } else if (command == QLatin1String("sheet") &&
               (args.size() == 3 || (args.size() == 4 && args[3] == QLatin1String("--zoom")))) {
        // The zoom is 4 only when --zoom is present, since a four-argument sheet command reaches
        // this line only with that flag.
        const QImage sheet = collectionSheet(args[1], args.size() == 4 ? 4 : 1);
        // A failed save becomes an Error, so main reports it and exits with 1, like any other
        // command failure.
        if (!sheet.save(args[2], "PNG"))
            throw Error(QStringLiteral("Cannot write '%1'").arg(args[2]));
    } else {
        // Exit code 2 marks wrong usage, keeping it apart from a command's failure, which exits
        // with 1.
        std::fputs(usage, stderr);
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Read from the raw argv, because the application class has to be chosen before any Qt
    // application exists to parse the arguments.
    const bool sheet = argc > 1 && std::strcmp(argv[1], "sheet") == 0;
    // Only the sheet draws text, which needs a GUI application (never a display).
    if (sheet && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application lives until main returns, so every command runs with it in place.
    std::unique_ptr<QCoreApplication> app(sheet ? new QGuiApplication(argc, argv)
                                                : new QCoreApplication(argc, argv));
    QStringList args = QCoreApplication::arguments();
    // Drops the program name, so the command sits at args[0] as run expects.
    args.removeFirst();
    try {
        return run(args);
    } catch (const Error &e) {
        std::fprintf(stderr, "zkcollection: %s\n", e.text().toLocal8Bit().constData());
        return 1;
    }
}
