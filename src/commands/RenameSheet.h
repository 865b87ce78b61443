#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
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

    // The item is referred to: the sheet says how often and offers to update the references,
    // which it does unless the user declines.
    void offerReferenceUpdate(int references, int files);
    bool updatesReferences() const;
    // Files name the item in words that no reference update reaches: the sheet lists them
    // (relative to the theme), so that the user knows they keep the old name.
    void noteNamedElsewhere(const QStringList& files);

Q_SIGNALS:
    // OK was pressed with this text; the window renames and closes the sheet when it can.
    void renameRequested(const QString& typed);

private:
    void requestRename();
};
