#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QQueue>
#include <QTimer>

class QTreeView;

// Expands every folder row below a row, as the `*` key asks, but never enters a link to a
// folder: a link up the tree would otherwise add rows until the memory is gone. Such a row stays
// collapsed for the user to open by hand. The walk runs in slices between which the window keeps
// answering, stops when asked, and stops once it has added its limit of rows.
class RecursiveExpansion : public QObject
{
    Q_OBJECT
public:
    // Rows hold their item's path in pathColumn; folder rows are those shown with children.
    RecursiveExpansion(QTreeView* tree, int pathColumn, int rowLimit);

    // Starts a walk from the row, dropping one still running. The first slice runs at once.
    void start(const QModelIndex& from);
    void stop();
    bool isRunning() const { return !m_pending.isEmpty(); }

private:
    void runSlice();
    bool entersFolder(const QModelIndex& row) const;

    QTreeView* m_tree;
    int m_pathColumn;
    int m_rowLimit;
    int m_rowsAdded = 0;
    QQueue<QPersistentModelIndex> m_pending; // breadth first: shallow levels open first
    QTimer m_nextSlice;
};
