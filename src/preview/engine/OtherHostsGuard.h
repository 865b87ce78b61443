#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Lets the page preview load the theme's own files, and from other hosts only when the user
// allowed it. A file:// address is refused whatever the setting: the page sees the theme only.
class OtherHostsGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setOtherHostsAllowed(bool allowed) { m_otherHostsAllowed = allowed; }
    bool otherHostsAllowed() const { return m_otherHostsAllowed; }
    // Whether a request for the address may go ahead.
    bool allows(const QUrl& url) const;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    bool m_otherHostsAllowed = false;
};
