#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Tells the user that the maker's site has a newer version and offers to download it.
// Modal for the whole application, but opened without a loop of its own: the buttons act.
class NewVersionWindow : public QDialog
{
    Q_OBJECT
public:
    NewVersionWindow(const QString& prompt, QWidget* parent);

    QLabel* Canvas1;
    QLabel* StaticText1;
    QPushButton* PushButton1; // "Download Now"
    QPushButton* PushButton2; // "Download Later"

private:
    void PushButton1_Action();
    void PushButton2_Action();
};
