#pragma once
// velmarine --rtf-text FICHIER.rtf: the text of an RTF file as the program reads it, in UTF-8 on
// standard output, one line per paragraph or table cell. No display is needed, nothing is asked
// and nothing is written. Exit codes: 0 done, 1 file missing or unreadable, 2 bad arguments,
// 3 output not written.
#include <QStringList>
#include <cstdio>

namespace rtftext {

// True when the command line (program name first) holds --rtf-text.
bool requested(const QStringList& arguments);

// Runs the command for `arguments` (program name first). Needs a QGuiApplication.
int run(const QStringList& arguments, std::FILE* out, std::FILE* err);

// The whole run from the program's arguments, on the offscreen platform.
int main(int argc, char** argv);

} // namespace rtftext
