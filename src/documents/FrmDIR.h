#pragma once
// The toolbox window (FrmDIR, "Caisse à Outils"): every file of a source folder copied into a
// target folder, then the sources deleted.
#include <QWidget>

class QGroupBox;
class QListWidget;

namespace documents {

class FrmDIR : public QWidget {
    Q_OBJECT
public:
    explicit FrmDIR(QWidget* owner);

    // Both lists' folders and patterns; each frame's caption shows its folder.
    void setFolders(const QString& source, const QString& sourcePattern, const QString& target, const QString& targetPattern);
    void transferAll();   // Command1
    void deleteSources(); // Command2

private:
    void refresh();

    QGroupBox* m_sourceFrame = nullptr;
    QGroupBox* m_targetFrame = nullptr;
    QListWidget* m_sourceList = nullptr;
    QListWidget* m_targetList = nullptr;
    QString m_source, m_sourcePattern, m_target, m_targetPattern;
};

} // namespace documents
