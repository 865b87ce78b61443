/*
 * Ties a window's position and size to the settings. On the first show it applies the frame stored
 * under its frame name, or records the present one. On close it updates and writes that record.
 * Subclasses hook in through shownFirst and closing, which run after these steps.
 */
#include "RememberedWindow.h"

#include "Settings.h"

#include <QCloseEvent>

RememberedWindow::RememberedWindow(Settings& settings, QWidget* parent)
    : QMainWindow(parent), m_settings(settings)
{
}

WindowFrame RememberedWindow::presentFrame() const
{
    return {frameName(), x(), y(), width(), height()};
}

void RememberedWindow::applyRememberedFrame()
{
    if (const std::optional<WindowFrame> frame = m_settings.windowFrame(frameName())) {
        move(frame->theLeft, frame->theTop);
        resize(frame->theWidth, frame->theHeight);
        return;
    }
    m_settings.recordWindowFrame(presentFrame());
}

void RememberedWindow::rememberFrame()
{
    // Only a window recorded when it opened is written.
    if (!m_settings.windowFrame(frameName()))
        return;
    m_settings.recordWindowFrame(presentFrame());
    m_settings.saveWindowFrames();
}

void RememberedWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show applies the frame, so a window shown again after being hidden stays
    // where the user put it.
    if (m_opened)
        return;
    m_opened = true;
    if (!frameName().isEmpty())
        applyRememberedFrame();
    shownFirst();
}

void RememberedWindow::closeEvent(QCloseEvent* event)
{
    if (!frameName().isEmpty())
        rememberFrame();
    closing();
    QMainWindow::closeEvent(event);
}

QString RememberedWindow::frameName() const
{
    return m_frameName.isEmpty() ? windowTitle() : m_frameName;
}

void RememberedWindow::setFrameName(const QString& name)
{
    m_frameName = name;
}
