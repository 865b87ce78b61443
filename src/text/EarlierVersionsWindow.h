#pragma once

#include "FileHistory.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Earlier Versions": the versions that the history kept of one file, newest first. The
// selected one is shown beside the current text; Restore closes the window with its bytes,
// which the caller saves like any edit (so the text being replaced is kept in turn).
class EarlierVersionsWindow : public QDialog
{
    Q_OBJECT
public:
    EarlierVersionsWindow(const QString& path, const QString& currentText, FileHistory& history,
                          QWidget* parent);

    // The bytes to restore once the window was closed with Restore; nullopt otherwise.
    std::optional<QByteArray> chosenVersion() const { return m_chosenVersion; }

    // How the versions are listed: "12 Dec 2026 23:41:05 — 4.2 KB", and where versions read
    // alike, "12 Dec 2026 23:41:05 — 4.2 KB (2 of 3)".
    static QStringList describe(const QList<FileVersion>& newestFirst);

private:
    void showSelectedVersion();
    void restoreSelectedVersion();
    std::optional<QByteArray> selectedBytes() const;

    QString m_path;
    FileHistory& m_history;
    QList<FileVersion> m_versions;
    std::optional<QByteArray> m_chosenVersion;

    QListWidget* m_versionList;
    QPlainTextEdit* m_earlierText;
    QPlainTextEdit* m_currentText;
    QPushButton* m_restoreButton;
};
