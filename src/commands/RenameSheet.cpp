/*
 * Builds the Rename sheet at a fixed size with absolute positions. The command can then add
 * optional sections: a reference count with an Update references box, a note of files that also
 * name the item, and a checkable list of files whose written paths can be updated. Each section is
 * placed at the current button row, and then the buttons and the sheet's bottom move down by its
 * height. The sections therefore stack in the order they are added. OK only emits the typed name;
 * the sheet closes when the command accepts it or the user cancels, and it deletes itself on
 * close.
 */
#include "RenameSheet.h"

#include "ItemNames.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

RenameSheet::RenameSheet(const QString& currentName, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("renameWindow"));
    setWindowTitle(QStringLiteral("Rename"));
    setAccessibleName(QStringLiteral("Rename"));
    // The sheet is window-modal over the parent. Deleting on close is why the command holds it
    // through a QPointer.
    setWindowFlag(Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    // The size changes after this only through growAboveButtons.
    setFixedSize(300, 124);

    promptLabel = new QLabel(QStringLiteral("Enter new item name:"), this);
    promptLabel->setObjectName(QStringLiteral("StaticText1"));
    promptLabel->setGeometry(19, 25, 192, 20);

    nameField = new QLineEdit(currentName, this);
    nameField->setObjectName(QStringLiteral("EditField1"));
    nameField->setAccessibleName(QStringLiteral("New item name"));
    nameField->setGeometry(20, 49, 260, 22);
    promptLabel->setBuddy(nameField);

    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("PushButton2"));
    cancelButton->setGeometry(100, 83, 80, 24);
    cancelButton->setAutoDefault(false);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("PushButton1"));
    okButton->setGeometry(192, 83, 80, 24);
    // As the default button, OK takes Return pressed in the name field.
    okButton->setDefault(true);

    setTabOrder(nameField, cancelButton);
    setTabOrder(cancelButton, okButton);
    nameField->setFocus();
    // Typing replaces the base and keeps the extensions.
    nameField->setSelection(0, int(ItemNames::base(currentName).size()));

    connect(okButton, &QPushButton::clicked, this, &RenameSheet::requestRename);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// With the sheet 124 high and the buttons at y 83, growAboveButtons(46) makes the sheet 170 high
// and moves the buttons to y 129. Widgets placed earlier stay where they are.
void RenameSheet::growAboveButtons(int added)
{
    setFixedSize(width(), height() + added);
    for (QPushButton* button : {okButton, cancelButton})
        button->move(button->x(), button->y() + added);
}

void RenameSheet::offerReferenceUpdate(int references, int files)
{
    // The label at y 79 and the box at y 101 fill the space the button row, at 83 before this
    // growth, gives up.
    growAboveButtons(46);
    referencesLabel = new QLabel(
        QStringLiteral("%1 %2 in %3 %4")
            .arg(references)
            .arg(references == 1 ? QStringLiteral("reference") : QStringLiteral("references"))
            .arg(files)
            .arg(files == 1 ? QStringLiteral("file") : QStringLiteral("files")),
        this);
    referencesLabel->setObjectName(QStringLiteral("StaticText2"));
    referencesLabel->setGeometry(20, 79, 260, 20);
    referencesLabel->show();
    updateReferencesBox = new QCheckBox(QStringLiteral("Update references"), this);
    updateReferencesBox->setObjectName(QStringLiteral("CheckBox1"));
    updateReferencesBox->setAccessibleName(updateReferencesBox->text());
    updateReferencesBox->setGeometry(20, 101, 260, 22);
    // Ticked from the start, so references are updated unless the user unticks the box.
    updateReferencesBox->setChecked(true);
    updateReferencesBox->show();
    setTabOrder(nameField, updateReferencesBox);
    setTabOrder(updateReferencesBox, cancelButton);
}

bool RenameSheet::updatesReferences() const
{
    // False when no box was added. The command tells that case apart from a box the user unticked.
    return updateReferencesBox && updateReferencesBox->isChecked();
}

