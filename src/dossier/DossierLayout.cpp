// The medical record window's frames, fields, menus and side toolbar.
#include "dossier/DossierWidgets.h"

#include "core/FrenchDateEdit.h"
#include "core/OptionAnswer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace dossier {

namespace {

// Converts the grid's column widths from twips to pixels. Integer division gives 500 twips → 33
// pixels for column 0 and 2000 twips → 133 pixels for column 7.
constexpr int kTwipsPerPixel = 15;

// Creating a widget and setting its Qt object name happen in one expression. The names matter: the
// host finds "Combo1" by name with findChild to wire file drops.
template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption)
{
    return named(new QGroupBox(caption, parent), name);
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    return named(new QLabel(text, parent), name);
}

// A pair of options in a frame of its own; the captions' "&" marks the access keys.
OptionPair optionPair(QWidget* parent, const char* frameName, const QString& caption, const QString& pairName,
                      const QString& first, const QString& second, const QString& markedName)
{
    OptionPair p;
    p.frame = named(new QGroupBox(caption, parent), frameName);
    auto* layout = new QHBoxLayout(p.frame);
    layout->setContentsMargins(6, 2, 6, 2);
    auto* a = new QRadioButton(first, p.frame);
    auto* b = new QRadioButton(second, p.frame);
    // Named as the main window names its option pairs: the first option (0), the second (1).
    a->setObjectName(pairName + QStringLiteral("(0)"));
    b->setObjectName(pairName + QStringLiteral("(1)"));
    layout->addWidget(a);
    layout->addWidget(b);
    // Nothing is ticked until answered: an unanswered question is printed as such.
    const bool firstIsMarked = QString(first).remove(QLatin1Char('&')) == markedName;
    // The marked option is the one whose caption, with its '&' removed, equals markedName. With
    // first "&Non", second "&Oui" and markedName "Oui", the second button is marked and the first
    // is other. If neither caption matches, the second button is taken as marked.
    p.marked = firstIsMarked ? a : b;
    p.other = firstIsMarked ? b : a;
    // The caption's emphasis changes the frame's font and colour, never its options'.
    for (QRadioButton* option : {a, b}) {
        QFont f = option->font();
        f.setPointSize(8);
        option->setFont(f);
        QPalette pal = option->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        option->setPalette(pal);
    }
    return p;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength)
{
    // Text longer than maxLength is cut at the limit, whether it is typed or set by code.
    auto* e = named(new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    return e;
}

QComboBox* editableCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = named(new QComboBox(parent), name);
    // Editable with NoInsert: the user can type a value that is not in the list, and that value
    // stays in the edit field without being added as a new item.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    return c;
}

// The window owns its commands, so that they are found by name from the window.
QAction* menuCommand(QMenu* menu, const char* name, const QString& caption, const QString& shortcut)
{
    // Requires the menu to have a parent widget. The action's owner is that widget's top-level
    // window, here the QMainWindow reached through its menu bar.
    auto* a = new QAction(caption, menu->parentWidget()->window());
    menu->addAction(a);
    a->setObjectName(QString::fromLatin1(name));
    // An empty shortcut leaves the action without one, as for the explore command.
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    return a;
}

