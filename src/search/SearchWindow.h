#pragma once

#include "ThemeSearch.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Search Theme Files": takes the search text and mode and runs the theme search
// over folderToSearch, sending the hits to the results window. At most one is open; it is not
// modal, so the user can go on working in the main window between searches.
class SearchWindow : public QDialog
{
    Q_OBJECT
public:
    // Opens the search window for the theme folder, or brings the open one to the front
    // keeping its text, mode and status line; shows the theme's name. Called by the main
    // window's "SearchTheme" command.
    static SearchWindow* openFor(const QString& themeFolderPath);
    // The open search window, or null.
    static SearchWindow* existing();

    // How often, in milliseconds, a running search lets the event loop repaint the status line
    // and see the cancel key (tests use 0: before every entry).
    static void setEventInterval(int milliseconds);

    // The folder searched: the open theme folder.
    QString folderToSearch;

    bool isSearching() const { return m_searching; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public Q_SLOTS:
    // Escape closes the window as "Cancel" does, through closeEvent.
    void reject() override;

private:
    SearchWindow();

    void opened();
    void searchTextChanged();
    void cancel();
    void search();
    ThemeSearch::SearchMode searchMode() const;

    QLabel* themeNameLabel;
    QLabel* themeCaption;
    QLabel* searchForCaption;
    QLabel* statusLabel;
    QLabel* searchInCaption;
    QRadioButton* namesButton;
    QRadioButton* contentsButton;
    QRadioButton* bothButton;
    QLineEdit* searchField;
    QProgressBar* progressBar;
    QPushButton* cancelButton;
    QPushButton* searchButton;

    bool m_opened = false;
    bool m_searching = false;
    bool m_cancelRequested = false;
};
