#include "platform/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRegularExpression>

namespace prompts {

namespace {

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok: break;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QString windowTitle(const QString& title)
{
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

// Message texts separate their lines with CR LF; labels want LF alone.
QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// "Fiches|*.t21;*.t2x|Tous|*.*" -> "Fiches (*.t21 *.t2x);;Tous (*.*)"
QString fromCommonDialogForm(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        entries << parts.at(i).trimmed() + QLatin1String(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return entries.join(QLatin1String(";;"));
}

QString withCaseVariants(const QString& patterns)
{
    QStringList out;
    for (const QString& p : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (const QString& variant : {p, p.toLower(), p.toUpper()}) {
            if (!out.contains(variant))
                out << variant;
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

QString buttonText(Answer answer)
{
    switch (answer) {
    case Answer::Ok: break;
    case Answer::Cancel: return QStringLiteral("Annuler");
    case Answer::Yes: return QStringLiteral("Oui");
    case Answer::No: return QStringLiteral("Non");
    case Answer::Retry: return QStringLiteral("Réessayer");
    case Answer::Abort: return QStringLiteral("Abandonner");
    case Answer::Ignore: return QStringLiteral("Ignorer");
    }
    return QStringLiteral("OK");
}

QString dialogFilter(const QString& filter)
{
    QString qtForm = filter;
    if (filter.contains(QLatin1Char('|')) && !filter.contains(QLatin1String(";;")))
        qtForm = fromCommonDialogForm(filter);
    static const QRegularExpression group(QStringLiteral("\\(([^()]*)\\)"));
    QString result;
    qsizetype last = 0;
    auto it = group.globalMatch(qtForm);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result += qtForm.mid(last, m.capturedStart(1) - last);
        result += withCaseVariants(m.captured(1));
        last = m.capturedEnd(1);
    }
    result += qtForm.mid(last);
    return result;
}

Answer QtPromptService::message(const Message& m)
{
    QMessageBox box(dialogParent());
    box.setIcon(qtIcon(m.icon));
    box.setWindowTitle(windowTitle(m.title));
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(m.text));
    const QList<Answer> offered = answersOf(m.buttons);
    for (Answer a : offered)
        box.addButton(qtButton(a))->setText(buttonText(a));
    box.setDefaultButton(qtButton(offered.contains(m.defaultButton) ? m.defaultButton : offered.first()));
    box.setEscapeButton(box.button(qtButton(escapeAnswer(m.buttons))));
    box.exec();
    for (Answer a : offered) {
        if (box.clickedButton() == box.button(qtButton(a)))
            return a;
    }
    return escapeAnswer(m.buttons);
}

QString QtPromptService::input(const QString& prompt, const QString& title, const QString& proposed)
{
    QInputDialog dialog(dialogParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(windowTitle(title));
    dialog.setLabelText(displayText(prompt));
    dialog.setTextValue(proposed);
    dialog.setOkButtonText(buttonText(Answer::Ok));
    dialog.setCancelButtonText(buttonText(Answer::Cancel));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

QString QtPromptService::openFile(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, dialogFilter(filter));
}

QString QtPromptService::saveFile(const QString& title, const QString& proposedPath, const QString& filter)
{
    // The callers ask before replacing a file, once they have added the default extension (the
    // dialog's own check would look at the name without it), so the question goes through the
    // prompt service like every other.
    return QFileDialog::getSaveFileName(dialogParent(), title, proposedPath, dialogFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtPromptService::folder(const QString& prompt, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(dialogParent(), prompt, startFolder, QFileDialog::ShowDirsOnly);
}

bool QtPromptService::chooseFont(QFont& font, const QString& title)
{
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, font, dialogParent(), title);
    if (accepted)
        font = chosen;
    return accepted;
}

bool QtPromptService::pageSetup(QPrinter& printer)
{
    QPageSetupDialog dialog(&printer, dialogParent());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace prompts
