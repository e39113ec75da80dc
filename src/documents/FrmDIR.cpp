/*
 * A fixed-size tool window with two lists, the files of a source folder and of a target folder,
 * each filtered by its pattern, and two buttons. setFolders must be called first: it stores the
 * folders and patterns, captions the frames and fills both lists. The first button copies every
 * listed source file the target lacks through copyMissing. The second, after a confirmation,
 * deletes the sources through deleteCopied. Each button refreshes both lists and then reports what
 * failed or was kept.
 */
#include "documents/FrmDIR.h"

#include "documents/ToolboxTransfer.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace documents {

namespace {

// The names as listed at the last refresh, not the folder's current files; both buttons act on
// these.
QStringList namesOf(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

} // namespace

FrmDIR::FrmDIR(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmDIR"));
    setWindowTitle(QStringLiteral("Caisse à Outils"));
    // The object is deleted when the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* rows = new QVBoxLayout(this);
    auto* frames = new QHBoxLayout;
    // Builds one captioned group box holding a list, hands the list back through `list` and
    // returns the box, whose caption setFolders later replaces with the folder.
    auto frame = [this, frames](const char* frameName, const QString& caption, const char* listName, QListWidget** list) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(QString::fromLatin1(frameName));
        auto* inner = new QVBoxLayout(box);
        *list = new QListWidget(box);
        (*list)->setObjectName(QString::fromLatin1(listName));
        inner->addWidget(*list);
        frames->addWidget(box);
        return box;
    };
    m_sourceFrame = frame("Frame1", QStringLiteral("Source"), "File1", &m_sourceList);
    m_targetFrame = frame("Frame2", QStringLiteral("Cible"), "File2", &m_targetList);
    rows->addLayout(frames);
    auto* copy = new QPushButton(QStringLiteral("1- Transférer tous  les Fichiers"), this);
    copy->setObjectName(QStringLiteral("Command1"));
    auto* remove = new QPushButton(QStringLiteral("2- Supprimer les Anciens Fichiers"), this);
    remove->setObjectName(QStringLiteral("Command2"));
    rows->addWidget(copy);
    rows->addWidget(remove);
    connect(copy, &QPushButton::clicked, this, &FrmDIR::transferAll);
    connect(remove, &QPushButton::clicked, this, &FrmDIR::deleteSources);
    resize(640, 420);
    // Locks the window at the 640 by 420 just set.
    setFixedSize(size());
}

void FrmDIR::setFolders(const QString& source, const QString& sourcePattern, const QString& target, const QString& targetPattern)
{
    m_source = source;
    m_sourcePattern = sourcePattern;
    m_target = target;
    m_targetPattern = targetPattern;
    m_sourceFrame->setTitle(source);
    m_targetFrame->setTitle(target);
    refresh();
}

void FrmDIR::refresh()
{
    m_sourceList->clear();
    m_sourceList->addItems(paths::listFiles(m_source, m_sourcePattern));
    m_targetList->clear();
    m_targetList->addItems(paths::listFiles(m_target, m_targetPattern));
}

void FrmDIR::transferAll()
{
    // The refresh comes before the report, so the target list already shows what was copied even
    // when some files failed.
    const TransferResult result = copyMissing(m_source, namesOf(m_sourceList), m_target);
    refresh();
    if (!result.failures.isEmpty()) {
        prompts::msgBox(result.failures.join(QLatin1Char('\n')), QStringLiteral("COPIE"), Icon::Error);
        return;
    }
    prompts::msgBox(QStringLiteral("Tous les fichiers sources sont actuellement recopiés dans le dossier\n\n") + m_target,
                    QStringLiteral("Copie réussie"), Icon::Information);
}

void FrmDIR::deleteSources()
{
    // Nothing is deleted unless the answer is Ok; cancelling the prompt leaves every source in
    // place.
    if (prompts::msgBox(QStringLiteral("ATTENTION cette action estirreversible\n"
                                       "Assurez vous que vous avez bien dans un 1er temps transféré tous ces fichiers (Bouton 1)\n"
                                       "Avant de les détruire"),
                        QStringLiteral("SUPPRESSION DES ORIGINAUX"), Icon::Warning, Buttons::OkCancel)
        != Answer::Ok)
        return;
    const QStringList kept = deleteCopied(m_source, namesOf(m_sourceList), m_target);
    refresh();
    // A source whose copy is missing or differs is the only copy of its content: it stays.
    if (!kept.isEmpty())
        prompts::msgBox(QStringLiteral("Ces fichiers sont conservés : la cible n'en a pas une copie identique\n\n")
                            + kept.join(QLatin1Char('\n')),
                        QStringLiteral("SUPPRESSION DES ORIGINAUX"), Icon::Warning);
}

} // namespace documents
