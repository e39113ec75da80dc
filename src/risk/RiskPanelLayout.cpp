// Construction of the risk frames: every control with its name, caption, tooltip, range and
// initial value, laid out in three frames.
#include "risk/RiskPanel.h"

#include "core/ComboTyping.h"
#include "core/FrenchDateEdit.h"
#include "core/HeldWidth.h"
#include "core/ListFiles.h"
#include "core/WidgetProps.h"
#include "model/AdviceRules.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Each factory sets objectName from the member's name, which is how RiskWidgets names every
// control.
QLineEdit* makeLine(QWidget* parent, const char* name, const QString& toolTip = {}, bool readOnly = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(toolTip);
    e->setReadOnly(readOnly);
    if (readOnly)
        e->setFocusPolicy(Qt::ClickFocus); // results: selectable, but no Tab stop
    return e;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const QString& toolTip = {})
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setToolTip(toolTip);
    return l;
}

// Caption beside a field, with the field as buddy for its "&" shortcut.
QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// An editable list takes any typed text; the given entries are added in order, so index 0 is the
// first one.
QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& entries, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert); // typed entries are added by the field's rule
    c->addItems(entries);
    combotyping::install(c);
    return c;
}

// The texts "1" to "10" for Geste, Pare and NombreFoetus; a blank record selects "1" in each.
QStringList oneToTen()
{
    QStringList l;
    for (int i = 1; i <= 10; ++i)
        l << QString::number(i);
    return l;
}

// Every date field is a FrenchDateEdit, handed back through its QDateEdit base.
QDateEdit* makeDate(QWidget* parent, const char* name, const QString& toolTip = {})
{
    auto* d = new FrenchDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setToolTip(toolTip);
    return d;
}

// The range is set before the value, so the value is clamped into the real range: with Qt's
// default range of 0 to 99, sb_MS's starting value of 250 would otherwise have become 99.
QScrollBar* makeSlider(QWidget* parent, const char* name, int min, int max, int page, int value, const QString& toolTip)
{
    auto* s = new QScrollBar(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    s->setSingleStep(1);
    s->setPageStep(page);
    s->setValue(value);
    s->setToolTip(toolTip);
    // A fixed minimum width keeps a short slider usable in a narrow row.
    s->setMinimumWidth(160);
    // Reached by Tab and by a click; the arrows move by the small step, PageUp and PageDown by
    // the large one.
    s->setFocusPolicy(Qt::StrongFocus);
    s->setInvertedControls(false); // Right and PageUp raise the value, as the "+" key does
    return s;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QString& toolTip = {})
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(toolTip);
    return b;
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& title)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// A label whose text changes keeps the width of its longest text in its font.
void holdWidth(QLabel* label, const QStringList& longestTexts)
{
    heldwidth::hold(label, longestTexts);
}

// A computed result: it can be selected with the mouse but takes no Tab stop.
void resultOnly(QWidget* w)
{
    // Tab then skips the field, while a click still puts the cursor in it for selecting and
    // copying.
    w->setFocusPolicy(Qt::ClickFocus);
}

// Tab goes down the form: identity, dating, nuchal measurement, serum result.
void orderTabs(const RiskWidgets& w)
{
    // Reads every widget pointer, so it may only run once all three frames are built; hidden
    // controls are skipped by Tab at run time, and the result fields, which are not in the list,
    // take no Tab stop.
    const QList<QWidget*> order = {
        w.TITRE, w.Nom, w.Prenom, w.Code, w.dt_DDN, w.atcd_T21_Oui, w.atcd_T21_Non, w.RUE, w.VILLE,
        w.Geste, w.Pare, w.NombreFoetus, w.dt_DDR, w.chk_CR, w.Command6, w.DT_DDG,
        w.DT_DATE, w.sb_LCC, w.LCC, w.sb_CN, w.CN,
        w.button_sero, w.chk_marqueurs_nonfaits,
        w.rr_MS, w.Command5, w.Command4, w.Command1, w.Command2, w.Command3, w.sb_MS,
        w.listLABOS, w.chk_MARQUEURS, w.alphaFP, w.betaHCG, w.Estriol, w.DT_SERO};
    // Chains each neighbouring pair, for example TITRE to Nom, then Nom to Prenom, up to DT_SERO.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void makeLargeBold(QWidget* w, int extraPoints = 4)
{
    QFont f = w->font();
    f.setBold(true);
    // pointSize() is -1 for a font sized in pixels; such a font is only made bold, keeping its
    // size.
    if (f.pointSize() > 0)
        f.setPointSize(f.pointSize() + extraPoints);
    w->setFont(f);
}

} // namespace

