#include "RenameSheet.h"

#include "ItemNames.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

RenameSheet::RenameSheet(const QString& currentName, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("renameWindow"));
    setWindowTitle(QStringLiteral("Rename"));
    setAccessibleName(QStringLiteral("Rename"));
    setWindowFlag(Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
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
    okButton->setDefault(true);

    setTabOrder(nameField, cancelButton);
    setTabOrder(cancelButton, okButton);
    nameField->setFocus();
    // Typing replaces the base and keeps the extensions.
    nameField->setSelection(0, int(ItemNames::base(currentName).size()));

    connect(okButton, &QPushButton::clicked, this, &RenameSheet::requestRename);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void RenameSheet::offerReferenceUpdate(int references, int files)
{
    constexpr int added = 46;
    setFixedSize(width(), height() + added);
    for (QPushButton* button : {okButton, cancelButton})
        button->move(button->x(), button->y() + added);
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
    updateReferencesBox->setChecked(true);
    updateReferencesBox->show();
    setTabOrder(nameField, updateReferencesBox);
    setTabOrder(updateReferencesBox, cancelButton);
}

bool RenameSheet::updatesReferences() const
{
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
    constexpr int shown = 5;
    QString names = files.mid(0, shown).join(QStringLiteral(", "));
    if (files.size() > shown)
        names += QStringLiteral(" and %1 more").arg(files.size() - shown);
    namedElsewhereLabel =
        new QLabel(QStringLiteral("Also named in %1: not changed").arg(names), this);
    namedElsewhereLabel->setObjectName(QStringLiteral("StaticText3"));
    namedElsewhereLabel->setWordWrap(true);
    const int top = okButton->y() - 4;
    const int labelHeight = namedElsewhereLabel->heightForWidth(260);
    namedElsewhereLabel->setGeometry(20, top, 260, labelHeight);
    namedElsewhereLabel->show();
    const int added = labelHeight + 8;
    setFixedSize(width(), height() + added);
    for (QPushButton* button : {okButton, cancelButton})
        button->move(button->x(), button->y() + added);
}
