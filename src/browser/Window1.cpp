#include "browser/Window1.h"

#include "app/Pictures.h"
#include "app/Platform.h"
#include "app/ProgramGlobals.h"
#include "browser/BackdropBar.h"
#include "browser/FileLister.h"
#include "browser/MenuBar1.h"
#include "browser/PictureLoader.h"
#include "browser/PreviewCanvas.h"
#include "browser/Toolbar1.h"
#include "browser/text/DocumentText.h"
#include "browser/text/SpellCheckHighlighter.h"
#include "browser/text/TextFileSaver.h"
#include "find/TextSearch.h"
#include "prefs/prefsDictionary.h"
#include "search/folderSearchWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>

namespace
{
const QSize kDesignSize(900, 529);
const QString kTab = QStringLiteral("      ");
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

Window1::Window1(MenuBar1* menuBar, QWidget* parent)
    : smartWindow(parent), Menus(menuBar), m_placement(kDesignSize)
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

    // Every reader of the selected item needs the tree, from the moment the window exists.
    ProgramGlobals::thebox = ListBox2;

    Timer1.setSingleShot(true);
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, &Window1::Timer1_Action);
    Timer1.start();
}

Window1::~Window1()
{
    if (ProgramGlobals::thebox == ListBox2)
        ProgramGlobals::thebox = nullptr;
}

void Window1::buildControls()
{
    Toolbar11 = new Toolbar1(this);
    addToolBar(Qt::TopToolBarArea, Toolbar11);
    connect(Toolbar11, &Toolbar1::Action, this, &Window1::Toolbar11_Action);

    m_content = new QWidget(this);
    setCentralWidget(m_content);

    ListBox2 = new FileLister(m_content);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setHeaderHidden(true);
    ListBox2->installEventFilter(this);
    connect(ListBox2, &FileLister::Change, this, &Window1::ListBox2_Change);

    Canvas4 = new BackdropBar(Pictures::picture(QStringLiteral("listboxHeadercopy2")), m_content);
    Canvas4->setObjectName(QStringLiteral("Canvas4"));
    StaticText5 = makeLabel(QStringLiteral("Theme Files"), 11, Canvas4);
    StaticText5->setObjectName(QStringLiteral("StaticText5"));
    StaticText5->setGeometry(9, 0, 193, 17);
    StaticText5->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    GroupBox1 = new QGroupBox(m_content);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setAccessibleName(QStringLiteral("Preview"));

    Canvas1 = new PreviewCanvas(m_content);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));

    StaticText3 = makeLabel(QStringLiteral("Actual Image Size: 000 x 000"), 12, m_content);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    StaticText3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText3->hide();

    EditField1 = new QPlainTextEdit(m_content);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setAccessibleName(QStringLiteral("Text"));
    EditField1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    EditField1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditField1->setTabChangesFocus(false);
    EditField1->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette areaColours = EditField1->palette();
    areaColours.setColor(QPalette::Base, Qt::white);
    areaColours.setColor(QPalette::Text, Qt::black);
    EditField1->setPalette(areaColours);
    EditField1->installEventFilter(this);
    connect(EditField1, &QPlainTextEdit::textChanged, this, &Window1::EditField1_TextChange);
    m_spellCheck = new SpellCheckHighlighter(EditField1);

    Canvas2 = new BackdropBar(Pictures::picture(QStringLiteral("bottomLeopard2")), m_content);
    Canvas2->setObjectName(QStringLiteral("Canvas2"));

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

    setTabOrder(ListBox2, EditField1);
    ListBox2->setFocus();
}

void Window1::AddMenuHandlers()
{
    connect(Menus, &MenuBar1::enableMenuItems, this, &Window1::Event_EnableMenuItems);
    connect(Menus->FileQuit, &QAction::triggered, this, &QWidget::close);
    connect(Menus->EditCopy, &QAction::triggered, this, &Window1::copySelectedPicture);
    connect(Menus->EditPaste, &QAction::triggered, this, [] {
        if (auto* area = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
            area->paste();
        else if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            field->paste();
    });
    // Select All does nothing itself: the focused text control selects its own text.
    connect(Menus->EditSelectAll, &QAction::triggered, this, [] {
        if (auto* area = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()))
            area->selectAll();
        else if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            field->selectAll();
    });
    connect(Menus->EditFind, &QAction::triggered, this, &Window1::showFind);
}

void Window1::resizeEvent(QResizeEvent* event)
{
    smartWindow::resizeEvent(event);
    m_placement.apply(m_content->size());
}

// ---- Opening, activation and closing

void Window1::Open()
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
}

