/*
 * Builds the main window's menu bar and its two toolbars from fixed tables of names, captions,
 * shortcuts and tooltips. build walks menuBar() recursively through addCommands, creating one
 * QAction per command name. An action already on the window under that name is reused, so commands
 * made earlier keep their own settings and connections. Every new action and toolbar button starts
 * disabled until its command is connected. Icons come from commandIcon: the platform icon theme
 * first, then either a style icon or the program's drawn one. Menus fetch their icons only when
 * first opened.
 */
#include "mainwindow/MainMenus.h"

#include "mainwindow/DrawnIcons.h"

#include <QAction>
#include <QHash>
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace mainmenus {

const QList<Menu>& menuBar()
{
    // Built once on first call and kept for the life of the program, so the returned reference
    // stays valid. A command named "-" becomes a separator. Entries with an empty caption rely on
    // an action of that name already existing, because a reused action keeps its own caption. A
    // submenu goes after the command its last field names, as "Formules" follows "mnuMANUEL"; one
    // with an empty name goes after all the commands.
    static const QList<Menu> menus = {
        {"mnuFile", "&Fichier", false, {
            {"mnuNEW", "&Nouveau", "Ctrl+N"},
            {"mnuF_COPIE", "&Copie", "Ctrl+B"},
            {"-", "", ""},
            {"mnuOuvre_Fichier", "&Ouvrir une Fiche T21", "Ctrl+O"},
            {"mnuSAVE", "&Enregistrer", "Ctrl+S"},
            {"mnuDIALOG_SAVEAS", "Enregistrer &sous...", "Ctrl+W"},
            {"-", "", ""},
            {"mnu_EXPLORE_DOS", "Explorer le &dossier du Patient", ""},
            {"mnu_EDIT_Annule", "&Annuler les dern.Modifications de la fiche", "Ctrl+Z"},
            {"mnuREADONLY", "&Protéger / Déprotéger la Fiche", "Shift+Del"},
            {"-", "", ""},
            {"mnuPasteDDN", "Coller la Date de Naissance depuis le presse papier", "Ctrl+V"},
            {"-", "", ""},
            {"mnuClipCOPY", "Rapport dans le Presse papier", "Ctrl+C"},
            {"mnuHTML", "Rapport HTML avant le TriploTest", ""},
            {"mnuHTML_TRIPLO", "Rapport HTML après le TriploTest", "F6"},
            {"mnuSaveInFile", "Rapport en Texte Brut", "", true},
            {"mnuExpHPRIM", "Rapport au Format HPRIM", "F8", true},
            {"-", "", ""},
            {"mnu_FILE_NOTES", "&Notes sur ce dossier", ""},
            {"-", "", ""},
            {"mnuDERNIER", "Dernier", ""},
            {"-", "", ""},
            {"mnu_Print_Config", "&Configurer l'Impression", ""},
            {"mnuPrintFORM", "&Imprimer l'écran", "F5"},
            {"-", "", ""},
            {"MNUQUIT", "&Quitter", "Ctrl+Q"},
        }, {}},
        {"mnuView", "&Affichage", false, {
            {"mnuViewTOOLS", "Barre &Outils", "", true, true, true},
            {"mnuViewStatus", "Barre &Status", "", false, true, true},
            {"mnuViewCOM", "Commentaires", "", true, true, false},
            {"mnu_AFF_CN", "", ""},  // placed by the risk frames
            {"mnuVIEWSERO", "", ""}, // placed by the risk frames
            {"mnu_VIEW_DRAG", "Fenetre Drag and Doc", "", false, true, true},
            {"-", "", ""},
            {"mnuRESET", "&Raffraichir", ""},
        }, {}},
        {"mnu_APPS", "&Applications", false, {
            {"mnuLCC", "LCC (Calcul de l'age gestationel avant 12 SA)", ""},
            {"mnuQUALITE_CN", "Qualité de la mesure de la Nuque Foetale", ""},
            {"mnuRV", "RV (Calcul du Rapport de Vraisemblance)", ""},
            {"-", "", ""},
            {"mnuCALC", "&Calculatrice", ""},
        }, {}},
        {"mnu_FORMS", "&Formulaires", false, {
            {"mnuDOSSIER", "Ouvrir le &Dossier Médical", "Ctrl+D"},
            {"mnu_CR_ECHO12SA", "&Echographie 12 SA", ""},
            {"mnu_TriploTest", "&Consentement éclairé pour Triplo Test => CTRL+MAJ+T", ""},
            {"mnuSUIVI", "Fiche de &Suivi", "F9"},
        }, {}},
        {"mnu_LETTRES", "&Courrier", false, {
            {"mnu_Ordo_CAL", "&Calendrier Gestationnel", ""},
            {"mnuL_B", "Surveillance &Biologie (CTRL+MAJ+B)", ""},
            {"mnuL_E", "Demande &Echographies (CTRL+MAJ+E)", ""},
            {"mnuL_C", "&Certificats Médicaux (CTRL+MAJ+C)", "Ctrl+E"},
            {"mnuL_L", "&Lettres aux confrères (CTRL+MAJ+L)", ""},
            {"mnuL_G", "Courrier au Médecin &traitant (CTRL+MAJ+G)", ""},
            {"mnuL_R", "Envoi de &Résultat au patient (CTRL+MAJ+R)", ""},
            {"mnuL_I", "Feuilles d'&Information (CTRL+MAJ+I)", ""},
            {"mnuL_S", "Courrier du secrétariat (CTRL+MAJ+S)", ""},
            {"mnuL_modeles", "Gestion des &Modèles de courrier", ""},
        }, {}},
        {"mnuTools", "&Outils", false, {
            {"mnuSIGN_STATUS", "Changer  le Nom du Médecin dans la Barre de Titre", ""},
            {"mnuLocateFICHES", "&Définir le chemin du DOSSIER DE TRAVAIL (où déposer les Fiches T21 ?)", ""},
            {"MNUTOOLSEXPLORE", "&Explorer le Dossier de Travail des Fiches Patients", ""},
            {"mnuENTETES", "Gérer l'&Entête des ordonnances", ""},
            {"mnu_COURRIER", "Gestion des Modèles de Courriers", "Ctrl+H"},
            {"mnuNOTES", "&Notes", "F2"},
            {"mnuDEBUG", "&Options", "Ctrl+Shift+F12"},
        }, {
            {"mnuOutils_Avance", "Avancé", false, {
                {"mnuOutils_Purger", "Purger le registre ", ""},
            }, {}},
        }},
        {"mnuWIZ", "Assis&tant", false, {
            {"mnuPASaPAS", "Mode MANUEL Pas à Pas", "Ctrl+Shift+F1"},
            {"mnuGetDDN", "Saisie de la Date de Naissance", ""},
            {"mnuGetLCC", "Curseur de Saisie de la Longueur de l'embryon", ""},
            {"mnugetCN", "Curseur de Saisie de l'épaisseur de la Nuque", ""},
            {"mnuGetLCC_kb", "Saisie Rapide de la LCC par le Clavier", ""},
            {"mnugetCN_kb", "Saisie Rapide de la Nuque par le Clavier", ""},
            {"mnuGetMS", "Curseur de Saisie du risque sérologique", ""},
            {"mnuGetMS_kb", "Saisie Fine du Risque sérologique par le clavier", ""},
        }, {}},
        {"mnuAIDE", "&?Aide", false, {
            {"mnuMANUEL", "Manuel d'utilisation", "F1"},
            {"nuBiblio", "Bibliographie", ""},
            {"mnuABOUT", "A propos", ""},
        }, {
            {"mnuFormules", "Formules", false, {
                {"mnuT21_AGE", "Calcul du Risque de Trisomie à partir de l'âge maternel", ""},
                {"mnu_CNMED", "Calcul de la Nuque Médiane théorique à partir de la LCC mesurée", ""},
                {"mnu_RCOMBI", "Application du LR pour recalculer le risque combiné", ""},
                {"mnu_DELTA", "Calcul du DELTA de la Nuque mesurée", ""},
                {"mnu_MOM", "Calcul du Multiple de la Médiane de la mesure de Nuque", ""},
                {"mnu_LR", "Calcul le LikeLihood Ratio à partir du MoM", ""},
                {"mnu_RVMS", "Calcul du Rapport de Vraisemblance du TriploTest", ""},
                {"MNUMED", "Définition de la Médiane Statistique", ""},
                {"mnuALGO", "Principe et Algorithme des calculs", ""},
            }, {}, "mnuMANUEL"},
        }},
        {"mnu_MAJ", "Mises à Jour", true, {
            {"mnu_DEBUG", "Recopier les INI dans le nouveau dossier de travail ", ""},
            {"mnuMove_T21", "Déplacer les fiches Patientes dans le nouveau dossier de Travail", ""},
        }, {}},
    };
    return menus;
}

const QList<ToolButton>& toolbar1()
{
    // The first field is the key, which becomes the action's object name and its lookup key in
    // kIcons. The second is the caption, the third the tooltip.
    static const QList<ToolButton> buttons = {
        {"Nouveau", "&Nouveau", "Fiche vierge"},
        {"Ouvrir", "&Ouvrir", "Ouvrir un dossier existant"},
        {"Sauver", "&Sauver", "Sauvegarder la fiche"},
        {"Lock", "&Protéger", "Protégerla fiche des modifications accidentelles"},
        {"Imprimer", "Im&Primer", "Imprimer la fiche"},
        {"Copier", "&Copier", "Copier le résultat dans el presse papier"},
        {"Coller", "CollerAge", "Coller la date de naissance dans le formulaire"},
        {"Quitter", "Fermer", "Fermer le programme"},
    };
    return buttons;
}

const QList<ToolButton>& toolbar2()
{
    // Keys with no entry in kIcons, such as "Dossier" or "Audit", get no icon and show their
    // caption only.
    static const QList<ToolButton> buttons = {
        {"Dossier", "&Dossier", ""},
        {"Cal", "&Calendier", ""},
        {"Consentement", "&Consent.", "Consentement Triplo Test"},
        {"Triplo", "&TriploTest", ""},
        {"Morpho", "&Morpho", ""},
        {"Diabete", "&Diabète", ""},
        {"Courrier", "&Courrier", "Edition des courriers"},
        {"Mail", "&Suivi", ""},
        {"Docs", "&Docs", ""},
        {"Paste", "&Coller-DOC", ""},
        {"Audit", "&Audit", ""},
    };
    return buttons;
}

namespace {

// Links a command or toolbar key to a theme icon name, and to the style icon used when the theme
// lacks it.
struct IconName {
    const char* command;
    const char* theme;
    QStyle::StandardPixmap fallback;
};

// Freedesktop icon names; the fallback is the style's nearest standard icon (SP_CustomBase: the
// program's own drawing, which the toolbar's commands take: the style reads its icons from image
// files, too slow for the first window).
constexpr QStyle::StandardPixmap kNoFallback = QStyle::SP_CustomBase;
// A toolbar key and the matching menu command share one theme name, so "Sauver" and "mnuSAVE" show
// the same picture.
const IconName kIcons[] = {
    {"Nouveau", "document-new", kNoFallback},
    {"mnuNEW", "document-new", kNoFallback},
    {"Ouvrir", "document-open", kNoFallback},
    {"mnuOuvre_Fichier", "document-open", kNoFallback},
    {"Sauver", "document-save", kNoFallback},
    {"mnuSAVE", "document-save", kNoFallback},
    {"mnuDIALOG_SAVEAS", "document-save-as", kNoFallback},
    {"Lock", "changes-prevent", kNoFallback},
    {"mnuREADONLY", "changes-prevent", kNoFallback},
    {"Imprimer", "document-print", kNoFallback},
    {"mnuPrintFORM", "document-print", kNoFallback},
    {"mnu_Print_Config", "document-page-setup", kNoFallback},
    {"Copier", "edit-copy", kNoFallback},
    {"mnuClipCOPY", "edit-copy", kNoFallback},
    {"Coller", "edit-paste", kNoFallback},
    {"mnuPasteDDN", "edit-paste", kNoFallback},
    {"mnu_EDIT_Annule", "edit-undo", QStyle::SP_ArrowBack},
    {"Quitter", "application-exit", kNoFallback},
    {"MNUQUIT", "application-exit", kNoFallback},
    {"mnu_EXPLORE_DOS", "folder-open", QStyle::SP_DirOpenIcon},
    {"MNUTOOLSEXPLORE", "folder-open", QStyle::SP_DirOpenIcon},
    {"mnuRESET", "view-refresh", QStyle::SP_BrowserReload},
    {"mnuCALC", "accessories-calculator", kNoFallback},
    {"mnuDEBUG", "preferences-system", kNoFallback},
    {"mnuMANUEL", "help-contents", QStyle::SP_DialogHelpButton},
    {"mnuABOUT", "help-about", QStyle::SP_MessageBoxInformation},
};

const IconName* iconEntry(const char* name)
{
    // A linear search returning the first match. Names not listed give null, which leads to an
    // empty icon name and a null icon.
    for (const IconName& entry : kIcons)
        if (qstrcmp(entry.command, name) == 0)
            return &entry;
    return nullptr;
}

// A menu's icons are looked up in the icon theme the first time it opens: the lookup is a large
// part of the start-up and most menus are never opened in a session.
void setIconsOnFirstOpen(QMenu* menu)
{
    // The menu is the connection's context, so the connection goes away with the menu. The
    // property marks the menu as done, so the theme lookup runs on the first opening only.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        if (menu->property("velmarineIconsSet").toBool())
            return;
        menu->setProperty("velmarineIconsSet", true);
        // Actions that already carry an icon, submenu entries and separators are skipped. An
        // unlisted name gets a null icon and is not retried later.
        for (QAction* a : menu->actions())
            if (a->icon().isNull() && !a->menu() && !a->isSeparator())
                a->setIcon(commandIcon(a->objectName().toLatin1().constData()));
    });
}

