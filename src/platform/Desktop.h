#pragma once
// Opening documents, starting programs and exploring folders through the desktop.
// Tests install the recording double so that no real program is ever started.
#include <QString>
#include <QStringList>

namespace desktop {

class DesktopService {
public:
    virtual ~DesktopService() = default;
    // Opens a file with the desktop's default program for its type (an RTF file without one:
    // LibreOffice Writer, else a light rich-text editor); false when no program was found.
    virtual bool openDocument(const QString& path) = 0;
    // Shows the desktop's "open with" chooser for a file.
    virtual bool openWith(const QString& path) = 0;
    // Starts a program detached; false when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& args) = 0;
    // Opens a folder in the file manager.
    virtual bool exploreFolder(const QString& folder) = 0;
    // The Windows programs the program starts by name, mapped to the desktop.
    virtual bool openInTextEditor(const QString& path) = 0;     // notepad.exe
    virtual bool openInRichTextEditor(const QString& path) = 0; // WRITE.EXE
    virtual bool startCalculator() = 0;                         // calc.exe
    // A web address (http or https only) in the desktop's browser.
    virtual bool openAddress(const QString& address) = 0;
    virtual bool openManual(const QString& path) = 0;           // HH.EXE
};

// The service in use. Unless another is installed, it is the system one, or a recording one
// logging to the file named by VELMARINE_RECORD_DESKTOP when that variable is set at first use
// (process tests: no real program starts).
DesktopService& service();
void install(DesktopService* s); // nullptr restores the default one
// The service installed by install(), or nullptr when the default one is in use.
DesktopService* installed();

// The first calculator found on the PATH (gnome-calculator, kcalc, galculator, xcalc); empty
// when there is none.
QString calculatorProgram();
// The first light rich-text editor found on the PATH (abiword, ted, lowriter); empty when there
// is none.
QString richTextEditorProgram();

// Shell-open routine: open with the default program, falling back to the open-with chooser;
// when nothing opens the file, sayUnopened. True when the file was handed to a program.
bool shellOpen(const QString& path);

// The service's text and rich-text editors, with sayUnopened when none takes the file.
bool openText(const QString& path);
bool openRichText(const QString& path);

// When `opened` is false (no program took the file), says so with the path and offers to show
// the folder holding it. Returns `opened`.
bool sayUnopened(const QString& path, bool opened = false);

} // namespace desktop
