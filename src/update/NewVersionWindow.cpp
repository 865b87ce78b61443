/*
 * Shows a fixed-size, application-modal dialog offering a newer version: a logo, the prompt text
 * and two buttons. Download Now opens the download address through the desktop services and closes
 * the window. Download Later only closes it. The window deletes itself on close, so a pointer to
 * it is not valid after either button.
 */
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
    // The children are placed at fixed coordinates inside this size, so changing it means moving
    // them too.
    setFixedSize(476, 161);

    logo = new QLabel(this);
    logo->setGeometry(20, 14, 126, 121);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setPixmap(Pictures::picture(QStringLiteral("logoLarge")));
    logo->setAccessibleName(QStringLiteral("Vellumary logo"));

    promptLabel = new QLabel(prompt, this);
    promptLabel->setGeometry(158, 41, 286, 47);
    // The application's name comes from the network: it is shown as it is, never as markup.
    promptLabel->setTextFormat(Qt::PlainText);
    promptLabel->setWordWrap(true);
    promptLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    promptLabel->setAccessibleName(prompt);

    downloadLaterButton = new QPushButton(QStringLiteral("Download Later"), this);
    downloadLaterButton->setGeometry(152, 100, 140, 20);
    downloadLaterButton->setAccessibleName(downloadLaterButton->text());
    // With autoDefault off, focus on Download Later does not make it take Enter; Enter stays with
    // Download Now.
    downloadLaterButton->setAutoDefault(false);

    downloadNowButton = new QPushButton(QStringLiteral("Download Now"), this);
    downloadNowButton->setGeometry(304, 100, 140, 20);
    downloadNowButton->setAccessibleName(downloadNowButton->text());
    downloadNowButton->setDefault(true);

    setObjectName(QStringLiteral("newVersionWindow"));
    logo->setObjectName(QStringLiteral("Canvas1"));
    promptLabel->setObjectName(QStringLiteral("StaticText1"));
    downloadNowButton->setObjectName(QStringLiteral("PushButton1"));
    downloadLaterButton->setObjectName(QStringLiteral("PushButton2"));

    connect(downloadNowButton, &QPushButton::clicked, this, &NewVersionWindow::downloadNow);
    connect(downloadLaterButton, &QPushButton::clicked, this, &NewVersionWindow::downloadLater);
    // Placement is done last, once the size and children are set.
    centreOnMainScreen(this);
}

void NewVersionWindow::downloadNow()
{
    DesktopServices::instance().openUrl(VersionCheck::downloadAddress());
    // With WA_DeleteOnClose set, close() also deletes the window.
    close();
}

void NewVersionWindow::downloadLater()
{
    close();
}
