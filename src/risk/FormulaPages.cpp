/*
 * Holds the fixed French texts of the formula window and of the principle message box. formulaPage
 * compares the command name against the eight names of formulaCommands and builds a FormulaPage
 * from literal strings, joining multi-line fields with CRLF through lines; any other name gives
 * nullopt. Two helpers supply the shared pieces: the integrated-risk help line and the nuchal
 * arguments used by both the delta and MoM pages. onlineHelpAddress returns the same address that
 * those pages quote.
 */
#include "risk/FormulaPages.h"

#include <QStringList>

namespace formulas {

namespace {

// Each part is read as UTF-8 so the accented literals keep their characters. The parts are joined
// with CRLF and no trailing separator, and an empty part yields a blank line.
QString lines(std::initializer_list<const char*> parts)
{
    QStringList out;
    for (const char* p : parts)
        out << QString::fromUtf8(p);
    return out.join(QStringLiteral("\r\n"));
}

// A single literal serves the help pages, the combined-risk formula text and onlineHelpAddress, so
// these can never differ.
const char* const kHelpAddress = "https://www.velmarine.fr/aide/";

// Source field of the combined-risk page: a description line, then the help address on a line of
// its own.
QString integratedRiskPage()
{
    return lines({"Aide en ligne du Velmarine : le risque intégré de trisomie 21 (l'auteur du programme)", kHelpAddress});
}

// Arguments shared by the delta and MoM pages, so an edit here changes both; the empty part puts a
// blank line before the pointer to the help topic.
QString nuchalArguments()
{
    return lines({"Nuque Mesurée = Mesure réelle en mm de la Nuque a l'échographie (précision a 1 décimale)",
                  "Nuque Médiane = Nuque théorique attendue en mm pour un embryon de cette longueur", "",
                  "Cf Rubrique Aide : Calcul de la Nuque Médiane"});
}

} // namespace

// This is the menu order. FormulaCommands binds every name here to showFormula, so a name added
// here needs a matching branch in formulaPage, or its command does nothing.
QStringList formulaCommands()
{
    return {QStringLiteral("mnuT21_AGE"), QStringLiteral("mnu_CNMED"), QStringLiteral("mnu_RCOMBI"), QStringLiteral("mnu_DELTA"),
            QStringLiteral("mnu_MOM"),    QStringLiteral("mnu_LR"),    QStringLiteral("mnu_RVMS"),   QStringLiteral("MNUMED")};
}

std::optional<FormulaPage> formulaPage(const QString& command)
{
    // Names are matched by exact, case-sensitive comparison; a differently cased name falls
    // through to nullopt.
    if (command == QLatin1String("mnuT21_AGE"))
        return FormulaPage{
            QStringLiteral("Calcul du Risque de Trisomie à partir de l'âge maternel"),
            lines({"Hecht CA, Hook EB.", "The imprecision in rates of Down syndrome by 1-year maternal age intervals:",
                   "A critical analysis of rates used in biochemical screening.", "Prenat Diagn 1994; 14:729-38"}),
            QStringLiteral("P = 0.0005907 + EXP(-5.182617 - 0.6321469 * mAGE + 0.025215 * mAGE * mAGE - 0.0002285 * mAGE * mAGE * mAGE)"),
            lines({"mAge = Age de la mère", "TYPE: Nombre réel ( p.e 20 et 6 mois = 20,5)", "P est la Probabilité de Trisomie",
                   "F la Fréquence estl'inverse de P (1 sur XXX) et se calcule ainsi => F = 1 / P"}),
            QStringLiteral("Il est conseillé de calculer l'âge maternel en *jours* puis de le diviser par 365 pour éviter le défaut "
                           "d'arrondi lié a la longueur inégale des mois dans une année et a la longueur inégale des années"),
            false};
    // The formula is text in the form it is displayed, including a Format call and ^ for powers;
    // the window shows it and never evaluates it.
    if (command == QLatin1String("mnu_CNMED"))
        return FormulaPage{
            QStringLiteral("Calcul de la Nuque Médiane théorique à partir de la LCC mesurée"),
            lines({"Article de référence sur les paramètres du dépistage par la clarté nucale :",
                   "Correct estimation of parameters for ultrasound nuchal translucency screening.", "PrenatDiagn 1998; 18: 519-21"}),
            QStringLiteral("Format(10 ^ ((-0.3599 + (0.0127 * LCC)) - (0.000058 * LCC ^ 2)), \"0.0\")"),
            lines({"LCC = Longueur Crânio-Caudale de l'Embryon en mm",
                   "TYPE: Nombre Entier (integer) il n'est pas d'usage de mesurer l'embryon au dixième de mm",
                   "Le signe ^ désigne l'élévation à la puissance (10 ^ 2 = 100)"}),
            lines({"La valeur retournée est un décimal qui correspond a la médiane statistique des nuques habituelles pour des "
                   "embryons de cette taille",
                   "(p.e La médiane des nuques quand l'Embryon mesure 62 mm est de 1,6 mm)",
                   "L'instruction 'format' permet de n'afficher qu'1 seule décimale sans modifier sa valeur réelle"}),
            false};
    // The advice's worked numbers agree with each other: a frequency of 1/1000 is probability
    // 0.001, times an LR of 2 gives 0.002, and 1 / 0.002 = 500, hence 1/500.
    if (command == QLatin1String("mnu_RCOMBI"))
        return FormulaPage{
            QStringLiteral("Application du LR pour recalculer le risque combiné"), integratedRiskPage(),
            lines({"=> Risque Combiné = Ancien Risque / LR", "", "Ou encore", "", "=> Probabilité Combinée = Ancienne Probabilité * LR", "",
                   kHelpAddress}),
            lines({"Ancien Risque = Risque Lié a l'age maternel", "LR = LikeLihood ratio cf ce terme et son calcul dans l'aide",
                   "Risque combiné = risque recalculé après intégration de la mesure de la nuque foetale",
                   "P.e une fréquence de 1/1000 correspond a une probabilité de 1 / 1000 = 0,001"}),
            lines({"Le risque correspond a la FREQUENCE d'apparition de la maladie exprimée par le Rapport 1 sur Population ",
                   "P.e si la fréquence de Trisomie F=1/1000 et que le LR=2, alors le Risque (ou fréquence relative) combinée "
                   "FF=1/500 (car 500=1000/2)",
                   "La probabilité étant l'inverse de la fréquence, le calcul de la P.combinée se fait ainsi",
                   "P = 0,001 * 2 = 0,002 soit 1 / 0,002 = 1/500"}),
            false};
    if (command == QLatin1String("mnu_DELTA"))
        return FormulaPage{
            QStringLiteral("Calcul du DELTA de la Nuque mesurée"),
            QStringLiteral("Le delta est le Symbole Savant de la DIFFERENCE entre 2 mesures obtenue par simple soustraction arytmétique"),
            QStringLiteral("Nuque Mesurée - Nuque Médiane"), nuchalArguments(),
            lines({"Si le DELTA est positif le risque augmente", "S'il est négatif ou Nul le risque diminue"}), false};
    // For example, a measured translucency of 2.4 mm against a median of 1.6 mm gives a MoM of 2.4
    // / 1.6 = 1.5, above 1, which the advice reads as a higher risk.
    if (command == QLatin1String("mnu_MOM"))
        return FormulaPage{
            QStringLiteral("Calcul du Multiple de la Médiane de la mesure de Nuque"),
            lines({"Le Mom ou Multiple de la Médiane est le Symbole Savant du Rapport de Grandeur entre 2 mesures",
                   "Le MoM est obtenu par simple DIVISION arytmétique",
                   "C'est le comparateur d'une Valeur réelle 'par rapport' a sa référence Théorique"}),
            QStringLiteral("Nuque Mesurée / Nuque Médiane"), nuchalArguments(),
            lines({"Si le MoM  est supérieur a 1 (rapport positif) le risque augmente, car la mesure est 'plus grande par rapport' a "
                   "ce qu'on attendait",
                   "S'il est Négatif ou Nul le risque diminue"}),
            false};
    // Read as written, the displayed LR text gives, for a MoM of 1: Log(1) = 0, so Zu = 0, Zd =
    // -0.305 / 0.235 ≈ -1.298, and LR = 0.511 × exp(-0.842) ≈ 0.22.
    if (command == QLatin1String("mnu_LR"))
        return FormulaPage{
            QStringLiteral("Calcul le LikeLihood Ratio à partir du MoM"),
            lines({"Cuckle HS, Wald NJ, Thompson SG.",
                   "Estimating a woman's risk of having a pregnancy associated with Down's syndrome using her age and serum "
                   "alpha-fetoprotein level.Br J Obstet Gynaecol 1987; 94:387-402",
                   "Aide en ligne du Velmarine : le risque intégré de trisomie 21 (l'auteur du programme)", kHelpAddress}),
            lines({"Zd = ((0.434294481903252 * (Log(MoM))) - 0.305) / 0.235", "Zu = (0.434294481903252 * (Log(MoM))) / 0.12",
                   "LR = (0.12 / 0.235) * EXP(-0.5 * (pow(Zd, 2) - pow(Zu, 2)))", "",
                   "pow(Zd, 2) se lit Zd à la puissance 2 : Zd ^ 2 ou encore Zd * Zd"}),
            lines({"MoM = le Multiple de la Médiane calculée d'apres le rapport entre la Mesure de la Nuque et sa Valeur Théorique",
                   "Cf Rubrique Aide : Calcul du MoM"}),
            QStringLiteral("Cette formule étant particulièrement complexe je l'ai laissée telle quelle"), false};
    // Source, arguments and advice are empty here; showPage still writes them, which clears
    // whatever the previous page had shown.
    if (command == QLatin1String("mnu_RVMS"))
        return FormulaPage{QStringLiteral("Calcul du Rapport de Vraisemblance du TriploTest"), {},
                           QStringLiteral("Risque de l'age divisé par Triplotest"), {}, {}, false};
    // This is the only page with tallFormula set: its long definition sits in the formula box at
    // twice the usual height, while arguments and advice stay empty.
    if (command == QLatin1String("MNUMED"))
        return FormulaPage{
            QStringLiteral("Définition de la Médiane Statistique"),
            QStringLiteral("D'après la définition de la médiane donnée par l'encyclopédie libre Wikipédia (article « Médiane (statistiques) »)"),
            lines({"La médiane est la valeur qui partage une série de mesures rangées par ordre croissant en deux moitiés de même "
                   "effectif : autant de mesures lui sont inférieures que de mesures lui sont supérieures.",
                   "",
                   "Exemple : pour les nuques 1,1 - 1,3 - 1,6 - 1,8 - 2,4 mm, la médiane est 1,6 mm (deux mesures au-dessous, deux "
                   "au-dessus).",
                   "Pour un nombre pair de mesures, la médiane est la moyenne des deux valeurs centrales : 1,1 - 1,3 - 1,6 - 1,8 donne "
                   "1,45 mm.",
                   "",
                   "Contrairement à la moyenne, la médiane n'est pas déplacée par quelques valeurs extrêmes : c'est pourquoi on "
                   "compare une mesure à la médiane (MoM) plutôt qu'à la moyenne."}),
            {}, {}, true};
    // Reached by every name not listed in formulaCommands.
    return std::nullopt;
}

QString principleTitle()
{
    return QStringLiteral("Principe et Algorithme de calcul de risque");
}

QString principleText()
{
    // The seven steps, then which rules the advice follows.
    const QString steps =
        lines({"1.  Je mesure la LCC", "2. Le programme calcule la Nuque idéale pour cette LCC (Nuque médiane dite CN_50)",
               "3. Je mesure la Nuque de l'Embryon (CN)",
               "4. Le programme calcule le MoM de cette mesure (Multiple de la Nuque Médiane (CN / CN_50)",
               "5. A partir du MoM, le programme Calcule la pertinence du signe par le truchement du Fameux LR (ou Rapport de "
               "Vraisemblance)",
               "6. Le LR est enfin appliqué soit au risque de l'age, soit au triplotest par une simple division pour obtenir le "
               "Risque Intégré",
               "7. Enfin la formule de Vestrago permet accessoirement de rectifier le risque en déduisant tous les mois les pertes "
               "foetales spontanées qui modifient sans cesse la population de référence, bien que le risque à terme tout seul "
               "soit déjà largement suffisant pour nous embrouiller :'-))"});
    // The advice on which counselling rules apply follows after a blank line, giving one
    // CRLF-separated text for the message box.
    return steps
        + QStringLiteral("\r\n\r\nLe conseil affiché (Outils > Options, onglet Démarrage, \"Conseil affiché\") suit au choix :\r\n"
                         "- le conseil historique du programme : les règles de 2009 (amniocentèse recommandée sous 1/250, "
                         "échographie par un référent jusqu'à 1/800) ;\r\n"
                         "- le \"Parcours 2018 (ADNlc)\" : l'arrêté du 14 décembre 2018 (sous 1/1000, pas de test "
                         "complémentaire ; de 1/1000 à 1/51, ADNlc T21 ; à partir de 1/50, caryotype foetal, l'ADNlc restant "
                         "possible d'abord). Le risque combiné du premier trimestre rendu par le laboratoire inclut déjà la "
                         "clarté nucale : il ne doit pas être multiplié une seconde fois par le LR de la nuque. Avec ce parcours, le "
                         "conseil suit le risque du laboratoire tel qu'il est saisi ; le risque intégré reste affiché, calculé "
                         "selon la méthode de 2009, sans conseil.");
}

QString onlineHelpAddress()
{
    // Built from the same literal that the help pages embed.
    return QString::fromLatin1(kHelpAddress);
}

} // namespace formulas
