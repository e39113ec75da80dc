#pragma once
// A date field typed as a French user types a date: "15/03/1990", "15031990", "15/3/1990" or
// "15.03.1990". The typed text is taken on Enter or when the field is left; an impossible date
// is refused with a message and the field keeps its date. One Tab stop; the calendar pop-up
// stays. Dates set by the program (setDate) behave as in any QDateEdit.
#include <QDateEdit>

class FrenchDateEdit : public QDateEdit {
    Q_OBJECT

public:
    explicit FrenchDateEdit(QWidget* parent = nullptr);

    // A field that may hold no date: it shows blank until a date is given (its minimum date
    // stands for "none"); clearBlank() empties it again.
    void allowBlank();
    void clearBlank();
    // The date given, or an invalid date while the field is blank.
    QDate enteredDate() const;

    // True while the field shows typed text not yet taken.
    bool isTyping() const { return m_typing; }
    // Takes the typed text: the date changes (its rules run), or a message tells why the text
    // is refused and the field shows its date again. True when the text was taken.
    bool commitTyping();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;

private:
    void forwardToLine(QKeyEvent* event);
    void showDateText();

    bool m_typing = false;
    bool m_blankAllowed = false;
    bool m_autoSeparator = false;
    // The field was reached by a click: once the button is released, the date is selected
    // whole, so that what is typed next replaces it wherever the click landed.
    bool m_selectAfterClick = false;
};
