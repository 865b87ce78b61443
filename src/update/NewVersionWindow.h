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

    QLabel* logo;
    QLabel* promptLabel;
    QPushButton* downloadNowButton;   // "Download Now"
    QPushButton* downloadLaterButton; // "Download Later"

private:
    void downloadNow();
    void downloadLater();
};
