#include "ReferenceCheck.h"

#include "CommandHost.h"
#include "ReferencesWindow.h"
#include "WindowPlacement.h"

#include <QWidget>

ReferenceCheck::ReferenceCheck(CommandHost& host, QWidget* window)
    : QObject(window), m_host(host), m_window(window)
{
}

void ReferenceCheck::checkReferences()
{
    if (m_host.themeFolder().isEmpty() || !m_host.commitTextFile())
        return;
    // A check reads the theme as it is now, changes by other programs included.
    const ReferenceIndex* index = m_host.freshReferenceIndex();
    if (!index)
        return;
    const bool first = !m_list;
    if (first) {
        m_list = new ReferencesWindow(m_window);
        connect(m_list, &ReferencesWindow::showRequested, this, &ReferenceCheck::showRequested);
    }
    m_list->list(*index);
    // Placed once its width is known, so that it opens inside the screen; later checks leave
    // it where the user put it.
    if (first)
        placeBeside(m_list, m_window);
    m_list->show();
    m_list->raise();
}
