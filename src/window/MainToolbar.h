#pragma once

#include "BrowserState.h"

#include <QToolBar>

class QAction;

// The main window's toolbar: twelve buttons in four groups split by flexible spaces, and the
// page preview's toggle at the end when the build has the preview. Each
// button is a QAction whose object name is the item's name; the window connects each to the
// command it runs.
class MainToolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit MainToolbar(QWidget* parent = nullptr);

    QAction* openTheme;
    QAction* searchTheme;
    QAction* checkReferences;
    QAction* saveThemeCopy;
    QAction* reveal;
    QAction* rename;
    QAction* moveToTrash;
    QAction* editText;
    QAction* find;
    QAction* editPicture;
    QAction* replacePicture;
    QAction* colors;
    // Checked while the page preview shows; null without the preview. The window enables it.
    QAction* pagePreview = nullptr;

    QAction* item(const QString& name) const;
    // Sets all twelve buttons as the state has them.
    void apply(const BrowserState& state);

private:
    QAction* addButton(const QString& name, const QString& caption, const QString& helpTag,
                       const QString& icon);
    void addFlexibleSpace(const QString& name);
};
