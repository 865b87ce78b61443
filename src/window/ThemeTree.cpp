/*
 * Shows a theme as a tree listed one level at a time from disk. Expanding a folder row lists its
 * entries through listRowsUnder; collapsing deletes them through dropRowsUnder and keeps the
 * expand arrow, so the next expand reads the folder again. Selection changes are passed on as
 * selectedRowChanged, also when a collapse deletes the selected row. selectPath reaches deep items
 * by expanding each folder above them in turn, and `*` hands the walk to a RecursiveExpansion made
 * on the first press. Selected rows get a gradient drawn by drawRow, while the delegate and
 * palette keep Qt's own highlight away.
 */
#include "ThemeTree.h"

#include "Dialogs.h"
#include "FolderEntries.h"
#include "ItemPath.h"
#include "PreviewGeometry.h"
#include "RecursiveExpansion.h"
#include "RowIcons.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace
{
// Rows paint their own selection background, so cells draw no highlight over it.
class PlainCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Cells drop the selected and focus states so only drawRow's background marks the
        // selection.
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
};
} // namespace

ThemeTree::ThemeTree(Dialogs& dialogs, QWidget* parent) : QTreeWidget(parent), m_dialogs(dialogs)
{
    setColumnCount(2);
    // The path column stays in each row as data, only hidden from view.
    setColumnHidden(PathColumn, true);
    setHeaderLabels({QStringLiteral("User designs (browse/edit)"), QString()});
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIconSize(QSize(32, 32));
    setUniformRowHeights(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // Double-click is left to itemDoubleClicked listeners instead of expanding the row.
    setExpandsOnDoubleClick(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    header()->setSectionResizeMode(QHeaderView::Stretch);
    header()->setSectionsMovable(false);
    setAccessibleName(QStringLiteral("Theme Files"));
    setItemDelegate(new PlainCellDelegate(this));

    QPalette colours = palette();
    colours.setColor(QPalette::Base, kRowColour);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::HighlightedText, Qt::black);
    // A transparent highlight with black text keeps a selected row's own background and text
    // colour.
    colours.setColor(QPalette::Highlight, Qt::transparent);
    setPalette(colours);

    // These make expanding and collapsing read and drop folder contents.
    connect(this, &QTreeWidget::itemExpanded, this, &ThemeTree::listRowsUnder);
    connect(this, &QTreeWidget::itemCollapsed, this, &ThemeTree::dropRowsUnder);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &ThemeTree::selectedRowChanged);
}

void ThemeTree::listFolder(const QString& folder, QTreeWidgetItem* parent)
{
    if (!QFileInfo(folder).isDir())
        return;
    const QList<FolderEntry> entries = visibleEntries(folder);
    // The slash is added only when missing: "/t" and "/t/" both give "/t/name".
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QList<QTreeWidgetItem*> rows;
    rows.reserve(entries.size());
    for (const FolderEntry& entry : entries) {
        auto* row = new QTreeWidgetItem(QStringList{entry.name, prefix + entry.name});
        row->setIcon(NameColumn, RowIcons::getIcon(entry.name, entry.isDir));
        // A link to a folder is listed as the folder row it leads to; since folders are
        // read one level at a time, a link to a folder above it cannot loop.
        if (entry.isDir)
            row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        rows.append(row);
    }
    // All rows are added in one call rather than one at a time.
    if (parent)
        parent->addChildren(rows);
    else
        addTopLevelItems(rows);
}

QTreeWidgetItem* ThemeTree::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QString ThemeTree::selectedPath() const
{
    const QTreeWidgetItem* row = selectedRow();
    return row ? row->text(PathColumn) : QString();
}

QTreeWidgetItem* ThemeTree::shownRow(const QString& path) const
{
    // itemBelow visits only rows inside expanded folders, top to bottom; an empty tree returns
    // null at once.
    for (QTreeWidgetItem* at = topLevelItemCount() ? topLevelItem(0) : nullptr; at;
         at = itemBelow(at)) {
        if (at->text(PathColumn) == path)
            return at;
    }
    return nullptr;
}

void ThemeTree::removeChildRows(QTreeWidgetItem* row)
{
    // takeChildren detaches the rows, so they are deleted here.
    const QList<QTreeWidgetItem*> children = row->takeChildren();
    qDeleteAll(children);
}

void ThemeTree::listRowsUnder(QTreeWidgetItem* row)
{
    // The folder is read afresh at every expand, so it shows what is on disk now.
    removeChildRows(row);
    const QString path = row->text(PathColumn);
    // A path that cannot be built or is no longer a folder beeps and leaves the row with no
    // children.
    if (!ItemPath::canBuild(path) || !QFileInfo(path).isDir()) {
        m_dialogs.beep();
        return;
    }
    listFolder(path, row);
}

void ThemeTree::dropRowsUnder(QTreeWidgetItem* row)
{
    // Checked before the children are deleted, since the selected row may be one of them; the
    // collapsed row itself does not count.
    const bool hadSelectedChild =
        selectedRow() && selectedRow() != row && isDescendant(selectedRow(), row);
    removeChildRows(row);
    // Keeps the arrow so the emptied folder can be expanded again.
    row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // The selected row went with the children, so listeners are told the selection changed.
    if (hadSelectedChild)
        Q_EMIT selectedRowChanged();
}

