#pragma once

#include <QObject>
#include <QPointer>

class CommandHost;
class Dialogs;
class RenameSheet;
class QWidget;
class VersionedSave;

// Rename: the selected item gets a new name in its own folder, the theme's references to it
// follow when the user wants, and its row follows.
class RenameCommand : public QObject
{
    Q_OBJECT
public:
    // The sheet and the dialogs are shown over `window`.
    RenameCommand(CommandHost& host, Dialogs& dialogs, const VersionedSave& saves, QWidget* window);

    // Opens the rename sheet for the selected item.
    void renameSelected();
    // Renames the item of the rename command; false, with the reason told, when it was not.
    bool renameSelectedTo(const QString& typed);

private:
    CommandHost& m_host;
    Dialogs& m_dialogs;
    const VersionedSave& m_saves;
    QWidget* m_window;
    QString m_item; // the item being renamed
    QPointer<RenameSheet> m_sheet;
};
