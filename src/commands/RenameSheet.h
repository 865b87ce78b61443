#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QPushButton;

// The sheet in which the user types a new name for the selected item. It stays open until the
// window has accepted a name or the user cancels, so a refused name can be corrected in place.
class RenameSheet : public QDialog
{
    Q_OBJECT
public:
    RenameSheet(const QString& currentName, QWidget* parent);

    QLabel* promptLabel;
    QLineEdit* nameField;
    QPushButton* cancelButton;                // Cancel
    QPushButton* okButton;                    // OK
    QLabel* referencesLabel = nullptr;        // how many references the theme has to the item
    QCheckBox* updateReferencesBox = nullptr; // whether to update them
    QLabel* namedElsewhereLabel = nullptr;    // the files that name the item in words
    QLabel* pathFilesLabel = nullptr;         // over the list of files that write its path
    QTreeWidget* pathFileList = nullptr;      // those files, each ticked to be updated

    // The item is referred to: the sheet says how often and offers to update the references,
    // which it does unless the user declines.
    void offerReferenceUpdate(int references, int files);
    bool updatesReferences() const;
    // Files name the item in words that no reference update reaches: the sheet lists them
    // (relative to the theme), so that the user knows they keep the old name.
    void noteNamedElsewhere(const QStringList& files);

    // A file that no reference reader reads (a PHP template, theme.json, a script, a README)
    // and that writes the item's path.
    struct PathFile {
        QString path;  // as the update knows it
        QString shown; // relative to the theme
        int count = 0;
        bool ticked = false; // by default: every mention is a whole value, not prose
    };
    // Offers to update the paths in these files too, each file ticked or not on its own.
    void offerPathUpdate(const QList<PathFile>& files);
    // The files (their paths as offered) whose paths the user wants updated.
    QStringList tickedPathFiles() const;

Q_SIGNALS:
    // OK was pressed with this text; the window renames and closes the sheet when it can.
    void renameRequested(const QString& typed);

private:
    void requestRename();
    // Makes room for `added` pixels above the buttons.
    void growAboveButtons(int added);
};