// Each frame is built with the panel as parent, and every control is stored in m_w before it is
// laid out.
QGroupBox* RiskPanel::buildPatientFrame()
{
    QGroupBox* frame = makeFrame(this, "Frame1", QStringLiteral("Patiente"));
    m_w.Frame1 = frame;

    m_w.TITRE = makeCombo(frame, "TITRE", {QStringLiteral("Mme"), QStringLiteral("Mlle")}, true);
    // Index 0 is "Mme".
    m_w.TITRE->setCurrentIndex(0);
    m_w.Nom = makeLine(frame, "Nom",
                       QStringLiteral("Nom du patient (Pour déprotéger la génération automatique du nom du fichier, double Cliquer)"));
    m_w.Nom->setMaxLength(30);
    m_w.Prenom = makeCombo(frame, "Prenom", {}, true);
    listfiles::holdLongList(m_w.Prenom); // a practice's list holds tens of thousands of names
    m_w.Prenom->setProperty("sorted", true);
    // The first-name field starts empty instead of showing a name from the list.
    m_w.Prenom->setEditText(QString());
    m_w.Code = makeLine(frame, "Code", QStringLiteral("Code distinctif du Type 1G1P 2009"));
    m_w.Code->setMaxLength(10);

    m_w.dt_DDN = makeDate(frame, "dt_DDN");
    m_w.Age = makeLine(frame, "Age", {}, true);
    m_w.RUE = makeLine(frame, "RUE");
    m_w.VILLE = makeLine(frame, "VILLE");
    m_w.Geste = makeCombo(frame, "Geste", oneToTen(), true);
    m_w.Pare = makeCombo(frame, "Pare", oneToTen(), true);
    m_w.NombreFoetus = makeCombo(frame, "NombreFoetus", oneToTen(), true);

    // The two radio buttons are siblings inside Frame3, so Qt makes them exclusive; "Non" is
    // ticked at the start, matching a blank record's history.
    m_w.Frame3 = makeFrame(frame, "Frame3", QStringLiteral("&ATCD T21"));
    m_w.atcd_T21_Oui = new QRadioButton(QStringLiteral("&Oui"), m_w.Frame3);
    m_w.atcd_T21_Oui->setObjectName(QStringLiteral("atcd_T21(0)"));
    m_w.atcd_T21_Non = new QRadioButton(QStringLiteral("&Non"), m_w.Frame3);
    m_w.atcd_T21_Non->setObjectName(QStringLiteral("atcd_T21(1)"));
    m_w.atcd_T21_Non->setChecked(true);
    auto* atcd = new QHBoxLayout(m_w.Frame3);
    atcd->addWidget(m_w.atcd_T21_Oui);
    atcd->addWidget(m_w.atcd_T21_Non);

    m_w.rr_AGE = makeLine(frame, "rr_AGE", QStringLiteral("Risque de T21 à terme selon l'age de la mère"), true);
    makeLargeBold(m_w.rr_AGE);
    m_w.rr_age_1 = makeLine(frame, "rr_age_1", QStringLiteral("Risque de T21 au moment de l'échographie selon l'age de la mère"), true);
    m_w.rr_age_2 = makeLine(frame, "rr_age_2", QStringLiteral("Risque de T21 au moment du triplo test selon l'âge de la mère"), true);
    // The triple-test row of the age risk stays hidden from the start, like those of the nuchal
    // risk.
    m_w.rr_age_2->hide();

    m_w.dt_DDR = makeDate(frame, "dt_DDR");
    m_w.chk_CR = new QCheckBox(QStringLiteral("C.Régul."), frame);
    m_w.chk_CR->setObjectName(QStringLiteral("chk_CR"));
    m_w.Command6 = makeButton(frame, "Command6", QStringLiteral("=>"),
                              QStringLiteral("recalcule la date de conception 14 jours après la date des Règles"));
    m_w.DT_DDG = makeDate(frame, "DT_DDG", QStringLiteral("DDG: Déposez ici la BIOLOGIE DE LA DECLARARTION DE GROSSESSE"));
    m_w.Label_DPA = makeLabel(frame, "Label_DPA", QString(), QStringLiteral("ACC: Déposez ici le COMPRE RENDU DE L'ACCOUCHEMENT"));
    // Sized for a date written as dd/MM/yyyy.
    holdWidth(m_w.Label_DPA, {QStringLiteral("00/00/0000")});

    // Six columns, 0 to 5; the count and dating rows span all of them.
    auto* g = new QGridLayout(frame);
    g->addWidget(m_w.TITRE, 0, 0);
    g->addWidget(caption(frame, QStringLiteral("&Nom :"), m_w.Nom), 0, 1);
    g->addWidget(m_w.Nom, 0, 2);
    g->addWidget(caption(frame, QStringLiteral("Prénom :"), m_w.Prenom), 0, 3);
    g->addWidget(m_w.Prenom, 0, 4);
    g->addWidget(m_w.Code, 0, 5);

    g->addWidget(caption(frame, QStringLiteral("Date de Naissance"), m_w.dt_DDN), 1, 0);
    g->addWidget(m_w.dt_DDN, 1, 1, 1, 2);
    g->addWidget(m_w.Age, 1, 3, 1, 2);
    // The history box spans two rows, beside the birth date and the street.
    g->addWidget(m_w.Frame3, 1, 5, 2, 1);

    g->addWidget(caption(frame, QStringLiteral("Rue"), m_w.RUE), 2, 0);
    g->addWidget(m_w.RUE, 2, 1, 1, 2);
    g->addWidget(caption(frame, QStringLiteral("CP Ville"), m_w.VILLE), 2, 3);
    g->addWidget(m_w.VILLE, 2, 4);

    auto* counts = new QHBoxLayout;
    counts->addWidget(caption(frame, QStringLiteral("Geste :"), m_w.Geste));
    counts->addWidget(m_w.Geste);
    counts->addWidget(caption(frame, QStringLiteral("Pare :"), m_w.Pare));
    counts->addWidget(m_w.Pare);
    counts->addWidget(caption(frame, QStringLiteral("NbreFoet. :"), m_w.NombreFoetus));
    counts->addWidget(m_w.NombreFoetus);
    counts->addStretch();
    g->addLayout(counts, 3, 0, 1, 6);

    auto* dating = new QHBoxLayout;
    dating->addWidget(caption(frame, QStringLiteral("DDR :"), m_w.dt_DDR));
    dating->addWidget(m_w.dt_DDR);
    dating->addWidget(m_w.chk_CR);
    dating->addWidget(m_w.Command6);
    dating->addWidget(caption(frame, QStringLiteral("DDG :"), m_w.DT_DDG));
    dating->addWidget(m_w.DT_DDG);
    dating->addWidget(caption(frame, QStringLiteral("DPA :"), m_w.Label_DPA));
    dating->addWidget(m_w.Label_DPA);
    dating->addStretch();
    g->addLayout(dating, 4, 0, 1, 6);

    // The three age-risk rows stand side by side, two columns each: at term, at the ultrasound,
    // and at the triple test.
    g->addWidget(m_w.rr_AGE, 5, 0, 1, 2);
    g->addWidget(m_w.rr_age_1, 5, 2, 1, 2);
    g->addWidget(m_w.rr_age_2, 5, 4, 1, 2);
    return frame;
}

