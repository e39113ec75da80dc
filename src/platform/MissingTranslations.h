#pragma once
// French for the texts of Qt's file dialogs that Qt's own French catalogue leaves in English
// (the file type column's "Folder", "File", "%1 File").
#include <QTranslator>

class MissingTranslations : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
