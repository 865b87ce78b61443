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

QPointer<SearchResultsWindow> openResultsWindow;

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
    if (!openResultsWindow) {
        openResultsWindow = new SearchResultsWindow;
        if (beside)
            placeBeside(openResultsWindow, beside);
        else
            centreOnMainScreen(openResultsWindow);
        openResultsWindow->show();
    }
    return openResultsWindow;
}

SearchResultsWindow* SearchResultsWindow::existing()
{
    return openResultsWindow;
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
    setObjectName(QStringLiteral("resultsWindow"));
    resize(352, 450);

    resultList = new QTreeWidget(this);
    resultList->setObjectName(QStringLiteral("ListBox1"));
    resultList->setAccessibleName(tr("Search results"));
    resultList->setColumnCount(2);
    resultList->setRootIsDecorated(false);
    resultList->setItemsExpandable(false);
    resultList->setUniformRowHeights(true);
    resultList->setSelectionMode(QAbstractItemView::SingleSelection);
    resultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    resultList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    resultList->setTextElideMode(Qt::ElideMiddle); // a long path keeps its file name in view
    // The path column takes whatever width the name column leaves, so the divider between
    // them is the one the user drags.
    resultList->header()->setStretchLastSection(true);
    resultList->header()->setSectionResizeMode(QHeaderView::Interactive);
    resultList->header()->setSectionsMovable(false);
    resultList->setGeometry(20, 14, 312, 392);
    resultList->viewport()->installEventFilter(this);

    revealButton = new QPushButton(tr("Reveal"), this);
    revealButton->setObjectName(QStringLiteral("PushButton1"));
    revealButton->setAutoDefault(false); // Return in the list does not reveal
    revealButton->setGeometry(242, 414, 80, 20);

    connect(resultList->header(), &QHeaderView::sectionResized, this,
            &SearchResultsWindow::columnResized);
    connect(resultList, &QTreeWidget::itemSelectionChanged, this,
            &SearchResultsWindow::showSelectedResult);
    // Only a double-click on a row reaches here: one below the rows does nothing.
    connect(resultList, &QTreeWidget::itemDoubleClicked, this,
            &SearchResultsWindow::openSelectedResult);
    connect(revealButton, &QPushButton::clicked, this, &SearchResultsWindow::revealSelectedResult);

    fitColumnsOnOpening();
}

void SearchResultsWindow::fitColumnsOnOpening()
{
    resultList->setHeaderLabels({tr("File Name"), tr("Parent Folder")});
    // The path column starts wide enough for its heading; the name column has the rest.
    m_pathColumnStart = resultList->header()->sectionSizeHint(PathColumn);
    resultList->setColumnWidth(PathColumn, m_pathColumnStart);
    fitNameColumn();
    setWindowTitle(tr("Folder File Search"));
}

void SearchResultsWindow::appendHit(const QString& name, const QString& path)
{
    auto* row = new QTreeWidgetItem(resultList);
    row->setText(NameColumn, name);
    row->setText(PathColumn, path);
}

int SearchResultsWindow::rowCount() const
{
    return resultList->topLevelItemCount();
}

QTreeWidgetItem* SearchResultsWindow::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = resultList->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void SearchResultsWindow::showSelectedResult()
{
    const QTreeWidgetItem* result = selectedRow();
    if (result && pathSelectedHandler())
        pathSelectedHandler()(result->text(PathColumn));
}

void SearchResultsWindow::openSelectedResult()
{
    const QTreeWidgetItem* result = selectedRow();
    if (!result)
        return;
    const QString path = result->text(PathColumn);
    if (ItemPath::canBuild(path) && QFileInfo::exists(path))
        DesktopServices::instance().openDocument(path);
}

void SearchResultsWindow::revealSelectedResult()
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
    resultList->setGeometry(20, 14, width() - 40, height() - 58);
    revealButton->move(width() - 110, height() - 36);
}

bool SearchResultsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == resultList->viewport() && event->type() == QEvent::Resize)
        fitNameColumn();
    return QDialog::eventFilter(watched, event);
}

// Until the user sizes a column, the name column takes the width that the path column's
// starting width leaves; once they have, the widths are theirs.
void SearchResultsWindow::fitNameColumn()
{
    if (m_userSizedColumns)
        return;
    const int width = resultList->viewport()->width() - m_pathColumnStart;
    const QScopedValueRollback fitting(m_fittingColumns, true);
    resultList->setColumnWidth(NameColumn,
                               std::max(width, resultList->header()->minimumSectionSize()));
}

void SearchResultsWindow::columnResized(int column)
{
    // The path column is the list's to stretch; only the name column is sized by hand.
    if (column == NameColumn && !m_fittingColumns)
        m_userSizedColumns = true;
}

void SearchResultsWindow::closeEvent(QCloseEvent* event)
{
    // Not QDialog::closeEvent: it would reject(), which closes again.
    event->accept();
    if (openResultsWindow == this)
        openResultsWindow = nullptr; // the next hit opens a new, empty window
}

void SearchResultsWindow::reject()
{
    close();
}
