#pragma once

#include "PageEngine.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class OtherHostsGuard;
class PageWatch;
class SealedPage;
class QWebEngineProfile;
class QWebEngineView;
class ThemeFiles;

// A page view of Qt WebEngine on a profile of its own that keeps nothing on disk: no cache,
// no cookies, no history of the pages a designer previewed.
class WebPageView : public PageView
{
public:
    explicit WebPageView(QWidget* parent);
    ~WebPageView() override;

    QWidget* widget() const override;
    void showPage(const QString& themeFolder, const QString& pagePath) override;
    void setLiveText(const QString& path, const QByteArray& bytes) override;
    void refreshPage() override;
    void refreshStyleSheet(const QString& path) override;
    void setOtherHostsAllowed(bool allowed) override;
    void setLoadedHandler(std::function<void(bool)> handler) override;
    void setNoteHandler(std::function<void(const QString&)> handler) override;
    void hide() override;
    void runScript(const QString& script, std::function<void(const QVariant&)> result) override;

private:
    // Loads the page, or shows it again, scrolled where it was.
    void load(bool again);
    void loadFinished(bool ok);

    std::unique_ptr<QWebEngineProfile> m_profile;
    ThemeFiles* m_files;
    OtherHostsGuard* m_guard;
    QPointer<QWebEngineView> m_view;
    SealedPage* m_page;
    QString m_themeFolder;
    QUrl m_url;
    QPointF m_scroll;
    PageWatch* m_watch;
    bool m_loading = false;
    bool m_hidden = false;
    // A refresh asked for while the page loads waits for the load to finish.
    bool m_refreshPending = false;
    std::function<void(bool)> m_loaded;
    std::function<void(const QString&)> m_note;
};
