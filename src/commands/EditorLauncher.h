#pragma once

#include <QObject>

class CommandHost;
class DesktopServices;
class Dialogs;
class QWidget;
class Settings;

// Opening the selected item in the editor application chosen for its kind, or in the file
// manager. The editor runs on its own; what it changes shows when the window becomes active
// again.
class EditorLauncher : public QObject
{
    Q_OBJECT
public:
    // The editors are the settings' editors in force; dialogs are shown over `window`.
    EditorLauncher(CommandHost& host, Dialogs& dialogs, DesktopServices& desktop,
                   const Settings& settings, QWidget* window);

    // A double click: the editor of the item's kind, or the file manager for a folder.
    void openSelectedInEditor();
    // Edit Text: the editor of the name's ending.
    void editSelectedText();
    void editSelectedImage();
    // Reveal: the item selected in the file manager.
    void revealSelected();

private:
    // Launches the editor with the item; the user is told when it cannot be started.
    void openInEditor(const QString& path, const QString& editor);

    CommandHost& m_host;
    Dialogs& m_dialogs;
    DesktopServices& m_desktop;
    const Settings& m_settings;
    QWidget* m_window;
};
