#pragma once

#include <QObject>

class CommandHost;
class Dialogs;
class QMenu;
class QWidget;
class Settings;

// Open: the user chooses a theme folder, which the window then shows in place of the theme
// it showed.
class OpenCommand : public QObject
{
    Q_OBJECT
public:
    // The folder chooser shows over `window`; the recent themes are the settings' own.
    OpenCommand(CommandHost& host, Dialogs& dialogs, Settings& settings, QWidget* window);

    void chooseTheme();
    // Shows the folder as the theme, or tells why it cannot be opened (a folder that cannot be
    // listed would show as an empty theme). Open and File > Open Recent come here.
    void openTheme(const QString& folder);
    // File > Open Recent as the settings hold it, a folder that is gone shown disabled.
    void fillRecentMenu(QMenu* menu);

private:
    CommandHost& m_host;
    Dialogs& m_dialogs;
    Settings& m_settings;
    QWidget* m_window;
};
