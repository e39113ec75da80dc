// libFuzzer target: any bytes through the RTF reader, then the document through the writer and
// the reader again. Built with -DVELMARINE_FUZZ=ON and clang (see the README).
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTextDocument document;
    rtf::read(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), &document);
    const QByteArray written = rtf::write(document);
    QTextDocument again;
    rtf::read(written, &again);
    (void)again.toPlainText();
    return 0;
}
