/*
 * Builds and runs the main window. The constructor lays out the toolbar, theme tree, picture
 * preview, text pane and bottom bar against a 900 by 529 design size, then makes the commands from
 * those controls. Selecting a tree row runs showSelectedItem(), which first releases the edited
 * text file, then sorts the item into gone, noted, folder, picture, drawing or text. It records
 * that in m_state and pushes m_state to the toolbar and menus. Activation and closing go through
 * the text document: closing is refused when its edits cannot be committed, and activation reloads
 * a selected item that changed on disk.
 */
#include "MainWindow.h"

#include "SearchResultsWindow.h"

#include "BackdropBar.h"
#include "CodeArea.h"
#include "HistoryNote.h"
#include "ItemAccess.h"
#include "ItemPath.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "PageFollower.h"
#include "PicturePreview.h"
#include "Pictures.h"
#include "PreviewCanvas.h"
#include "Settings.h"
#include "StartVersionCheck.h"
#include "TextAreaBinding.h"
#include "TextPane.h"
#include "ThemeReferences.h"
#include "ThemeTree.h"
#include "UsedByLine.h"
#include "VersionedSave.h"
#include "WindowLabel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace
{
// The window opens at this size and m_placement's rectangles are given in it; for example the
// bottom bar at y 501 with height 28 ends at 529, the design height.
const QSize kDesignSize(900, 529);
} // namespace

MainWindow::MainWindow(Settings& settings, Dialogs& dialogs, DesktopServices& desktop,
                       const VersionedSave& saves, MainMenuBar* menuBar, QWidget* parent)
    : RememberedWindow(settings, parent), menus(menuBar), m_placement(kDesignSize)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Vellumary"));
    setAccessibleName(QStringLiteral("Vellumary"));
    // The title names the open theme; the frame is the window's whatever theme it shows.
    setFrameName(QStringLiteral("Vellumary"));
    setAcceptDrops(true);
    setMinimumSize(857, 400);
    setMaximumSize(32000, 32000);
    // Centers the window on the primary screen's free area; with no primary screen it stays where
    // Qt put it.
    resize(kDesignSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    setMenuBar(menus);
    // The controls must exist before buildCommands(), which hands the text pane, picture preview,
    // tree, toolbar and menus to WindowCommands.
    buildControls(dialogs, saves);
    buildCommands(dialogs, desktop, saves);

    // A row chosen in the theme search's results shows that item here.
    SearchResultsWindow::setPathSelectedHandler(
        [tree = QPointer<ThemeTree>(themeTree)](const QString& path) {
            // The QPointer turns null once the tree is destroyed, so a selection arriving from the
            // results window afterwards does nothing.
            if (tree)
                tree->selectPath(path);
        });

    // A single-shot 10 ms timer, started here, runs repaintAfterOpening() once the event loop
    // runs, after the constructor's work is done.
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(10);
    connect(&m_repaintTimer, &QTimer::timeout, this, &MainWindow::repaintAfterOpening);
    m_repaintTimer.start();
}

MainWindow::~MainWindow()
{
    // Clears the handler so the results window keeps no callback into this window.
    SearchResultsWindow::setPathSelectedHandler({});
}

