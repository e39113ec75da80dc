/*
 * Builds the triple-test request on the shared sheet frame. The constructor lays out the body,
 * menus and header clicks, and the frame's openSheet later calls fillBody to set the sample date
 * and foot line. Choosing an entry in a request list writes it at once to the ORDO_TRIPLO section;
 * the other values reach the record through the frame's editor and closing save. Its navigation
 * either hides the sheet for the consent, which can show it again as it was, or closes it before
 * opening the morphology request.
 */
#include "prescriptions/TriploRequest.h"

#include "core/MenuCommands.h"
#include "core/OpenRecord.h"
#include "model/TextForms.h"
#include "prescriptions/PlacePrompts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

namespace prescriptions {

namespace {

// Put into Label_info by fillBody at each opening.
const QString kFootLine = QStringLiteral("Le patient doit être informé, que la médecine ne sait pas tout, ne voit pas tout, "
                                         "ne sait ni tout expliquer ni tout soigner");
const QString kFirstListTip = QStringLiteral("Seule la première liste perlmet de rajouter des Items");

// The defaults stay: plain comma, the empty-header question, fixed size, and no rhesus proposal on
// the third line.
SheetSpec triploSpec()
{
    SheetSpec spec;
    spec.objectName = QStringLiteral("FrmBio_Triplo");
    spec.title = QStringLiteral("Demande de TriploTest");
    spec.section = QStringLiteral("ORDO_TRIPLO");
    spec.pickList = QStringLiteral("liste_ordo_triplo.txt");
    spec.unloadError = QStringLiteral("Erreur frmBio_TRIPLO Unload");
    return spec;
}

} // namespace

TriploRequest::TriploRequest(OpenRecord& record, SheetNavigation& nav)
    : RequestSheet(record, nav, triploSpec())
{
    buildBody();
    buildMenus();
    // A click on the place line asks for place and date, while the TriploTest title asks for the
    // place only.
    enablePlaceClick();
    for (ClickLabel* line : headerBlock().lines)
        connect(line, &ClickLabel::doubleClicked, this, [this] { this->nav().openHeaderEditor(true); });
    headerBlock().lines[0]->setToolTip(QStringLiteral("Doublic Clic pour éditer l'entête"));
}

void TriploRequest::buildBody()
{
    QWidget* p = page();
    addPatientLine(3200);
    addRule(3720, 2);

    const QFont bold = sized(font(), font().pointSizeF(), true);
    addLabel(p, QStringLiteral("Label4(1)"), QStringLiteral("Prise de sang"), kContentLeft, 3900, 3000, 300)->setFont(bold);
    auto* title = addLabel<ClickLabel>(p, QStringLiteral("Label1"), QStringLiteral("TriploTest"), 1080, 4260, 3000, 300);
    title->setFont(bold);
    connect(title, &ClickLabel::clicked, this, &TriploRequest::changePlaceOnly);

    // These design texts stay only until the first openSheet replaces them. closeEvent of a sheet
    // never opened does not save them.
    const char* designTexts[] = {"Combo1", "Sero", "Sero"};
    for (int i = 0; i < 3; ++i) {
        // The lines sit 450 twips apart from 4680: at 4680, 5130 and 5580.
        QComboBox* list = addRequestLine(i, 1080, 4680 + i * 450, 9000);
        list->setEditText(QString::fromLatin1(designTexts[i]));
        // Choosing a choice keeps it at once under the line's index.
        connect(list, &QComboBox::textActivated, this, [this, i](const QString& text) {
            // An empty activation writes nothing, and writeRequest also skips the write once
            // another record is current.
            if (!text.isEmpty())
                writeRequest({{QString::number(i), text}});
        });
    }
    // The tooltip goes on the first list, whose choices saveRequestLines passes to closingPickList
    // when the sheet closes.
    requestList(0)->setToolTip(kFirstListTip);

    addLabel(p, QStringLiteral("Label4(0)"), QStringLiteral("Analyse d'urines"), kContentLeft, 6180, 3000, 300)->setFont(bold);
    const char* urine[] = {"Protéinurie", "Glycosurie"};
    for (int i = 0; i < 2; ++i) {
        const QString text = QString::fromUtf8(urine[i]);
        QLabel* lb = addLabel(p, QStringLiteral("uro(%1)").arg(i), text, 1080, 6570 + i * 420, 3000, 330);
        lb->setToolTip(text);
        // Each urine test is a printed box: framed on screen, and without its frame when printed.
        addPrintedBox(lb);
    }

    auto* extra = new QTextEdit(p);
    extra->setObjectName(QStringLiteral("RichTextBox2"));
    extra->setFrameShape(QFrame::NoFrame);
    place(extra, 1080, 7500, 9450, 2300);

    auto* frame = new QGroupBox(QStringLiteral("Recommandations"), p);
    frame->setObjectName(QStringLiteral("Frame1"));
    place(frame, kContentLeft, 10000, kContentWidth, 3900);
    addLabel(frame, QStringLiteral("Label_conseil(0)"), QStringLiteral("Le prélèvement est à réaliser autour du"), 240, 420, 4200, 330);
    // fillBody finds this label by its object name, so the name must stay "Label_date"; the same
    // holds for "Label_info".
    QLabel* date = addLabel(frame, QStringLiteral("Label_date"), QString(), 4500, 390, 1800, 390);
    QFont dateFont = sized(font(), 12, true);
    dateFont.setUnderline(true);
    date->setFont(dateFont);
    date->setAlignment(Qt::AlignCenter);
    setReversed(date);
    addLabel(frame, QStringLiteral("Label_conseil(1)"),
             QStringLiteral("Au laboratoire et à jeun de matières grasses (pas de Lait, pas de Beurre)"), 240, 1050, 9500, 330);
    QLabel* consent = addLabel(frame, QStringLiteral("Label_conseil(2)"),
                               QStringLiteral("Le consentement est à signer par le médecin prescripteur, le patient et par le "
                                              "labo préleveur (Tampon Obligatoire)"),
                               240, 1560, 9500, 660);
    consent->setWordWrap(true);
    QLabel* weight = addLabel(frame, QStringLiteral("Label_conseil(3)"),
                              QStringLiteral("Le POIDS de la patiente doit être noté LE JOUR DU PRELEVEMENT PAR LE LABO PRELEVEUR"),
                              240, 2460, 9500, 600);
    weight->setWordWrap(true);
    weight->setAlignment(Qt::AlignCenter);
    weight->setFont(sized(font(), font().pointSizeF(), true));
    setReversed(weight);
    // Boxed with setBoxed and not addPrintedBox, so this box stays on the printed page.
    setBoxed(weight, true);

    QLabel* info = addLabel(p, QStringLiteral("Label_info"), QString(), kContentLeft, 14400, kContentWidth, 660);
    info->setAlignment(Qt::AlignCenter);
    info->setWordWrap(true);
}

void TriploRequest::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("mnuFichier"));
    connect(addMenuCommand(this, file, QStringLiteral("mnuMEMO"), QStringLiteral("&Mémo"), QKeySequence(Qt::CTRL | Qt::Key_F2)),
            &QAction::triggered, this, [this] { nav().openMemo(QStringLiteral("TRIPLO")); });
    file->addSeparator();
    connect(addMenuCommand(this, file, QStringLiteral("mnuENT_EDIT"), QStringLiteral("Editer l'ntête"), QKeySequence(Qt::Key_F2)),
            &QAction::triggered, this, [this] { nav().openHeaderEditor(true); });
    // F5 reruns openSheet on the open sheet, refreshing the header, patient line and lists.
    connect(addMenuCommand(this, file, QStringLiteral("mnuENT_UPDATE"), QStringLiteral("Mettre à jour "), QKeySequence(Qt::Key_F5)),
            &QAction::triggered, this, &RequestSheet::openSheet);
    file->addSeparator();
    QMenu* ordos = file->addMenu(QStringLiteral("&ORDOS"));
    ordos->setObjectName(QStringLiteral("mnuORDOS"));
    connect(addMenuCommand(this, ordos, QStringLiteral("mnu_CONS"), QStringLiteral("&Consentement Triplo")), &QAction::triggered, this,
            &TriploRequest::toConsent);
    connect(addMenuCommand(this, ordos, QStringLiteral("mnuMORPHO"), QStringLiteral("&Morpho"), QKeySequence(Qt::CTRL | Qt::Key_M)),
            &QAction::triggered, this, &TriploRequest::toMorpho);
    file->addSeparator();
    connect(addMenuCommand(this, file, QStringLiteral("mnu_print_cfg"), QStringLiteral("&Configurer l'Impression")), &QAction::triggered,
            this, &RequestSheet::printSetUp);
    connect(addMenuCommand(this, file, QStringLiteral("mnuPRINT"), QStringLiteral("&Imprimer"), QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &RequestSheet::print);
    file->addSeparator();
    // Ctrl+F and Escape both close through closeEvent and its saves.
    connect(addMenuCommand(this, file, QStringLiteral("mnuFERMER"), QStringLiteral("&Fermer"), QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, &QWidget::close);

    // The menu bar repeats print, consent and morphology as direct commands beside the File menu.
    connect(addMenuBarCommand(this, QStringLiteral("mnu_Ordo_Print"), QStringLiteral("[IMPRIMER]")), &QAction::triggered, this,
            &RequestSheet::print);
    connect(addMenuBarCommand(this, QStringLiteral("mnu_CONSENTEMENT"), QStringLiteral("<== Consentement ")), &QAction::triggered, this,
            &TriploRequest::toConsent);
    connect(addMenuBarCommand(this, QStringLiteral("mnu_Morpho"), QStringLiteral("==> &Morpho")), &QAction::triggered, this,
            &TriploRequest::toMorpho);
}

void TriploRequest::fillBody(const PregnancySnapshot& s)
{
    // triploSampleDate gives an invalid date when DT_DDG is invalid.
    page()->findChild<QLabel*>(QStringLiteral("Label_date"))->setText(textforms::dateText(triploSampleDate(s.DT_DDG)));
    page()->findChild<QLabel*>(QStringLiteral("Label_info"))->setText(kFootLine);
}

void TriploRequest::changePlaceOnly()
{
    // Unlike changePlace, this writes no DATE and keeps the signing date, which is the chosen date
    // if any, otherwise today. A cancelled question leaves the line unchanged.
    if (const auto place = askPlace(record().configFolder()))
        headerBlock().place->setText(placeAndDate(*place, signingDate()));
}

void TriploRequest::toConsent()
{
    // Hidden, not closed: the consent shows it again as it is.
    hide();
    // Hiding does not run closeEvent, so the request lines and the record are not saved yet.
    nav().openConsent();
}

void TriploRequest::toMorpho()
{
    // The navigation is taken before close(), which runs the closing saves at once. The morphology
    // request then opens after them, without going through the closing sheet's members.
    SheetNavigation& navigation = nav();
    close();
    navigation.openMorphoRequest();
}

} // namespace prescriptions
