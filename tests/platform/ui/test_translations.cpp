#include "platform/ui/translations.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(SlovakQtTexts, StandardButtonsAndDialogsSpeakSlovak)
{
    installSlovakQtTexts(*QApplication::instance());
    EXPECT_EQ(QCoreApplication::translate("QMessageBox", "Show Details...").toStdString(),
              "Zobraziť detaily…");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open").toStdString(), "&Otvoriť");
}
