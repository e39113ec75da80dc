#pragma once
// The in-place editor of the obstetric-history grid: placed over the current cell when the
// grid takes the focus, every change copied into the cell at once, the cell advanced when the
// editor is left, Tab / Ctrl+Tab / Up / Down moving it through the cells.
#include "dossier/ObstetricGrid.h"

#include <QObject>
#include <QString>

class QLineEdit;
class QTableWidget;

namespace dossier {

class ObstetricGridEditor : public QObject {
    Q_OBJECT
public:
    ObstetricGridEditor(QTableWidget* grid, QLineEdit* editor);

    // Sizes the grid to a title row and `pregnancies` rows filled from `rows` (7 texts each).
    void fill(const QList<QStringList>& rows);
    // Rows 1..last, columns 1 to 7.
    QList<QStringList> rows() const;

    GridCell current() const;
    // Makes `cell` current and places the editor over it with the cell's text.
    void moveTo(GridCell cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    bool editorKey(int key, Qt::KeyboardModifiers modifiers);
    // The cell left holds what its column takes; otherwise a message says why and the cell gets
    // back the text it had when the editor came to it. False when refused.
    bool acceptLeftCell(GridCell cell);

    QTableWidget* m_grid;
    QLineEdit* m_editor;
    bool m_placing = false;
    QString m_placedText; // the current cell's text when the editor came to it
};

} // namespace dossier
