#include "MainWindow.h"

#include "SearchResultsWindow.h"

#include "BackdropBar.h"
#include "CodeArea.h"
#include "ColorSwatches.h"
#include "Dialogs.h"
#include "ItemAccess.h"
#include "ItemPath.h"
#include "MainMenuBar.h"
#include "MainToolbar.h"
#include "PictureDropTarget.h"
#include "Pictures.h"
#include "PreviewCanvas.h"
#include "ProgramGlobals.h"
#include "SpellCheckHighlighter.h"
#include "StartVersionCheck.h"
#include "TextFileTie.h"
#include "ThemeTree.h"
#include "prefsDictionary.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

namespace
{
const QSize kDesignSize(900, 529);
const QColor kLabelColour(0x4c, 0x4c, 0x4c);

QLabel* makeLabel(const QString& text, int points, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(points);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, kLabelColour);
    label->setPalette(colours);
    return label;
}
} // namespace

MainWindow::MainWindow(MainMenuBar* menuBar, QWidget* parent)
    : RememberedWindow(parent), Menus(menuBar), m_placement(kDesignSize)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Vellumary"));
    setAccessibleName(QStringLiteral("Vellumary"));
    setMinimumSize(857, 400);
    setMaximumSize(32000, 32000);
    resize(kDesignSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    setMenuBar(Menus);
    buildControls();
    AddMenuHandlers();

    // A row chosen in the theme search's results shows that item here.
    SearchResultsWindow::setPathSelectedHandler(
        [tree = QPointer<ThemeTree>(ListBox2)](const QString& path) {
            if (tree)
                tree->selectPath(path);
        });

    Timer1.setSingleShot(true);
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, &MainWindow::Timer1_Action);
    Timer1.start();
}

MainWindow::~MainWindow()
{
    SearchResultsWindow::setPathSelectedHandler({});
}

