#pragma once

#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Folder File Search": the files a theme search found, one row per hit with the
// file's name in column 0 and its path in column 1. Selecting a row selects that file's own
// row in the theme tree; a double-click on a row opens the file; "Reveal" shows it in the
// file manager. At most one is open; closing it discards its rows.
class SearchResultsWindow : public QDialog
{
    Q_OBJECT
public:
    // The open results window, or a new one when none is open: shown beside the window that
    // asks for it (the search window), or centred when none is given.
    static SearchResultsWindow* instance(const QWidget* beside = nullptr);
    // The open results window, or null.
    static SearchResultsWindow* existing();
    // Where a selected row's path goes: the main window shows that item in its tree. Empty
    // when no window takes it.
    static void setPathSelectedHandler(std::function<void(const QString& path)> handler);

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
    SearchResultsWindow();

    void fitColumnsOnOpening();
    void showSelectedResult();
    void openSelectedResult();
    void revealSelectedResult();
    QTreeWidgetItem* selectedRow() const;
    void fitNameColumn();
    void columnResized(int column);

    QTreeWidget* resultList;
    QPushButton* revealButton;

    int m_pathColumnStart = 0;       // the path column's width when the window opens
    bool m_fittingColumns = false;   // the window, not the user, is sizing the columns
    bool m_userSizedColumns = false; // from then on the columns keep the user's widths
};
