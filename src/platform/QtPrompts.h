#pragma once
// The prompt service that shows real Qt dialogs, owned by the window they belong to and
// centred on it; the keyboard focus goes back to its control when they close.
#include "platform/Prompts.h"

class QFileDialog;

namespace prompts {

class QtPromptService : public PromptService {
public:
    Answer message(const Message& m) override;
    QString input(const QString& prompt, const QString& title, const QString& proposed) override;
    QString secret(const QString& prompt, const QString& title) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& proposedPath, const QString& filter) override;
    QString folder(const QString& prompt, const QString& startFolder) override;
    bool chooseFont(QFont& font, const QString& title) override;
    bool pageSetup(QPrinter& printer) override;
};

// Puts a text above the folder tree of a file dialog (Qt's own dialog, not the desktop's).
void placeAboveTree(QFileDialog& dialog, const QString& text);

// French caption of a message-box button ("Oui", "Annuler"...).
QString buttonText(Answer answer);
// The same with its usual access key ("&Oui", "&Non", "&Annuler"...), as the boxes show it.
QString buttonCaption(Answer answer);

// A file-dialog filter in Qt's form ("Fiches (*.t21);;Tous (*)"). The common-dialog form
// "Fiches|*.t21|Tous|*.*" (patterns separated by ';') is converted. Each pattern is offered in
// lower and upper case too, so that "*.t21" also lists "X.T21" whatever the dialog's matching.
QString dialogFilter(const QString& filter);

} // namespace prompts
