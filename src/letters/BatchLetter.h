#pragma once
// velmarine --letter MODELE.rtf FICHE.t21 SORTIE.rtf: fills a template for a record without a
// window, a question or a display, so that the practice's other software can print letters.
//
// The record is loaded as the batch reports load it (the main window's own load); the macros
// get the values the letter window would give that patient (an empty street or town stays
// empty: nobody is asked). The template file's own RTF source is filled, so the letter keeps
// everything the template holds (headers, footers, pictures) byte for byte around the values.
// Nothing is written but the output; exit codes are the batch reports' (1: the template or the
// record missing or unreadable).
#include <QStringList>
#include <cstdio>

namespace batchletter {

// True when the command line (program name first) holds --letter.
bool requested(const QStringList& arguments);

// Runs the command for `arguments` (program name first). Needs a QApplication.
int run(const QStringList& arguments, std::FILE* out, std::FILE* err);

// The whole run from the program's arguments, without a display.
int main(int argc, char** argv);

} // namespace batchletter
