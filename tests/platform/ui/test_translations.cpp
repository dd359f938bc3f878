#include "platform/ui/translations.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(SlovakQtTexts, StandardButtonsAndDialogsSpeakSlovak)
{
    installSlovakQtTexts(*QApplication::instance());
    EXPECT_EQ(QCoreApplication::translate("QMessageBox", "Show Details...").toStdString(),
              "Zobraziť detaily…");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open").toStdString(), "&Otvoriť");
    // The standard buttons of Qt 6, which the file dialogs show beside their own.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Zrušiť");
}
