/*
 * Builds the Find dialog with fixed geometry and enables its buttons as the fields fill: Find
 * needs find text, while Replace and Replace All need both texts. Every action copies both texts,
 * closes the window and then emits requested. Because the window deletes itself on close, the
 * emitted texts are copies, not reads from its fields.
 */
#include "FindWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Each control takes its caption as its accessible name, so assistive tools name a text field even
// though its caption is shown by a separate label.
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
    // Window-modal blocks input only to the parent window, not to the whole application.
    setWindowModality(Qt::WindowModal);
    // Qt deletes the window after it closes, so callers should not keep a pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(414, 152);

    const QString findCaption = QStringLiteral("Find");
    const QString replaceCaption = QStringLiteral("Replace With");
    findLabel = place(new QLabel(findCaption, this), findCaption, {19, 9, 100, 20});
    findField = place(new QLineEdit(this), findCaption, {20, 31, 255, 22});
    replaceLabel = place(new QLabel(replaceCaption, this), replaceCaption, {20, 54, 100, 20});
    replaceField = place(new QLineEdit(this), replaceCaption, {20, 76, 255, 22});
    findLabel->setBuddy(findField);
    replaceLabel->setBuddy(replaceField);

    const auto button = [this](const QString& caption, const QRect& geometry) {
        auto* pushButton = place(new QPushButton(caption, this), caption, geometry);
        // Turning auto-default off keeps focused buttons from taking Return, leaving Find as the
        // only default.
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    findButton = button(QStringLiteral("Find"), {294, 11, 100, 20});
    replaceButton = button(QStringLiteral("Replace"), {294, 44, 100, 20});
    replaceAllButton = button(QStringLiteral("Replace All"), {294, 77, 100, 20});
    cancelButton = button(QStringLiteral("Cancel"), {294, 109, 100, 20});
    // Find is the default button but starts disabled; findTextChanged enables it once there is
    // find text.
    findButton->setDefault(true);
    findButton->setEnabled(false);
    replaceButton->setEnabled(false);
    replaceAllButton->setEnabled(false);

    setTabOrder(findField, replaceField);
    setTabOrder(replaceField, findButton);
    setTabOrder(findButton, replaceButton);
    setTabOrder(replaceButton, replaceAllButton);
    setTabOrder(replaceAllButton, cancelButton);
    findField->setFocus();

    setObjectName(QStringLiteral("findWindow"));
    findLabel->setObjectName(QStringLiteral("StaticText1"));
    findField->setObjectName(QStringLiteral("EditField1"));
    replaceLabel->setObjectName(QStringLiteral("StaticText2"));
    replaceField->setObjectName(QStringLiteral("EditField2"));
    findButton->setObjectName(QStringLiteral("PushButton1"));
    replaceButton->setObjectName(QStringLiteral("PushButton4"));
    replaceAllButton->setObjectName(QStringLiteral("PushButton2"));
    cancelButton->setObjectName(QStringLiteral("PushButton3"));

    // These are connected before the find field is filled, so a prefilled lastSearch runs
    // findTextChanged and enables the buttons.
    connect(findField, &QLineEdit::textChanged, this, &FindWindow::findTextChanged);
    connect(replaceField, &QLineEdit::textChanged, this, &FindWindow::replaceTextChanged);
    connect(findButton, &QPushButton::clicked, this, &FindWindow::findNext);
    connect(replaceButton, &QPushButton::clicked, this, &FindWindow::replaceOne);
    connect(replaceAllButton, &QPushButton::clicked, this, &FindWindow::replaceAll);
    connect(cancelButton, &QPushButton::clicked, this, &FindWindow::cancel);

    if (!lastSearch.isEmpty())
        findField->setText(lastSearch);
}

void FindWindow::findTextChanged()
{
    // The replace buttons depend on the find text as well, so they are checked again here.
    findButton->setEnabled(!findField->text().isEmpty());
    replaceTextChanged();
}

void FindWindow::replaceTextChanged()
{
    const bool both = !findField->text().isEmpty() && !replaceField->text().isEmpty();
    replaceButton->setEnabled(both);
    replaceAllButton->setEnabled(both);
}

void FindWindow::findNext()
{
    // This repeats the check behind the disabled button, so an empty search is never requested.
    if (findField->text().isEmpty())
        return;
    closeAndRequest(Action::Find);
}

void FindWindow::replaceOne()
{
    // An empty replacement is never used, so nothing can be deleted from here.
    if (findField->text().isEmpty() || replaceField->text().isEmpty())
        return;
    closeAndRequest(Action::Replace);
}

void FindWindow::replaceAll()
{
    if (findField->text().isEmpty() || replaceField->text().isEmpty())
        return;
    closeAndRequest(Action::ReplaceAll);
}

void FindWindow::cancel()
{
    // Closing deletes the window and emits nothing.
    close();
}

void FindWindow::closeAndRequest(Action action)
{
    // The texts are copied before close, so the signal carries them independently of the fields.
    const QString findText = findField->text();
    const QString replacement = replaceField->text();
    // Closing first hands activation back to the main window before it acts, so what the
    // action selects or changes is what the user sees last. Deletion waits for the event
    // loop, so emitting afterwards is safe.
    close();
    Q_EMIT requested(action, findText, replacement);
}
