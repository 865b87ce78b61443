#pragma once

#include "AnchoredPlacement.h"
#include "CommandHost.h"
#include "DiskRecord.h"
#include "ItemKind.h"
#include "RememberedWindow.h"

#include <QPointer>
#include <QTimer>

class BackdropBar;
class CodeArea;
class ColorSwatches;
class CopyCommands;
class DeleteCommand;
class EditorLauncher;
class FindCommand;
class ThemeTree;
class MainMenuBar;
class PicturePreview;
class QLabel;
class ReferenceCheck;
class RenameCommand;
class ReplaceCommand;
class Settings;
class SpellCheckHighlighter;
class TextAreaBinding;
class ThemeReferences;
class MainToolbar;

// The main window: the theme tree on the left; on the right the preview of the selected
// picture with its actual size, or the text of the selected text file, saved automatically.
class MainWindow : public RememberedWindow
{
    Q_OBJECT
public:
    MainWindow(Settings& settings, MainMenuBar* menuBar, QWidget* parent = nullptr);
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

    // The window's own commands, as the toolbar and menus run them; the others are the
    // controllers' (CopyCommands, RenameCommand, ReplaceCommand, DeleteCommand, EditorLauncher,
    // ReferenceCheck, FindCommand).
    void openTheme();
    void showColors();
    void showEarlierVersions();

protected:
    void Open() override;
    void Close() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls; tests and other windows find them by their object names.
    ThemeTree* themeTree;
    BackdropBar* treeHeader;
    QLabel* treeHeaderLabel;
    QLabel* usedByLabel; // in the bottom bar: where the theme refers to the selected item
    CodeArea* textArea;
    BackdropBar* bottomBar;
    MainToolbar* toolbar;
    MainMenuBar* menus;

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
        void reloadSelectedItem() override;
        bool relistFolder(const QString& folderPath, const QString& itemPath) override;
        void selectedRenamed(const QString& name, const QString& path) override;
        void selectedTrashed() override;

    private:
        MainWindow& m_window;
    };

    void enableTextItems();
    void enableImageItems();
    void enableOtherItems();
    void updateMenuItems();
    // Puts the caret of the text area at the start of the line (from 1) of the selected file.
    void showLineOfSelected(int line);

    void buildControls();
    void buildReferenceControls();
    // The theme's items changed: the references are indexed afresh.
    void rebuildReferences();
    void showUsedBy();
    // Selects the file and shows the line (from 1; 0 for none) in the text area.
    void showReferenceAt(const QString& path, int line);
    void buildCommands();
    void connectToolbar();
    void connectMenus();
    // Edit > Copy: the text selected in the text area, or else the selected picture.
    void copySelection();
    void showSelectedItem();
    void treeFocused();
    bool textAreaKeyPressed(QKeyEvent* key);
    void textAreaFocusLost();
    void windowActivated();
    void repaintAfterOpening();

    // The selected file in the text area, as a file that is not a picture.
    void showAsText(const QString& path);

    void loadTextFile(const QString& path);
    void showTextArea(bool shown);
    // The right-hand side as when nothing is selected: the logo, no size, no text.
    void showEmptyPreview();
    void keepEditedRowSelected();

    QString m_themeFolder;
    AnchoredPlacement m_placement;
    QWidget* m_content = nullptr;
    SpellCheckHighlighter* m_spellCheck = nullptr;
    ColorSwatches* m_swatches = nullptr;
    TextAreaBinding* m_textBinding = nullptr;
    PicturePreview* m_picture = nullptr;
    DiskRecord m_shownRecord;
    bool m_selectedIsPicture = false;
    QTimer m_repaintTimer;
    ThemeReferences* m_references = nullptr;

    Host m_host{*this};
    CopyCommands* m_copy = nullptr;
    RenameCommand* m_rename = nullptr;
    ReplaceCommand* m_replace = nullptr;
    DeleteCommand* m_delete = nullptr;
    EditorLauncher* m_editors = nullptr;
    ReferenceCheck* m_referenceCheck = nullptr;
    FindCommand* m_find = nullptr;
};
