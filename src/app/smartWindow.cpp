/*
 * A main window that, on its first show, takes its position and size from the shared windowSpecs
 * list by matching its title. On close it writes its frame back into that list and saves the list
 * to disk.
 */
#include "app/smartWindow.h"

#include "app/WindowFrames.h"

#include <QCloseEvent>

using smartWindowsGlobals::windowSpecs;

smartWindow::smartWindow(QWidget* parent) : QMainWindow(parent) {}

void smartWindow::getMySpecs()
{
    for (const windowSpecsClass& specs : std::as_const(windowSpecs)) {
        if (specs.theName == windowTitle()) {
            move(specs.theLeft, specs.theTop);
            resize(specs.theWidth, specs.theHeight);
            return;
        }
    }
    // An unknown title records the current frame, so that a later saveMySpecs finds an entry to
    // update.
    windowSpecs.append({windowTitle(), x(), y(), width(), height()});
}

void smartWindow::saveMySpecs()
{
    for (windowSpecsClass& specs : windowSpecs) {
        if (specs.theName == windowTitle()) {
            specs.theLeft = x();
            specs.theTop = y();
            specs.theWidth = width();
            specs.theHeight = height();
            // The whole list is written each time one window's entry changes.
            smartWindowsGlobals::saveWindowSpecs();
            return;
        }
    }
}

void smartWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Restoring and Open run only on the first show; a window shown again keeps its current frame.
    if (m_opened)
        return;
    m_opened = true;
    if (!windowTitle().isEmpty())
        getMySpecs();
    Open();
}

void smartWindow::closeEvent(QCloseEvent* event)
{
    // An untitled window neither restores nor saves. A title changed since the first show finds no
    // entry, so nothing is saved.
    if (!windowTitle().isEmpty())
        saveMySpecs();
    Close();
    QMainWindow::closeEvent(event);
}
