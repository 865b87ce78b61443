#include "NewVersionWindow.h"

#include "DesktopServices.h"
#include "Pictures.h"
#include "VersionCheck.h"
#include "WindowPlacement.h"

#include <QLabel>
#include <QPushButton>

NewVersionWindow::NewVersionWindow(const QString& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QString());
    setAccessibleName(QStringLiteral("Newer version available"));
    setFixedSize(476, 161);

    Canvas1 = new QLabel(this);
    Canvas1->setGeometry(20, 14, 126, 121);
    Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Canvas1->setPixmap(Pictures::picture(QStringLiteral("logoLarge")));
    Canvas1->setAccessibleName(QStringLiteral("Vellumary logo"));

    StaticText1 = new QLabel(prompt, this);
    StaticText1->setGeometry(158, 41, 286, 47);
    // The application's name comes from the network: it is shown as it is, never as markup.
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText1->setAccessibleName(prompt);

    PushButton2 = new QPushButton(QStringLiteral("Download Later"), this);
    PushButton2->setGeometry(152, 100, 140, 20);
    PushButton2->setAccessibleName(PushButton2->text());
    PushButton2->setAutoDefault(false);

    PushButton1 = new QPushButton(QStringLiteral("Download Now"), this);
    PushButton1->setGeometry(304, 100, 140, 20);
    PushButton1->setAccessibleName(PushButton1->text());
    PushButton1->setDefault(true);

    connect(PushButton1, &QPushButton::clicked, this, &NewVersionWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &NewVersionWindow::PushButton2_Action);
    centreOnMainScreen(this);
}

void NewVersionWindow::PushButton1_Action()
{
    DesktopServices::instance().openUrl(VersionCheck::downloadAddress());
    close();
}

void NewVersionWindow::PushButton2_Action()
{
    close();
}
