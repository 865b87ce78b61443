#pragma once

#include "AnchoredPlacement.h"
#include "BrowserState.h"
#include "CommandHost.h"
#include "DiskRecord.h"
#include "ItemKind.h"
#include "RememberedWindow.h"

#include <QRect>
#include <QTimer>

class BackdropBar;
class DesktopServices;
class Dialogs;
class MainMenuBar;
class MainToolbar;
class PageFollower;
class PicturePreview;
class QLabel;
class Settings;
class TextPane;
class ThemeReferences;
class ThemeTree;
class UsedByLine;
class VersionedSave;
class WindowCommands;

// The main window: the theme tree on the left; on the right the preview of the selected
// picture with its actual size, or the text of the selected text file, saved automatically.
// The commands are the controllers it holds; the window shows what they change.
class MainWindow : public RememberedWindow
{
    Q_OBJECT
public:
    // Every save of a file the user edits goes through `saves`, which keeps its earlier version.
    MainWindow(Settings& settings, Dialogs& dialogs, DesktopServices& desktop,
               const VersionedSave& saves, MainMenuBar* menuBar, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The open theme folder; empty until one is opened.
    const QString& themeFolder() const { return m_themeFolder; }
    // The text file tied to the text area, and whether the area changed since load or save.
    const QString& currentTextFile() const;
    bool textEdited() const;

    QString selectedKind() const;

    // Saves pending edits of the tied file before a command that keeps it on screen; the area
    // stays tied to it. False when the user chose to stay with edits that could not be saved.
    bool commitTextFile();
    // As commitTextFile(), for a change that takes the file off the screen: the area is then
    // emptied, untied and hidden. False, with the edits and the tie kept, as above.
    bool releaseTextFile();
    // Re-selects the selected row so that the window rebuilds its view of it from disk.
    void reloadSelectedItem();
    // Shows the folder as the theme in place of the one shown, once the shown file's edits
    // are saved, and selects the item in it when one is given. The theme goes first among
    // the recent ones, and the title names it.
    void showTheme(const QString& folder, const QString& selected = {});
    // Whether the page preview may load from other hosts, in force in the page shown at once.
    void setPreviewLoadsOtherHosts(bool allowed);

protected:
    void shownFirst() override;
    void closing() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A folder dropped on the window opens as the theme; a file opens its folder, or is
    // selected when it is in the theme shown.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the commands see of this window.
    class Host : public CommandHost
    {
    public:
        explicit Host(MainWindow& window) : m_window(window) {}
        QString themeFolder() const override;
        bool hasSelection() const override;
        QString selectedPath() const override;
        QString selectedName() const override;
        QString textFile() const override;
        bool commitTextFile() override;
        void textFileRenamed(const QString& from, const QString& to) override;
        const ReferenceIndex* freshReferenceIndex() override;
        const ReferenceIndex* finishedReferenceIndex() override;
        void themeChanged() override;
        void showTheme(const QString& folder) override;
        void reloadSelectedItem() override;
        bool relistFolder(const QString& folderPath, const QString& itemPath) override;
        void selectedRenamed(const QString& name, const QString& path) override;
        void selectedTrashed() override;

    private:
        MainWindow& m_window;
    };

    void buildControls(Dialogs& dialogs, const VersionedSave& saves);
    void buildCommands(Dialogs& dialogs, DesktopServices& desktop, const VersionedSave& saves);
    void updateMenuItems();

    void showSelectedItem();
    // The selected file in the text area, as a file that is not a picture, or as a drawing
    // (which is a picture too), with the toolbar's commands for it.
    void showAsText(const QString& path,
                    BrowserState::Selection selection = BrowserState::Selection::Text);
    void showTextArea(bool shown);
    // The right-hand side as when nothing is selected: the logo, no size, no text.
    void showEmptyPreview();
    void keepEditedRowSelected();
    void windowActivated();
    void repaintAfterOpening();

    // The previews beside the text (in MainWindowPreview.cpp).
    void buildPreviews();
    // Lays out the right-hand side: the text area, the picture or drawing, the page preview.
    void arrangeRightSide();
    // The user typed in the area: the previews follow once typing pauses.
    void followTextEdit();
    // The selected drawing's picture above its text, or the text alone.
    void showDrawing(bool shown);
    void showDrawingFromText();

    // The theme's items changed: the references are indexed afresh.
    void rebuildReferences();
    void showUsedBy();
    // Selects the file and shows the line (from 1; 0 for none) in the text area.
    void showReferenceAt(const QString& path, int line);

    // The controls; tests and other windows find them by their object names.
    ThemeTree* themeTree;
    BackdropBar* treeHeader;
    QLabel* treeHeaderLabel;
    TextPane* m_text;
    PicturePreview* m_picture;
    BackdropBar* bottomBar;
    UsedByLine* usedByLine;
    MainToolbar* toolbar;
    MainMenuBar* menus;

    QString m_themeFolder;
    AnchoredPlacement m_placement;
    QWidget* m_content = nullptr;
    DiskRecord m_shownRecord;
    bool m_selectedIsPicture = false;
    // What the toolbar and the menus offer.
    BrowserState m_state;
    QTimer m_repaintTimer;
    ThemeReferences* m_references = nullptr;
    PageFollower* m_page = nullptr;
    QRect m_rightSide; // as last laid out
    bool m_drawingShown = false;
    QTimer m_drawingTimer;

    Host m_host{*this};
    WindowCommands* m_commands = nullptr;
};
