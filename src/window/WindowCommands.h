#pragma once

#include <QObject>

class CommandHost;
class CopyCommands;
class DeleteCommand;
class DesktopServices;
class Dialogs;
class EditorLauncher;
class FindCommand;
class MainMenuBar;
class MainToolbar;
class OpenCommand;
class PicturePreview;
class ReferenceCheck;
class RenameCommand;
class ReplaceCommand;
class Settings;
class TextPane;
class ThemeTree;
class VersionedSave;

// The commands of the main window: the controllers that run them, and each toolbar button and
// menu item connected to its own.
class WindowCommands : public QObject
{
    Q_OBJECT
public:
    // What the commands act on and through.
    struct Parts {
        CommandHost& host;
        Dialogs& dialogs;
        DesktopServices& desktop;
        Settings& settings;
        const VersionedSave& saves;
        TextPane* text;
        PicturePreview* picture;
        ThemeTree* tree;
        MainToolbar* toolbar;
        MainMenuBar* menus;
    };

    WindowCommands(const Parts& parts, QWidget* window);

    OpenCommand* open() const { return m_open; }

Q_SIGNALS:
    // A reference that Check References lists was chosen: the file at that line (0: none).
    void showRequested(const QString& path, int line);

private:
    void connectToolbar(MainToolbar* toolbar);
    void connectMenus(MainMenuBar* menus);
    // Edit > Copy: the text selected in the text area, or else the selected picture.
    void copySelection();

    CommandHost& m_host;
    TextPane* m_text;
    QWidget* m_window;
    OpenCommand* m_open;
    CopyCommands* m_copy;
    RenameCommand* m_rename;
    ReplaceCommand* m_replace;
    DeleteCommand* m_delete;
    EditorLauncher* m_editors;
    ReferenceCheck* m_referenceCheck;
    FindCommand* m_find;
};