QGroupBox* RiskPanel::buildNuchalFrame()
{
    QGroupBox* frame = makeFrame(this, "FrameCN", QStringLiteral("Mesure de la clarté Nucale"));
    m_w.FrameCN = frame;

    m_w.DT_DATE = makeDate(frame, "DT_DATE", QStringLiteral("Double Clic pour entrer la date du jour"));
    m_w.JG = makeLine(frame, "JG", QStringLiteral("Nombre de jours de grossesse"), true);
    m_w.Label12 = makeLabel(frame, "Label12", QStringLiteral("DDG"));
    m_w.Label_DDG_PostEcho = makeLabel(frame, "Label_DDG_PostEcho", QStringLiteral("Date Début Grossesse"),
                                       QStringLiteral("Estimation de la date de début de grossesse d'après la LCC"));
    m_w.label_sa_cn = makeLabel(frame, "label_sa_cn", QString(), QStringLiteral("Déposez ici les fichiers de type 12SA"));
    holdWidth(m_w.Label_DDG_PostEcho, {QStringLiteral("Date Début Grossesse"), QStringLiteral("mercredi 00 sept. 0000"),
                                       QStringLiteral("dimanche 00 févr. 0000")});
    holdWidth(m_w.label_sa_cn, {QStringLiteral("00.0 S.A")});

    // The length runs from 38 to 84 mm in 1 mm steps with a page of 5, and starts at 55 mm, the
    // same value as kStartingCrl.
    m_w.sb_LCC = makeSlider(frame, "sb_LCC", 38, 84, 5, 55, QStringLiteral("Placer la valeur de la LCC"));
    m_w.LCC = makeLine(frame, "LCC", QStringLiteral("Longueur cranio caudale (Tapez + ou -)"));
    // "LCC" stands in the field until a length is written into it.
    m_w.LCC->setText(QStringLiteral("LCC"));
    // The translucency is counted in tenths of a millimetre: 5 to 60 is 0.5 to 6.0 mm, and the
    // starting 10 is the 1.0 mm shown as "1" in CN.
    m_w.sb_CN = makeSlider(frame, "sb_CN", 5, 60, 5, 10, QStringLiteral("Placez la valeur de la Clarté Nucale"));
    m_w.CN = makeLine(frame, "CN", QStringLiteral("Epaisseur de la nuque (Tapez + ou -)"));
    m_w.CN->setText(QStringLiteral("1"));
    // Nothing can be typed in LCC and CN: their "+" and "-" keys move the sliders.
    m_w.LCC->setReadOnly(true);
    m_w.CN->setReadOnly(true);

    m_w.Picture4 = new QFrame(frame);
    m_w.Picture4->setObjectName(QStringLiteral("Picture4"));
    m_w.Picture4->setFrameShape(QFrame::StyledPanel);
    m_w.labelCN50 = makeLabel(m_w.Picture4, "labelCN50", QStringLiteral("Nuque Méd / LCC"));
    m_w.LabelMOM = makeLabel(m_w.Picture4, "LabelMOM", QStringLiteral("MoM de Nuque"));
    m_w.LabelDELTA = makeLabel(m_w.Picture4, "LabelDELTA", QStringLiteral("DELTA de Nuque"));
    m_w.LabelLR = makeLabel(m_w.Picture4, "LabelLR", QStringLiteral("Rapport de Vraisemblance"));
    auto* picture = new QVBoxLayout(m_w.Picture4);
    // All four labels are held to the widest of the same four texts, so the panel's lines share
    // one width.
    for (QLabel* l : {m_w.labelCN50, m_w.LabelMOM, m_w.LabelDELTA, m_w.LabelLR}) {
        holdWidth(l, {QStringLiteral("Nuque Médiane d'un Embryon de 00 mm = 0,0 mm"),
                      QStringLiteral("- MoM     = 00,00 (Mesure Rapportée a la Médiane)"),
                      QStringLiteral("- DELTA = -0,00 (Différence avec la Médiane)"),
                      QStringLiteral("- Rapport de vraisemblance : (LR) = 0000,00")});
        picture->addWidget(l);
    }

    // The three rows of the nuchal risk: at term, at the ultrasound and at the triple test, the
    // last one hidden.
    m_w.rr_CN = makeLine(frame, "rr_CN", QStringLiteral("Risque intégré de l'âge par la Nuque à terme"), true);
    makeLargeBold(m_w.rr_CN);
    m_w.rr_cn_1 = makeLine(frame, "rr_cn_1", QStringLiteral("Risque intégré de l'âge par la Nuque au moment de l'échographie"), true);
    m_w.rr_cn_2 = makeLine(frame, "rr_cn_2", QStringLiteral("Risque intégré de l'âge par la Nuque au moment du Triplo Test "), true);
    m_w.rr_cn_2->hide();

    auto* g = new QGridLayout(frame);
    g->addWidget(caption(frame, QStringLiteral("Date de la mesure :"), m_w.DT_DATE), 0, 0);
    g->addWidget(m_w.DT_DATE, 0, 1);
    g->addWidget(m_w.JG, 0, 2);
    auto* ddg = new QHBoxLayout;
    ddg->addWidget(m_w.Label12);
    ddg->addWidget(m_w.Label_DDG_PostEcho);
    ddg->addStretch();
    ddg->addWidget(m_w.label_sa_cn);
    g->addLayout(ddg, 0, 3, 1, 3);

    g->addWidget(caption(frame, QStringLiteral("LCC"), m_w.sb_LCC), 1, 0);
    g->addWidget(m_w.sb_LCC, 1, 1, 1, 2);
    g->addWidget(m_w.LCC, 1, 3);
    g->addWidget(caption(frame, QStringLiteral("CN"), m_w.sb_CN), 2, 0);
    g->addWidget(m_w.sb_CN, 2, 1, 1, 2);
    g->addWidget(m_w.CN, 2, 3);
    g->addWidget(m_w.Picture4, 1, 4, 2, 2);

    g->addWidget(m_w.rr_CN, 3, 0, 1, 2);
    g->addWidget(m_w.rr_cn_1, 3, 2, 1, 2);
    g->addWidget(m_w.rr_cn_2, 3, 4, 1, 2);
    return frame;
}

