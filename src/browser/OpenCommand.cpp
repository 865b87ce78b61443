#include "OpenCommand.h"

#include "CommandHost.h"
#include "Dialogs.h"

#include <QWidget>

OpenCommand::OpenCommand(CommandHost& host, Dialogs& dialogs, QWidget* window)
    : QObject(window), m_host(host), m_dialogs(dialogs), m_window(window)
{
}

void OpenCommand::chooseTheme()
{
    const QString folder =
        m_dialogs.chooseFolder(m_window, {QStringLiteral("Select"), QStringLiteral("Select"),
                                          QStringLiteral("Select a theme folder"), QString()});
    if (!folder.isEmpty())
        m_host.showTheme(folder);
}
