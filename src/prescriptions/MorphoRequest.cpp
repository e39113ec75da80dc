/*
 * Builds the morphology request sheet on top of `RequestSheet`. `buildBody` lays out fixed texts
 * and three group boxes, and it names the labels that `fillBody` later finds by object name.
 * `buildMenus` wires the file menu and the menu-bar commands, mostly to `RequestSheet` actions and
 * to `SheetNavigation`. `fillBody` writes the exam date, the pregnancy dating and the nuchal
 * measurement from a `PregnancySnapshot`. The constructor builds the body before anything can fill
 * it, since the named labels must exist first.
 */
#include "prescriptions/MorphoRequest.h"

#include "core/MenuCommands.h"
#include "core/OpenRecord.h"
#include "model/TextForms.h"

#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>

namespace prescriptions {

namespace {

SheetSpec morphoSpec()
{
    SheetSpec spec;
    spec.objectName = QStringLiteral("Frm_MORPHO");
    spec.title = QStringLiteral("Demande d'échographie de Morphologie du 5° mois");
    spec.section = QStringLiteral("ORDO_MORPHO");
    // The sheet is not given a fixed size, unlike the header editor's fixed window.
    spec.fixedSize = false;
    return spec;
}

struct AdviceLine {
    const char* text;
    bool bold;
};

const AdviceLine kAdvice[] = {
    {"N'utilisez pas de produits pour les vergetures ", true},
    {"Ces produits sont complètement inefficaces", false},
    {"Ils gênent considérablement à la bonne visibilté de votre bébé", false},
    {"Et aucune étude sérieuse ne garantit leur inocuité", false},
    {"N'utilisez pas de gel douche dans les jours qui précèdent l'examen ", true},
    {"Ces produits recouvrent votre peau de silicones qui gênent considérablement à la bonne visibilté du bébé", false},
    {"N'emmenez ni vos amis ni vos enfants", true},
    {"Cet examen n'est pas un spectacle", false},
    {"La présence du père de l'enfant est souhaitable et recommandée ", false},
};

} // namespace

MorphoRequest::MorphoRequest(OpenRecord& record, SheetNavigation& nav)
    : RequestSheet(record, nav, morphoSpec())
{
    buildBody();
    buildMenus();
    enablePlaceClick();
    acceptDocuments(QStringLiteral("MORPHO_"));
}

void MorphoRequest::buildBody()
{
    QWidget* p = page();
    // A bold copy of the window's font at the same size, shared by every bold label below.
    const QFont bold = sized(font(), font().pointSizeF(), true);

    QLabel* title = addLabel(p, QStringLiteral("Label4(1)"), QStringLiteral("ECHOGRAPHIE DE MORPHOLOGIE FOETALE DU 5° MOIS (22 SA) "),
                             kContentLeft, 2820, kContentWidth, 480);
    title->setFont(sized(font(), 12, true));
    title->setAlignment(Qt::AlignCenter);
    setReversed(title);
    setBoxed(title, true);
    addPatientLine(3480);

    const char* intro[] = {"Etant donné la pénurie des échographistes", "Veuillez prendre votre rendez-vous très en avance",
                           "Pensez à emmener votre carnet de maternité avec vous (prise de sang, écho de 12 SA et Triplotest)"};
    // Lines sit at 4080, 4410 and 4740, so the last ends at 5040, above the DOSSIER box at 5200;
    // only the first line stays plain.
    for (int i = 0; i < 3; ++i) {
        QLabel* lb = addLabel(p, QStringLiteral("Label1(%1)").arg(i), QString::fromUtf8(intro[i]), kContentLeft, 4080 + i * 330,
                              kContentWidth, 300);
        if (i > 0)
            lb->setFont(bold);
        fitToWidth(lb);
    }

    auto* dossier = new QGroupBox(QStringLiteral("DOSSIER"), p);
    dossier->setObjectName(QStringLiteral("Frame2"));
    place(dossier, kContentLeft, 5200, kContentWidth, 1500);
    // These three labels start empty, and `fillBody` fills them by their object names.
    addLabel(dossier, QStringLiteral("ddg"), QString(), 240, 330, 9500, 300)->setFont(bold);
    addLabel(dossier, QStringLiteral("echo1"), QString(), 240, 690, 9500, 300);
    addLabel(dossier, QStringLiteral("triplo"), QString(), 240, 1050, 9500, 300);

    auto* advice = new QGroupBox(QStringLiteral("Conseils"), p);
    advice->setObjectName(QStringLiteral("Frame3"));
    place(advice, kContentLeft, 6900, kContentWidth, 3600);
    int top = 330;
    int n = 0;
    // Worked positions in twips: the first line is at 330, the next three at 660–1320, the second
    // bold line at 1650 + 120 = 1770, the third bold line at 2550, and the last at 3210, ending at
    // 3510 inside the 3600-high box.
    for (const AdviceLine& line : kAdvice) {
        // `n > 0` keeps the extra gap off the first group.
        if (line.bold && n > 0)
            top += 120; // a little room before each group
        QLabel* lb = addLabel(advice, QStringLiteral("Label2(%1)").arg(n++), QString::fromUtf8(line.text), 240, top, 9500, 300);
        if (line.bold)
            lb->setFont(bold);
        fitToWidth(lb);
        top += 330;
    }

    // The rule lies between the advice box, which ends at 6900 + 3600 = 10500, and the
    // recommendations box at 10980.
    addRule(10740, 4);

    auto* frame = new QGroupBox(QStringLiteral("Recommandations"), p);
    frame->setObjectName(QStringLiteral("Frame1"));
    place(frame, kContentLeft, 10980, kContentWidth, 1200);
    addLabel(frame, QStringLiteral("Label3"), QStringLiteral("L'échographie de Morphologie est à réaliser"), 240, 480, 4500, 330);
    // Empty until `fillBody` puts the exam date in it.
    QLabel* date = addLabel(frame, QStringLiteral("Label_date"), QString(), 4560, 400, 5200, 480);
    date->setFont(sized(font(), 13.5, true));
    date->setAlignment(Qt::AlignCenter);
    setReversed(date);
}

void MorphoRequest::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("mnuFichier"));
    connect(addMenuCommand(this, file, QStringLiteral("mnuMEMEO"), QStringLiteral("&Mémo"), QKeySequence(Qt::CTRL | Qt::Key_F2)),
            &QAction::triggered, this, [this] { nav().openMemo(QStringLiteral("MORPHO")); });
    file->addSeparator();
    connect(addMenuCommand(this, file, QStringLiteral("mnuENT"), QStringLiteral("&Editer Entêtes"), QKeySequence(Qt::Key_F2)),
            &QAction::triggered, this, [this] { nav().openHeaderEditor(false); });
    connect(addMenuCommand(this, file, QStringLiteral("mnuENT_MAJP"), QStringLiteral("&Mettre à Jour"), QKeySequence(Qt::Key_F5)),
            &QAction::triggered, this, &RequestSheet::openSheet);
    file->addSeparator();
    QMenu* ordos = file->addMenu(QStringLiteral("ORDOS"));
    ordos->setObjectName(QStringLiteral("mnuORDOS"));
    // The ORDOS item and the "<== Triplo Test" menu-bar command both lead to the consent sheet.
    connect(addMenuCommand(this, ordos, QStringLiteral("mnuTriplo"), QStringLiteral("TriploTest"), QKeySequence(Qt::CTRL | Qt::Key_T)),
            &QAction::triggered, this, &MorphoRequest::toConsent);
    file->addSeparator();
    connect(addMenuCommand(this, file, QStringLiteral("mnu_Print_CFG"), QStringLiteral("&Configurer l'Impression")), &QAction::triggered,
            this, &RequestSheet::printSetUp);
    connect(addMenuCommand(this, file, QStringLiteral("mnuPrint"), QStringLiteral("&Imprimer"), QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &RequestSheet::print);
    file->addSeparator();
    connect(addMenuCommand(this, file, QStringLiteral("mnufermer"), QStringLiteral("&Fermer"), QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, &QWidget::close);

    connect(addMenuBarCommand(this, QStringLiteral("mnuIMPRIMER"), QStringLiteral("[IMPRIMER]")), &QAction::triggered, this,
            &RequestSheet::print);
    connect(addMenuBarCommand(this, QStringLiteral("mnu_TRIPLO"), QStringLiteral("<== &Triplo Test")), &QAction::triggered, this,
            &MorphoRequest::toConsent);
}

void MorphoRequest::fillBody(const PregnancySnapshot& s)
{
    // `findChild` searches recursively, so labels inside the group boxes are found too; a name
    // that `buildBody` did not create would give a null pointer here.
    auto text = [this](const char* name, const QString& value) {
        page()->findChild<QLabel*>(QString::fromLatin1(name))->setText(value);
    };
    text("Label_date", morphoDateLabel(s.DT_DDG));
    text("ddg", QStringLiteral("Date de début de grossesse = ") + textforms::dateText(s.DT_DDG));
    // The measurement line is shown only once an ultrasound has been entered, and left empty
    // otherwise.
    text("echo1", s.ultrasoundEntered ? QStringLiteral("Le ") + textforms::dateText(s.DT_DATE) + QStringLiteral(" : Nuque = ")
                                            + s.CN + QStringLiteral(" pour LCC = ") + s.LCC
                                      : QString());
    // The triplo line is always emptied.
    text("triplo", QString());
}

void MorphoRequest::toConsent()
{
    // The navigation is taken before `close()`, so the consent sheet is opened through a reference
    // held outside the closing sheet.
    SheetNavigation& navigation = nav();
    close();
    navigation.openConsent();
}

} // namespace prescriptions
