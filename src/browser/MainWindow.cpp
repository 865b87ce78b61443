#include "MainWindow.h"

#include "SearchResultsWindow.h"

#include "BackdropBar.h"
#include "CodeArea.h"
#include "ColorSwatches.h"
#include "ItemAccess.h"
#include "ItemPath.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "PicturePreview.h"
#include "Pictures.h"
#include "PreviewCanvas.h"
#include "Settings.h"
#include "SpellCheckHighlighter.h"
#include "StartVersionCheck.h"
#include "TextAreaBinding.h"
#include "ThemeTree.h"
#include "WindowLabel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScreen>

namespace
{
const QSize kDesignSize(900, 529);
} // namespace

MainWindow::MainWindow(Settings& settings, MainMenuBar* menuBar, QWidget* parent)
    : RememberedWindow(settings, parent), menus(menuBar), m_placement(kDesignSize)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Vellumary"));
    setAccessibleName(QStringLiteral("Vellumary"));
    setMinimumSize(857, 400);
    setMaximumSize(32000, 32000);
    resize(kDesignSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    setMenuBar(menus);
    buildControls();
    buildCommands();
    connectToolbar();
    connectMenus();

    // A row chosen in the theme search's results shows that item here.
    SearchResultsWindow::setPathSelectedHandler(
        [tree = QPointer<ThemeTree>(themeTree)](const QString& path) {
            if (tree)
                tree->selectPath(path);
        });

    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(10);
    connect(&m_repaintTimer, &QTimer::timeout, this, &MainWindow::repaintAfterOpening);
    m_repaintTimer.start();
}

MainWindow::~MainWindow()
{
    SearchResultsWindow::setPathSelectedHandler({});
}

void MainWindow::buildControls()
{
    toolbar = new MainToolbar(this);
    addToolBar(Qt::TopToolBarArea, toolbar);

    m_content = new QWidget(this);
    setCentralWidget(m_content);

    themeTree = new ThemeTree(m_content);
    themeTree->setObjectName(QStringLiteral("ListBox2"));
    themeTree->setHeaderHidden(true);
    themeTree->installEventFilter(this);
    connect(themeTree, &ThemeTree::Change, this, &MainWindow::showSelectedItem);

    treeHeader =
        new BackdropBar(Pictures::picture(QStringLiteral("listboxHeadercopy2")), m_content);
    treeHeader->setObjectName(QStringLiteral("Canvas4"));
    treeHeader->setAccessibleName(QStringLiteral("Theme Files header"));
    treeHeaderLabel = makeWindowLabel(QStringLiteral("Theme Files"), 11, treeHeader);
    treeHeaderLabel->setObjectName(QStringLiteral("StaticText5"));
    treeHeaderLabel->setGeometry(9, 0, 193, 17);
    treeHeaderLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Made here, so that the preview's controls come between the tree and the text area.
    m_picture = new PicturePreview(m_content, m_placement);
    connect(m_picture, &PicturePreview::notAPicture, this, [this](const QString& path) {
        // While it is still selected, a picture that does not decode is shown as a file that
        // is not a picture.
        if (themeTree->selectedPath() == path)
            showAsText(path);
    });

    textArea = new CodeArea(m_content);
    textArea->setObjectName(QStringLiteral("EditField1"));
    textArea->setAccessibleName(QStringLiteral("Text"));
    textArea->setAttribute(Qt::WA_MacShowFocusRect, false);
    textArea->installEventFilter(this);
    m_textBinding = new TextAreaBinding(textArea, this, settings());
    connect(m_textBinding, &TextAreaBinding::fileVanished, this, &MainWindow::reloadSelectedItem);
    m_spellCheck = new SpellCheckHighlighter(textArea);
    m_swatches = new ColorSwatches(textArea);

    bottomBar = new BackdropBar(Pictures::picture(QStringLiteral("bottomLeopard2")), m_content);
    bottomBar->setObjectName(QStringLiteral("Canvas2"));
    bottomBar->setAccessibleName(QStringLiteral("Bottom bar"));

    using A = AnchoredPlacement;
    m_placement.add(treeHeader, {0, 0, 337, 22}, A::Left | A::Top);
    m_placement.add(themeTree, {0, 22, 337, 480}, A::Left | A::Top | A::Bottom);
    m_placement.add(textArea, {336, 0, 565, 502}, A::All);
    m_placement.add(bottomBar, {0, 501, 900, 28}, A::Left | A::Right | A::Bottom);
    textArea->raise();
    bottomBar->raise();
    buildReferenceControls();

    setTabOrder(themeTree, textArea);
    themeTree->setFocus();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    RememberedWindow::resizeEvent(event);
    m_placement.apply(m_content->size());
}