void Window1::Timer1_Action()
{
    Canvas1->update();
    EditField1->viewport()->update();
    update();
}

void Window1::changeEvent(QEvent* event)
{
    smartWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void Window1::Event_Activate()
{
    // Another program may have changed the selected item meanwhile. An item that is as it was
    // keeps its view, selection and scroll position; edits not yet saved are never reloaded over.
    const QTreeWidgetItem* row = ListBox2->selectedRow();
    if (!row || m_reportingFailure)
        return;
    if (row->isExpanded() || stampOf(row->text(FileLister::PathColumn)) != m_shownStamp ||
        row->text(FileLister::PathColumn) != m_shownPath)
        UpdateEdit();
}

void Window1::closeEvent(QCloseEvent* event)
{
    if (!commitTextFile()) {
        event->ignore(); // the edits could not be saved: keep the window and the edits
        return;
    }
    smartWindow::closeEvent(event);
}

void Window1::Close()
{
    QCoreApplication::quit();
}

// ---- Item kind and availability

QString Window1::getType() const
{
    if (!ProgramGlobals::thebox)
        return {};
    return itemKind(ProgramGlobals::thebox->selectedPath());
}

void Window1::DoTextButtons()
{
    Toolbar11->apply(AvailabilitySet::Text);
}

void Window1::DoImageButtons()
{
    Toolbar11->apply(AvailabilitySet::Image);
}

void Window1::DoOtherButtons()
{
    Toolbar11->apply(AvailabilitySet::Other);
}

Window1::DiskStamp Window1::stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    return {true, info.lastModified(), info.isDir() ? -1 : info.size()};
}

// ---- Selection

void Window1::ListBox2_GotFocus()
{
    ProgramGlobals::thebox = ListBox2;
    EditField1->setReadOnly(false);
}

void Window1::ListBox2_Change()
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
    if (!commitTextFile()) {
        keepEditedRowSelected();
        return;
    }
    showTextArea(false);
    StaticText3->show();

    const QString path = row->text(FileLister::PathColumn);
    const QFileInfo item(path);
    m_shownPath = path;
    m_shownStamp = stampOf(path);
    if (path.isEmpty() || !item.isAbsolute() || !item.exists()) {
        Event_EnableMenuItems();
        return;
    }
    DoImageButtons();
    m_selectedIsPicture = false;

    if (!item.isDir()) {
        const PictureLoader::Picture picture =
            PictureLoader::load(path, Canvas1->size() * Canvas1->devicePixelRatioF());
        if (!picture.image.isNull()) {
            ProgramGlobals::theImage = picture.image;
            Canvas1->showPicture(path, picture.image, picture.actualSize);
            StaticText3->setText(QStringLiteral("Actual Image Size: %1 x %2")
                                     .arg(picture.actualSize.width())
                                     .arg(picture.actualSize.height()));
            m_selectedIsPicture = true;
            Event_EnableMenuItems();
            return;
        }
    }
    if (item.isDir()) {
        Event_EnableMenuItems();
        return;
    }
    DoTextButtons();
    StaticText3->setText(QString());
    loadTextFile(path);
    Event_EnableMenuItems();
}

void Window1::keepEditedRowSelected()
{
    // The selection goes back to the file whose edits are still in the area, so what the
    // window shows and what the tree selects agree.
    const QSignalBlocker blocker(ListBox2);
    ListBox2->clearSelection();
    for (QTreeWidgetItem* at = ListBox2->topLevelItemCount() ? ListBox2->topLevelItem(0) : nullptr;
         at; at = ListBox2->itemBelow(at)) {
        if (at->text(FileLister::PathColumn) == currentTextFile) {
            ListBox2->setCurrentItem(at);
            break;
        }
    }
}

void Window1::showTextArea(bool shown)
{
    EditField1->setVisible(shown);
    Canvas1->setVisible(!shown);
    GroupBox1->setVisible(!shown);
}

void Window1::setAreaText(const QString& text)
{
    m_loadingText = true;
    EditField1->setPlainText(text);
    m_loadingText = false;
}

void Window1::loadTextFile(const QString& path)
{
    QFile file(path);
    const bool readable = file.open(QIODevice::ReadOnly);
    const DecodedText decoded = decodeTextFile(readable ? file.readAll() : QByteArray());
    showTextArea(true);
    if (!readable || decoded.binary) {
        // Nothing here can be shown or edited as text; the file is not tied, so never written.
        setAreaText(QString());
        EditField1->setPlaceholderText(readable ? QStringLiteral("This file is not a text file.")
                                                : QStringLiteral("This file cannot be read."));
        EditField1->setReadOnly(true);
        textEdited = false;
        return;
    }
    EditField1->setPlaceholderText(QString());
    QString text = decoded.text;
    text.replace(QLatin1Char('\t'), kTab);
    setAreaText(text);
    m_format = decoded.format;
    EditField1->setReadOnly(!prefsDictionary::prefsDict.allowEdit);
    currentTextFile = path;
    textEdited = false;
}

