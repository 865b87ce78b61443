#pragma once

#include <QObject>

class CommandHost;
class DesktopServices;
class Dialogs;
class QWidget;

// Save Copy of Theme..., Save Item As... and Copy of the selected picture: copies written
// outside the item, never over anything the user has unless they say so.
class CopyCommands : public QObject
{
    Q_OBJECT
public:
    // Dialogs are shown over `window`.
    CopyCommands(CommandHost& host, Dialogs& dialogs, DesktopServices& desktop, QWidget* window);

    // Save Copy of Theme...: asks for a place, then copies the theme there.
    void saveThemeCopy();
    // Copies the whole theme into the folder under its own name; true when the copy was made.
    bool saveThemeCopyTo(const QString& folder);
    void saveSelectedItemAs();
    // Puts the selected picture on the clipboard.
    void copySelectedPicture();

private:
    // Copies source into folder as name, asking when the name is taken; the messages tell
    // what went wrong. False when no copy was made.
    bool copyItemInto(const QString& source, const QString& folder, QString name,
                      const QString& title, const QString& insideItself);

    CommandHost& m_host;
    Dialogs& m_dialogs;
    DesktopServices& m_desktop;
    QWidget* m_window;
};
