#pragma once
// The "Drag and Doc" bar (Form_DRAG): three frames of labelled drop targets, docked under the
// active window. A drop on a label or a frame files the documents with its prefix; a double
// click on a label (a single click for the 12-week ultrasound label) opens its last document.
#include "documents/FileDrops.h"

#include <QWidget>

class QFrame;
class QLabel;

namespace documents {

class DragBar : public QWidget {
    Q_OBJECT
public:
    // `file` files dropped documents, `open` opens a prefix's last document (Ouvre_DOC).
    DragBar(QWidget* owner, FileHandler file, std::function<void(const QString& prefix)> open);

    // Puts the bar right under `window`: its top at the window's bottom, same left and width.
    void placeUnder(QWidget* window);
    // The help box of "AIDE".
    static void showHelp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LabelSpec {
        const char* name;
        const char* caption;
        const char* prefix;
        bool singleClick = false;
    };
    QFrame* addFrame(const char* name, const QString& caption, const QString& prefix, const QList<LabelSpec>& labels,
                     const QColor& back, const QColor& fore);

    FileHandler m_file;
    std::function<void(const QString&)> m_open;
};

} // namespace documents
