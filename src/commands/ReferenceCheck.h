#pragma once

#include <QObject>
#include <QPointer>

class CommandHost;
class ReferencesWindow;
class QWidget;

// Check References: the theme's broken references and unused files, listed in one window
// beside the main window and listed afresh at each check.
class ReferenceCheck : public QObject
{
    Q_OBJECT
public:
    // The list is shown beside `window`.
    ReferenceCheck(CommandHost& host, QWidget* window);

    void checkReferences();

Q_SIGNALS:
    // A row of the list was chosen: the file and the line (from 1; 0 for none) it names.
    void showRequested(const QString& path, int line);

private:
    CommandHost& m_host;
    QWidget* m_window;
    QPointer<ReferencesWindow> m_list;
};
