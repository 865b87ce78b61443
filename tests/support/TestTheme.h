#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The file's bytes, or "<unreadable>" when it cannot be read.
QByteArray fileContents(const QString& path);

// Every item under root (root itself as "."), one line each, sorted: its relative path, kind,
// permission bits, and its bytes or where its link leads. Links are not followed. Two trees
// that list alike are exact copies.
QStringList treeListing(const QString& root);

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