void MainWindow::buildControls()
{
    Toolbar11 = new MainToolbar(this);
    addToolBar(Qt::TopToolBarArea, Toolbar11);
    connect(Toolbar11, &MainToolbar::Action, this, &MainWindow::Toolbar11_Action);

    m_content = new QWidget(this);
    setCentralWidget(m_content);

    ListBox2 = new ThemeTree(m_content);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setHeaderHidden(true);
    ListBox2->installEventFilter(this);
    connect(ListBox2, &ThemeTree::Change, this, &MainWindow::ListBox2_Change);
    connect(ListBox2, &QTreeWidget::itemDoubleClicked, this, &MainWindow::ListBox2_DoubleClick);

    Canvas4 = new BackdropBar(Pictures::picture(QStringLiteral("listboxHeadercopy2")), m_content);
    Canvas4->setObjectName(QStringLiteral("Canvas4"));
    Canvas4->setAccessibleName(QStringLiteral("Theme Files header"));
    StaticText5 = makeLabel(QStringLiteral("Theme Files"), 11, Canvas4);
    StaticText5->setObjectName(QStringLiteral("StaticText5"));
    StaticText5->setGeometry(9, 0, 193, 17);
    StaticText5->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    GroupBox1 = new QGroupBox(m_content);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setAccessibleName(QStringLiteral("Preview"));

    Canvas1 = new PreviewCanvas(m_content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    connect(Canvas1, &PreviewCanvas::pictureShown, this, &MainWindow::Canvas1_PictureShown);
    connect(Canvas1, &PreviewCanvas::pictureFailed, this, &MainWindow::Canvas1_PictureFailed);
    m_pictureDrop = new PictureDropTarget(Canvas1);
    connect(m_pictureDrop, &PictureDropTarget::DropObject, this, &MainWindow::Canvas1_DropObject);

    StaticText3 = makeLabel(QStringLiteral("Actual Image Size: 000 x 000"), 12, m_content);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    StaticText3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText3->hide();

    EditField1 = new CodeArea(m_content);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setAccessibleName(QStringLiteral("Text"));
    EditField1->setAttribute(Qt::WA_MacShowFocusRect, false);
    EditField1->installEventFilter(this);
    m_tie = new TextFileTie(EditField1, this);
    connect(m_tie, &TextFileTie::reloadRequested, this, &MainWindow::UpdateEdit);
    m_spellCheck = new SpellCheckHighlighter(EditField1);
    m_swatches = new ColorSwatches(EditField1);

    Canvas2 = new BackdropBar(Pictures::picture(QStringLiteral("bottomLeopard2")), m_content);
    Canvas2->setObjectName(QStringLiteral("Canvas2"));
    Canvas2->setAccessibleName(QStringLiteral("Bottom bar"));

    using A = AnchoredPlacement;
    m_placement.add(Canvas4, {0, 0, 337, 22}, A::Left | A::Top);
    m_placement.add(ListBox2, {0, 22, 337, 480}, A::Left | A::Top | A::Bottom);
    m_placement.add(GroupBox1, {360, 24, 516, 446}, A::All);
    m_placement.add(Canvas1, {368, 34, 498, 428}, A::All);
    m_placement.add(StaticText3, {613, 472, 253, 20}, A::Right | A::Bottom);
    m_placement.add(EditField1, {336, 0, 565, 502}, A::All);
    m_placement.add(Canvas2, {0, 501, 900, 28}, A::Left | A::Right | A::Bottom);
    EditField1->raise();
    Canvas2->raise();
    buildReferenceControls();

    setTabOrder(ListBox2, EditField1);
    ListBox2->setFocus();
}

void MainWindow::AddMenuHandlers()
{
    connect(Menus, &MainMenuBar::enableMenuItems, this, &MainWindow::Event_EnableMenuItems);
    connect(Menus->FileQuit, &QAction::triggered, this, &QWidget::close);
    connect(Menus->EditCopy, &QAction::triggered, this, &MainWindow::copySelectedPicture);
    connect(Menus->EditPaste, &QAction::triggered, this, [] {
        if (auto* area = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
            area->paste();
        else if (auto* code = qobject_cast<CodeArea*>(QApplication::focusWidget()))
            code->paste();
        else if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            field->paste();
    });
    // Select All does nothing itself: the focused text control selects its own text.
    connect(Menus->EditSelectAll, &QAction::triggered, this, [] {
        if (auto* area = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
            area->selectAll();
        else if (auto* code = qobject_cast<CodeArea*>(QApplication::focusWidget()))
            code->selectAll();
        else if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            field->selectAll();
    });
    connect(Menus->EditFind, &QAction::triggered, this, &MainWindow::showFind);
    connect(Menus->EditEarlierVersions, &QAction::triggered, this,
            &MainWindow::showEarlierVersions);
    connect(Menus->FileSaveAs, &QAction::triggered, this, &MainWindow::saveThemeCopy);
    connect(Menus->FileSaveItemAs, &QAction::triggered, this, &MainWindow::saveSelectedItemAs);
    connect(Menus->FileCheckReferences, &QAction::triggered, this, &MainWindow::checkReferences);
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
    const QPixmap logo = Pictures::picture(QStringLiteral("logoPic"));
    ProgramGlobals::theImage = logo.toImage();
    Canvas1->showLogo(ProgramGlobals::theImage);
    for (QAction* item : {Toolbar11->Reveal, Toolbar11->Rename, Toolbar11->Delete,
                          Toolbar11->EditText, Toolbar11->EditImage, Toolbar11->Replace})
        item->setEnabled(false);
    Event_EnableMenuItems();
    if (prefsDictionary::prefsDict.checkForNewVersions)
        VersionCheck::doVersionCheck(this);
}

void MainWindow::Timer1_Action()
{
    Canvas1->update();
    EditField1->viewport()->update();
    update();
}

void MainWindow::changeEvent(QEvent* event)
{
    RememberedWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void MainWindow::Event_Activate()
{
    // Another program may have changed the selected item meanwhile. An item that is as it was
    // keeps its view, selection and scroll position; edits not yet saved are never reloaded over.
    const QTreeWidgetItem* row = ListBox2->selectedRow();
    if (!row || m_tie->isAsking())
        return;
    const QString path = row->text(ThemeTree::PathColumn);
    if (!m_tie->path().isEmpty() && m_tie->path() == path) {
        // Edits not yet saved are never reloaded over: the next commit point asks about them.
        if (!m_tie->isEdited() && m_tie->changedOnDisk())
            UpdateEdit();
        return;
    }
    if (row->isExpanded() || stampOf(path) != m_shownStamp || path != m_shownPath)
        UpdateEdit();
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

QString MainWindow::getType() const
{
    return itemKind(ListBox2->selectedPath());
}

void MainWindow::DoTextButtons()
{
    Toolbar11->apply(AvailabilitySet::Text);
}

void MainWindow::DoImageButtons()
{
    Toolbar11->apply(AvailabilitySet::Image);
}

void MainWindow::DoOtherButtons()
{
    Toolbar11->apply(AvailabilitySet::Other);
}

MainWindow::DiskStamp MainWindow::stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    return {true, info.lastModified(), info.isDir() ? -1 : info.size()};
}

// ---- Selection

void MainWindow::ListBox2_GotFocus()
{
    // A file shown only as a note (not text, unreadable) has nothing to edit.
    if (!currentTextFile().isEmpty())
        EditField1->setReadOnly(false);
}

void MainWindow::ListBox2_Change()
{
    const QTreeWidgetItem* row = ListBox2->selectedRow();
    if (!row) {
        DoOtherButtons();
        ProgramGlobals::theImage = Pictures::picture(QStringLiteral("logoPic")).toImage();
        StaticText3->show();
        m_selectedIsPicture = false;
        Event_EnableMenuItems();
        return;
    }
    if (!releaseTextFile()) {
        keepEditedRowSelected();
        return;
    }
    StaticText3->show();

    const QString path = row->text(ThemeTree::PathColumn);
    const QFileInfo item(path);
    m_shownPath = path;
    m_shownStamp = stampOf(path);
    if (!ItemPath::isOnDisk(path)) {
        Event_EnableMenuItems();
        return;
    }
    DoImageButtons();
    m_selectedIsPicture = false;

    // Only regular files of a sensible size are ever opened: anything else gets a note.
    const QString note = ItemAccess::note(ItemAccess::inspect(path));
    if (!note.isEmpty()) {
        DoTextButtons();
        StaticText3->setText(QString());
        showTextArea(true);
        m_tie->showNote(note);
        Event_EnableMenuItems();
        return;
    }

    if (!item.isDir() && showPicture(path))
        return;
    if (item.isDir()) {
        Event_EnableMenuItems();
        return;
    }
    DoTextButtons();
    StaticText3->setText(QString());
    loadTextFile(path);
    Event_EnableMenuItems();
}

void MainWindow::keepEditedRowSelected()
{
    // The selection goes back to the file whose edits are still in the area, so what the
    // window shows and what the tree selects agree.
    const QSignalBlocker blocker(ListBox2);
    ListBox2->clearSelection();
    for (QTreeWidgetItem* at = ListBox2->topLevelItemCount() ? ListBox2->topLevelItem(0) : nullptr;
         at; at = ListBox2->itemBelow(at)) {
        if (at->text(ThemeTree::PathColumn) == currentTextFile()) {
            ListBox2->setCurrentItem(at);
            break;
        }
    }
}

void MainWindow::showTextArea(bool shown)
{
    EditField1->setVisible(shown);
    Canvas1->setVisible(!shown);
    GroupBox1->setVisible(!shown);
}

void MainWindow::showEmptyPreview()
{
    m_tie->clear();
    showTextArea(false);
    ProgramGlobals::theImage = Pictures::picture(QStringLiteral("logoPic")).toImage();
    Canvas1->showLogo(ProgramGlobals::theImage);
    StaticText3->hide();
    m_selectedIsPicture = false;
}

void MainWindow::UpdateEdit()
{
    QTreeWidgetItem* row = ListBox2->selectedRow();
    if (!row)
        return;
    if (row->isExpanded())
        row->setExpanded(false);
    {
        const QSignalBlocker blocker(ListBox2);
        ListBox2->clearSelection();
    }
    ListBox2_Change(); // the change to no selection
    ListBox2->setCurrentItem(row);
    if (!row->isSelected())
        row->setSelected(true);
}
