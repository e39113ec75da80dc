#pragma once
// Shared helpers for the test executables: temporary program/work folders and a fixed clock.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Folder of the hand-written test data (tests/data).
QString dataPath(const QString& relative);
// The program built beside the tests, and the source tree.
QString programPath();
QString sourcePath(const QString& relative);

QByteArray readBytes(const QString& path);
bool writeBytes(const QString& path, const QByteArray& bytes);

// A sandbox for one test: program folder, settings, data home and lock folder under one
// temporary directory, set through the environment variables the program reads.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    QString root() const { return m_dir.path(); }
    QString programFolder() const;
    QString configHome() const;
    QString path(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
