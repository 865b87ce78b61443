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

    StaticText1 = new QLabel(QStringLiteral("Enter new item name:"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(19, 25, 192, 20);

    EditField1 = new QLineEdit(currentName, this);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setAccessibleName(QStringLiteral("New item name"));
    EditField1->setGeometry(20, 49, 260, 22);
    StaticText1->setBuddy(EditField1);

    PushButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    PushButton2->setGeometry(100, 83, 80, 24);
    PushButton2->setAutoDefault(false);

    PushButton1 = new QPushButton(QStringLiteral("OK"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(192, 83, 80, 24);
    PushButton1->setDefault(true);

    setTabOrder(EditField1, PushButton2);
    setTabOrder(PushButton2, PushButton1);
    EditField1->setFocus();
    // Typing replaces the base and keeps the extensions.
    EditField1->setSelection(0, int(ItemNames::base(currentName).size()));

    connect(PushButton1, &QPushButton::clicked, this, &RenameSheet::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void RenameSheet::offerReferenceUpdate(int references, int files)
{
    constexpr int added = 46;
    setFixedSize(width(), height() + added);
    for (QPushButton* button : {PushButton1, PushButton2})
        button->move(button->x(), button->y() + added);
    StaticText2 = new QLabel(
        QStringLiteral("%1 %2 in %3 %4")
            .arg(references)
            .arg(references == 1 ? QStringLiteral("reference") : QStringLiteral("references"))
            .arg(files)
            .arg(files == 1 ? QStringLiteral("file") : QStringLiteral("files")),
        this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setGeometry(20, 79, 260, 20);
    StaticText2->show();
    CheckBox1 = new QCheckBox(QStringLiteral("Update references"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(CheckBox1->text());
    CheckBox1->setGeometry(20, 101, 260, 22);
    CheckBox1->setChecked(true);
    CheckBox1->show();
    setTabOrder(EditField1, CheckBox1);
    setTabOrder(CheckBox1, PushButton2);
}

bool RenameSheet::updatesReferences() const
{
    return CheckBox1 && CheckBox1->isChecked();
}

void RenameSheet::PushButton1_Action()
{
    Q_EMIT renameRequested(EditField1->text());
}
