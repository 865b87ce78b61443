#pragma once

#include "PagePreview.h"

#include <QList>
#include <QObject>

#include <functional>

class BrowserState;
class QAction;
class Settings;
class TextPane;
class ThemeReferences;
class ThemeTree;

// What the page preview follows: the page selected in the tree (or the one shown last, beside
// any other file of the theme), the unsaved text of the page or of a style sheet it uses, and
// the moves and removals of what it shows. It keeps the Page Preview toggles in step with the
// rule of what is enabled.
class PageFollower : public QObject
{
    Q_OBJECT
public:
    // What the follower reads of the window it belongs to.
    struct Window {
        ThemeTree* tree;
        TextPane* text;
        ThemeReferences* references;
        BrowserState& state;
        const Settings& settings;
        std::function<QString()> themeFolder;
        QList<QAction*> toggles; // the Page Preview toggles of the toolbar and the menus
    };

    PageFollower(PagePreview* preview, Window window, QObject* parent);

    PagePreview* preview() const { return m_preview; }

    // Page Preview: shows the selected page (or the one shown last) beside the text, or hides it.
    void setShown(bool shown);
    void hide();
    // A page selected while the preview shows takes its place there.
    void followSelection();
    // The item moved to `to`, or went (empty): a page shown at or inside it follows it.
    void followMove(const QString& from, const QString& to);
    // The user typed in the text area: the page follows once typing pauses.
    void followTextEdit();
    void setLoadsOtherHosts(bool allowed);
    void updateToggles();

Q_SIGNALS:
    // The preview was shown or hidden: the right-hand side is laid out again.
    void shownChanged();

private:
    bool isPageSelected() const;
    // A page is selected, or the page previewed last is still in the theme.
    bool previewablePageSelected() const;
    // How the text file at path bears on the page in the preview.
    PagePreview::Bearing bearingOnPage(const QString& path) const;

    PagePreview* m_preview;
    Window m_window;
};
