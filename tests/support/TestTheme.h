#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// The file's bytes, or "<unreadable>" when it cannot be read.
QByteArray fileContents(const QString& path);

// A theme folder built by a test inside a temporary folder that is removed afterwards.
class TestTheme
{
public:
    TestTheme();
    // A theme inside another folder, such as one on a different file system.
    explicit TestTheme(const QString& parentFolder);

    QString path() const { return m_dir.path(); }
    QString pathOf(const QString& relative) const;

    // Each creates the parent folders it needs and returns the item's absolute path.
    QString addFolder(const QString& relative);
    QString addFile(const QString& relative, const QByteArray& bytes = {});
    QString addPicture(const QString& relative, QSize size, const char* format = "PNG");

private:
    QTemporaryDir m_dir;
};
