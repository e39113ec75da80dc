#pragma once
// The lists tab: each button opens one file of the configuration folder in the text editor.
#include <QList>
#include <QString>

namespace tools {

struct ListButton {
    QString name;     // the button's object name
    QString caption;
    QString fileName; // in the configuration folder
};

// The six buttons in their order.
const QList<ListButton>& listButtons();
// The list file's path in the configuration folder, found without regard to case (an existing
// "prenoms.txt" is the one opened); empty without a configuration folder.
QString listFilePath(const QString& configFolder, const QString& fileName);

} // namespace tools
