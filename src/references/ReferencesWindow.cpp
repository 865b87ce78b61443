/*
 * A dialog that lists a theme's broken references, named-but-missing paths and unused files under
 * three group rows of a tree. list() rebuilds the tree from the index and then fitToPaths() sizes
 * the window to the text it holds. Each row keeps its file's absolute path and line in data roles
 * of the file column. Selecting a row emits showRequested with them. The list is placed by hand in
 * resizeEvent rather than by a layout.
 */
#include "ReferencesWindow.h"

#include "MissingPaths.h"

#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace
{
constexpr int FileColumn = 0;
constexpr int LineColumn = 1;
constexpr int ReferenceColumn = 2;
// Both roles are stored on the file column only; pathOf() and lineOf() read them back from there.
constexpr int PathRole = Qt::UserRole;
constexpr int LineRole = Qt::UserRole + 1;
} // namespace

ReferencesWindow::ReferencesWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("referencesWindow"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The dialog deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Check References"));
    setAccessibleName(QStringLiteral("Check References"));
    resize(520, 450);

    referenceList = new QTreeWidget(this);
    referenceList->setObjectName(QStringLiteral("ListBox1"));
    referenceList->setAccessibleName(QStringLiteral("References"));
    referenceList->setColumnCount(3);
    referenceList->setHeaderLabels(
        {QStringLiteral("File"), QStringLiteral("Line"), QStringLiteral("Reference")});
    referenceList->setUniformRowHeights(true);
    referenceList->setSelectionMode(QAbstractItemView::SingleSelection);
    referenceList->setTextElideMode(Qt::ElideMiddle);
    referenceList->header()->setStretchLastSection(true);
    referenceList->setColumnWidth(FileColumn, 240);
    referenceList->setColumnWidth(LineColumn, 50);
    connect(referenceList, &QTreeWidget::itemSelectionChanged, this,
            &ReferencesWindow::showSelectedReference);
}

void ReferencesWindow::list(const ReferenceIndex& index)
{
    referenceList->clear();
    const QDir theme(index.themeFolder());
    const auto addRow = [&theme](QTreeWidgetItem* group, const QString& holder, int line,
                                 const QByteArray& written) {
        auto* row = new QTreeWidgetItem(group, {theme.relativeFilePath(holder),
                                                line > 0 ? QString::number(line) : QString(),
                                                QString::fromUtf8(written)});
        row->setData(FileColumn, PathRole, holder);
        row->setData(FileColumn, LineRole, line);
    };
    const QList<ReferenceIndex::Broken> broken = index.brokenReferences();
    m_broken = new QTreeWidgetItem(referenceList,
                                   {QStringLiteral("Broken References (%1)").arg(broken.size())});
    for (const ReferenceIndex::Broken& reference : broken)
        addRow(m_broken, reference.holder, reference.line, reference.written);
    const QList<MissingPaths::Missing> missing = MissingPaths(index).run();
    m_missing = new QTreeWidgetItem(referenceList,
                                    {QStringLiteral("Named but Missing (%1)").arg(missing.size())});
    for (const MissingPaths::Missing& path : missing)
        addRow(m_missing, path.holder, path.line, path.written);
    const QStringList unused = index.unusedFiles();
    m_unused = new QTreeWidgetItem(referenceList,
                                   {QStringLiteral("Unused Files (%1)").arg(unused.size())});
    for (const QString& file : unused)
        addRow(m_unused, file, 0, {});
    // Group rows get no ItemIsSelectable flag and no path, so they cannot start a showRequested;
    // their title spans all three columns.
    for (QTreeWidgetItem* group : {m_broken, m_missing, m_unused}) {
        group->setFirstColumnSpanned(true);
        group->setFlags(Qt::ItemIsEnabled);
        group->setExpanded(true);
    }
    fitToPaths();
}

void ReferencesWindow::fitToPaths()
{
    // As wide as the longest path and reference need, within the screen's room; what is still
    // too long is cut in its middle.
    const QRect room = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    const QAbstractItemView* rows = referenceList; // where the width of a column's rows is public
    // The floors keep the columns readable when the rows are short or the list is empty.
    const int fileWidth = std::max(240, rows->sizeHintForColumn(FileColumn));
    const int referenceWidth = std::max(200, rows->sizeHintForColumn(ReferenceColumn));
    // The 40 matches the 20-pixel side margins set in resizeEvent.
    const int chrome = 40 + 2 * referenceList->frameWidth() +
                       referenceList->verticalScrollBar()->sizeHint().width();
    // The 50 is the fixed width of the Line column. Example: file 300, reference 400, chrome 57
    // gives 807; with 690 of room, spare is -117 and the file column shrinks by 58 to 242, while
    // the last, stretched column takes what is left.
    const int wanted = fileWidth + 50 + referenceWidth + chrome;
    winId(); // the native window tells the frame's size
    const int width = std::min(wanted, room.width() - (frameGeometry().width() - this->width()));
    const int spare = width - wanted;
    referenceList->setColumnWidth(FileColumn, std::max(120, fileWidth + std::min(0, spare / 2)));
    resize(std::max(width, 320), std::min(height(), room.height()));
}

QString ReferencesWindow::pathOf(const QTreeWidgetItem* row)
{
    // A row with no stored path, such as a group row, gives an empty string.
    return row->data(FileColumn, PathRole).toString();
}

int ReferencesWindow::lineOf(const QTreeWidgetItem* row)
{
    // A row with no stored line gives 0.
    return row->data(FileColumn, LineRole).toInt();
}

void ReferencesWindow::showSelectedReference()
{
    const QList<QTreeWidgetItem*> selected = referenceList->selectedItems();
    // The empty-path test keeps group rows, which hold no path, from emitting a request.
    if (!selected.isEmpty() && !pathOf(selected.first()).isEmpty())
        Q_EMIT showRequested(pathOf(selected.first()), lineOf(selected.first()));
}

void ReferencesWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Margins of 20 on each side and 14 above and below; fitToPaths() counts the side ones in its
    // width.
    referenceList->setGeometry(20, 14, width() - 40, height() - 28);
}
