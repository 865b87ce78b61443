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
    void EditField1_TextChange();
    void EditField2_TextChange();
    void PushButton1_Action();
    void PushButton4_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void closeAndRequest(Action action);

    QLabel* StaticText1;
    QLineEdit* EditField1;
    QLabel* StaticText2;
    QLineEdit* EditField2;
    QPushButton* PushButton1;
    QPushButton* PushButton4;
    QPushButton* PushButton2;
    QPushButton* PushButton3;
};
