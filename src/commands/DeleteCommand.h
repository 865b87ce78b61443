#pragma once

#include <QObject>

class CommandHost;
class DesktopServices;
class Dialogs;
class QWidget;

// Delete: the selected item goes to the Trash once the user confirms.
class DeleteCommand : public QObject
{
    Q_OBJECT
public:
    // Dialogs are shown over `window`.
    DeleteCommand(CommandHost& host, Dialogs& dialogs, DesktopServices& desktop, QWidget* window);

    void deleteSelected();

private:
    CommandHost& m_host;
    Dialogs& m_dialogs;
    DesktopServices& m_desktop;
    QWidget* m_window;
};
