#pragma once

class QCoreApplication;

// Qt's own texts (the buttons and labels of file dialogs and message boxes) in Slovak, like every
// text of the programs. Without Qt's translation files the texts stay as they are.
void installSlovakQtTexts(QCoreApplication &app);
