#include "RememberedWindow.h"

#include "WindowFrames.h"

#include <QCloseEvent>

using smartWindowsGlobals::windowSpecs;

RememberedWindow::RememberedWindow(QWidget* parent) : QMainWindow(parent) {}

void RememberedWindow::getMySpecs()
{
    for (const WindowFrame& specs : std::as_const(windowSpecs)) {
        if (specs.theName == windowTitle()) {
            move(specs.theLeft, specs.theTop);
            resize(specs.theWidth, specs.theHeight);
            return;
        }
    }
    windowSpecs.append({windowTitle(), x(), y(), width(), height()});
}

void RememberedWindow::saveMySpecs()
{
    for (WindowFrame& specs : windowSpecs) {
        if (specs.theName == windowTitle()) {
            specs.theLeft = x();
            specs.theTop = y();
            specs.theWidth = width();
            specs.theHeight = height();
            smartWindowsGlobals::saveWindowSpecs();
            return;
        }
    }
}

void RememberedWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    if (!windowTitle().isEmpty())
        getMySpecs();
    Open();
}

void RememberedWindow::closeEvent(QCloseEvent* event)
{
    if (!windowTitle().isEmpty())
        saveMySpecs();
    Close();
    QMainWindow::closeEvent(event);
}
