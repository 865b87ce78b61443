#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The "Find" window: the text to find and its replacement. Each action first closes the
// window and then asks the main window to perform it; the window deletes itself on closing.
class FindWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Action { Find, Replace, ReplaceAll };

    // lastSearch, when not empty, is offered in the find field.
    FindWindow(QWidget* parent, const QString& lastSearch);

Q_SIGNALS:
    void requested(FindWindow::Action action, const QString& findText, const QString& replacement);

private:
    void findTextChanged();
    void replaceTextChanged();
    void findNext();
    void replaceOne();
    void replaceAll();
    void cancel();
    void closeAndRequest(Action action);

    QLabel* findLabel;
    QLineEdit* findField;
    QLabel* replaceLabel;
    QLineEdit* replaceField;
    QPushButton* findButton;
    QPushButton* replaceButton;
    QPushButton* replaceAllButton;
    QPushButton* cancelButton;
};
