/*
 * Loads the "pdfviewer" module through modules::loadAs as a PdfViewerModule.
 */
#include "documents/PdfViewer.h"

#include "platform/Modules.h"

namespace documents {

PdfViewerModule* pdfViewerModule(QString* error)
{
    return modules::loadAs<PdfViewerModule>(QStringLiteral("pdfviewer"), error);
}

} // namespace documents