// The window's commands by name: those placed before the menus (the risk frames') and those made
// here, found without searching the whole window for each.
using NamedActions = QHash<QString, QAction*>;

// Calls itself for each submenu, passing the same name table down, so a name used anywhere in the
// tree maps to one shared action.
void addCommands(QMainWindow* window, QMenu* menu, const Menu& spec, NamedActions& actions)
{
    setIconsOnFirstOpen(menu);
    // Adds, in table order, every submenu whose "after" field equals the given command name.
    auto addSubmenusAfter = [&](const char* after) {
        for (const Menu& sub : spec.submenus) {
            if (qstrcmp(sub.after, after) != 0)
                continue;
            QMenu* child = menu->addMenu(QString::fromUtf8(sub.caption));
            child->setObjectName(QString::fromLatin1(sub.name));
            child->menuAction()->setObjectName(QString::fromLatin1(sub.name));
            addCommands(window, child, sub, actions);
        }
    };
    for (const Command& c : spec.commands) {
        if (qstrcmp(c.name, "-") == 0) {
            menu->addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(c.name);
        // A reused action keeps its caption, shortcut, check state and visibility: the table's
        // values apply only to actions made here. A name repeated in the tables puts the same
        // action in several menus.
        QAction* a = actions.value(name);
        if (!a) {
            a = new QAction(QString::fromUtf8(c.caption), window);
            a->setObjectName(name);
            actions.insert(name, a);
            // An empty shortcut string leaves the action without a key. PortableText reads
            // "Ctrl+Shift+F12" the same way on every platform.
            if (c.shortcut[0])
                a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut), QKeySequence::PortableText));
            a->setCheckable(c.checkable);
            a->setChecked(c.checked);
            a->setVisible(!c.hidden);
            a->setEnabled(false); // enabled when its command is connected
        }
        menu->addAction(a);
        // A submenu anchored to this command comes right below it, as "Formules" below "Manuel
        // d'utilisation".
        addSubmenusAfter(c.name);
    }
    // Submenus with an empty anchor come last, after every command of the menu.
    addSubmenusAfter("");
}

} // namespace

