#pragma once

#include "FindWindow.h"
#include "TextAreaFinder.h"

#include <QObject>

class CodeArea;
class QWidget;

// Find and replace in the text area: the Find window, and Find Next from where the last
// occurrence ended.
class FindCommand : public QObject
{
    Q_OBJECT
public:
    // The Find window shows over `window`.
    FindCommand(CodeArea* area, QWidget* window);

    void showFind();
    // Finds the last Find text, or the last replacement, again.
    void findNext();

private:
    void perform(FindWindow::Action action, const QString& findText, const QString& replacement);

    CodeArea* m_area;
    QWidget* m_window;
    TextAreaFinder m_finder;
};
