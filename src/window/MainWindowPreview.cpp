// The right-hand side's previews beside the text: the page preview of a theme page, and the
// picture of a drawing above its text. Both follow the text as the user types.
#include "MainWindow.h"

#include "CodeArea.h"
#include "ItemPath.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "PagePreview.h"
#include "PicturePreview.h"
#include "PreviewDivider.h"
#include "ReferenceIndex.h"
#include "ReferenceScanner.h"
#include "RightSideLayout.h"
#include "Settings.h"
#include "TextAreaBinding.h"
#include "TextDocument.h"
#include "TextPane.h"
#include "ThemeReferences.h"
#include "ThemeTree.h"

#include <QAction>

namespace
{
// How long typing must pause before a drawing is rendered again.
constexpr int kDrawingPauseMs = 150;

bool isStyleSheet(const QString& path)
{
    return References::languageOf(path) == References::Language::Css;
}
} // namespace

void MainWindow::buildPreviews()
{
    m_pagePreview = new PagePreview(m_content);
    connect(&m_text->binding(), &TextAreaBinding::edited, this, &MainWindow::followTextEdit);
    m_drawingTimer.setSingleShot(true);
    m_drawingTimer.setInterval(kDrawingPauseMs);
    connect(&m_drawingTimer, &QTimer::timeout, this, &MainWindow::showDrawingFromText);
    if (toolbar->pagePreview)
        connect(toolbar->pagePreview, &QAction::triggered, this, &MainWindow::setPagePreviewShown);
    connect(menus->pagePreview, &QAction::triggered, this, &MainWindow::setPagePreviewShown);
    connect(m_pagePreview->divider(), &PreviewDivider::dragged, this, [this](int x) {
        if (m_rightSide.width() <= 0)
            return;
        m_pagePreview->setShare(RightSideLayout::shareForDivider(m_rightSide, x));
        arrangeRightSide();
    });
}

void MainWindow::arrangeRightSide()
{
    // The text area's place by design is the whole right-hand side; the previews share it.
    m_placement.apply(m_content->size());
    m_rightSide = m_text->area()->geometry();
    const RightSideLayout::Places places = RightSideLayout::arrange(
        m_rightSide, m_pagePreview->isShown() ? m_pagePreview->share() : -1.0, m_drawingShown);
    if (m_pagePreview->isShown()) {
        m_pagePreview->pane()->setGeometry(places.page);
        m_pagePreview->divider()->setGeometry(places.divider);
    }
    m_text->area()->setGeometry(places.text);
    m_picture->placeIn(places.picture);
    // A drawing is drawn for the canvas's size: a new size draws it afresh, once it settles.
    if (m_drawingShown)
        m_drawingTimer.start();
}

bool MainWindow::isPageSelected() const
{
    const QString path = themeTree->selectedPath();
    return !path.isEmpty() && References::languageOf(path) == References::Language::Html &&
           QFileInfo(path).isFile();
}

void MainWindow::setPagePreviewShown(bool shown)
{
    if (shown) {
        if (!previewablePageSelected()) {
            updatePreviewToggle();
            return;
        }
        const QString page = isPageSelected() ? themeTree->selectedPath() : m_pagePreview->page();
        // The files are read from disk, but for the area's unsaved text.
        m_pagePreview->setOtherHostsAllowed(settings().preferences().previewLoadsOtherHosts);
        if (textEdited())
            m_pagePreview->showPage(m_themeFolder, page, currentTextFile(),
                                    m_text->document().bytesToSave().value_or(QByteArray()));
        else
            m_pagePreview->showPage(m_themeFolder, page);
    } else {
        m_pagePreview->hide();
    }
    arrangeRightSide();
    updatePreviewToggle();
}

void MainWindow::setPreviewLoadsOtherHosts(bool allowed)
{
    m_pagePreview->setOtherHostsAllowed(allowed);
}

void MainWindow::followSelectionInPreview()
{
    // A page selected while the preview shows takes its place there; any other file leaves the
    // page in view, so its style sheets can be edited beside it.
    if (m_pagePreview->isShown() && isPageSelected() &&
        themeTree->selectedPath() != m_pagePreview->page())
        setPagePreviewShown(true);
    updatePreviewToggle();
}

bool MainWindow::previewablePageSelected() const
{
    if (isPageSelected())
        return true;
    // Or else the page shown last, which the preview shows again beside any file of the theme.
    const QString& page = m_pagePreview->page();
    return !page.isEmpty() && ItemPath::isInside(page, m_themeFolder) && QFileInfo(page).isFile();
}

void MainWindow::updatePreviewToggle()
{
    const bool shown = m_pagePreview->isShown();
    BrowserState::Shown facts = m_state.shown();
    facts.previewAvailable = PagePreview::isBuiltIn() && (shown || previewablePageSelected());
    m_state.setShown(facts);
    for (QAction* toggle : {toolbar->pagePreview, menus->pagePreview}) {
        // Null where the build has no toolbar button for it.
        if (!toggle)
            continue;
        toggle->setEnabled(m_state.isEnabled(BrowserState::MenuItem::PagePreview));
        toggle->setChecked(shown);
    }
}

void MainWindow::hidePagePreview()
{
    m_pagePreview->hide();
    arrangeRightSide();
    updatePreviewToggle();
}

void MainWindow::followMoveInPreview(const QString& from, const QString& to)
{
    const QString page = m_pagePreview->page();
    if (!m_pagePreview->isShown() || from.isEmpty() || !ItemPath::isAtOrInside(page, from))
        return;
    if (to.isEmpty())
        hidePagePreview();
    else
        m_pagePreview->showPage(m_themeFolder, to + page.mid(from.size()));
}

PagePreview::Bearing MainWindow::bearingOnPage(const QString& path) const
{
    const QString& page = m_pagePreview->page();
    if (!m_pagePreview->isShown() || path.isEmpty())
        return PagePreview::Bearing::None;
    if (path == page)
        return PagePreview::Bearing::Page;
    const ReferenceIndex* index = m_references->index();
    if (!index || !index->pageUses(page, path))
        return PagePreview::Bearing::None;
    return isStyleSheet(path) ? PagePreview::Bearing::StyleSheet : PagePreview::Bearing::Page;
}

void MainWindow::followTextEdit()
{
    const QString path = currentTextFile();
    if (m_drawingShown)
        m_drawingTimer.start();
    m_pagePreview->fileEdited(path, bearingOnPage(path),
                              [this, path]() -> std::optional<QByteArray> {
                                  if (currentTextFile() != path)
                                      return std::nullopt;
                                  return m_text->document().bytesToSave();
                              });
}

void MainWindow::showDrawing(bool shown)
{
    m_drawingShown = shown;
    m_drawingTimer.stop();
    if (!shown)
        m_picture->stopDrawing();
    arrangeRightSide();
    showTextArea(m_text->isShown());
    if (shown)
        showDrawingFromText();
}

void MainWindow::showDrawingFromText()
{
    if (!m_drawingShown)
        return;
    // A text too long to draw is refused by its length, without being copied out of the area.
    const CodeArea* area = m_text->area();
    if (Drawing::isTooLong(area->length()))
        m_picture->showDrawingTooLarge();
    else
        m_picture->showDrawing(area->text().toUtf8(), currentTextFile(), m_themeFolder);
}
