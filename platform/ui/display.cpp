/*
 * Picks Qt's platform from the environment and makes the QApplication while Qt's log messages are
 * held back. openApplication reads QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, checks whether a
 * Wayland plugin file exists, and asks chooseDisplay; if that returns a problem, it prints it and
 * returns null. Otherwise it may set QT_QPA_PLATFORM, points the two globals at a local vector,
 * and installs holdMessage only around the QApplication constructor. Afterwards the held messages
 * go to the previous handler in their order.
 */
#include "platform/ui/display.h"

#include <QDir>
#include <QLibraryInfo>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Only looks for a file named libqwayland* in the plugins' platforms folder; whether that plugin
// would load is not tested.
bool waylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

// Qt's messages while the application is made: held back, so that a display Qt cannot open
// ends in one line of ours instead of Qt's advice and an abort.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};
// Both are set only while the constructor runs, and holdMessage dereferences heldMessages without
// a check.
const char *openingProgram = nullptr;
std::vector<HeldMessage> *heldMessages = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // The first thing Qt said is why ("could not connect to display :5"); its last words
        // are the advice to reinstall it.
        const QString reason = heldMessages->empty() ? text.section(QLatin1Char('\n'), 0, 0)
                                                     : heldMessages->front().text;
        std::fprintf(stderr, "%s: okno sa nedá otvoriť: %s\n", openingProgram, qPrintable(reason));
        // std::_Exit ends the process with 1 before Qt's own abort, without destructors or exit
        // handlers, and the held messages are never printed.
        std::_Exit(1);
    }
    heldMessages->push_back({type, QByteArray(context.category), text});
}

} // namespace

// A platform the user chose wins outright. With DISPLAY and WAYLAND_DISPLAY both set it asks for
// xcb; with DISPLAY alone it leaves the choice to Qt.
DisplayChoice chooseDisplay(const DisplayEnvironment &e)
{
    if (!e.qpaPlatform.isEmpty())
        return {};
    if (!e.display.isEmpty())
        return {e.waylandDisplay.isEmpty() ? QByteArray() : QByteArray("xcb"), {}};
    if (!e.waylandDisplay.isEmpty()) {
        if (e.waylandPlugin)
            return {QByteArray("wayland"), {}};
        return {{},
                QStringLiteral("Wayland tu nemá XWayland (nie je nastavená premenná DISPLAY) a "
                               "Qt nemá platformu pre Wayland (balík qt6-wayland)")};
    }
    return {{},
            QStringLiteral("niet obrazovky, na ktorej by sa otvorilo okno (nie je nastavená "
                           "premenná DISPLAY ani WAYLAND_DISPLAY)")};
}

std::unique_ptr<QApplication> openApplication(int &argc, char **argv, const char *program)
{
    const DisplayEnvironment environment{qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                                         qgetenv("WAYLAND_DISPLAY"), waylandPluginInstalled()};
    const DisplayChoice choice = chooseDisplay(environment);
    if (!choice.problem.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(choice.problem));
        return nullptr;
    }
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform);

    std::vector<HeldMessage> held;
    openingProgram = program;
    heldMessages = &held;
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    heldMessages = nullptr;
    for (const HeldMessage &m : held)
        previous(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
    return app;
}
