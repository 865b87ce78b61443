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
                          QStringLiteral("Open theme folder"), QStringLiteral("designsTool"), true);
    searchTheme = addButton(QStringLiteral("SearchTheme"), QStringLiteral("Search"),
                            QStringLiteral("Search theme files"), QStringLiteral("search"), false);
    checkReferences = addButton(QStringLiteral("CheckReferences"), QStringLiteral("References"),
                                QStringLiteral("Check references of theme files"),
                                QStringLiteral("referencesTool"), false);
    saveThemeCopy =
        addButton(QStringLiteral("Saveas"), QStringLiteral("Save As"),
                  QStringLiteral("Save copy of theme"), QStringLiteral("backupdisk"), false);
    addFlexibleSpace(QStringLiteral("ToolItem4"));
    reveal = addButton(QStringLiteral("Reveal"), QStringLiteral("Reveal"),
                       QStringLiteral("Reveal selected file in Finder"),
                       QStringLiteral("revealItem"), true);
    rename = addButton(QStringLiteral("Rename"), QStringLiteral("Rename"),
                       QStringLiteral("Rename selected item"), QStringLiteral("renameTool"), true);
    moveToTrash =
        addButton(QStringLiteral("Delete"), QStringLiteral("Delete"),
                  QStringLiteral("Delete selected item"), QStringLiteral("deleteTool"), true);
    addFlexibleSpace(QStringLiteral("ToolItem3"));
    editText = addButton(QStringLiteral("EditText"), QStringLiteral("Edit Text"),
                         QStringLiteral("Edit text file"), QStringLiteral("edittextev"), true);
    find = addButton(QStringLiteral("Find"), QStringLiteral("Find"),
                     QStringLiteral("Find/Replace in selected text file"),
                     QStringLiteral("revealTool"), false);
    editPicture = addButton(QStringLiteral("EditImage"), QStringLiteral("Edit Image"),
                            QStringLiteral("Edit image"), QStringLiteral("editimage3"), true);
    replacePicture =
        addButton(QStringLiteral("Replace"), QStringLiteral("Replace"),
                  QStringLiteral("Replace selected image"), QStringLiteral("replaceTool"), true);
    addFlexibleSpace(QStringLiteral("ToolItem5"));
    colors = addButton(QStringLiteral("Colors"), QStringLiteral("Colors"),
                       QStringLiteral("Open color picker"), QStringLiteral("chartpng_32x32"), true);
    if (PagePreview::isBuiltIn()) {
        pagePreview =
            addButton(QStringLiteral("PagePreview"), QStringLiteral("Preview"),
                      QStringLiteral("Show the page as a browser shows it, beside its text"),
                      QStringLiteral("preview"), false);
        pagePreview->setCheckable(true);
    }
}

QAction* MainToolbar::addButton(const QString& name, const QString& caption, const QString& helpTag,
                                const QString& icon, bool enabled)
{
    QAction* item = addAction(QIcon(Pictures::picture(icon)), caption);
    item->setObjectName(name);
    item->setToolTip(helpTag);
    item->setEnabled(enabled);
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
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(space);
}

QAction* MainToolbar::item(const QString& name) const
{
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void MainToolbar::apply(AvailabilitySet set)
{
    for (QAction* button : {openTheme, searchTheme, checkReferences, saveThemeCopy, reveal, rename,
                            moveToTrash, editText, find, editPicture, replacePicture, colors})
        button->setEnabled(isEnabledIn(set, button->objectName()));
}
