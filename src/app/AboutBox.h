#pragma once

#include <QDialog>

class QLabel;

// "About Vellumary": the logo, the program's name and version and the copyright notice.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* Canvas1;
    QLabel* StaticText2; // the name
    QLabel* StaticText3; // the version
    QLabel* StaticText1; // the copyright notice
};
