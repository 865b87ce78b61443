// The right-hand side's previews beside the text: the page preview of a theme page, and the
// picture of a drawing above its text. Both follow the text as the user types.
#include "MainWindow.h"

#include "CodeArea.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "PageFollower.h"
#include "PagePreview.h"
#include "PicturePreview.h"
#include "PreviewDivider.h"
#include "RightSideLayout.h"
#include "TextAreaBinding.h"
#include "TextPane.h"

#include <QAction>

namespace
{
// How long typing must pause before a drawing is rendered again.
constexpr int kDrawingPauseMs = 150;
} // namespace

void MainWindow::buildPreviews()
{
    QList<QAction*> toggles{menus->pagePreview};
    // The toolbar has no button for it where the build has no page preview.
    if (toolbar->pagePreview)
        toggles.append(toolbar->pagePreview);
    m_page = new PageFollower(new PagePreview(m_content),
                              {themeTree, m_text, m_references, m_state, settings(),
                               [this] { return m_themeFolder; }, toggles},
                              this);
    connect(m_page, &PageFollower::shownChanged, this, &MainWindow::arrangeRightSide);
    connect(&m_text->binding(), &TextAreaBinding::edited, this, &MainWindow::followTextEdit);
    m_drawingTimer.setSingleShot(true);
    m_drawingTimer.setInterval(kDrawingPauseMs);
    connect(&m_drawingTimer, &QTimer::timeout, this, &MainWindow::showDrawingFromText);
    PagePreview* preview = m_page->preview();
    connect(preview->divider(), &PreviewDivider::dragged, this, [this, preview](int x) {
        if (m_rightSide.width() <= 0)
            return;
        preview->setShare(RightSideLayout::shareForDivider(m_rightSide, x));
        arrangeRightSide();
    });
}

void MainWindow::arrangeRightSide()
{
    // The text area's place by design is the whole right-hand side; the previews share it.
    m_placement.apply(m_content->size());
    m_rightSide = m_text->area()->geometry();
    PagePreview* preview = m_page->preview();
    const RightSideLayout::Places places = RightSideLayout::arrange(
        m_rightSide, preview->isShown() ? preview->share() : -1.0, m_drawingShown);
    if (preview->isShown()) {
        preview->pane()->setGeometry(places.page);
        preview->divider()->setGeometry(places.divider);
    }
    m_text->area()->setGeometry(places.text);
    m_picture->placeIn(places.picture);
    // A drawing is drawn for the canvas's size: a new size draws it afresh, once it settles.
    if (m_drawingShown)
        m_drawingTimer.start();
}

void MainWindow::setPreviewLoadsOtherHosts(bool allowed)
{
    m_page->setLoadsOtherHosts(allowed);
}

void MainWindow::followTextEdit()
{
    if (m_drawingShown)
        m_drawingTimer.start();
    m_page->followTextEdit();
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
