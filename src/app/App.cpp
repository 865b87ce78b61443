#include "App.h"

#include "AboutBox.h"
#include "BackgroundJob.h"
#include "DesktopServices.h"
#include "Dialogs.h"
#include "EditorDiscovery.h"
#include "MainMenuBar.h"
#include "MainWindow.h"
#include "PreferencesWindow.h"
#include "TemporaryJournal.h"
#include "TerminationSignals.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

namespace
{
// How often the end of the run looks whether cancelled work has finished removing its items.
constexpr int kEndPollMs = 20;
} // namespace

App::App()
{
    m_menuBar = new MainMenuBar;
    connect(m_menuBar->preferences, &QAction::triggered, this, &App::showPreferences);
    connect(m_menuBar->usersGuide, &QAction::triggered, this, &App::showUsersGuide);
    connect(m_menuBar->about, &QAction::triggered, this, &App::showAbout);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &App::saveSettings);
}

App::~App()
{
    if (m_window)
        delete m_window; // and the menu bar it owns
    else if (!m_menuBar->parent())
        delete m_menuBar;
}

void App::start(const QString& theme, const QString& selected)
{
    // What a killed or crashed earlier run was making in the user's folders goes first.
    TemporaryJournal::removeLeftovers();
    m_settings.loadPreferences();
    resolveEditors(m_settings, Dialogs::instance());
    m_window = new MainWindow(m_settings, Dialogs::instance(), DesktopServices::instance(), m_saves,
                              m_menuBar);
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window->show();
    if (!theme.isEmpty())
        m_window->showTheme(theme, selected);
}

void App::saveSettings()
{
    m_settings.savePreferences();
}

void App::endOnTerminationSignals()
{
    TerminationSignals::install(this, [this] { endRun(); });
}

void App::endRun()
{
    // A copy under way stops and removes its staging folder before the run may end.
    BackgroundJob::cancelAll();
    if (BackgroundJob::anyLeft()) {
        QTimer::singleShot(kEndPollMs, this, &App::endRun);
        return;
    }
    QCoreApplication::quit();
}

AboutBox* App::aboutBox() const
{
    return m_aboutWindow;
}

void App::showPreferences()
{
    // One window at most: asking again brings the open one to the front.
    if (!m_prefsWindow) {
        m_prefsWindow = new PreferencesWindow(m_settings, Dialogs::instance(), m_window);
        m_prefsWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_prefsWindow, &PreferencesWindow::otherHostsToggled, m_window,
                &MainWindow::setPreviewLoadsOtherHosts);
    }
    m_prefsWindow->show();
    m_prefsWindow->raise();
    m_prefsWindow->activateWindow();
}

void App::showUsersGuide()
{
    DesktopServices::instance().openUrl(
        QUrl(QStringLiteral(VELLUMARY_MAKER_SITE) + QStringLiteral("/VellumaryGuide")));
}

void App::showAbout()
{
    if (!m_aboutWindow)
        m_aboutWindow = new AboutBox(m_window);
    m_aboutWindow->show();
    m_aboutWindow->raise();
    m_aboutWindow->activateWindow();
}
