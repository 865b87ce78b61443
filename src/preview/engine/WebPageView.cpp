#include "WebPageView.h"

#include "OtherHostsGuard.h"
#include "PageScripts.h"
#include "PageWatch.h"
#include "SealedPage.h"
#include "ThemeFiles.h"
#include "ThemeScheme.h"

#include <QChildEvent>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace
{

const QString kScrollScript = QStringLiteral("vellumary-scroll");

// Swaps every link to the sheet for a fresh one, the old links leaving once the new one has
// loaded so the page never shows unstyled; true when the page links the sheet.
QString styleSheetSwap(const QUrl& sheet)
{
    return QStringLiteral(R"((function (sheet) {
    const links = [...document.querySelectorAll('link[rel~="stylesheet"]')].filter(link => {
        const href = new URL(link.getAttribute('href'), document.baseURI);
        href.search = '';
        href.hash = '';
        return href.href === sheet;
    });
    if (links.length === 0)
        return false;
    const last = links[links.length - 1];
    const fresh = last.cloneNode();
    fresh.href = sheet + '?' + Date.now();
    fresh.onload = fresh.onerror = () => links.forEach(link => link.remove());
    last.after(fresh);
    return true;
})(%1))")
        .arg(QLatin1Char('"') + QString::fromLatin1(sheet.toEncoded()) + QLatin1Char('"'));
}

// Drops on the view are the window's, as on any other part of it: the engine's widgets refuse
// them, so that they go to the window, and the page never sees a dropped file.
class DropRefusal : public QObject
{
public:
    explicit DropRefusal(QWidget* view) : QObject(view)
    {
        view->setAcceptDrops(false);
        view->installEventFilter(this);
        for (QWidget* child : view->findChildren<QWidget*>())
            child->setAcceptDrops(false);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The engine makes its widget for each page it renders.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                child->setAcceptDrops(false);
                child->installEventFilter(this);
            }
        }
        return false;
    }
};
} // namespace

WebPageView::WebPageView(QWidget* parent) : m_profile(std::make_unique<QWebEngineProfile>())
{
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_files = new ThemeFiles(m_profile.get());
    m_profile->installUrlSchemeHandler(ThemeScheme::kName, m_files);
    m_guard = new OtherHostsGuard(m_profile.get());
    m_profile->setUrlRequestInterceptor(m_guard);

    m_view = new QWebEngineView(parent);
    m_view->setObjectName(QStringLiteral("PageView"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    new DropRefusal(m_view);
    m_page = new SealedPage(m_profile.get(), m_view);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // Whatever a page does, it does not reach for the user's screen or other windows.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    PageScripts::install(m_page->scripts(), false);
    m_view->setPage(m_page);
    QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view,
                     [this](bool ok) { loadFinished(ok); });
    m_watch = new PageWatch(m_page);
    QObject::connect(m_page, &QWebEnginePage::loadStarted, m_watch, &PageWatch::loadStarted);
    m_watch->setNoteHandler([this](const QString& note) {
        if (m_note)
            m_note(note);
    });
    m_page->setAskedHandler([this](const QString& asked) {
        if (m_note)
            m_note(QObject::tr("The page asked \u201C%1\u201D; a preview shows no dialogs.")
                       .arg(asked.left(200)));
    });
}

WebPageView::~WebPageView()
{
    // The page goes before its profile, as the engine requires.
    delete m_view;
}

QWidget* WebPageView::widget() const
{
    return m_view;
}

void WebPageView::showPage(const QString& themeFolder, const QString& pagePath)
{
    m_hidden = false;
    m_themeFolder = themeFolder;
    m_files->setThemeFolder(themeFolder);
    m_url = ThemeScheme::urlOf(themeFolder, pagePath);
    // Inside the pane named "Page Preview", the view is named for the page it shows.
    m_view->setAccessibleName(QFileInfo(pagePath).fileName());
    m_scroll = {};
    load(false);
}

void WebPageView::setLiveText(const QString& path, const QByteArray& bytes)
{
    m_files->setLiveText(path, bytes);
}

void WebPageView::refreshPage()
{
    if (m_url.isEmpty() || m_hidden)
        return;
    if (m_loading) {
        m_refreshPending = true;
        return;
    }
    m_scroll = m_page->scrollPosition();
    load(true);
}

void WebPageView::refreshStyleSheet(const QString& path)
{
    if (m_url.isEmpty() || m_hidden)
        return;
    if (m_loading) {
        m_refreshPending = true;
        return;
    }
    // In a world of its own, which the page's scripts cannot reach into.
    m_page->runJavaScript(styleSheetSwap(ThemeScheme::urlOf(m_themeFolder, path)),
                          QWebEngineScript::ApplicationWorld,
                          [this, view = m_view](const QVariant& linked) {
                              if (view && !linked.toBool())
                                  refreshPage();
                          });
}

void WebPageView::setOtherHostsAllowed(bool allowed)
{
    if (allowed == m_guard->otherHostsAllowed())
        return;
    m_guard->setOtherHostsAllowed(allowed);
    PageScripts::install(m_page->scripts(), allowed);
    // The page shown was loaded under the old rule: it is shown again under the new one.
    refreshPage();
}

void WebPageView::setLoadedHandler(std::function<void(bool)> handler)
{
    m_loaded = std::move(handler);
}

void WebPageView::setNoteHandler(std::function<void(const QString&)> handler)
{
    m_note = std::move(handler);
}

void WebPageView::hide()
{
    // An empty document in the page's place: its scripts, timers and memory go with it.
    m_hidden = true;
    m_refreshPending = false;
    m_page->load(QUrl(QStringLiteral("about:blank")));
}

void WebPageView::runScript(const QString& script, std::function<void(const QVariant&)> result)
{
    m_page->runJavaScript(script, [result = std::move(result)](const QVariant& value) {
        if (result)
            result(value);
    });
}

void WebPageView::load(bool again)
{
    // The page is scrolled back as soon as its document is read, before it is first painted.
    QWebEngineScriptCollection& scripts = m_page->scripts();
    for (const QWebEngineScript& old : scripts.find(kScrollScript))
        scripts.remove(old);
    if (!m_scroll.isNull()) {
        QWebEngineScript scroll;
        scroll.setName(kScrollScript);
        scroll.setInjectionPoint(QWebEngineScript::DocumentReady);
        scroll.setWorldId(QWebEngineScript::ApplicationWorld);
        scroll.setSourceCode(
            QStringLiteral("window.scrollTo(%1, %2);").arg(m_scroll.x()).arg(m_scroll.y()));
        scripts.insert(scroll);
    }
    m_loading = true;
    m_refreshPending = false;
    // Shown again, every file is asked for anew: the engine's memory would otherwise keep a
    // style sheet as it was before the area's text of it was saved. A page that moved itself
    // elsewhere (a refresh, its script) is not the one to show again: the selected page is.
    if (again && m_page->url() == m_url)
        m_page->triggerAction(QWebEnginePage::ReloadAndBypassCache);
    else
        m_page->load(m_url);
}

void WebPageView::loadFinished(bool ok)
{
    m_loading = false;
    if (m_hidden)
        return;
    // Pictures that arrived after the document moved the page: it is scrolled back again.
    if (!m_scroll.isNull())
        m_page->runJavaScript(
            QStringLiteral("window.scrollTo(%1, %2);").arg(m_scroll.x()).arg(m_scroll.y()),
            QWebEngineScript::ApplicationWorld);
    if (m_refreshPending) {
        refreshPage();
        return;
    }
    if (m_loaded)
        m_loaded(ok);
}
