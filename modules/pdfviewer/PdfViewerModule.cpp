// The PDF module: the documents explorer's pages through QtPdf.
#include "documents/PdfViewer.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>

namespace {

class PdfPages : public documents::PdfViewer {
public:
    explicit PdfPages(QWidget* parent)
        : m_view(new QPdfView(parent))
    {
        m_document = new QPdfDocument(m_view);
        m_view->setDocument(m_document);
        m_view->setPageMode(QPdfView::PageMode::MultiPage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    }

    QWidget* widget() override { return m_view; }

    bool load(const QString& path) override
    {
        if (!m_view)
            return false;
        m_document->close();
        return m_document->load(path) == QPdfDocument::Error::None;
    }

    void close() override
    {
        if (m_view)
            m_document->close();
    }

private:
    QPointer<QPdfView> m_view; // owned by its parent window
    QPdfDocument* m_document = nullptr;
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