// ---- Editing and saving

void Window1::EditField1_TextChange()
{
    if (!m_loadingText)
        textEdited = true;
}

bool Window1::saveIfEdited()
{
    if (currentTextFile.isEmpty() || !textEdited)
        return true;
    if (!saveText(currentTextFile))
        return false;
    textEdited = false;
    if (currentTextFile == m_shownPath)
        m_shownStamp = stampOf(currentTextFile);
    return true;
}

bool Window1::commitTextFile()
{
    if (m_reportingFailure)
        return false;
    if (!saveIfEdited())
        return false;
    currentTextFile.clear();
    return true;
}

void Window1::EditField1_LostFocus()
{
    // The tie is kept: later edits of the same file are saved at the next commit point.
    if (!m_reportingFailure)
        saveIfEdited();
}

bool Window1::saveText(const QString& path)
{
    const std::optional<QByteArray> bytes =
        encodeTextFile(documentText(*EditField1->document()), m_format);
    if (!bytes) {
        reportSaveFailure(path, QStringLiteral("It holds characters that its encoding cannot "
                                               "store."));
        return false;
    }
    QString error;
    if (!saveFileAtomically(path, *bytes, &error)) {
        reportSaveFailure(path, error);
        return false;
    }
    return true;
}

void Window1::reportSaveFailure(const QString& path, const QString& reason)
{
    // One message per failed version of the text: a focus loss and the click that caused it
    // both try to save, and the user needs to hear about it once.
    const int revision = EditField1->document()->revision();
    if (path == m_reportedPath && revision == m_reportedRevision)
        return;
    m_reportedPath = path;
    m_reportedRevision = revision;
    m_reportingFailure = true;
    QString message = QStringLiteral("The file \u201C%1\u201D could not be saved. Your changes are "
                                     "still in the window.")
                          .arg(QFileInfo(path).fileName());
    if (!reason.isEmpty())
        message += QLatin1Char(' ') + reason;
    Platform::instance().showMessage(this, message);
    m_reportingFailure = false;
}

bool Window1::EditField1_KeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        if (key->key() == Qt::Key_Tab && !EditField1->textCursor().hasSelection() &&
            !EditField1->isReadOnly())
            EditField1->insertPlainText(kTab);
        return true; // a Tab never reaches the area and never moves the focus
    }
    if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_G) {
        searchText(m_finder.searchString);
        return true;
    }
    return false;
}

bool Window1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditField1) {
        if (event->type() == QEvent::KeyPress)
            return EditField1_KeyDown(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ShortcutOverride) {
            // Tab and Ctrl+G belong to the area, not to any shortcut of the window.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_G)) {
                event->accept();
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut)
            EditField1_LostFocus();
    } else if (watched == ListBox2 && event->type() == QEvent::FocusIn) {
        ListBox2_GotFocus();
    }
    return smartWindow::eventFilter(watched, event);
}

void Window1::UpdateEdit()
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

// ---- Find and replace

void Window1::searchText(const QString& text)
{
    m_finder.searchText(EditField1, text);
}

void Window1::showFind()
{
    auto* window = new findWindow(this, m_finder.searchString);
    connect(window, &findWindow::requested, this, &Window1::performFind);
    window->show();
}

void Window1::performFind(findWindow::Action action, const QString& findText,
                          const QString& replacement)
{
    if (findText.isEmpty())
        return;
    switch (action) {
    case findWindow::Action::Find:
        m_finder.startSearch = 0;
        m_finder.searchString = findText;
        searchText(findText);
        break;
    case findWindow::Action::Replace:
    case findWindow::Action::ReplaceAll: {
        if (replacement.isEmpty())
            return;
        const QString text = documentText(*EditField1->document());
        const QString changed = action == findWindow::Action::Replace
                                    ? TextSearch::replaceFirst(text, findText, replacement)
                                    : TextSearch::replaceAll(text, findText, replacement);
        if (changed != text) {
            // Replacements are edits: they go through the document so that they count as
            // such, also while the area is read-only to the user.
            QTextCursor all(EditField1->document());
            all.select(QTextCursor::Document);
            all.insertText(changed);
        }
        if (action == findWindow::Action::Replace) {
            searchText(replacement);
            m_finder.searchString = replacement;
        }
        break;
    }
    }
}

