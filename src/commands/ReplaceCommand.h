#pragma once

#include <QObject>

class CommandHost;
class Dialogs;
class QWidget;

// Replacing the selected picture by another picture file, chosen in a dialog or dropped on the
// preview. The old picture stays beside the new one under a backup name.
class ReplaceCommand : public QObject
{
    Q_OBJECT
public:
    // Dialogs are shown over `window`.
    ReplaceCommand(CommandHost& host, Dialogs& dialogs, QWidget* window);

    // Replace: asks for the replacement file.
    void replaceImage();
    // A picture file was dropped on the preview: it replaces the selected picture.
    void pictureDropped(const QString& path);
    // Lists the folder's row afresh and selects the row of the item in it.
    void updateReplacement(const QString& folderPath, const QString& itemName);

Q_SIGNALS:
    // The user was told that no picture is selected: the preview is painted afresh.
    void nothingSelected();

private:
    // The selected picture's replacement by the chosen file, once both are known.
    void replaceImageWith(const QString& picturePath, const QString& replacementPath);
    // The selected picture, once pending text edits are saved; empty, after telling the user
    // when a row is missing, when there is nothing to replace.
    QString pictureToReplace();
    // The theme's files that refer to the item, by their paths in the theme.
    QStringList filesUsing(const QString& path);

    CommandHost& m_host;
    Dialogs& m_dialogs;
    QWidget* m_window;
};
