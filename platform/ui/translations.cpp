#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Qt 6 takes the standard buttons' captions ("Cancel", "Save" ...) from the context
// QPlatformTheme, which Qt's Slovak file does not translate yet; the same captions are
// translated under QDialogButtonBox, their home in Qt 5, so a missing one is taken from there.
class SlovakQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && context && qstrcmp(context, "QPlatformTheme") == 0)
            return QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        return text;
    }
};

} // namespace

void installSlovakQtTexts(QCoreApplication &app)
{
    auto *translator = new SlovakQtTexts(&app);
    if (translator->load(QStringLiteral("qtbase_sk"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
