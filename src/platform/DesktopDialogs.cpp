/*
 * Wraps Qt's file, colour and message dialogs in functions that each take a request, run the
 * dialog modally and return the choice. The file choosers return an empty string when cancelled or
 * when nothing was selected. confirm and ask report which button was clicked, and followJob hands
 * a running job to the progress dialog.
 */
#include "DesktopDialogs.h"

#include "ApplicationFilter.h"
#include "JobProgressDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

QString DesktopDialogs::chooseFolder(QWidget* parent, const FolderRequest& request)
{
    QFileDialog dialog(parent, request.title, request.startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
    dialog.setAccessibleName(request.title);
    // The window keeps its title; the prompt says what to choose, beside the folder's name.
    if (!request.prompt.isEmpty()) {
        dialog.setLabelText(QFileDialog::FileName, request.prompt);
        dialog.setAccessibleDescription(request.prompt);
    }
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool DesktopDialogs::confirm(QWidget* parent, const Confirmation& confirmation)
{
    // No title: the message and its explanation say what is asked, and the only buttons are the
    // action and Cancel.
    QMessageBox box(QMessageBox::Warning, QString(), confirmation.message, QMessageBox::NoButton,
                    parent);
    box.setInformativeText(confirmation.explanation);
    QPushButton* action = box.addButton(confirmation.actionCaption, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    // The action is the default, so Enter accepts it; Cancel, Escape or closing the box all answer
    // no.
    box.setDefaultButton(action);
    box.exec();
    return box.clickedButton() == action;
}

void DesktopDialogs::showMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent);
    box.exec();
}

int DesktopDialogs::ask(QWidget* parent, const Question& question)
{
    QMessageBox box(QMessageBox::Warning, QString(), question.message, QMessageBox::NoButton,
                    parent);
    box.setInformativeText(question.explanation);
    QList<QPushButton*> buttons;
    for (const QString& caption : question.buttons)
        buttons.append(box.addButton(caption, QMessageBox::ActionRole));
    // With no captions given, one OK button stands in, so the box always has a button to click.
    if (buttons.isEmpty())
        buttons.append(box.addButton(QMessageBox::Ok));
    // Indexes outside the list fall back to the first button: defaultButton 5 with two buttons
    // makes the first one the default.
    box.setDefaultButton(buttons.value(question.defaultButton, buttons.first()));
    box.setEscapeButton(buttons.value(question.escapeButton, buttons.first()));
    box.exec();
    const int chosen = int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    // When the clicked button is not one of the list, the answer is escapeButton as passed, even
    // where that index is outside the list.
    return chosen >= 0 ? chosen : question.escapeButton;
}

QString DesktopDialogs::chooseSaveFile(QWidget* parent, const SaveRequest& request)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Without confirmReplace, choosing an existing file asks nothing more.
    if (!request.confirmReplace)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // startPath is offered as the selected file when the dialog opens.
    dialog.selectFile(request.startPath);
    dialog.setAccessibleName(request.title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString DesktopDialogs::chooseOpenFile(QWidget* parent, const OpenRequest& request)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(request.nameFilter);
    dialog.setAccessibleName(request.title);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString DesktopDialogs::chooseApplication(QWidget* parent, const ApplicationRequest& request)
{
    QFileDialog dialog(parent, request.title, request.startFolder);
    // Qt's own dialog, because only it takes the filter that leaves nothing but applications.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The filter has the dialog as parent and goes with it.
    dialog.setProxyModel(new ApplicationFilter(&dialog));
    // The one name filter matches every name, so the proxy alone narrows the list.
    dialog.setNameFilter(QStringLiteral("Applications (*)"));
    dialog.setAccessibleName(request.title);
    QList<QUrl> places;
    for (const QString& folder : request.applicationFolders) {
        // Folders that do not exist are left out of the sidebar.
        if (QFileInfo(folder).isDir())
            places.append(QUrl::fromLocalFile(folder));
    }
    dialog.setSidebarUrls(places);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QColor DesktopDialogs::chooseColor(QWidget* parent, const QString& prompt, const QColor& initial)
{
    // On cancel QColorDialog::getColor returns an invalid colour, which is passed back as it is.
    return QColorDialog::getColor(initial, parent, prompt);
}

void DesktopDialogs::beep()
{
    QApplication::beep();
}

void DesktopDialogs::followJob(QWidget* parent, const JobRequest& request, BackgroundJob& job)
{
    // The same request goes on to JobProgressDialog, which follows the job.
    JobProgressDialog::follow(parent, request, job);
}