// ---- Commands

void Window1::Toolbar11_Action(QAction* item)
{
    const QString name = item->objectName();
    if (name == QLatin1String("Openbtn"))
        openTheme();
    else if (name == QLatin1String("SearchTheme"))
        folderSearchWindow::openFor(currentSiteFolder);
    else if (name == QLatin1String("Reveal"))
        revealSelected();
    else if (name == QLatin1String("Delete"))
        deleteSelected();
    else if (name == QLatin1String("Find"))
        showFind();
    else if (name == QLatin1String("Colors"))
        showColors();
}

void Window1::openTheme()
{
    const QString folder = Platform::instance().chooseFolder(
        this, {QStringLiteral("Select"), QStringLiteral("Select"),
               QStringLiteral("Select a theme folder"), QString()});
    if (folder.isEmpty())
        return;
    const QString path = QFileInfo(folder).absoluteFilePath();
    if (ListBox2->selectedRow())
        ListBox2->clearSelection();
    ListBox2->clear();
    ListBox2->listfiles(path, nullptr);
    openedFolder = path;
    currentSiteFolder = path;
    Toolbar11->SearchTheme->setEnabled(true);
    Toolbar11->Saveas->setEnabled(true);
    StaticText5->setText(QFileInfo(path).fileName() + QStringLiteral(" files"));
    Event_EnableMenuItems();
}

void Window1::revealSelected()
{
    const QString path = ListBox2->selectedPath();
    const QFileInfo item(path);
    if (path.isEmpty() || !item.isAbsolute() || !(item.exists() || item.isSymLink()))
        return;
    Platform::instance().revealInFinder2(path);
}

void Window1::deleteSelected()
{
    if (!Platform::instance().confirm(
            this, {QStringLiteral("Are you sure you want to trash the selected item?"),
                   QStringLiteral("This action cannot be undone. "), QStringLiteral("Trash")}))
        return;
    QTreeWidgetItem* row = ListBox2->selectedRow();
    const QString path = ListBox2->selectedPath();
    const QFileInfo item(path);
    if (!row || path.isEmpty() || !item.isAbsolute() || !(item.exists() || item.isSymLink()))
        return;
    if (!Platform::instance().trashItem(path)) {
        Platform::instance().showMessage(
            this,
            QStringLiteral("\u201C%1\u201D could not be moved to the Trash.").arg(item.fileName()));
        return;
    }
    // The text area must never write its text back to a file that is now in the Trash.
    if (!currentTextFile.isEmpty() &&
        (currentTextFile == path || currentTextFile.startsWith(path + QLatin1Char('/')))) {
        currentTextFile.clear();
        textEdited = false;
    }
    row->setExpanded(false);
    // No row is selected afterwards: the list must not move the selection to a neighbour.
    ListBox2->setCurrentItem(nullptr);
    ListBox2->clearSelection();
    delete row;
    for (QAction* button : {Toolbar11->Reveal, Toolbar11->Rename, Toolbar11->EditText,
                            Toolbar11->EditImage, Toolbar11->Replace})
        button->setEnabled(false);
    ProgramGlobals::theImage = Pictures::picture(QStringLiteral("logoPic")).toImage();
    Canvas1->showLogo(ProgramGlobals::theImage);
    setAreaText(QString());
    Event_EnableMenuItems();
}

void Window1::showColors()
{
    // The picker is there to look up colours; the choice is not applied anywhere.
    Platform::instance().chooseColor(this, QStringLiteral("Select a Color"), QColor(0, 0, 0));
}

void Window1::copySelectedPicture()
{
    if (QApplication::focusWidget() == EditField1) {
        EditField1->copy();
        return;
    }
    const QString path = ListBox2->selectedPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const PictureLoader::Picture picture = PictureLoader::load(path);
    if (!picture.image.isNull())
        QGuiApplication::clipboard()->setImage(picture.image);
}

void Window1::Event_EnableMenuItems()
{
    Menus->resetToDefaults();
    if (!currentSiteFolder.isEmpty())
        Menus->FileSaveAs->setEnabled(true);
    if (ProgramGlobals::thebox && ProgramGlobals::thebox->selectedRow())
        Menus->FileSaveItemAs->setEnabled(true);
    if (EditField1->isVisibleTo(this)) {
        Menus->EditFind->setEnabled(true);
        Menus->EditSelectAll->setEnabled(true);
    }
    const bool textSelected =
        QApplication::focusWidget() == EditField1 && EditField1->textCursor().hasSelection();
    Menus->EditCopy->setEnabled(textSelected || m_selectedIsPicture);
}
