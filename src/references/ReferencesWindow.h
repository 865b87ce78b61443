#pragma once

#include "ReferenceIndex.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

// "Check References": the theme's broken references (file, line, the reference as written)
// and its unused files, in two groups. Selecting a row asks the main window to show that file
// at that line.
class ReferencesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ReferencesWindow(QWidget* parent = nullptr);

    // Lists what the index finds now, in place of what was listed.
    void list(const ReferenceIndex& index);

    QTreeWidget* referenceList;
    QTreeWidgetItem* brokenGroup() const { return m_broken; }
    // Paths that the theme's other text files write and that lead to nothing of the theme.
    QTreeWidgetItem* missingGroup() const { return m_missing; }
    QTreeWidgetItem* unusedGroup() const { return m_unused; }

    // The path and line (0: none) that a row shows.
    static QString pathOf(const QTreeWidgetItem* row);
    static int lineOf(const QTreeWidgetItem* row);

Q_SIGNALS:
    void showRequested(const QString& path, int line);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSelectedReference();
    // Widens the window to what its paths need, within the screen.
    void fitToPaths();

    QTreeWidgetItem* m_broken = nullptr;
    QTreeWidgetItem* m_missing = nullptr;
    QTreeWidgetItem* m_unused = nullptr;
};
