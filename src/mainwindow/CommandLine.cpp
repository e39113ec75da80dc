/*
 * Turns the window's command line into an Options value with QCommandLineParser. The program's own
 * options are declared visibly, and the toolkit's options are declared hidden, so the parser
 * consumes them instead of refusing them or taking them as a record path. Any parse failure
 * becomes a Refuse action with a French message: an unknown option first, then a missing value,
 * then a general message. Help outranks version, and both end parsing before the script, log and
 * record path are read; usage and versionText supply the texts the caller prints.
 */
#include "mainwindow/CommandLine.h"

#include "Version.h"

#include <QCommandLineParser>

namespace commandline {

namespace {

// Options the toolkit reads from the same command line; they must not be refused here.
const QStringList& toolkitOptionsWithValue()
{
    // Each name gets a value, so "-style fusion" consumes "fusion" as the style's value rather
    // than leaving it as part of the record path.
    static const QStringList names = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("style"), QStringLiteral("stylesheet"),
        QStringLiteral("session"), QStringLiteral("display"), QStringLiteral("geometry"),
        QStringLiteral("title"),
    };
    return names;
}

const QStringList& toolkitFlags()
{
    // Declared without a value, so the argument after "-reverse" stays a positional one.
    static const QStringList names = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                      QStringLiteral("nograb"), QStringLiteral("dograb"),
                                      QStringLiteral("sync")};
    return names;
}

// Setting a value name is what makes the parser take the next argument as this option's value.
QCommandLineOption hidden(const QString& name, bool withValue)
{
    QCommandLineOption o(name);
    if (withValue)
        o.setValueName(QStringLiteral("valeur"));
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    return o;
}

// An option name as the user typed it, terminal control characters shown as "?".
QString shownOption(const QString& name)
{
    // A one-character name gets one dash and any longer name gets two: "x" gives "-x" and "foo"
    // gives "--foo".
    QString shown = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    // Control characters become "?" so the refusal message cannot send escape sequences to the
    // terminal, e.g. an ESC in the name prints as "?".
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'?';
    return shown;
}

// The option a missing value belongs to: the last argument when it takes one.
QString optionMissingValue(const QStringList& arguments)
{
    // The size must exceed 1 because arguments[0] is the program itself. Only an exact "--script"
    // or "--log" in last place counts as a missing value.
    const QString last = arguments.size() > 1 ? arguments.constLast() : QString();
    return last == u"--script" || last == u"--log" ? last : QString();
}

} // namespace

Options parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-platform" is one word, as the toolkit reads it; "-h" and "-v" stay short options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption script(QStringLiteral("script"), QString(), QStringLiteral("FICHIER"));
    const QCommandLineOption log(QStringLiteral("log"), QString(), QStringLiteral("FICHIER"));
    parser.addOptions({help, version, script, log});
    for (const QString& name : toolkitOptionsWithValue())
        parser.addOption(hidden(name, true));
    for (const QString& name : toolkitFlags())
        parser.addOption(hidden(name, false));

    Options o;
    // An unknown option is reported before a missing value, e.g. "velmarine --foo" gives "option
    // inconnue : --foo".
    if (!parser.parse(arguments)) {
        o.action = Action::Refuse;
        const QStringList unknown = parser.unknownOptionNames();
        const QString missing = optionMissingValue(arguments);
        if (!unknown.isEmpty())
            o.error = QStringLiteral("option inconnue : %1").arg(shownOption(unknown.constFirst()));
        else if (!missing.isEmpty())
            o.error = QStringLiteral("%1 attend un fichier").arg(missing);
        else
            o.error = QStringLiteral("arguments incorrects");
        return o;
    }
    // With both -h and -v given, help wins.
    if (parser.isSet(help)) {
        o.action = Action::ShowHelp;
        return o;
    }
    if (parser.isSet(version)) {
        o.action = Action::ShowVersion;
        return o;
    }
    o.script = parser.value(script);
    o.log = parser.value(log);
    // The positionals, including any after "--", are joined with single blanks and their double
    // quotes removed: the arguments Mon and "Dossier.t21" give Mon Dossier.t21. With no
    // positionals the path is empty.
    o.recordPath = parser.positionalArguments().join(QLatin1Char(' ')).remove(QLatin1Char('"'));
    return o;
}

// The batch options listed here are not declared in parse, which would refuse them as unknown; run
// checks for them before parse is called.
QString usage()
{
    return QStringLiteral(
        "Usage : velmarine [options] [FICHE.t21]\n"
        "Risque intégré de trisomie 21 et suivi de grossesse.\n"
        "\n"
        "Options :\n"
        "  FICHE.t21                      ouvre cette fiche au démarrage\n"
        "  --script FICHIER [--log FICHIER]\n"
        "                                 joue une session scriptée (journal dans --log)\n"
        "  --report FICHE.t21             rapport texte sur la sortie standard\n"
        "  --html FICHE.t21 DOSSIER       les deux feuilles HTML dans DOSSIER\n"
        "  --hprim FICHE.t21 SORTIE.HPM   le fichier HPRIM\n"
        "  --rtf-text FICHIER.rtf         le texte d'un fichier RTF\n"
        "  --letter MODELE.rtf FICHE.t21 SORTIE.rtf\n"
        "                                 le courrier du modèle rempli pour la fiche\n"
        "  -h, --help                     affiche cette aide\n"
        "  -v, --version                  affiche la version\n"
        "  --                             la suite est le chemin de la fiche, même avec un tiret\n"
        "\n"
        "Les rapports (--report, --html, --hprim, --rtf-text, --letter) n'ouvrent aucune fenêtre.\n"
        "Voir aussi : man velmarine\n");
}

QString versionText()
{
    return QStringLiteral("velmarine %1.%2.%3")
        .arg(VELMARINE_VERSION_MAJOR)
        .arg(VELMARINE_VERSION_MINOR)
        .arg(VELMARINE_VERSION_PATCH);
}

} // namespace commandline
