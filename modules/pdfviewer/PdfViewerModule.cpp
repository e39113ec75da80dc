// The PDF module: the documents explorer's pages through QtPdf.
#include "documents/PdfViewer.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>

namespace {

class PdfPages : public documents::PdfViewer {
public:
    // The document is made first, beside the pages rather than inside them: the parent deletes
    // it first, and the close it runs when deleted still finds the pages whole.
    explicit PdfPages(QWidget* parent)
        : m_document(new QPdfDocument(parent))
        , m_view(new QPdfView(parent))
    {
        m_view->setDocument(m_document);
        m_view->setPageMode(QPdfView::PageMode::MultiPage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    }

    QWidget* widget() override { return m_view; }

    bool load(const QString& path) override
    {
        if (!m_document)
            return false;
        m_document->close();
        return m_document->load(path) == QPdfDocument::Error::None;
    }

private:
    // Both owned by the parent window.
    QPointer<QPdfDocument> m_document;
    QPointer<QPdfView> m_view;
};

class PdfViewerPlugin : public QObject, public documents::PdfViewerModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VelmarinePdfViewerModule_iid)
    Q_INTERFACES(documents::PdfViewerModule)

public:
    std::unique_ptr<documents::PdfViewer> makeViewer(QWidget* parent) override
    {
        return std::make_unique<PdfPages>(parent);
    }
};

} // namespace

#include "PdfViewerModule.moc"
