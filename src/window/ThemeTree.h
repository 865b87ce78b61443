#pragma once

#include <QTreeWidget>

class Dialogs;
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

    explicit ThemeTree(Dialogs& dialogs, QWidget* parent = nullptr);

    // Lists the folder's visible entries as rows under parent (the top level when null).
    void listFolder(const QString& folder, QTreeWidgetItem* parent);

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

    // Lists the shown folder's row afresh and selects the row of the item in it, scrolled
    // into view. False when the folder's row is not shown.
    bool relistFolder(const QString& folderPath, const QString& itemPath);
    // The selected row now stands for the item under its new name and path.
    void renameSelectedRow(const QString& name, const QString& path);
    // The selected row goes, and no other row is selected in its place.
    void removeSelectedRow();

Q_SIGNALS:
    // Raised after every selection change.
    void selectedRowChanged();

public:
    static constexpr QColor kRowColour{214, 221, 229};

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    static void removeChildRows(QTreeWidgetItem* row);
    static bool isDescendant(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor);
    // A folder's rows are listed when it expands and dropped when it collapses.
    void listRowsUnder(QTreeWidgetItem* row);
    void dropRowsUnder(QTreeWidgetItem* row);

public:
    // The most rows one press of `*` adds before the walk stops.
    static constexpr int kExpandAllRowLimit = 10000;
    // Whether the walk started by `*` is still expanding rows.
    bool isExpandingAll() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Dialogs& m_dialogs;
    RecursiveExpansion* m_expandAll = nullptr;
};
