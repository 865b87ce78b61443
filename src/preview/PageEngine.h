#pragma once

#include <QtPlugin>

#include <functional>

class QByteArray;
class QString;
class QVariant;
class QWidget;

// A page shown as a browser shows it. The page and every file it loads by its relative paths
// come from the theme folder and nowhere else on the disk.
class PageView
{
public:
    virtual ~PageView() = default;

    // The view's widget, made in the parent the engine was given.
    virtual QWidget* widget() const = 0;
    // Shows the page of the theme.
    virtual void showPage(const QString& themeFolder, const QString& pagePath) = 0;
    // Serves the bytes (the text area's text as a save would write it) in place of the file on
    // disk, as the file would be served; an empty path serves every file from disk again.
    virtual void setLiveText(const QString& path, const QByteArray& bytes) = 0;
    // Shows the page again as its files are now, scrolled where it was.
    virtual void refreshPage() = 0;
    // Applies the style sheet again without reloading the page, which keeps every scroll
    // position; a page that does not link the sheet itself is shown again instead.
    virtual void refreshStyleSheet(const QString& path) = 0;
    // Whether the page may load from other hosts; it never may from other folders.
    virtual void setOtherHostsAllowed(bool allowed) = 0;
    // Told, each time the page finished loading, whether it loaded.
    virtual void setLoadedHandler(std::function<void(bool)> handler) = 0;
    // Told what the user should know of the page (it asked for a dialog, it was stopped), and
    // empty text once a page loaded.
    virtual void setNoteHandler(std::function<void(const QString&)> handler) = 0;
    // Hidden, the page is stopped: it runs nothing until it is shown again with showPage().
    virtual void hide() = 0;
    // Runs a script in the page and hands its result on: what the page shows, read back.
    virtual void runScript(const QString& script, std::function<void(const QVariant&)> result) = 0;
};

// The browser engine's module: it makes page views.
class PageEngine
{
public:
    virtual ~PageEngine() = default;
    // The caller owns the view; its widget is a child of parent.
    virtual PageView* makeView(QWidget* parent) = 0;
};

#define VellumaryPageEngine_iid "org.vellumary.PageEngine/1"
Q_DECLARE_INTERFACE(PageEngine, VellumaryPageEngine_iid)
