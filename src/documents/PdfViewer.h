#pragma once
// The PDF pages of the documents explorer, made by the PDF module (QtPdf) when the first PDF
// file is shown.
#include <QObject>
#include <QString>
#include <QtPlugin>
#include <memory>

class QWidget;

namespace documents {

class PdfViewer {
public:
    virtual ~PdfViewer() = default;
    // The pages, a child of the parent given at making (and deleted with it).
    virtual QWidget* widget() = 0;
    // Closes the document shown; false when the file is not a readable PDF document.
    virtual bool load(const QString& path) = 0;
};

class PdfViewerModule {
public:
    virtual ~PdfViewerModule() = default;
    virtual std::unique_ptr<PdfViewer> makeViewer(QWidget* parent) = 0;
};

// The module, loaded on first use; nullptr with `error` set when it cannot be.
PdfViewerModule* pdfViewerModule(QString* error);

} // namespace documents

#define VelmarinePdfViewerModule_iid "fr.corvane.Velmarine.PdfViewerModule/1"
Q_DECLARE_INTERFACE(documents::PdfViewerModule, VelmarinePdfViewerModule_iid)
