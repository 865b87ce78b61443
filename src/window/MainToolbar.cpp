/*
 * Builds the main window's toolbar once, in the constructor, through addButton(), which makes each
 * button an action named, captioned, iconed and tooltipped, and addFlexibleSpace(), which puts
 * stretching gaps between the groups. item() finds a button again by its object name. apply() uses
 * item() to enable each button that BrowserState lists, so every name BrowserState::nameOf() gives
 * must match a name set here. The constructor ends by applying a default BrowserState, so the
 * buttons start as that state has them.
 */
#include "MainToolbar.h"

#include "Pictures.h"

#include "PagePreview.h"

#include <QAction>
#include <QSizePolicy>

MainToolbar::MainToolbar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("Toolbar11"));
    setAccessibleName(QStringLiteral("Toolbar"));
    setWindowTitle(QStringLiteral("Toolbar"));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);

    openTheme = addButton(QStringLiteral("Openbtn"), QStringLiteral("Open"),
                          QStringLiteral("Open theme folder"), QStringLiteral("designsTool"));
    searchTheme = addButton(QStringLiteral("SearchTheme"), QStringLiteral("Search"),
                            QStringLiteral("Search theme files"), QStringLiteral("search"));
    checkReferences = addButton(QStringLiteral("CheckReferences"), QStringLiteral("References"),
                                QStringLiteral("Check references of theme files"),
                                QStringLiteral("referencesTool"));
    saveThemeCopy = addButton(QStringLiteral("Saveas"), QStringLiteral("Save As"),
                              QStringLiteral("Save copy of theme"), QStringLiteral("backupdisk"));
    addFlexibleSpace(QStringLiteral("ToolItem4"));
    reveal =
        addButton(QStringLiteral("Reveal"), QStringLiteral("Reveal"),
                  QStringLiteral("Reveal selected file in Finder"), QStringLiteral("revealItem"));
    rename = addButton(QStringLiteral("Rename"), QStringLiteral("Rename"),
                       QStringLiteral("Rename selected item"), QStringLiteral("renameTool"));
    moveToTrash = addButton(QStringLiteral("Delete"), QStringLiteral("Delete"),
                            QStringLiteral("Delete selected item"), QStringLiteral("deleteTool"));
    addFlexibleSpace(QStringLiteral("ToolItem3"));
    editText = addButton(QStringLiteral("EditText"), QStringLiteral("Edit Text"),
                         QStringLiteral("Edit text file"), QStringLiteral("edittextev"));
    find = addButton(QStringLiteral("Find"), QStringLiteral("Find"),
                     QStringLiteral("Find/Replace in selected text file"),
                     QStringLiteral("revealTool"));
    editPicture = addButton(QStringLiteral("EditImage"), QStringLiteral("Edit Image"),
                            QStringLiteral("Edit image"), QStringLiteral("editimage3"));
    replacePicture =
        addButton(QStringLiteral("Replace"), QStringLiteral("Replace"),
                  QStringLiteral("Replace selected image"), QStringLiteral("replaceTool"));
    addFlexibleSpace(QStringLiteral("ToolItem5"));
    colors = addButton(QStringLiteral("Colors"), QStringLiteral("Colors"),
                       QStringLiteral("Open color picker"), QStringLiteral("chartpng_32x32"));
    // The preview toggle exists only in builds where PagePreview::isBuiltIn() holds; otherwise
    // pagePreview keeps its null default, and users of it must check for null.
    if (PagePreview::isBuiltIn()) {
        pagePreview =
            addButton(QStringLiteral("PagePreview"), QStringLiteral("Preview"),
                      QStringLiteral("Show the page as a browser shows it, beside its text"),
                      QStringLiteral("preview"));
        pagePreview->setCheckable(true);
        // The window enables it once a page can be previewed.
        pagePreview->setEnabled(false);
    }
    // Must come after every addButton() call, since apply() looks each button up by name.
    apply(BrowserState());
}

QAction* MainToolbar::addButton(const QString& name, const QString& caption, const QString& helpTag,
                                const QString& icon)
{
    // QToolBar::addAction makes the toolbar the action's parent, which is what lets item() find it
    // as a direct child.
    QAction* item = addAction(QIcon(Pictures::picture(icon)), caption);
    item->setObjectName(name);
    item->setToolTip(helpTag);
    // The button widget gets the same name and the caption and help text for accessibility; if the
    // toolbar returns no widget for the action, only the action is named.
    if (QWidget* button = widgetForAction(item)) {
        button->setObjectName(name);
        button->setAccessibleName(caption);
        button->setAccessibleDescription(helpTag);
    }
    return item;
}

void MainToolbar::addFlexibleSpace(const QString& name)
{
    auto* space = new QWidget(this);
    space->setObjectName(name);
    // The expanding horizontal policy makes each space take a share of the leftover width, so the
    // groups spread apart as the window widens.
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(space);
}

QAction* MainToolbar::item(const QString& name) const
{
    // Only actions parented directly to the toolbar are searched; a name with no match gives null.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void MainToolbar::apply(const BrowserState& state)
{
    // Walks every Button index from 0 to kButtons - 1 and enables the action of that name as the
    // state decides.
    for (int i = 0; i < BrowserState::kButtons; ++i) {
        const auto button = BrowserState::Button(i);
        item(BrowserState::nameOf(button))->setEnabled(state.isEnabled(button));
    }
}