// ---- Opening, activation and closing

void MainWindow::Open()
{
    m_placement.apply(m_content->size());
    showTextArea(false);
    m_picture->showLogo();
    for (QAction* item : {toolbar->Reveal, toolbar->Rename, toolbar->Delete, toolbar->EditText,
                          toolbar->EditImage, toolbar->Replace})
        item->setEnabled(false);
    updateMenuItems();
    if (settings().preferences().checkForNewVersions)
        VersionCheck::doVersionCheck(this);
}

void MainWindow::repaintAfterOpening()
{
    m_picture->canvas()->update();
    textArea->viewport()->update();
    update();
}

void MainWindow::changeEvent(QEvent* event)
{
    RememberedWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        windowActivated();
}

void MainWindow::windowActivated()
{
    // Another program may have changed the selected item meanwhile. An item that is as it was
    // keeps its view, selection and scroll position; edits not yet saved are never reloaded over.
    const QTreeWidgetItem* row = themeTree->selectedRow();
    TextDocument& document = m_textBinding->document();
    if (!row || document.isAsking())
        return;
    const QString path = row->text(ThemeTree::PathColumn);
    if (!document.path().isEmpty() && document.path() == path) {
        document.checkOnActivation();
        return;
    }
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

void MainWindow::Close()
{
    QCoreApplication::quit();
}

// ---- Item kind and availability

QString MainWindow::selectedKind() const
{
    return itemKind(themeTree->selectedPath());
}

void MainWindow::enableTextItems()
{
    toolbar->apply(AvailabilitySet::Text);
}

void MainWindow::enableImageItems()
{
    toolbar->apply(AvailabilitySet::Image);
}

void MainWindow::enableOtherItems()
{
    toolbar->apply(AvailabilitySet::Other);
}

// ---- Selection

void MainWindow::treeFocused()
{
    // A file shown only as a note (not text, unreadable) has nothing to edit.
    if (!currentTextFile().isEmpty())
        textArea->setReadOnly(false);
}

void MainWindow::showSelectedItem()
{
    const QTreeWidgetItem* row = themeTree->selectedRow();
    if (!row) {
        enableOtherItems();
        m_picture->showSize();
        m_selectedIsPicture = false;
        updateMenuItems();
        return;
    }
    if (!releaseTextFile()) {
        keepEditedRowSelected();
        return;
    }
    m_picture->showSize();

    const QString path = row->text(ThemeTree::PathColumn);
    const QFileInfo item(path);
    m_picture->setItem(path);
    m_shownRecord = DiskRecord::of(path);
    if (!ItemPath::isOnDisk(path)) {
        updateMenuItems();
        return;
    }
    enableImageItems();
    m_selectedIsPicture = false;

    // Only regular files of a sensible size are ever opened: anything else gets a note.
    const QString note = ItemAccess::note(ItemAccess::inspect(path));
    if (!note.isEmpty()) {
        enableTextItems();
        m_picture->clearSize();
        showTextArea(true);
        m_textBinding->showNote(note);
        updateMenuItems();
        return;
    }

    if (!item.isDir() && m_picture->showPicture(path)) {
        m_selectedIsPicture = true;
        updateMenuItems();
        return;
    }
    if (item.isDir()) {
        updateMenuItems();
        return;
    }
    showAsText(path);
}

void MainWindow::showAsText(const QString& path)
{
    m_selectedIsPicture = false;
    enableTextItems();
    m_picture->clearSize();
    loadTextFile(path);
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
    textArea->setVisible(shown);
    m_picture->setVisible(!shown);
}

void MainWindow::showEmptyPreview()
{
    m_textBinding->clear();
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
    if (row->isExpanded())
        row->setExpanded(false);
    {
        const QSignalBlocker blocker(themeTree);
        themeTree->clearSelection();
    }
    showSelectedItem(); // the change to no selection
    themeTree->setCurrentItem(row);
    if (!row->isSelected())
        row->setSelected(true);
}
