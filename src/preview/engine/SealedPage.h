#pragma once

#include <QWebEnginePage>

#include <functional>

// A previewed page that cannot take hold of the window: alert(), confirm(), prompt() and
// "leave this page?" are answered at once, as a page with no one to ask would be (alert
// returns, confirm is refused, prompt gives null, and the page may always be left), and no
// dialog or window is ever opened for it.
class SealedPage : public QWebEnginePage
{
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

    // Told what the page asked, for the preview to say so.
    void setAskedHandler(std::function<void(const QString&)> handler);

protected:
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    void tell(const QString& what);

    std::function<void(const QString&)> m_asked;
};
