#include "RecursiveExpansion.h"

#include <QFileInfo>
#include <QTreeView>

namespace
{
// Folders expanded per slice: each lists a folder from disk, so a slice stays short enough for
// the window to answer the keyboard and the mouse in between.
constexpr int kFoldersPerSlice = 32;
} // namespace

RecursiveExpansion::RecursiveExpansion(QTreeView* tree, int pathColumn, int rowLimit)
    : QObject(tree), m_tree(tree), m_pathColumn(pathColumn), m_rowLimit(rowLimit)
{
    m_nextSlice.setSingleShot(true);
    m_nextSlice.setInterval(0);
    connect(&m_nextSlice, &QTimer::timeout, this, &RecursiveExpansion::runSlice);
}

void RecursiveExpansion::start(const QModelIndex& from)
{
    stop();
    if (!from.isValid())
        return;
    m_rowsAdded = 0;
    m_pending.enqueue(QPersistentModelIndex(from.siblingAtColumn(0)));
    runSlice();
}

void RecursiveExpansion::stop()
{
    m_pending.clear();
    m_nextSlice.stop();
}

bool RecursiveExpansion::entersFolder(const QModelIndex& row) const
{
    const QFileInfo item(row.siblingAtColumn(m_pathColumn).data().toString());
    return !item.isSymLink() && item.isDir();
}

void RecursiveExpansion::runSlice()
{
    const QAbstractItemModel* model = m_tree->model();
    for (int folders = 0; folders < kFoldersPerSlice && !m_pending.isEmpty(); ++folders) {
        const QPersistentModelIndex row = m_pending.dequeue();
        // A row removed meanwhile (collapsed parent, another theme) is gone from the walk too.
        if (!row.isValid() || !entersFolder(row))
            continue;
        const int before = model->rowCount(row);
        m_tree->expand(row);
        const int children = model->rowCount(row);
        m_rowsAdded += qMax(0, children - before);
        if (m_rowsAdded >= m_rowLimit) {
            stop();
            return;
        }
        for (int i = 0; i < children; ++i) {
            const QModelIndex child = model->index(i, 0, row);
            if (model->hasChildren(child))
                m_pending.enqueue(QPersistentModelIndex(child));
        }
    }
    if (!m_pending.isEmpty())
        m_nextSlice.start();
}
