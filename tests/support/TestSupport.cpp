/*
 * Gives the tests their paths, byte-level file helpers and the Sandbox. The three paths come from
 * the compile-time macros VELMARINE_TEST_DATA, VELMARINE_EXECUTABLE and VELMARINE_SOURCE_DIR.
 * Sandbox creates four folders under a QTemporaryDir and exports their paths as process-wide
 * environment variables, so in-process code reads the sandbox. The destructor unsets those
 * variables, so two overlapping Sandboxes share one set and the first one destroyed clears it.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QString dataPath(const QString& relative)
{
    return QStringLiteral(VELMARINE_TEST_DATA) + QLatin1Char('/') + relative;
}

QString programPath()
{
    return QStringLiteral(VELMARINE_EXECUTABLE);
}

QString sourcePath(const QString& relative)
{
    return QStringLiteral(VELMARINE_SOURCE_DIR) + QLatin1Char('/') + relative;
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives empty bytes, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first, so a path inside a new subfolder can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when every byte was written.
    return f.write(bytes) == bytes.size();
}

Sandbox::Sandbox()
{
    // m_dir is constructed before this body runs, so its folder exists here; QTemporaryDir removes
    // the whole tree when the Sandbox is destroyed.
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("config"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QDir(m_dir.path()).mkpath(QStringLiteral("run"));
    qputenv("VELMARINE_HOME", programFolder().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
    qputenv("VELMARINE_LOCK_DIR", path(QStringLiteral("run")).toUtf8());
}

Sandbox::~Sandbox()
{
    qunsetenv("VELMARINE_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("VELMARINE_LOCK_DIR");
}

QString Sandbox::programFolder() const { return path(QStringLiteral("program")); }
QString Sandbox::configHome() const { return path(QStringLiteral("config")); }
QString Sandbox::path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }

} // namespace testsupport