void RenameSheet::requestRename()
{
    Q_EMIT renameRequested(nameField->text());
}

void RenameSheet::noteNamedElsewhere(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // With seven files, the first five are joined by commas and followed by " and 2 more".
    constexpr int shown = 5;
    QString names = files.mid(0, shown).join(QStringLiteral(", "));
    if (files.size() > shown)
        names += QStringLiteral(" and %1 more").arg(files.size() - shown);
    namedElsewhereLabel =
        new QLabel(QStringLiteral("Also named in %1: not changed").arg(names), this);
    namedElsewhereLabel->setObjectName(QStringLiteral("StaticText3"));
    namedElsewhereLabel->setWordWrap(true);
    // The label starts 4 above the current button row, and its height comes from wrapping at the
    // fixed width of 260. The buttons then end up 12 below the label's bottom.
    const int top = okButton->y() - 4;
    const int labelHeight = namedElsewhereLabel->heightForWidth(260);
    namedElsewhereLabel->setGeometry(20, top, 260, labelHeight);
    namedElsewhereLabel->show();
    growAboveButtons(labelHeight + 8);
}

void RenameSheet::offerPathUpdate(const QList<PathFile>& files)
{
    // With no files there is no section, and the sheet keeps its size.
    if (files.isEmpty())
        return;
    const int top = okButton->y() - 4;
    pathFilesLabel = new QLabel(QStringLiteral("Update the paths written in:"), this);
    pathFilesLabel->setObjectName(QStringLiteral("PathFilesLabel"));
    pathFilesLabel->setGeometry(20, top, 260, 20);
    pathFilesLabel->show();
    // One column as wide as the list, so that a long path is cut in its middle, not scrolled.
    pathFileList = new QTreeWidget(this);
    pathFileList->setObjectName(QStringLiteral("PathFileList"));
    pathFileList->setAccessibleName(pathFilesLabel->text());
    pathFileList->setHeaderHidden(true);
    pathFileList->setRootIsDecorated(false);
    pathFileList->setUniformRowHeights(true);
    pathFileList->setTextElideMode(Qt::ElideMiddle);
    pathFileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const PathFile& file : files) {
        auto* row = new QTreeWidgetItem(
            pathFileList, {QStringLiteral("%1 (%2)").arg(file.shown).arg(file.count)});
        // The full path is kept in the row's data, because the shown text is the path relative to
        // the theme plus the count.
        row->setData(0, Qt::UserRole, file.path);
        // Rows can be ticked but not selected. Each tick starts from whether every mention in that
        // file is a whole path.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(0, file.ticked ? Qt::Checked : Qt::Unchecked);
        row->setToolTip(0, row->text(0) + (file.ticked
                                               ? QStringLiteral(": each mention is a whole path")
                                               : QStringLiteral(": some mentions are in prose")));
    }
    // Up to five rows shown; more scroll.
    const int rowHeight = pathFileList->sizeHintForRow(0);
    // With 18-pixel rows and a 1-pixel frame, eight files give 18 × 5 + 2 = 92 pixels, and the
    // other rows scroll.
    const int listHeight =
        rowHeight * int(std::min<qsizetype>(files.size(), 5)) + 2 * pathFileList->frameWidth();
    pathFileList->setGeometry(20, top + 22, 260, listHeight);
    pathFileList->show();
    pathFilesLabel->setBuddy(pathFileList);
    growAboveButtons(22 + listHeight + 8);
    // The list comes after the update box in tab order when there is one, and otherwise after the
    // name field.
    setTabOrder(updateReferencesBox ? static_cast<QWidget*>(updateReferencesBox) : nameField,
                pathFileList);
    setTabOrder(pathFileList, cancelButton);
}

QStringList RenameSheet::tickedPathFiles() const
{
    QStringList ticked;
    // Returns an empty list when no list was added, because the loop condition checks for the null
    // list first.
    for (int i = 0; pathFileList && i < pathFileList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = pathFileList->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            ticked.append(row->data(0, Qt::UserRole).toString());
    }
    return ticked;
}
