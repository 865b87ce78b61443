#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct FileVersion {
    QString id;
    QDateTime saved; // when these bytes were written to the file
    qint64 size = 0;
};

// Earlier versions of the files the user edits. Edits save themselves, so one bad edit and a
// click would otherwise be permanent: before each save the caller asks the history to keep
// the bytes about to be replaced.
//
// Each file has a folder of its own under the history folder, named by a hash of the file's
// path, with its versions and an index (the file's path, and each version's times and size).
// Every instance works on what is on disk, so versions outlive the program. The history only
// ever reads the user's file; when it cannot keep a version, no version is kept and none
// is dropped.
//
// One large file must not cost every other file its versions: when the history is full, the
// room comes from files holding more than a fair share of it (the total shared out among the
// files with versions), the file being saved first. A file too large for more keeps fewer
// versions, or none, and isShortOfRoom() says so.
class FileHistory
{
public:
    struct Limits {
        int versionsPerFile = 20;
        qint64 totalBytes = 100 * 1024 * 1024;
    };

    // The user's history: "History" in the application's data folder.
    FileHistory();
    // clock gives the time a version is kept, which orders versions when the oldest must go.
    FileHistory(const QString& folder, Limits limits,
                std::function<QDateTime()> clock = &QDateTime::currentDateTimeUtc);

    QString folder() const { return m_folder; }

    // Keeps the file's current bytes as its newest version, dropping the oldest versions
    // beyond the limits. Nothing is added when the newest version already holds these bytes.
    // False when nothing could be kept: no such file, it cannot be read, it is larger than a
    // fair share and the other files leave no room for it, or the history cannot be written.
    bool keepVersion(const QString& path);
    // As keepVersion(path), for a caller that has just read what the file holds.
    bool keepVersion(const QString& path, const QByteArray& current);
    // Why the last keepVersion() could not write the history (the system's reason), or empty
    // text when it wrote it or had no reason to (a version already kept, too large a file).
    QString lastWriteError() const { return m_writeError; }

    // Newest first.
    QList<FileVersion> versions(const QString& path) const;

    std::optional<QByteArray> read(const QString& path, const QString& id) const;

    // True when the file keeps fewer versions than it could (perhaps none) because it is too
    // large for more in the room the history has.
    bool isShortOfRoom(const QString& path) const;

    // The item at `from`, a file or a folder, has been renamed to `to`: the versions of the
    // file, or of every file under the folder, are theirs under the new path.
    void followRename(const QString& from, const QString& to);

private:
    QString folderFor(const QString& key) const;
    static QString folderNameFor(const QString& key);
    bool keep(const QString& path, const QByteArray* current);

    QString m_folder;
    QString m_writeError;
    Limits m_limits;
    std::function<QDateTime()> m_clock;
};
