/*
 * Keeps the page preview in step with the tree's selection, the text area's unsaved edits and
 * moves of the item it shows. The constructor connects each Page Preview toggle to setShown.
 * setShown and hide change the preview, emit shownChanged so the window lays out the right-hand
 * side again, and then refresh the toggles. followTextEdit hands the preview the edited file's
 * bearing on the page, found through the reference index, with a callback that reads the text's
 * bytes only when the preview asks. The Window parts are read afresh on every call, so the theme
 * folder and settings in use are the current ones.
 */
#include "PageFollower.h"

#include "BrowserState.h"
#include "ItemPath.h"
#include "ReferenceIndex.h"
#include "ReferenceScanner.h"
#include "Settings.h"
#include "TextDocument.h"
#include "TextPane.h"
#include "ThemeReferences.h"
#include "ThemeTree.h"

#include <QAction>
#include <QFileInfo>

PageFollower::PageFollower(PagePreview* preview, Window window, QObject* parent)
    : QObject(parent), m_preview(preview), m_window(std::move(window))
{
    // QAction::triggered carries the checked state, so checking a toggle shows the preview and
    // unchecking it hides it.
    for (QAction* toggle : m_window.toggles)
        connect(toggle, &QAction::triggered, this, &PageFollower::setShown);
}

bool PageFollower::isPageSelected() const
{
    // An empty path, meaning nothing is selected, a non-HTML file or a path that is no longer a
    // file on disk all count as no page.
    const QString path = m_window.tree->selectedPath();
    return !path.isEmpty() && References::languageOf(path) == References::Language::Html &&
           QFileInfo(path).isFile();
}

bool PageFollower::previewablePageSelected() const
{
    if (isPageSelected())
        return true;
    // Or else the page shown last, which the preview shows again beside any file of the theme.
    const QString& page = m_preview->page();
    // The last page counts only while it lies inside the current theme folder and is still a file,
    // so it fails after the theme changes or the page is deleted.
    return !page.isEmpty() && ItemPath::isInside(page, m_window.themeFolder()) &&
           QFileInfo(page).isFile();
}

void PageFollower::setShown(bool shown)
{
    if (shown) {
        // Nothing can be shown: only the toggles are refreshed, which unchecks a toggle the user
        // just checked, and shownChanged is not emitted.
        if (!previewablePageSelected()) {
            updateToggles();
            return;
        }
        // A selected page wins over the page shown last.
        const QString page = isPageSelected() ? m_window.tree->selectedPath() : m_preview->page();
        // The files are read from disk, but for the area's unsaved text.
        m_preview->setOtherHostsAllowed(m_window.settings.preferences().previewLoadsOtherHosts);
        const TextDocument& text = m_window.text->document();
        // With unsaved changes, the text's path and bytes go along so the preview uses them in
        // place of that file on disk; when bytesToSave yields nothing, an empty byte array is
        // passed.
        if (text.isEdited())
            m_preview->showPage(m_window.themeFolder(), page, text.path(),
                                text.bytesToSave().value_or(QByteArray()));
        else
            m_preview->showPage(m_window.themeFolder(), page);
    } else {
        m_preview->hide();
    }
    // Emitted even when the preview was already shown, so the side is laid out again for the new
    // page.
    Q_EMIT shownChanged();
    updateToggles();
}

void PageFollower::hide()
{
    m_preview->hide();
    Q_EMIT shownChanged();
    updateToggles();
}

void PageFollower::setLoadsOtherHosts(bool allowed)
{
    m_preview->setOtherHostsAllowed(allowed);
}

void PageFollower::followSelection()
{
    // A page selected while the preview shows takes its place there; any other file leaves the
    // page in view, so its style sheets can be edited beside it.
    if (m_preview->isShown() && isPageSelected() &&
        m_window.tree->selectedPath() != m_preview->page())
        setShown(true);
    updateToggles();
}

void PageFollower::updateToggles()
{
    const bool shown = m_preview->isShown();
    BrowserState::Shown facts = m_window.state.shown();
    // Available only in builds with the preview built in, and then while it shows, so it can be
    // hidden, or while some page could be shown.
    facts.previewAvailable = PagePreview::isBuiltIn() && (shown || previewablePageSelected());
    m_window.state.setShown(facts);
    for (QAction* toggle : m_window.toggles) {
        // Enabling follows the state's rule for the menu item rather than previewAvailable alone.
        toggle->setEnabled(m_window.state.isEnabled(BrowserState::MenuItem::PagePreview));
        toggle->setChecked(shown);
    }
}

void PageFollower::followMove(const QString& from, const QString& to)
{
    const QString page = m_preview->page();
    // Nothing follows unless the preview shows a page at or inside the moved item; an empty from
    // is ignored.
    if (!m_preview->isShown() || from.isEmpty() || !ItemPath::isAtOrInside(page, from))
        return;
    if (to.isEmpty())
        hide();
    else
        m_preview->showPage(m_window.themeFolder(), to + page.mid(from.size()));
}

PagePreview::Bearing PageFollower::bearingOnPage(const QString& path) const
{
    const QString& page = m_preview->page();
    if (!m_preview->isShown() || path.isEmpty())
        return PagePreview::Bearing::None;
    // The page's own text bears on it directly.
    if (path == page)
        return PagePreview::Bearing::Page;
    const ReferenceIndex* index = m_window.references->index();
    // Without an index, or when the page does not use the file, the edit leaves the page alone.
    if (!index || !index->pageUses(page, path))
        return PagePreview::Bearing::None;
    // A style sheet the page uses is told apart so the preview can treat it as one; any other used
    // file counts as the page itself.
    return References::languageOf(path) == References::Language::Css
               ? PagePreview::Bearing::StyleSheet
               : PagePreview::Bearing::Page;
}

void PageFollower::followTextEdit()
{
    const TextDocument& text = m_window.text->document();
    const QString path = text.path();
    // path is captured by value; if the area holds another file by the time the preview asks, the
    // callback yields nullopt rather than that file's bytes.
    m_preview->fileEdited(path, bearingOnPage(path), [&text, path]() -> std::optional<QByteArray> {
        if (text.path() != path)
            return std::nullopt;
        return text.bytesToSave();
    });
}
