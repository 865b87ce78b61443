#pragma once

#include <QObject>

class CommandHost;
class Dialogs;
class QWidget;

// Open: the user chooses a theme folder, which the window then shows in place of the theme
// it showed.
class OpenCommand : public QObject
{
    Q_OBJECT
public:
    // The folder chooser shows over `window`.
    OpenCommand(CommandHost& host, Dialogs& dialogs, QWidget* window);

    void chooseTheme();
    // Shows the folder as the theme, or tells why it cannot be opened (a folder that cannot be
    // listed would show as an empty theme). Open and File > Open Recent come here.
    void openTheme(const QString& folder);

private:
    CommandHost& m_host;
    Dialogs& m_dialogs;
    QWidget* m_window;
};