void MainWindow::buildControls(Dialogs& dialogs, const VersionedSave& saves)
{
    toolbar = new MainToolbar(this);
    addToolBar(Qt::TopToolBarArea, toolbar);

    m_content = new QWidget(this);
    setCentralWidget(m_content);

    themeTree = new ThemeTree(dialogs, m_content);
    themeTree->setObjectName(QStringLiteral("ListBox2"));
    themeTree->setHeaderHidden(true);
    // The window watches the tree's focus changes in eventFilter().
    themeTree->installEventFilter(this);
    // Qt calls these slots in the order connected, so the used-by line and the page follow only
    // after the view of the new selection is built.
    connect(themeTree, &ThemeTree::selectedRowChanged, this, &MainWindow::showSelectedItem);
    connect(themeTree, &ThemeTree::selectedRowChanged, this, &MainWindow::showUsedBy);
    // m_page is read when the signal fires, not when connecting, so it only has to be set by then.
    connect(themeTree, &ThemeTree::selectedRowChanged, this, [this] { m_page->followSelection(); });

    treeHeader =
        new BackdropBar(Pictures::picture(QStringLiteral("listboxHeadercopy2")), m_content);
    treeHeader->setObjectName(QStringLiteral("Canvas4"));
    treeHeader->setAccessibleName(QStringLiteral("Theme Files header"));
    treeHeaderLabel = makeWindowLabel(QStringLiteral("Theme Files"), 11, treeHeader);
    treeHeaderLabel->setObjectName(QStringLiteral("StaticText5"));
    treeHeaderLabel->setGeometry(9, 0, 193, 17);
    treeHeaderLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Made here, so that the preview's controls come between the tree and the text area.
    m_picture = new PicturePreview(m_content);
    // A report for a path that is no longer selected is dropped, so a late result never replaces
    // the view of another item.
    connect(m_picture, &PicturePreview::notAPicture, this, [this](const QString& path) {
        // While it is still selected, a picture that does not decode is shown as a file that
        // is not a picture.
        if (themeTree->selectedPath() == path)
            showAsText(path);
    });

    m_text = new TextPane(m_content, this, settings(), dialogs, saves);
    // When the tied file disappears from disk, the selected row is rebuilt from disk.
    connect(&m_text->binding(), &TextAreaBinding::fileVanished, this,
            &MainWindow::reloadSelectedItem);
    CodeArea* textArea = m_text->area();
    m_references = new ThemeReferences(this);
    buildPreviews();

    bottomBar = new BackdropBar(Pictures::picture(QStringLiteral("bottomLeopard2")), m_content);
    bottomBar->setObjectName(QStringLiteral("Canvas2"));
    bottomBar->setAccessibleName(QStringLiteral("Bottom bar"));

    using A = AnchoredPlacement;
    m_placement.add(treeHeader, {0, 0, 337, 22}, A::Left | A::Top);
    m_placement.add(themeTree, {0, 22, 337, 480}, A::Left | A::Top | A::Bottom);
    m_placement.add(textArea, {336, 0, 565, 502}, A::All);
    m_placement.add(bottomBar, {0, 501, 900, 28}, A::Left | A::Right | A::Bottom);
    // The text area starts at x 336, one pixel left of the tree's right edge at 337, and the
    // bottom bar starts at y 501, one pixel above 502 where the tree and text end; raising sets
    // which control is drawn on top where they overlap.
    textArea->raise();
    bottomBar->raise();

    usedByLine = new UsedByLine(bottomBar);
    auto* bar = new QHBoxLayout(bottomBar);
    bar->setContentsMargins(12, 0, 12, 0);
    bar->addWidget(usedByLine, 1);
    bar->addWidget(new HistoryNote(saves.trouble(), bottomBar));
    connect(usedByLine, &UsedByLine::referenceActivated, this, &MainWindow::showReferenceAt);
    // The used-by line is refreshed once the reference index is built, and again after each save,
    // when the index has been told of the saved file.
    connect(m_references, &ThemeReferences::ready, this, &MainWindow::showUsedBy);
    connect(&m_text->document(), &TextDocument::saved, this, [this](const QString& path) {
        m_references->fileSaved(path);
        showUsedBy();
    });

    // Tab moves from the tree to the text, and the tree takes focus first.
    setTabOrder(themeTree, textArea);
    themeTree->setFocus();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    RememberedWindow::resizeEvent(event);
    // Runs after the base class has resized, so the right side is laid out in the new size.
    arrangeRightSide();
}

// ---- Opening, activation and closing

void MainWindow::shownFirst()
{
    // The first showing lays out the right side, hides the text behind the logo and puts the
    // toolbar and menus in the opened-window state; the version check runs only when the
    // preference allows it.
    arrangeRightSide();
    showTextArea(false);
    m_picture->showLogo();
    m_state.windowOpened();
    toolbar->apply(m_state);
    updateMenuItems();
    if (settings().preferences().checkForNewVersions)
        VersionCheck::doVersionCheck(this);
}