QWidget* RiskPanel::buildSerumArea()
{
    auto* area = new QWidget(this);
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);

    // Stand-ins shown while the frame is hidden.
    m_w.button_sero = makeButton(area, "button_sero", QStringLiteral("Cliquez ici lorsque vous recevez le triplo test"));
    makeLargeBold(m_w.button_sero, 2);
    m_w.chk_marqueurs_nonfaits = new QCheckBox(QStringLiteral("Marqueurs Non Faits"), area);
    m_w.chk_marqueurs_nonfaits->setObjectName(QStringLiteral("chk_marqueurs_nonfaits"));
    auto* standIns = new QHBoxLayout;
    // Stretch factor 1 lets the button take the width the checkbox leaves free.
    standIns->addWidget(m_w.button_sero, 1);
    standIns->addWidget(m_w.chk_marqueurs_nonfaits);
    areaLayout->addLayout(standIns);

    QGroupBox* frame = makeFrame(area, "FrameSERO", QStringLiteral("Résultat des Marqueurs Sériques"));
    m_w.FrameSERO = frame;
    areaLayout->addWidget(frame);

    m_w.rr_MS = makeLine(frame, "rr_MS", QStringLiteral("TRIPLO-TEST: Déposez ici le résulytat du Triplo Test"));
    m_w.rr_MS->setText(QStringLiteral("MS"));
    makeLargeBold(m_w.rr_MS);
    widgetprops::setColours(m_w.rr_MS, QColor(0, 0, 255), QColor(255, 255, 255));

    // Side by side with no spacing, the captions "1", "0", "0", "0", "0" read as 10000; each
    // button stands for the power of ten named in its tooltip.
    m_w.Command5 = makeButton(frame, "Command5", QStringLiteral("1"), QStringLiteral("Triplo test à 1"));
    m_w.Command4 = makeButton(frame, "Command4", QStringLiteral("0"), QStringLiteral("Triplo test à 10"));
    m_w.Command1 = makeButton(frame, "Command1", QStringLiteral("0"), QStringLiteral("Triplo test à 1/100"));
    m_w.Command2 = makeButton(frame, "Command2", QStringLiteral("0"), QStringLiteral("Triplo test à 1/1000"));
    m_w.Command3 = makeButton(frame, "Command3", QStringLiteral("0"),
                              QStringLiteral("Triplo test à 1/10000 (même  action si double clic)"));
    auto* scale = new QHBoxLayout;
    scale->setSpacing(0);
    for (QPushButton* b : {m_w.Command5, m_w.Command4, m_w.Command1, m_w.Command2, m_w.Command3}) {
        b->setFixedWidth(24);
        scale->addWidget(b);
    }

    // From 1 to 10000, so the denominator is never zero; the page step is 100 and the start is
    // 250, the value of kSerumSliderStart.
    m_w.sb_MS = makeSlider(frame, "sb_MS", 1, 10000, 100, 250,
                           QStringLiteral("Placez la valeur du risque intégré de l'age sachant les marqueurs sériques (Saisie au clavier dans la case au dessus conseillée)"));
    m_w.RV_MS = makeLine(frame, "RV_MS", QStringLiteral("Rapport de Vraisemblance du Triplo Test (= Risque de l'age / TriploTest)"), true);

    m_w.listLABOS = makeCombo(frame, "listLABOS", {}, true);
    listfiles::holdLongList(m_w.listLABOS);
    m_w.listLABOS->setToolTip(QStringLiteral("Entrez le nom d'un Labo (validez avec TAB)"));
    // "Labo" stands in the field until a laboratory is chosen.
    m_w.listLABOS->setEditText(QStringLiteral("Labo"));

    // The checkbox and the markers box share the caption "&Marqueurs"; the box starts hidden.
    m_w.chk_MARQUEURS = new QCheckBox(QStringLiteral("&Marqueurs"), frame);
    m_w.chk_MARQUEURS->setObjectName(QStringLiteral("chk_MARQUEURS"));
    m_w.cadre_MARQUEURS = makeFrame(frame, "cadre_MARQUEURS", QStringLiteral("&Marqueurs"));
    auto* markers = new QHBoxLayout(m_w.cadre_MARQUEURS);
    // The pointer is taken by reference so the lambda fills the member of m_w itself.
    auto addMarker = [&](QLineEdit*& field, const char* name, const QString& text) {
        field = makeLine(m_w.cadre_MARQUEURS, name);
        // The mask requires one digit, a point and two digits, shown as "_" while blank, which
        // fits the markers' default "0.00".
        field->setInputMask(QStringLiteral("9.99;_"));
        field->setMaximumWidth(60);
        markers->addWidget(caption(m_w.cadre_MARQUEURS, text, field));
        markers->addWidget(field);
    };
    addMarker(m_w.alphaFP, "alphaFP", QStringLiteral("Marqueur Alpha"));
    addMarker(m_w.betaHCG, "betaHCG", QStringLiteral("Marqueur Bêta"));
    addMarker(m_w.Estriol, "Estriol", QStringLiteral("Estriol"));
    m_w.cadre_MARQUEURS->hide();

    m_w.DT_SERO = makeDate(frame, "DT_SERO", QStringLiteral("Entrez la date de réalisation du Triplo Test"));
    m_w.Label_sa_TRI = makeLabel(frame, "Label_sa_TRI", QStringLiteral("Non défini"),
                                 QStringLiteral("Calcul de l'age gestationnel le jour du triplo test"));
    holdWidth(m_w.Label_sa_TRI, {QStringLiteral("Hors Normes: 14 < SA < 17"), QStringLiteral("00,0 S.A")});

    // The three integrated rows are made without readOnly, and resultOnly then removes their Tab
    // stop.
    m_w.rr_RI = makeLine(frame, "rr_RI", QStringLiteral("Risque intégré après Triplotest à terme"));
    m_w.rr_RI->setText(QStringLiteral("0"));
    makeLargeBold(m_w.rr_RI);
    m_w.rr_ri_1 = makeLine(frame, "rr_ri_1", QStringLiteral("Risque intégré après Triplotest au moment de l'échographie (donnée rétroactive)"));
    m_w.rr_ri_1->setText(QStringLiteral("0"));
    m_w.rr_ri_2 = makeLine(frame, "rr_ri_2", QStringLiteral("Risque intégré après Triplotest au moment du Triplotest"));
    m_w.rr_ri_2->setText(QStringLiteral("0"));
    m_w.rr_ri_2->hide();
    for (QWidget* r : {static_cast<QWidget*>(m_w.rr_RI), static_cast<QWidget*>(m_w.rr_ri_1), static_cast<QWidget*>(m_w.rr_ri_2)})
        resultOnly(r);

    auto* g = new QGridLayout(frame);
    g->addWidget(new QLabel(QStringLiteral("Entrez le quotient des marqueurs sériques"), frame), 0, 0, 1, 4);
    auto* entry = new QHBoxLayout;
    entry->addWidget(caption(frame, QStringLiteral("1 sur"), m_w.rr_MS));
    entry->addWidget(m_w.rr_MS);
    entry->addLayout(scale);
    entry->addWidget(caption(frame, QStringLiteral("RV"), m_w.RV_MS));
    entry->addWidget(m_w.RV_MS);
    g->addLayout(entry, 1, 0, 1, 6);
    g->addWidget(m_w.sb_MS, 2, 0, 1, 6);

    g->addWidget(caption(frame, QStringLiteral("Laboratoire"), m_w.listLABOS), 3, 0);
    g->addWidget(m_w.listLABOS, 3, 1, 1, 2);
    g->addWidget(m_w.chk_MARQUEURS, 3, 3);
    g->addWidget(m_w.cadre_MARQUEURS, 4, 0, 1, 6);

    g->addWidget(caption(frame, QStringLiteral("Date Sérologie"), m_w.DT_SERO), 5, 0);
    g->addWidget(m_w.DT_SERO, 5, 1);
    g->addWidget(caption(frame, QStringLiteral("Age Gestationnel"), m_w.Label_sa_TRI), 5, 2);
    g->addWidget(m_w.Label_sa_TRI, 5, 3);

    // The method note is hidden at the start, above the integrated rows.
    m_w.label_RI_methode = makeLabel(frame, "label_RI_methode", QStringLiteral("Risque intégré : ") + risktexts::integratedMethodNote());
    m_w.label_RI_methode->setWordWrap(true);
    m_w.label_RI_methode->hide();
    g->addWidget(m_w.label_RI_methode, 6, 0, 1, 6);
    g->addWidget(m_w.rr_RI, 7, 0, 1, 2);
    g->addWidget(m_w.rr_ri_1, 7, 2, 1, 2);
    g->addWidget(m_w.rr_ri_2, 7, 4, 1, 2);

    frame->hide();
    // Called last because the tab order takes in the controls of all three frames.
    orderTabs(m_w);
    return area;
}

// The nuchal action starts ticked because FrameCN is shown; the Sérotest action starts unticked
// because FrameSERO starts hidden.
void RiskPanel::createViewActions()
{
    m_mnuAffCn = new QAction(QStringLiteral("Mesure de la Nuque"), this);
    m_mnuAffCn->setObjectName(QStringLiteral("mnu_AFF_CN"));
    m_mnuAffCn->setCheckable(true);
    m_mnuAffCn->setChecked(true);

    m_mnuViewSero = new QAction(QStringLiteral("Sérotest"), this);
    m_mnuViewSero->setObjectName(QStringLiteral("mnuVIEWSERO"));
    m_mnuViewSero->setCheckable(true);
    // As for any QAction, F4 works only once the action has been added to a visible widget, such
    // as the main window's menu.
    m_mnuViewSero->setShortcut(QKeySequence(Qt::Key_F4));
}
