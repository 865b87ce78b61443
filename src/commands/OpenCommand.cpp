#include "OpenCommand.h"

#include "CommandHost.h"
#include "Dialogs.h"
#include "ItemPath.h"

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
        openTheme(folder);
}

void OpenCommand::openTheme(const QString& folder)
{
    if (const QString why = ItemPath::whyNotOpenable(folder); !why.isEmpty()) {
        m_dialogs.showMessage(
            m_window,
            QStringLiteral("\u201C%1\u201D cannot be opened as a theme: %2.").arg(folder, why));
        return;
    }
    m_host.showTheme(folder);
}