QString themeIconName(const char* name)
{
    // Gives the freedesktop name, or an empty string for a name not in kIcons.
    const IconName* entry = iconEntry(name);
    return entry ? QString::fromLatin1(entry->theme) : QString();
}

QIcon commandIcon(const char* name)
{
    // The order is: theme icon, then the drawn icon or the style icon. For example "mnuRESET"
    // without a theme "view-refresh" gives the style's SP_BrowserReload, while "Nouveau" without
    // "document-new" gives drawnicons::icon("document-new").
    const IconName* entry = iconEntry(name);
    if (!entry)
        return {};
    const QString theme = QString::fromLatin1(entry->theme);
    if (QIcon::hasThemeIcon(theme))
        return QIcon::fromTheme(theme);
    // Style icons and drawn icons need a widget application. Under a plain core or GUI
    // application, a missing theme icon gives a null icon.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    if (entry->fallback == kNoFallback)
        return drawnicons::icon(theme);
    return QApplication::style()->standardIcon(entry->fallback);
}

void build(QMainWindow* window)
{
    QMenuBar* bar = window->menuBar();
    NamedActions actions;
    // The window's existing actions are indexed first, so the risk frames' commands are reused and
    // not duplicated. If two actions share a name, the first one found is kept.
    for (QAction* a : window->findChildren<QAction*>())
        if (!a->objectName().isEmpty() && !actions.contains(a->objectName()))
            actions.insert(a->objectName(), a);
    for (const Menu& spec : menuBar()) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(spec.caption));
        menu->setObjectName(QString::fromLatin1(spec.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(spec.name));
        // A hidden menu, such as "Mises à Jour", is still built with all its actions, so its
        // commands exist and can be reached by name.
        menu->menuAction()->setVisible(!spec.hidden);
        addCommands(window, menu, spec, actions);
    }
}

QToolBar* buildToolbar(QMainWindow* window, const char* name, const QList<ToolButton>& buttons)
{
    // The bar is only parented to the window; it is not added to it here. Its buttons are new
    // actions, separate from the menu actions of the same meaning.
    auto* bar = new QToolBar(window);
    bar->setObjectName(QString::fromLatin1(name));
    // The text stays the button's face; a small theme icon goes beside it when there is one.
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // 16-pixel icons keep the text the main face of each button.
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    for (const ToolButton& b : buttons) {
        QAction* a = bar->addAction(QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        // Toolbar icons are looked up at once, not on first open like menus, so they show in the
        // first window.
        a->setIcon(commandIcon(b.key));
        a->setToolTip(QString::fromUtf8(b.tooltip));
        a->setEnabled(false);
    }
    return bar;
}

} // namespace mainmenus
