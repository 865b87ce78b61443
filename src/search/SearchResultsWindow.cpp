#include "SearchResultsWindow.h"

#include "DesktopServices.h"
#include "ItemPath.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>

namespace
{

QPointer<SearchResultsWindow> openWindow;

constexpr int NameColumn = 0;
constexpr int PathColumn = 1;

std::function<void(const QString&)>& pathSelectedHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

} // namespace

SearchResultsWindow* SearchResultsWindow::instance(const QWidget* beside)
{
    if (!openWindow) {
        openWindow = new SearchResultsWindow;
        if (beside)
            placeBeside(openWindow, beside);
        else
            centreOnMainScreen(openWindow);
        openWindow->show();
    }
    return openWindow;
}

SearchResultsWindow* SearchResultsWindow::existing()
{
    return openWindow;
}

void SearchResultsWindow::setPathSelectedHandler(std::function<void(const QString&)> handler)
{
    pathSelectedHandler() = std::move(handler);
}

SearchResultsWindow::SearchResultsWindow()
{
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Search Results"));
    resize(352, 450);

    ListBox1 = new QTreeWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(tr("Search results"));
    ListBox1->setColumnCount(2);
    ListBox1->setRootIsDecorated(false);
    ListBox1->setItemsExpandable(false);
    ListBox1->setUniformRowHeights(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox1->setTextElideMode(Qt::ElideMiddle); // a long path keeps its file name in view
    // The path column takes whatever width the name column leaves, so the divider between
    // them is the one the user drags.
    ListBox1->header()->setStretchLastSection(true);
    ListBox1->header()->setSectionResizeMode(QHeaderView::Interactive);
    ListBox1->header()->setSectionsMovable(false);
    ListBox1->setGeometry(20, 14, 312, 392);
    ListBox1->viewport()->installEventFilter(this);

    PushButton1 = new QPushButton(tr("Reveal"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setAutoDefault(false); // Return in the list does not reveal
    PushButton1->setGeometry(242, 414, 80, 20);

    connect(ListBox1->header(), &QHeaderView::sectionResized, this,
            &SearchResultsWindow::ListBox1_ColumnResized);
    connect(ListBox1, &QTreeWidget::itemSelectionChanged, this,
            &SearchResultsWindow::ListBox1_Change);
    // Only a double-click on a row reaches here: one below the rows does nothing.
    connect(ListBox1, &QTreeWidget::itemDoubleClicked, this,
            &SearchResultsWindow::ListBox1_DoubleClick);
    connect(PushButton1, &QPushButton::clicked, this, &SearchResultsWindow::PushButton1_Action);

    ListBox1_Open();
}

void SearchResultsWindow::ListBox1_Open()
{
    ListBox1->setHeaderLabels({tr("File Name"), tr("Parent Folder")});
    // The path column starts wide enough for its heading; the name column has the rest.
    m_pathColumnStart = ListBox1->header()->sectionSizeHint(PathColumn);
    ListBox1->setColumnWidth(PathColumn, m_pathColumnStart);
    fitNameColumn();
    setWindowTitle(tr("Folder File Search"));
}

void SearchResultsWindow::appendHit(const QString& name, const QString& path)
{
    auto* row = new QTreeWidgetItem(ListBox1);
    row->setText(NameColumn, name);
    row->setText(PathColumn, path);
}

int SearchResultsWindow::rowCount() const
{
    return ListBox1->topLevelItemCount();
}

QTreeWidgetItem* SearchResultsWindow::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = ListBox1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void SearchResultsWindow::ListBox1_Change()
{
    const QTreeWidgetItem* result = selectedRow();
    if (result && pathSelectedHandler())
        pathSelectedHandler()(result->text(PathColumn));
}

void SearchResultsWindow::ListBox1_DoubleClick()
{
    const QTreeWidgetItem* result = selectedRow();
    if (!result)
        return;
    const QString path = result->text(PathColumn);
    if (ItemPath::canBuild(path) && QFileInfo::exists(path))
        DesktopServices::instance().openDocument(path);
}

void SearchResultsWindow::PushButton1_Action()
{
    const QTreeWidgetItem* result = selectedRow();
    if (!result)
        return;
    // The item's existence is not tested: the file manager says what it finds.
    const QString path = result->text(PathColumn);
    if (ItemPath::canBuild(path))
        DesktopServices::instance().revealInFileManager(path);
}

void SearchResultsWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The list follows all four sides, "Reveal" the right and bottom ones.
    ListBox1->setGeometry(20, 14, width() - 40, height() - 58);
    PushButton1->move(width() - 110, height() - 36);
}

bool SearchResultsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1->viewport() && event->type() == QEvent::Resize)
        fitNameColumn();
    return QDialog::eventFilter(watched, event);
}

// Until the user sizes a column, the name column takes the width that the path column's
// starting width leaves; once they have, the widths are theirs.
void SearchResultsWindow::fitNameColumn()
{
    if (m_userSizedColumns)
        return;
    const int width = ListBox1->viewport()->width() - m_pathColumnStart;
    const QScopedValueRollback fitting(m_fittingColumns, true);
    ListBox1->setColumnWidth(NameColumn, std::max(width, ListBox1->header()->minimumSectionSize()));
}

void SearchResultsWindow::ListBox1_ColumnResized(int column)
{
    // The path column is the list's to stretch; only the name column is sized by hand.
    if (column == NameColumn && !m_fittingColumns)
        m_userSizedColumns = true;
}

void SearchResultsWindow::closeEvent(QCloseEvent* event)
{
    // Not QDialog::closeEvent: it would reject(), which closes again.
    event->accept();
    if (openWindow == this)
        openWindow = nullptr; // the next hit opens a new, empty window
}

void SearchResultsWindow::reject()
{
    close();
}
