#include "FindWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

template <typename Control>
Control* place(Control* control, const QString& caption, const QRect& geometry)
{
    control->setGeometry(geometry);
    control->setAccessibleName(caption);
    return control;
}

} // namespace

FindWindow::FindWindow(QWidget* parent, const QString& lastSearch) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(414, 152);

    const QString findCaption = QStringLiteral("Find");
    const QString replaceCaption = QStringLiteral("Replace With");
    StaticText1 = place(new QLabel(findCaption, this), findCaption, {19, 9, 100, 20});
    EditField1 = place(new QLineEdit(this), findCaption, {20, 31, 255, 22});
    StaticText2 = place(new QLabel(replaceCaption, this), replaceCaption, {20, 54, 100, 20});
    EditField2 = place(new QLineEdit(this), replaceCaption, {20, 76, 255, 22});
    StaticText1->setBuddy(EditField1);
    StaticText2->setBuddy(EditField2);

    const auto button = [this](const QString& caption, const QRect& geometry) {
        auto* pushButton = place(new QPushButton(caption, this), caption, geometry);
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    PushButton1 = button(QStringLiteral("Find"), {294, 11, 100, 20});
    PushButton4 = button(QStringLiteral("Replace"), {294, 44, 100, 20});
    PushButton2 = button(QStringLiteral("Replace All"), {294, 77, 100, 20});
    PushButton3 = button(QStringLiteral("Cancel"), {294, 109, 100, 20});
    PushButton1->setDefault(true);
    PushButton1->setEnabled(false);
    PushButton4->setEnabled(false);
    PushButton2->setEnabled(false);

    setTabOrder(EditField1, EditField2);
    setTabOrder(EditField2, PushButton1);
    setTabOrder(PushButton1, PushButton4);
    setTabOrder(PushButton4, PushButton2);
    setTabOrder(PushButton2, PushButton3);
    EditField1->setFocus();

    connect(EditField1, &QLineEdit::textChanged, this, &FindWindow::EditField1_TextChange);
    connect(EditField2, &QLineEdit::textChanged, this, &FindWindow::EditField2_TextChange);
    connect(PushButton1, &QPushButton::clicked, this, &FindWindow::PushButton1_Action);
    connect(PushButton4, &QPushButton::clicked, this, &FindWindow::PushButton4_Action);
    connect(PushButton2, &QPushButton::clicked, this, &FindWindow::PushButton2_Action);
    connect(PushButton3, &QPushButton::clicked, this, &FindWindow::PushButton3_Action);

    if (!lastSearch.isEmpty())
        EditField1->setText(lastSearch);
}

void FindWindow::EditField1_TextChange()
{
    PushButton1->setEnabled(!EditField1->text().isEmpty());
    EditField2_TextChange();
}

void FindWindow::EditField2_TextChange()
{
    const bool both = !EditField1->text().isEmpty() && !EditField2->text().isEmpty();
    PushButton4->setEnabled(both);
    PushButton2->setEnabled(both);
}

void FindWindow::PushButton1_Action()
{
    if (EditField1->text().isEmpty())
        return;
    closeAndRequest(Action::Find);
}

void FindWindow::PushButton4_Action()
{
    // An empty replacement is never used, so nothing can be deleted from here.
    if (EditField1->text().isEmpty() || EditField2->text().isEmpty())
        return;
    closeAndRequest(Action::Replace);
}

void FindWindow::PushButton2_Action()
{
    if (EditField1->text().isEmpty() || EditField2->text().isEmpty())
        return;
    closeAndRequest(Action::ReplaceAll);
}

void FindWindow::PushButton3_Action()
{
    close();
}

void FindWindow::closeAndRequest(Action action)
{
    const QString findText = EditField1->text();
    const QString replacement = EditField2->text();
    // Closing first hands activation back to the main window before it acts, so what the
    // action selects or changes is what the user sees last. Deletion waits for the event
    // loop, so emitting afterwards is safe.
    close();
    Q_EMIT requested(action, findText, replacement);
}
