/*
 * Builds the gestational diabetes request on top of RequestSheet. diabetesSpec supplies the
 * sheet's name, title, record section, pick list and options to the base constructor. The
 * constructor then lays out the body and the menus once. fillBody refreshes the footer, the sample
 * date and the two glucose lists each time it runs. It finds Label_info and Label_date again by
 * object name and dereferences the result, so those names must stay identical in buildBody and
 * fillBody.
 */
#include "prescriptions/DiabetesRequest.h"

#include "core/MenuCommands.h"
#include "core/OpenRecord.h"
#include "model/TextForms.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

namespace prescriptions {

namespace {

const QString kFootLine = QStringLiteral("Le patient doit être informé, que la médecine ne sait pas tout, ne voit pas tout, "
                                         "ne sait ni tout expliquer ni tout soigner");
const QString kFasting = QStringLiteral("Glycémie à jeun");
const QString kOneHour = QStringLiteral("Glycémie 1 heure après 50 grammes de glucose");
const QString kTwoHours = QStringLiteral("Glycémie 2 heures après 75 grammes de glucose");

// This spec is passed to RequestSheet's constructor, so it is complete before the base exists. The
// class itself does not read it again.
SheetSpec diabetesSpec()
{
    SheetSpec spec;
    spec.objectName = QStringLiteral("frmBio_DIABETE");
    spec.title = QStringLiteral("Dépistage du diabète Gestationnel");
    spec.section = QStringLiteral("ORDO_DIABETE");
    spec.pickList = QStringLiteral("liste_ordo_diabete.txt");
    spec.unloadError = QStringLiteral("Erreur frmBio_DIABETE Unload");
    spec.comma = CommaStyle::BlankBefore;
    spec.askForEmptyHeader = false;
    spec.rhesusLine = true;
    return spec;
}

} // namespace

DiabetesRequest::DiabetesRequest(OpenRecord& record, SheetNavigation& nav)
    : RequestSheet(record, nav, diabetesSpec())
{
    // Runs only after the RequestSheet base has been built, so page(), the font and the request
    // lists helpers are available here.
    buildBody();
    buildMenus();
    acceptDocuments(QStringLiteral("DIAB_"));
}

void DiabetesRequest::buildBody()
{
    QWidget* p = page();
    addPatientLine(3200);
    addRule(3720, 2);

    const QFont bold = sized(font(), font().pointSizeF(), true);
    addLabel(p, QStringLiteral("Label4(1)"), QStringLiteral("Prise de sang"), kContentLeft, 3900, 3000, 300)->setFont(bold);
    addLabel(p, QStringLiteral("Label1"), QStringLiteral("Test du Diabète Gestationnel"), 1080, 4260, 5000, 300)->setFont(bold);
    // The glucose tests: printed as chosen, never saved.
    addRequestLine(3, 1080, 4680, 9000);
    // List 4 holds the two glucose-load tests as items. fillBody selects the 75-gram test at each
    // opening.
    QComboBox* load = addRequestLine(4, 1080, 5130, 9000);
    load->addItems({kOneHour, kTwoHours});
    load->setToolTip(QStringLiteral("Seule la première liste perlmet de rajouter des Items"));
    // Lists 0 to 2 are stacked 450 apart, at 5700, 6150 and 6600, below the two glucose lines at
    // 4680 and 5130.
    for (int i = 0; i < 3; ++i)
        addRequestLine(i, 1080, 5700 + i * 450, 9000);
    // List 0 is prefilled only when the sheet is built. fillBody does not reset it, so a later
    // change made to it survives a refresh.
    requestList(0)->setEditText(QStringLiteral("Séro Diagnostic de Toxoplasmose"));

    addLabel(p, QStringLiteral("Label4(0)"), QStringLiteral("Analyse d'urines"), kContentLeft, 7200, 3000, 300)->setFont(bold);
    addPrintedBox(addLabel(p, QStringLiteral("uro(0)"), QStringLiteral("Protéinurie"), 1080, 7590, 3000, 330));

    auto* note = new QTextEdit(p);
    note->setObjectName(QStringLiteral("Note"));
    note->setFrameShape(QFrame::NoFrame);
    place(note, 1080, 8200, 9450, 2600);

    auto* frame = new QGroupBox(QStringLiteral("Recommandations"), p);
    frame->setObjectName(QStringLiteral("Frame1"));
    place(frame, kContentLeft, 11100, kContentWidth, 1100);
    addLabel(frame, QStringLiteral("Label_conseil(0)"), QStringLiteral("Le prélèvement est à réaliser autour du"), 240, 480, 4200, 330);
    // Label_date is a child of Frame1, not of the page. fillBody still reaches it because
    // findChild searches recursively by default.
    QLabel* date = addLabel(frame, QStringLiteral("Label_date"), QString(), 4500, 450, 1800, 390);
    QFont dateFont = sized(font(), 12, true);
    dateFont.setUnderline(true);
    date->setFont(dateFont);
    date->setAlignment(Qt::AlignCenter);

    // Left empty here; fillBody writes the footer text into it.
    QLabel* info = addLabel(p, QStringLiteral("Label_info"), QString(), kContentLeft, 14400, kContentWidth, 660);
    info->setAlignment(Qt::AlignCenter);
    info->setWordWrap(true);
}

void DiabetesRequest::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("mnu_FILE"));
    connect(addMenuCommand(this, file, QStringLiteral("mnuMEMO"), QStringLiteral("&Mémo"), QKeySequence(Qt::CTRL | Qt::Key_F2)),
            &QAction::triggered, this, [this] { nav().openMemo(QStringLiteral("DIABETE")); });
    file->addSeparator();
    connect(addMenuCommand(this, file, QStringLiteral("mnuENT_EDIT"), QStringLiteral("Editer Entête"), QKeySequence(Qt::Key_F2)),
            &QAction::triggered, this, [this] { nav().openHeaderEditor(false); });
    // F5 reruns RequestSheet::openSheet on the sheet that is already open.
    connect(addMenuCommand(this, file, QStringLiteral("mnuENT_UPDATE"), QStringLiteral("&Mettre à jour"), QKeySequence(Qt::Key_F5)),
            &QAction::triggered, this, &RequestSheet::openSheet);
    file->addSeparator();
    connect(addMenuCommand(this, file, QStringLiteral("mnuPRINT"), QStringLiteral("Imprimer"), QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &RequestSheet::print);
    connect(addMenuCommand(this, file, QStringLiteral("mnuPRINT_CONFIG"), QStringLiteral("&Configurer Impression")), &QAction::triggered,
            this, &RequestSheet::printSetUp);
    file->addSeparator();
    connect(addMenuCommand(this, file, QStringLiteral("mnuCLOSE"), QStringLiteral("&Fermer"), QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &QWidget::close);
    // A second print command sits directly on the menu bar and reaches the same slot as Ctrl+I.
    connect(addMenuBarCommand(this, QStringLiteral("mnu_PRINT"), QStringLiteral("[IMPRIMER]")), &QAction::triggered, this,
            &RequestSheet::print);
}

void DiabetesRequest::fillBody(const PregnancySnapshot& s)
{
    page()->findChild<QLabel*>(QStringLiteral("Label_info"))->setText(kFootLine);
    // The date is derived from the start of pregnancy stored in DT_DDG.
    page()->findChild<QLabel*>(QStringLiteral("Label_date"))->setText(textforms::dateText(diabetesSampleDate(s.DT_DDG)));
    // The glucose tests start from their usual texts at every opening.
    requestList(3)->setCurrentIndex(-1);
    requestList(3)->setEditText(kFasting);
    // Selects the item whose text is kTwoHours. If no item matched, findText would return -1 and
    // leave nothing selected.
    requestList(4)->setCurrentIndex(requestList(4)->findText(kTwoHours));
}

} // namespace prescriptions
