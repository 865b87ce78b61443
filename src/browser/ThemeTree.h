#pragma once

#include <QTreeWidget>

class RecursiveExpansion;

// The theme tree: one visible column with the item's name and a hidden column 1 with the
// item's absolute path, the only link from a row to its item. Folders are listed one level at
// a time, afresh each time their row is expanded.
class ThemeTree : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int NameColumn = 0;
    static constexpr int PathColumn = 1;

    explicit ThemeTree(QWidget* parent = nullptr);

    // Lists the folder's visible entries as rows under parent (the top level when null).
    void listfiles(const QString& folder, QTreeWidgetItem* parent);

    // The selected row's item path, or an empty string when no row is selected.
    QString selectedPath() const;
    QTreeWidgetItem* selectedRow() const;

    // The first row, top to bottom among the rows shown (inside expanded folders), whose item
    // path is exactly path; null when none is. On this file system "Images" and "images" are
    // two items.
    QTreeWidgetItem* shownRow(const QString& path) const;

    // Selects the row of the item at path, expanding the folder rows above it as needed, and
    // scrolls it into view. Returns the row, or null (selecting nothing) when the path is not
    // on disk or not shown in the theme.
    QTreeWidgetItem* selectPath(const QString& path);

    // Index of the row selected at the last selection change (-1 for none).
    int oldlistindex = 0;

Q_SIGNALS:
    // Raised after every selection change.
    void Change();

public:
    // The row's position counted over all rows shown, top to bottom (-1 when not shown).
    int rowIndex(const QTreeWidgetItem* row) const;

    static constexpr QColor kRowColour{214, 221, 229};

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    static void removeChildRows(QTreeWidgetItem* row);
    static bool isDescendant(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor);
    void Event_ExpandRow(QTreeWidgetItem* row);
    void Event_CollapseRow(QTreeWidgetItem* row);
    void Event_Change();

public:
    // The most rows one press of `*` adds before the walk stops.
    static constexpr int kExpandAllRowLimit = 10000;
    // Whether the walk started by `*` is still expanding rows.
    bool isExpandingAll() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RecursiveExpansion* m_expandAll = nullptr;
};
