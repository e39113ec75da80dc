#pragma once
// The main window: holds one pregnancy, the status bar, the menus and toolbars, and runs the
// start-up and close sequences of the program.
#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "core/ProgramState.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class RecordCommands;
class RiskPanel;
class SingleInstance;
namespace documents {
class DocumentsCommands;
}
namespace tools {
class OptionsCommands;
}
namespace windowfit {
class FrameWatch;
}

class Form1 : public QMainWindow, public OpenRecord {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Start-up sequence (the window's load). `commandLine` is the record path given to the
    // program, if any. Returns false when the program must end at once (a second copy).
    bool startUp(const QString& commandLine = {});
    // The start ended because another copy runs and took the record (or came to the front).
    bool handedOver() const { return m_handedOver; }

    // The version text "V.5.3.43" and the bare "5.3.43".
    static QString getVER();
    static QString bareVersion();

    ProgramState& state() override { return m_state; }
    const ProgramState& state() const override { return m_state; }
    RiskPanel* panel() const { return m_panel; }
    RecordCommands* records() const { return m_records; }

    QString statusPanel(const QString& key) const override;
    void setDoctorName(const QString& name);

    // Defaults of a blank record; failures reported with "SUB VALEUR DEFAUT".
    void ValDefaut() override;
    // Monochrome mode on and off (screen printing, refresh).
    void Black_White();
    void Reset_Couleurs();
    // Shows (true) or hides (false) the status bar.
    void CacheOUTILS(bool show);
    // "Ask which record to open at start-up": the options console's option, read at start-up
    // and written by the close sequence.
    bool askAtStartUp() const override;
    void setAskAtStartUp(bool ask) override;
    // Ends the program at once, without the close sequence (purge commands).
    void endAtOnce();

    QAction* action(const QString& name) const;
    // A toolbar button by key ("Nouveau" on Toolbar1).
    QAction* toolAction(const QToolBar* toolbar, const QString& key) const;
    // Enables a command and connects it; commands stay disabled until something answers them.
    template <typename Receiver, typename Slot>
    static void connectCommand(QAction* command, const Receiver* receiver, Slot slot)
    {
        ::connectCommand(command, receiver, slot);
    }
    QToolBar* leftToolbar() const { return m_toolbar1; }
    QToolBar* rightToolbar() const { return m_toolbar2; }
    // The scale, in percent, at which the frames and the bars are drawn to fit the screen.
    int contentScale() const { return m_contentScale; }
    // Draws the frames, the toolbars, the menu bar and the status bar at `percent` of their
    // normal size.
    void setContentScale(int percent);

    // OpenRecord (state(), statusPanel(), ValDefaut() and the
    // start-up option above belong to it too)
    PregnancySnapshot snapshot() const override;
    QWidget* mainWindow() override { return this; }
    void hideMainWindow() override { hide(); }
    void printMainWindow() override;
    QAction* command(const QString& name) const override;
    model::PregnancyRecord& record() override { return m_record; }
    const model::PregnancyRecord& record() const override { return m_record; }
    bool saveRecord() override;
    bool settleUnsaved() override;
    void setStatusPanel(const QString& key, const QString& text) override;
    QString doctorName() const override { return m_doctorName; }
    void rebuildRecordName() override;
    // The record's own file, the only one a field rule may write: empty for a record never
    // saved and while a record or the defaults are being put into the fields.
    QString recordPath() const override { return m_state.recordFile; }
    QString configFolder() const override { return m_state.configFolder; }
    void showMainWindow() override;


protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool isBackground(const QPoint& pos) const;

private:
    // A later start handed `path` over: the window comes to the front and opens it once no
    // dialog is open (after the one save question).
    void takeHandedOver(const QString& path);
    void openWhenFree(const QString& path);
    bool m_handedOver = false;

    void buildStatusBar();
    void buildMenus();
    void buildToolbars();
    void connectCommands();
    bool runCloseSequence();
    // Step 2 of the close: the question and the save of a modified record. False keeps the
    // window open.
    bool closeSaves();
    void purgeRegistry();
    void changeDoctorName();
    void showManual();
    void showAbout();
    void runCompanion(const QString& fileName, const QStringList& arguments = {});
    // Sizes the window to its frames within `available`, drawing the content smaller (down to
    // a floor) when the frames at their normal size do not fit.
    void fitToFrames(const QRect& available);
    // Fits the window to its frames on its screen (after a frame is shown or hidden).
    void fitToScreen();
    void refreshClockPanels();
    void loadLists();
    void saveLists();
    void onKeyPress(QKeyEvent* event);
    void onKeyRelease(QKeyEvent* event);
    bool isMenuShortcut(QObject* watched, const QKeyEvent* event) const;
    void connectToolbar2();
    bool namedPatientSavedAndHidden();
    void toolbar2Action(const QString& key);
    void openDocuments();
    void pasteDocument();

    ProgramState m_state;
    model::PregnancyRecord m_record;
    std::unique_ptr<SingleInstance> m_instance;
    RiskPanel* m_panel = nullptr;
    RecordCommands* m_records = nullptr;
    documents::DocumentsCommands* m_documents = nullptr;
    QString m_doctorName;
    tools::OptionsCommands* m_options = nullptr;
    bool m_endingAtOnce = false;
    bool m_closing = false;
    // The key pressed with Ctrl and Shift held, run when it is released whichever key the user
    // lets go first (its scan code tells the release; the press gives the key and its code).
    struct Chord {
        int key = 0;
        quint32 scanCode = 0;
        int code = 0;
    };
    Chord m_chord;
    QHash<QString, QLabel*> m_panels;
    QHash<QString, QAction*> m_actions;
    QToolBar* m_toolbar1 = nullptr;
    QToolBar* m_toolbar2 = nullptr;
    int m_contentScale = 100;
    windowfit::FrameWatch* m_frameWatch = nullptr;
    // The window manager's frame the last fit allowed for, and a fit waiting for the frame.
    QMargins m_fitDecoration;
    bool m_refitPending = false;
    QMenu* m_viewMenu = nullptr;
    // Colours kept while the monochrome mode is on.
    struct SavedColours {
        QPointer<QWidget> widget;
        QPalette palette;
        bool autoFill = false;
        QVariant back, fore;
    };
    QList<SavedColours> m_savedColours;
    QList<QPointer<QWidget>> m_hiddenButtons;
    bool m_monochrome = false;
    QPalette m_savedWindowPalette;
};
