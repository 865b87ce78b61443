#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Folder File Search": the files a theme search found, one row per hit with the
// file's name in column 0 and its path in column 1. Selecting a row selects that file's own
// row in the theme tree; a double-click on a row opens the file; "Reveal" shows it in the
// file manager. At most one is open; closing it discards its rows.
class resultsWindow : public QDialog
{
    Q_OBJECT
public:
    // The open results window, or a new one, shown centred, when none is open.
    static resultsWindow* instance();
    // The open results window, or null.
    static resultsWindow* existing();

    void appendHit(const QString& name, const QString& path);
    int rowCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    // Escape closes the window through closeEvent, discarding it.
    void reject() override;

private:
    resultsWindow();

    void ListBox1_Open();
    void ListBox1_Change();
    void ListBox1_DoubleClick();
    void PushButton1_Action();
    QTreeWidgetItem* selectedRow() const;
    void fitNameColumn();

    QTreeWidget* ListBox1;
    QPushButton* PushButton1;
};