void buildSignaletique(QWidget* parent, DossierWidgets& w)
{
    w.CADRE_Signaletique = frame(parent, "CADRE_Signaletique", QStringLiteral("Patient"));
    auto* g = new QGridLayout(w.CADRE_Signaletique);
    w.NOM = label(w.CADRE_Signaletique, "NOM");
    w.DDN = label(w.CADRE_Signaletique, "DDN");
    w.GESTEPARE = label(w.CADRE_Signaletique, "GESTEPARE");
    w.AGE = label(w.CADRE_Signaletique, "AGE");
    w.RUE = lineEdit(w.CADRE_Signaletique, "RUE", 255);
    w.VILLE = lineEdit(w.CADRE_Signaletique, "VILLE", 255);
    g->addWidget(w.NOM, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Née le  :"), w.CADRE_Signaletique), 1, 0);
    g->addWidget(w.DDN, 1, 1);
    g->addWidget(w.AGE, 1, 2);
    g->addWidget(w.GESTEPARE, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Rue"), w.CADRE_Signaletique), 2, 0);
    g->addWidget(w.RUE, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("CP Ville"), w.CADRE_Signaletique), 3, 0);
    g->addWidget(w.VILLE, 3, 1, 1, 3);
}

void buildObstetric(QWidget* parent, DossierWidgets& w)
{
    w.CADRE_OBS = frame(parent, "CADRE_OBS", QStringLiteral("Antécédents Obstétricaux"));
    auto* v = new QVBoxLayout(w.CADRE_OBS);
    // The grid starts with one row and eight columns. Its headers are hidden, its cells cannot be
    // edited in place and nothing can be selected in it.
    w.TAB_OBS = named(new QTableWidget(1, 8, w.CADRE_OBS), "TAB_OBS");
    w.TAB_OBS->horizontalHeader()->hide();
    w.TAB_OBS->verticalHeader()->hide();
    w.TAB_OBS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w.TAB_OBS->setSelectionMode(QAbstractItemView::NoSelection);
    w.TAB_OBS->setColumnWidth(0, 500 / kTwipsPerPixel);
    w.TAB_OBS->setColumnWidth(7, 2000 / kTwipsPerPixel);
    w.TAB_OBS->setMinimumHeight(110);
    // SaisieTEXT is a frameless line edit, parented to the grid's viewport and hidden at creation.
    // When shown, it is drawn inside the grid's cell area. Its tooltip gives Tab and Ctrl+Tab as
    // the moves forward and back.
    w.SaisieTEXT = named(new QLineEdit(w.TAB_OBS->viewport()), "SaisieTEXT");
    w.SaisieTEXT->setToolTip(QStringLiteral("Tab en avant CTRL+ TAB en arrière"));
    w.SaisieTEXT->setFrame(false);
    w.SaisieTEXT->hide();
    v->addWidget(w.TAB_OBS);
    auto* row = new QHBoxLayout;
    // The two pairs list their options in opposite orders, but both mark the Oui option. NFTN's
    // marked button is atcd_NFTN(0) and T21's is atcd_T21(1).
    w.atcd_NFTN = optionPair(w.CADRE_OBS, "cadre_NFTN", QStringLiteral("ATCD NFTN"), QStringLiteral("atcd_NFTN"),
                             QStringLiteral("&Oui"), QStringLiteral("&Non"), QStringLiteral("Oui"));
    w.atcd_T21 = optionPair(w.CADRE_OBS, "Cadre_T21", QStringLiteral("ATCD T21"), QStringLiteral("atcd_T21"),
                            QStringLiteral("&Non"), QStringLiteral("&Oui"), QStringLiteral("Oui"));
    row->addWidget(w.atcd_NFTN.frame);
    row->addWidget(w.atcd_T21.frame);
    v->addLayout(row);
}

void buildDates(QWidget* parent, DossierWidgets& w)
{
    w.Frame1 = frame(parent, "Frame1", QStringLiteral("Dates Grossesse Actuelle"));
    auto* v = new QVBoxLayout(w.Frame1);
    w.DDR = label(w.Frame1, "DDR");
    w.DDG = label(w.Frame1, "DDG");
    w.DPA = label(w.Frame1, "DPA");
    w.chk_sterilite = named(new QCheckBox(QStringLiteral("&Stérilité Traitée"), w.Frame1), "chk_sterilite");
    w.combo_sterilite_type = editableCombo(w.Frame1, "combo_sterilite_type",
                                           {QStringLiteral("Stimulation Clomid"), QStringLiteral("Stimulation FSH"),
                                            QStringLiteral("IACIU"), QStringLiteral("IAD"), QStringLiteral("FIV"),
                                            QStringLiteral("ICSI")});
    // The sterility treatment list is hidden at creation, so only the check box shows under the
    // three date labels.
    w.combo_sterilite_type->hide();
    for (QWidget* x : {static_cast<QWidget*>(w.DDR), static_cast<QWidget*>(w.DDG), static_cast<QWidget*>(w.DPA),
                       static_cast<QWidget*>(w.chk_sterilite), static_cast<QWidget*>(w.combo_sterilite_type)})
        v->addWidget(x);
}

void buildSerologies(QWidget* parent, DossierWidgets& w)
{
    w.Frame3 = frame(parent, "Frame3", QStringLiteral("Sérologies"));
    auto* g = new QGridLayout(w.Frame3);
    auto* groupFrame = frame(w.Frame3, "cadre_groupe", QStringLiteral("&Groupe"));
    auto* gl = new QHBoxLayout(groupFrame);
    w.GROUPE = editableCombo(groupFrame, "GROUPE",
                             {QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB")});
    gl->addWidget(w.GROUPE);
    // pos and neg are reused in both orders below, and every pair marks the Pos option.
    // TOXOPLASMOSE lists Nég first and Pos second, so its marked button is TOXOPLASMOSE(1), while
    // RHESUS's is RHESUS(0).
    const QString pos = QStringLiteral("&Pos"), neg = QStringLiteral("&Nég"), marked = QStringLiteral("Pos");
    w.RHESUS = optionPair(w.Frame3, "cadre_rh", QStringLiteral("&Rhésus"), QStringLiteral("RHESUS"), pos, neg, marked);
    w.TOXOPLASMOSE = optionPair(w.Frame3, "cadre_toxo", QStringLiteral("&Toxoplasmose"), QStringLiteral("TOXOPLASMOSE"),
                                neg, pos, marked);
    w.RUBEOLE = optionPair(w.Frame3, "cadre_rub", QStringLiteral("&Rubéole"), QStringLiteral("RUBEOLE"), pos, neg, marked);
    w.SYPHILIS = optionPair(w.Frame3, "cadre_syph", QStringLiteral("&Syphilis"), QStringLiteral("SYPHILIS"), neg, pos, marked);
    w.VIH = optionPair(w.Frame3, "cadre_vih", QStringLiteral("&VIH"), QStringLiteral("VIH"), pos, neg, marked);
    // The rhesus prevention frame and the date inside it are both hidden at creation. The list and
    // the Fait box only appear with the frame.
    w.cadre_RHO = frame(w.Frame3, "cadre_RHO", QStringLiteral("Prévention Rhésus"));
    auto* rl = new QHBoxLayout(w.cadre_RHO);
    w.combo_rho = editableCombo(w.cadre_RHO, "combo_rho", {QStringLiteral("RHophyllac 300"), QStringLiteral("RHophyllac 200")});
    w.chk_RHO = named(new QCheckBox(QStringLiteral("Fait"), w.cadre_RHO), "chk_RHO");
    w.DATE_RHO = named(new FrenchDateEdit(w.cadre_RHO), "DATE_RHO");
    w.DATE_RHO->hide();
    rl->addWidget(w.combo_rho);
    rl->addWidget(w.chk_RHO);
    rl->addWidget(w.DATE_RHO);
    w.cadre_RHO->hide();
    // Serologies grid: blood group and rhesus on row 0, toxoplasmosis and rubella on row 1,
    // syphilis and HIV on row 2, and the prevention frame across both columns on row 3.
    g->addWidget(groupFrame, 0, 0);
    g->addWidget(w.RHESUS.frame, 0, 1);
    g->addWidget(w.TOXOPLASMOSE.frame, 1, 0);
    g->addWidget(w.RUBEOLE.frame, 1, 1);
    g->addWidget(w.SYPHILIS.frame, 2, 0);
    g->addWidget(w.VIH.frame, 2, 1);
    g->addWidget(w.cadre_RHO, 3, 0, 1, 2);
}

void buildHistory(QWidget* parent, DossierWidgets& w)
{
    w.Frame4 = frame(parent, "Frame4", QStringLiteral("ATCD Médicaux"));
    auto* g = new QGridLayout(w.Frame4);
    w.maladies = named(new QPlainTextEdit(w.Frame4), "maladies");
    w.TTT = named(new QPlainTextEdit(w.Frame4), "TTT");
    // Both text areas always show a scroll bar and are at most 70 pixels high, so a long history
    // scrolls instead of growing the frame.
    for (QPlainTextEdit* t : {w.maladies, w.TTT}) {
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setMaximumHeight(70);
    }
    const QString oui = QStringLiteral("&Oui"), non = QStringLiteral("&Non"), marked = QStringLiteral("Oui");
    w.B9 = optionPair(w.Frame4, "cadre_B9", QStringLiteral("&Acide Folique"), QStringLiteral("B9"), non, oui, marked);
    w.tabac = optionPair(w.Frame4, "cadre_Tabac", QStringLiteral("&Tabac"), QStringLiteral("tabac"), non, oui, marked);
    w.ALCOOL = optionPair(w.Frame4, "cadre_Alcool", QStringLiteral("&Alcool"), QStringLiteral("ALCOOL"), non, oui, marked);
    // TOXICO lists Oui first, unlike the three pairs above, but it still marks the Oui option, so
    // its marked button is TOXICO(0).
    w.TOXICO = optionPair(w.Frame4, "cadre_toxico", QStringLiteral("&Toxicomanie"), QStringLiteral("TOXICO"), oui, non, marked);
    g->addWidget(new QLabel(QStringLiteral("Maladies"), w.Frame4), 0, 0);
    g->addWidget(w.maladies, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Médicaments"), w.Frame4), 0, 1);
    g->addWidget(w.TTT, 1, 1);
    g->addWidget(w.B9.frame, 2, 0);
    g->addWidget(w.tabac.frame, 2, 1);
    g->addWidget(w.ALCOOL.frame, 3, 0);
    g->addWidget(w.TOXICO.frame, 3, 1);
}

void buildExamination(QWidget* parent, DossierWidgets& w)
{
    w.Frame5 = frame(parent, "Frame5", QStringLiteral("Examen initial"));
    auto* g = new QGridLayout(w.Frame5);
    // Weight and blood pressure at the first examination are free text of at most 10 characters.
    w.Poids_INITIAL = lineEdit(w.Frame5, "Poids_INITIAL", 10);
    w.TA_INITIALE = lineEdit(w.Frame5, "TA_INITIALE", 10);
    const QString pos = QStringLiteral("&Pos"), neg = QStringLiteral("&Nég"), marked = QStringLiteral("Pos");
    w.Varicelle = optionPair(w.Frame5, "cadre_varicelle", QStringLiteral("&Varicelle"), QStringLiteral("Varicelle"), pos, neg,
                             marked);
    w.CMV = optionPair(w.Frame5, "cadre_CMV", QStringLiteral("&CMV"), QStringLiteral("CMV"), pos, neg, marked);
    g->addWidget(new QLabel(QStringLiteral("Poids"), w.Frame5), 0, 0);
    g->addWidget(w.Poids_INITIAL, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("T.A"), w.Frame5), 0, 2);
    g->addWidget(w.TA_INITIALE, 0, 3);
    g->addWidget(w.Varicelle.frame, 1, 0, 1, 2);
    g->addWidget(w.CMV.frame, 1, 2, 1, 2);
}

void buildGlucose(QWidget* parent, DossierWidgets& w)
{
    w.Frame6 = frame(parent, "Frame6", QStringLiteral("Dépistage Biochimie"));
    auto* v = new QVBoxLayout(w.Frame6);
    // The first caption has no '&', so only Non gets an access key. Oui still matches markedName
    // unchanged, which makes Diabete(0) the marked button.
    w.Diabete = optionPair(w.Frame6, "cadre_ATCD_diabete", QStringLiteral("ATCD Diabète"), QStringLiteral("Diabete"),
                           QStringLiteral("Oui"), QStringLiteral("&Non"), QStringLiteral("Oui"));
    auto* row = new QHBoxLayout;
    w.chk_OMS_fait = named(new QCheckBox(QStringLiteral("Fait"), w.Frame6), "chk_OMS_fait");
    // Combo1 is the test list that the host looks up by this name to accept dropped files with the
    // DIAB_ prefix. Unlike the other combos it is not editable.
    w.Combo1 = named(new QComboBox(w.Frame6), "Combo1");
    w.Combo1->addItems({QStringLiteral("Test OMS 97 (75 gr 2 heures)"), QStringLiteral("Test O'Sullivan (50 gr 1 heure)"),
                        QStringLiteral("HGPO (100 gr 3 heures)")});
    row->addWidget(w.chk_OMS_fait);
    row->addWidget(w.Combo1, 1);
    // The test results frame has no caption and is hidden at creation.
    w.cadre_OMS_fait = frame(w.Frame6, "cadre_OMS_fait", QString());
    auto* og = new QGridLayout(w.cadre_OMS_fait);
    w.DTPicker1 = named(new FrenchDateEdit(w.cadre_OMS_fait), "DTPicker1");
    // The test's date is not stored: blank until the user gives one, never a made-up date.
    w.DTPicker1->setSpecialValueText(QStringLiteral(" "));
    // The special text is shown only while the date equals the minimum. Setting the minimum is
    // therefore what blanks the field, and any other date replaces the blank.
    w.DTPicker1->setDate(w.DTPicker1->minimumDate());
    // Both glycaemia fields accept at most 6 characters.
    w.glycemie_a_jeun = lineEdit(w.cadre_OMS_fait, "glycemie_a_jeun", 6);
    w.glycemie_post_charge = lineEdit(w.cadre_OMS_fait, "glycemie_post_charge", 6);
    og->addWidget(new QLabel(QStringLiteral("Date"), w.cadre_OMS_fait), 0, 0);
    og->addWidget(w.DTPicker1, 0, 1);
    og->addWidget(new QLabel(QStringLiteral("A jeun"), w.cadre_OMS_fait), 1, 0);
    og->addWidget(w.glycemie_a_jeun, 1, 1);
    og->addWidget(new QLabel(QStringLiteral("Post Charge"), w.cadre_OMS_fait), 2, 0);
    og->addWidget(w.glycemie_post_charge, 2, 1);
    w.cadre_OMS_fait->hide();
    w.cadre_diabete = frame(w.Frame6, "cadre_diabete", QString());
    auto* dl = new QHBoxLayout(w.cadre_diabete);
    w.chk_diabete_gestationnel = named(new QCheckBox(QStringLiteral("&Diabète Gestationnel"), w.cadre_diabete),
                                       "chk_diabete_gestationnel");
    w.diabete_Regime = named(new QRadioButton(QStringLiteral("&Régime"), w.cadre_diabete), "diabete_Regime");
    w.diabete_Insuline = named(new QRadioButton(QStringLiteral("&Insuline"), w.cadre_diabete), "diabete_Insuline");
    // Régime and Insuline are sibling radio buttons in cadre_diabete, so Qt's auto-exclusivity
    // makes them one choice, with Insuline preset. The gestational diabetes check box stays
    // independent of them.
    w.diabete_Insuline->setChecked(true);
    dl->addWidget(w.chk_diabete_gestationnel);
    dl->addWidget(w.diabete_Regime);
    dl->addWidget(w.diabete_Insuline);
    // The diabetes frame is hidden at creation.
    w.cadre_diabete->hide();
    v->addWidget(w.Diabete.frame);
    v->addLayout(row);
    v->addWidget(w.cadre_OMS_fait);
    v->addWidget(w.cadre_diabete);
}

void buildMenusAndToolbar(QMainWindow* window, DossierWidgets& w)
{
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("mnu_FILE"));
    w.mnu_EXPLORE_DOS = menuCommand(file, "mnu_EXPLORE_DOS", QStringLiteral("&Explorer le dossier du patient"), {});
    w.mnuSAVE = menuCommand(file, "mnuSAVE", QStringLiteral("&Enregistrer les données"), QStringLiteral("Ctrl+S"));
    w.mnuPRINT = menuCommand(file, "mnuPRINT", QStringLiteral("&Imprimer"), QStringLiteral("Ctrl+I"));
    file->addSeparator();
    w.mnu_MEMO = menuCommand(file, "mnu_MEMO", QStringLiteral("&Mémo"), QStringLiteral("Ctrl+D"));
    file->addSeparator();
    w.mnuCLOSE = menuCommand(file, "mnuCLOSE", QStringLiteral("&Fermer"), QStringLiteral("Ctrl+F"));

    // A fixed vertical toolbar placed on the right side, with captions under the icons.
    w.Toolbar1 = named(new QToolBar(window), "Toolbar1");
    w.Toolbar1->setOrientation(Qt::Vertical);
    w.Toolbar1->setMovable(false);
    w.Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The toolbar's actions are named Print and Close, distinct from the menu's mnuPRINT and
    // mnuCLOSE, so a lookup by name must use these names. They are owned by the toolbar, not by
    // the window.
    QAction* print = w.Toolbar1->addAction(QStringLiteral("&Imprimer"));
    print->setObjectName(QStringLiteral("Print"));
    print->setToolTip(QStringLiteral("Imprimer"));
    QAction* close = w.Toolbar1->addAction(QStringLiteral("Zorvel"));
    close->setObjectName(QStringLiteral("Close"));
    window->addToolBar(Qt::RightToolBarArea, w.Toolbar1);
}

} // namespace

bool OptionPair::isMarked() const
{
    // True only when the marked option is ticked. It cannot tell the other option apart from an
    // unanswered question; answer() returns an optional for that.
    return marked->isChecked();
}

std::optional<bool> OptionPair::answer() const
{
    return optionanswer::answer(marked, other);
}

void OptionPair::setAnswer(std::optional<bool> answer)
{
    optionanswer::setAnswer(marked, other, answer);
}

// Finds a pair by the name given to optionPair. Its buttons are named name(0) and name(1), so the
// prefix "name(" matches either: "RHESUS" finds RHESUS(0), but not a longer name such as
// "RHESUSX(0)". Pairs whose marked pointer is null are skipped, and an unknown name gives null.
OptionPair* DossierWidgets::pair(const QString& name)
{
    for (OptionPair* p : {&RHESUS, &TOXOPLASMOSE, &RUBEOLE, &SYPHILIS, &VIH, &atcd_T21, &atcd_NFTN, &B9, &tabac, &ALCOOL,
                          &TOXICO, &Varicelle, &CMV, &Diabete})
        if (p->marked && p->marked->objectName().startsWith(name + QLatin1Char('(')))
            return p;
    return nullptr;
}

DossierWidgets buildDossierWidgets(QMainWindow* window)
{
    // The builders create every frame on the central widget first; only afterwards are the frames
    // placed into the two columns.
    DossierWidgets w;
    auto* central = new QWidget(window);
    central->setObjectName(QStringLiteral("DossierClient"));
    auto* columns = new QHBoxLayout(central);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    buildSignaletique(central, w);
    buildObstetric(central, w);
    buildDates(central, w);
    buildSerologies(central, w);
    buildHistory(central, w);
    buildExamination(central, w);
    buildGlucose(central, w);
    left->addWidget(w.CADRE_Signaletique);
    // The obstetric grid takes the left column's spare height, while the right column ends in a
    // stretch that keeps its frames at the top. The two columns share the width equally.
    left->addWidget(w.CADRE_OBS, 1);
    left->addWidget(w.Frame1);
    right->addWidget(w.Frame3);
    right->addWidget(w.Frame4);
    right->addWidget(w.Frame5);
    right->addWidget(w.Frame6);
    right->addStretch(1);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    window->setCentralWidget(central);
    buildMenusAndToolbar(window, w);
    return w;
}

} // namespace dossier
