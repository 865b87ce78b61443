#pragma once

#include "AnchoredPlacement.h"
#include "DiskRecord.h"
#include "FindWindow.h"
#include "ItemKind.h"
#include "RememberedWindow.h"
#include "TextAreaFinder.h"

#include <QPointer>
#include <QTimer>

class BackdropBar;
class CodeArea;
class ColorSwatches;
class ThemeTree;
class MainMenuBar;
class PictureDropTarget;
class PreviewCanvas;
class QGroupBox;
class QLabel;
class ReferencesWindow;
class RenameSheet;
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

    // Controls, named as the rest of the program knows them.
    ThemeTree* themeTree;
    BackdropBar* treeHeader;
    QLabel* treeHeaderLabel;
    QGroupBox* previewFrame;
    PreviewCanvas* preview;
    QLabel* sizeLabel;
    QLabel* usedByLabel; // in the bottom bar: where the theme refers to the selected item
    CodeArea* textArea;
    BackdropBar* bottomBar;
    MainToolbar* toolbar;
    MainMenuBar* menus;

    // The open theme folder; empty until one is opened.
    QString currentSiteFolder;
    // The text file tied to the text area, and whether the area changed since load or save.
    const QString& currentTextFile() const;
    bool textEdited() const;
    QString selectedFile;

    QString selectedKind() const;
    void enableTextItems();
    void enableImageItems();
    void enableOtherItems();

    // Saves pending edits of the tied file before a command that keeps it on screen; the area
    // stays tied to it. False when the user chose to stay with edits that could not be saved.
    bool commitTextFile();
    // As commitTextFile(), for a change that takes the file off the screen: the area is then
    // emptied, untied and hidden. False, with the edits and the tie kept, as above.
    bool releaseTextFile();
    // Re-selects the selected row so that the window rebuilds its view of it from disk.
    void reloadSelectedItem();
    // Finds the next occurrence of the text in the text area from where the last one ended.
    void searchText(const QString& text);
    TextAreaFinder& finder() { return m_finder; }

    // Commands, as the toolbar and menus run them.
    void openTheme();
    void revealSelected();
    void deleteSelected();
    void showColors();
    void showFind();
    void showEarlierVersions();
    void copySelectedPicture();
    // Save Copy of Theme...: asks for a place, then copies the theme there.
    void saveThemeCopy();
    // Copies the whole theme into the folder under its own name; true when the copy was made.
    bool saveThemeCopyTo(const QString& folder);
    void saveSelectedItemAs();
    // Opens the rename sheet for the selected item.
    void renameSelected();
    // Renames the item of the rename command; false, with the reason told, when it was not.
    bool renameSelectedTo(const QString& typed);
    void replaceImage();
    // Lists the folder's row afresh and selects the row of the item in it.
    void updateReplacement(const QString& folderPath, const QString& itemName);
    void editSelectedText();
    void editSelectedImage();
    // Check References: lists the theme's broken references and unused files.
    void checkReferences();
    // Puts the caret of the text area at the start of the line (from 1) of the selected file.
    void showLineOfSelected(int line);
    void updateMenuItems();

protected:
    void Open() override;
    void Close() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildReferenceControls();
    // The theme's items changed: the references are indexed afresh.
    void rebuildReferences();
    void showUsedBy();
    // The theme's files that refer to the item, by their paths in the theme.
    QStringList filesUsing(const QString& path);
    // Selects the file and shows the line (from 1; 0 for none) in the text area.
    void showReferenceAt(const QString& path, int line);
    void connectMenus();
    void runToolbarItem(QAction* item);
    void showSelectedItem();
    void treeFocused();
    void openSelectedInEditor();
    // Launches the editor with the item; the user is told when it cannot be started.
    void openInEditor(const QString& path, const QString& editor);
    bool textAreaKeyPressed(QKeyEvent* key);
    void textAreaFocusLost();
    void windowActivated();
    void repaintAfterOpening();

    // The picture branch of a selection change: false when the item is no picture.
    bool showPicture(const QString& path);
    void pictureShown(const QString& path, const QImage& image, QSize actualSize);
    void pictureFailed(const QString& path);

    void pictureDropped(const QString& path);
    // The selected picture's replacement by the chosen file, once both are known.
    void replaceImageWith(const QString& picturePath, const QString& replacementPath);
    // The selected picture, once pending text edits are saved; empty, after telling the user
    // when a row is missing, when there is nothing to replace.
    QString pictureToReplace();

    void loadTextFile(const QString& path);
    void showTextArea(bool shown);
    // The right-hand side as when nothing is selected: the logo, no size, no text.
    void showEmptyPreview();
    void keepEditedRowSelected();
    void performFind(FindWindow::Action action, const QString& findText,
                     const QString& replacement);
    // Copies source into folder as name, asking when the name is taken; the messages tell
    // what went wrong. False when no copy was made.
    bool copyItemInto(const QString& source, const QString& folder, QString name,
                      const QString& title, const QString& insideItself);

    AnchoredPlacement m_placement;
    QWidget* m_content = nullptr;
    SpellCheckHighlighter* m_spellCheck = nullptr;
    ColorSwatches* m_swatches = nullptr;
    TextAreaFinder m_finder;
    TextAreaBinding* m_textBinding = nullptr;
    PictureDropTarget* m_pictureDrop = nullptr;
    DiskRecord m_shownRecord;
    QString m_shownPath;
    bool m_selectedIsPicture = false;
    QTimer m_repaintTimer;
    QPointer<RenameSheet> m_renameSheet;
    ThemeReferences* m_references = nullptr;
    QPointer<ReferencesWindow> m_referencesWindow;
};
