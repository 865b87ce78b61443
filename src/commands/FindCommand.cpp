/*
 * Drives find and replace through a single finder that keeps the search text between calls. Each
 * Find window reports back through perform. Find restarts the search at 0 and remembers its text.
 * Replace changes one occurrence and then remembers the replacement. Replace All changes them all,
 * and Find Next repeats whatever text is remembered.
 */
#include "FindCommand.h"

#include "CodeArea.h"

FindCommand::FindCommand(CodeArea* area, QWidget* window)
    : QObject(window), m_area(area), m_window(window)
{
}

void FindCommand::showFind()
{
    // A new window is made each time, filled in with the remembered search text.
    auto* window = new FindWindow(m_window, m_finder.searchString);
    connect(window, &FindWindow::requested, this, &FindCommand::perform);
    window->show();
}

void FindCommand::findNext()
{
    m_finder.searchText(m_area, m_finder.searchString);
}

void FindCommand::perform(FindWindow::Action action, const QString& findText,
                          const QString& replacement)
{
    // An empty Find text does nothing. For either replace action an empty replacement also does
    // nothing, so a replace never deletes text.
    if (findText.isEmpty())
        return;
    switch (action) {
    case FindWindow::Action::Find:
        m_finder.startSearch = 0;
        m_finder.searchString = findText;
        m_finder.searchText(m_area, findText);
        break;
    case FindWindow::Action::Replace:
    case FindWindow::Action::ReplaceAll: {
        if (replacement.isEmpty())
            return;
        if (action == FindWindow::Action::ReplaceAll) {
            m_finder.replaceAll(m_area, findText, replacement);
        } else {
            m_finder.replaceNext(m_area, findText, replacement);
            // After a single replace, the remembered text becomes the replacement. Find Next then
            // looks for the replacement, not the original.
            m_finder.searchText(m_area, replacement);
            m_finder.searchString = replacement;
        }
        break;
    }
    }
}
