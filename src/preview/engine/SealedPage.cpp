#include "SealedPage.h"

#include <QCoreApplication>

namespace
{
// The engine asks "leave this page?" through javaScriptConfirm() with this text of its own.
QString leaveQuestion()
{
    return QCoreApplication::translate("QWebEnginePage",
                                       "Are you sure you want to leave this page? Changes that "
                                       "you made may not be saved.");
}
} // namespace

void SealedPage::setAskedHandler(std::function<void(const QString&)> handler)
{
    m_asked = std::move(handler);
}

void SealedPage::javaScriptAlert(const QUrl&, const QString& message)
{
    tell(message);
}

bool SealedPage::javaScriptConfirm(const QUrl&, const QString& message)
{
    // Leaving is always allowed: the preview must follow the next edit.
    if (message == leaveQuestion())
        return true;
    tell(message);
    return false;
}

bool SealedPage::javaScriptPrompt(const QUrl&, const QString& message, const QString&, QString*)
{
    tell(message);
    return false;
}

QWebEnginePage* SealedPage::createWindow(WebWindowType)
{
    return nullptr;
}

void SealedPage::tell(const QString& what)
{
    if (m_asked)
        m_asked(what);
}
