#pragma once

#include <QFile>

#include <atomic>

// A theme picture opened for reading. Opening never blocks: a named pipe or a device put in the
// file's place between a check and the open is refused instead of waited on. A decode reading
// it can be abandoned from another thread: from then on its reads fail, so the decoder gives up
// at its next read instead of finishing a picture nobody will see.
class PictureFile : public QFile
{
public:
    explicit PictureFile(const QString& path, const std::atomic_bool* abandoned = nullptr);
    ~PictureFile() override;

    // Opens the file read-only; false unless ItemAccess lets it be read.
    // Called once per object.
    bool openForReading();

    // The name's suffix, as the hint QImageReader takes from a file it opens by name; a file
    // opened from a descriptor has no name to take it from.
    QByteArray formatHint() const { return m_formatHint; }
    static QByteArray formatHintOf(const QString& path);
    // For a file whose name tells nothing of its format, such as a copy under a temporary name:
    // the hint of the file it copies, as formatHintOf() gives it.
    void setFormatHint(const QByteArray& hint) { m_formatHint = hint; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    QString m_path;
    QByteArray m_formatHint;
    const std::atomic_bool* m_abandoned;
    int m_fd = -1;
};