void MainWindow::repaintAfterOpening()
{
    m_picture->canvas()->update();
    m_text->area()->viewport()->update();
    update();
}

void MainWindow::changeEvent(QEvent* event)
{
    RememberedWindow::changeEvent(event);
    // ActivationChange comes both when the window gains and when it loses activation;
    // isActiveWindow() keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        windowActivated();
}

void MainWindow::windowActivated()
{
    // Another program may have changed the selected item meanwhile. An item that is as it was
    // keeps its view, selection and scroll position; edits not yet saved are never reloaded over.
    const QTreeWidgetItem* row = themeTree->selectedRow();
    TextDocument& document = m_text->document();
    // Without a selected row, or while the document isAsking(), nothing is checked.
    if (!row || document.isAsking())
        return;
    const QString path = row->text(ThemeTree::PathColumn);
    // The tied text file checks itself against the disk and keeps its view.
    if (!document.path().isEmpty() && document.path() == path) {
        document.checkOnActivation();
        return;
    }
    // Any other item is rebuilt when its row is expanded, when its disk record differs from the
    // one taken when it was shown, or when the picture preview holds another item.
    if (row->isExpanded() || metadataChanged(path, m_shownRecord) || path != m_picture->item())
        reloadSelectedItem();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!commitTextFile()) {
        event->ignore(); // the edits could not be saved: keep the window and the edits
        return;
    }
    RememberedWindow::closeEvent(event);
}

void MainWindow::closing()
{
    // Quits the application by ending the event loop.
    QCoreApplication::quit();
}

// ---- Selection

QString MainWindow::selectedKind() const
{
    return itemKind(themeTree->selectedPath());
}

void MainWindow::showSelectedItem()
{
    const QTreeWidgetItem* row = themeTree->selectedRow();
    // No row: the state goes to None and the right side keeps what the last release left.
    if (!row) {
        m_state.selected(BrowserState::Selection::None);
        toolbar->apply(m_state);
        m_picture->showSize();
        m_selectedIsPicture = false;
        updateMenuItems();
        return;
    }
    // The edits of the tied file go first; when they cannot be released the selection turns back
    // to that file and the new row is not shown.
    if (!releaseTextFile()) {
        keepEditedRowSelected();
        return;
    }
    if (m_drawingShown)
        showDrawing(false);
    m_picture->showSize();

    const QString path = row->text(ThemeTree::PathColumn);
    const QFileInfo item(path);
    m_picture->setItem(path);
    // The record taken here is what windowActivated() compares against to see whether the item
    // changed on disk.
    m_shownRecord = DiskRecord::of(path);
    // A row whose item is no longer on disk is marked Gone and nothing about it is shown.
    if (!ItemPath::isOnDisk(path)) {
        m_state.selected(BrowserState::Selection::Gone);
        updateMenuItems();
        return;
    }
    m_selectedIsPicture = false;

    // Only regular files of a sensible size are ever opened: anything else gets a note.
    const QString note = ItemAccess::note(ItemAccess::inspect(path));
    // A noted item shows the note in the text area, in the Text state, in place of its content.
    if (!note.isEmpty()) {
        m_state.selected(BrowserState::Selection::Text);
        toolbar->apply(m_state);
        m_picture->clearSize();
        showTextArea(true);
        m_text->binding().showNote(note);
        updateMenuItems();
        return;
    }

    // A folder shows nothing on the right beyond what the release of the text file left.
    if (item.isDir()) {
        m_state.selected(BrowserState::Selection::Folder);
        toolbar->apply(m_state);
        updateMenuItems();
        return;
    }
    switch (m_picture->showPicture(path)) {
    case PicturePreview::Shown::Picture:
        m_selectedIsPicture = true;
        m_state.selected(BrowserState::Selection::Picture);
        toolbar->apply(m_state);
        updateMenuItems();
        return;
    case PicturePreview::Shown::Drawing:
        // A drawing is a picture written as text: its picture above, its text below.
        showAsText(path, BrowserState::Selection::Drawing);
        showDrawing(true);
        return;
    case PicturePreview::Shown::NotAPicture:
        showAsText(path);
        return;
    }
}

