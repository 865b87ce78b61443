#pragma once

#include <QDialog>

class QLabel;

// "About Vellumary": the logo, the program's name and version and the copyright notice.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* logo;
    QLabel* nameLabel;      // the name
    QLabel* versionLabel;   // the version
    QLabel* copyrightLabel; // the copyright notice
};