bool ThemeTree::isDescendant(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor)
{
    // The walk starts at the parent, so an item is never its own descendant; a null item gives
    // false.
    for (const QTreeWidgetItem* at = item ? item->parent() : nullptr; at; at = at->parent()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

void ThemeTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    // The cell starts at x 0 and spans the viewport, so the background covers the indentation and
    // branch area too.
    const QRect cell(0, option.rect.top(), viewport()->width(), option.rect.height());
    const bool selected = selectionModel()->isSelected(index);
    if (!selected) {
        painter->fillRect(cell, kRowColour);
    } else {
        const int h = cell.height();
        // One line per pixel row, y from 0 to h inclusive, each in the colour rowGradientColor
        // gives for it.
        for (int y = 0; y <= h; ++y) {
            painter->setPen(rowGradientColor(y, h));
            painter->drawLine(cell.left(), cell.top() + y, cell.right(), cell.top() + y);
        }
        painter->setPen(QColor(153, 163, 176));
        // The top line is drawn after the gradient so it stays on top.
        painter->drawLine(cell.left(), cell.top(), cell.right(), cell.top());
    }
    // The list adds no highlight of its own over the painted background.
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_Selected;
    plain.state &= ~QStyle::State_HasFocus;
    QTreeWidget::drawRow(painter, plain, index);
}

bool ThemeTree::isExpandingAll() const
{
    // Null until `*` is first pressed.
    return m_expandAll && m_expandAll->isRunning();
}

void ThemeTree::keyPressEvent(QKeyEvent* event)
{
    // Qt's own `*` follows links to folders without end; this walk never enters them.
    if (event->key() == Qt::Key_Asterisk) {
        // Made on first use, with this tree as its QObject parent.
        if (!m_expandAll)
            m_expandAll = new RecursiveExpansion(this, PathColumn, kExpandAllRowLimit);
        // An invalid current index makes start do nothing.
        m_expandAll->start(currentIndex());
        event->accept();
        return;
    }
    const bool cancelKey =
        event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_Period && event->modifiers().testFlag(Qt::ControlModifier));
    // Escape or Ctrl+Period is consumed only while a walk runs; otherwise the key goes to Qt as
    // usual.
    if (cancelKey && isExpandingAll()) {
        m_expandAll->stop();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

QTreeWidgetItem* ThemeTree::selectPath(const QString& path)
{
    // A path that cannot be built or is not on disk returns null and leaves the selection as it
    // was.
    if (!ItemPath::canBuild(path) || !QFileInfo::exists(path))
        return nullptr;
    // Both sides are cleaned, so "/t/./a" and "/t/a/" match "/t/a".
    const QString wanted = QDir::cleanPath(path);
    // The row under parent (the top level when null) whose item is wanted or a folder above it.
    const auto rowLeadingTo = [this, &wanted](QTreeWidgetItem* parent) -> QTreeWidgetItem* {
        const int count = parent ? parent->childCount() : topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* row = parent ? parent->child(i) : topLevelItem(i);
            const QString rowPath = QDir::cleanPath(row->text(PathColumn));
            // The first row whose item is wanted or a folder holding it.
            if (ItemPath::isAtOrInside(wanted, rowPath))
                return row;
        }
        return nullptr;
    };
    QTreeWidgetItem* row = rowLeadingTo(nullptr);
    // Each pass goes one level down: for "/t/css/a.css", the row "/t/css" is expanded, then the
    // row "/t/css/a.css" is found and the loop ends.
    while (row && QDir::cleanPath(row->text(PathColumn)) != wanted) {
        QTreeWidgetItem* folder = row;
        const bool listedBefore = folder->isExpanded();
        // On an already expanded row this emits nothing, so its rows are those listed earlier.
        folder->setExpanded(true); // expanding lists the folder afresh
        row = rowLeadingTo(folder);
        // Only a folder expanded before is listed again here; a fresh expand has just listed it.
        if (!row && listedBefore) {
            // The item appeared after the folder was listed.
            listRowsUnder(folder);
            row = rowLeadingTo(folder);
        }
    }
    // The walk stops when no row leads further, as when the item is outside the listed theme.
    if (!row)
        return nullptr;
    // In single selection mode this also selects the row, raising selectedRowChanged.
    setCurrentItem(row);
    scrollToItem(row);
    return row;
}

bool ThemeTree::relistFolder(const QString& folderPath, const QString& itemPath)
{
    QTreeWidgetItem* folderRow = shownRow(folderPath);
    if (!folderRow)
        return false;
    // Collapsing then expanding drops and lists the rows afresh.
    folderRow->setExpanded(false);
    folderRow->setExpanded(true);
    for (int i = 0; i < folderRow->childCount(); ++i) {
        QTreeWidgetItem* row = folderRow->child(i);
        if (row->text(PathColumn) == itemPath) {
            setCurrentItem(row);
            // The row is selected explicitly when becoming current left it unselected.
            if (!row->isSelected())
                row->setSelected(true);
            scrollToItem(row);
            // Paths are unique among a folder's rows, so the first match is the one.
            break;
        }
    }
    return true;
}

void ThemeTree::renameSelectedRow(const QString& name, const QString& path)
{
    if (QTreeWidgetItem* row = selectedRow()) {
        row->setText(NameColumn, name);
        // Both columns change so that path lookups find the row under its new path.
        row->setText(PathColumn, path);
    }
}

void ThemeTree::removeSelectedRow()
{
    QTreeWidgetItem* row = selectedRow();
    if (!row)
        return;
    // Collapsing first deletes its child rows through dropRowsUnder.
    row->setExpanded(false);
    // No row is selected afterwards: the list must not move the selection to a neighbour.
    setCurrentItem(nullptr);
    clearSelection();
    // Deleting an item takes it out of its parent or the top level.
    delete row;
}