void MainWindow::showAsText(const QString& path, BrowserState::Selection selection)
{
    // A drawing is flagged as a picture even though its text is shown; plain text is not.
    m_selectedIsPicture = selection == BrowserState::Selection::Drawing;
    m_state.selected(selection);
    toolbar->apply(m_state);
    m_picture->clearSize();
    showTextArea(true);
    m_text->binding().load(path);
    updateMenuItems();
}

void MainWindow::keepEditedRowSelected()
{
    // The selection goes back to the file whose edits are still in the area, so what the
    // window shows and what the tree selects agree.
    const QSignalBlocker blocker(themeTree);
    themeTree->clearSelection();
    if (QTreeWidgetItem* row = themeTree->shownRow(currentTextFile()))
        themeTree->setCurrentItem(row);
}

void MainWindow::showTextArea(bool shown)
{
    m_text->area()->setVisible(shown);
    // The picture shows whenever the text is hidden and, for a drawing, beside the text too; so a
    // drawing shows both.
    m_picture->setVisible(!shown || m_drawingShown);
}

void MainWindow::showEmptyPreview()
{
    // Clears the text and drops its tie to a file, so nothing is written back after this.
    m_text->binding().clear();
    if (m_drawingShown)
        showDrawing(false);
    showTextArea(false);
    m_picture->showLogo();
    m_picture->hideSize();
    m_selectedIsPicture = false;
}

void MainWindow::reloadSelectedItem()
{
    QTreeWidgetItem* row = themeTree->selectedRow();
    if (!row)
        return;
    // An expanded folder is collapsed, so that windowActivated() no longer treats it as needing a
    // reload.
    if (row->isExpanded())
        row->setExpanded(false);
    {
        // Clearing with signals blocked lets showSelectedItem() be called once directly for the
        // empty selection; setCurrentItem() then emits the change that rebuilds the row's view.
        const QSignalBlocker blocker(themeTree);
        themeTree->clearSelection();
    }
    showSelectedItem(); // the change to no selection
    themeTree->setCurrentItem(row);
    // setCurrentItem() may leave the row current without selecting it, so selection is made sure
    // of here.
    if (!row->isSelected())
        row->setSelected(true);
}

// ---- The text file on screen

const QString& MainWindow::currentTextFile() const
{
    return m_text->document().path();
}

bool MainWindow::textEdited() const
{
    return m_text->document().isEdited();
}

bool MainWindow::commitTextFile()
{
    return m_text->binding().commit();
}

bool MainWindow::releaseTextFile()
{
    if (!m_text->binding().release())
        return false;
    showTextArea(false);
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A file shown only as a note (not text, unreadable) has nothing to edit.
    if (watched == themeTree && event->type() == QEvent::FocusIn && !currentTextFile().isEmpty())
        m_text->area()->setReadOnly(false);
    // The event always goes on to the base filter; this filter only watches and never consumes it.
    return RememberedWindow::eventFilter(watched, event);
}

// ---- The theme and its references

void MainWindow::rebuildReferences()
{
    // With no theme open there is nothing to index, yet the used-by line is still refreshed.
    if (!m_themeFolder.isEmpty())
        m_references->rebuild(m_themeFolder);
    showUsedBy();
}

void MainWindow::showUsedBy()
{
    const ReferenceIndex* index = m_references->index();
    const QString path = themeTree->selectedPath();
    // Uses are shown only when an index exists, a row is selected and its item is on disk;
    // otherwise the line is emptied.
    if (index && themeTree->selectedRow() && ItemPath::isOnDisk(path))
        usedByLine->showUsesOf(*index, path);
    else
        usedByLine->showNothing();
}

void MainWindow::showReferenceAt(const QString& path, int line)
{
    // An empty path, or a path the tree cannot select, changes nothing.
    if (path.isEmpty() || !themeTree->selectPath(path))
        return;
    // The line is shown only if the selection really ended on that path, not where
    // keepEditedRowSelected() put it back; a line of 0 selects the file alone.
    if (line > 0 && themeTree->selectedPath() == path)
        m_text->showLine(line);
}
