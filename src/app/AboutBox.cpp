/*
 * Builds a fixed-size about dialog: a logo and three centred black labels placed at pixel
 * positions on a light grey background, then centred on the main screen. The helper makes each
 * label with the same alignment, plain text, pixel font size and accessible name, so the
 * constructor only gives each one its text, box and weight.
 */
#include "AboutBox.h"

#include "Pictures.h"
#include "WindowPlacement.h"

#include <QLabel>

namespace
{

// The layout is measured in pixels, so the type sizes are too.
QLabel* centredLabel(const QString& text, const QRect& geometry, int pixelSize, bool bold,
                     QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps the label from reading its text as rich text, so it is always shown
    // literally.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    // The text colour is set outright so that it stays dark on the fixed light background the
    // dialog paints, whatever palette it inherits.
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setAccessibleName(text);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    // The dialog is destroyed when closed; App keeps it in a QPointer, which then turns null, so
    // the next request builds a new box.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Vellumary"));
    // Every label box is centred on this width: the name starts at 88 and is 115 wide, so its
    // middle is 145.5, close to 291 / 2.
    setFixedSize(291, 200);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(230, 230, 230));
    setPalette(background);
    setAutoFillBackground(true);

    logo = new QLabel(this);
    logo->setGeometry(107, 20, 74, 71);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setPixmap(Pictures::picture(QStringLiteral("logoFiles70")));
    logo->setAccessibleName(QStringLiteral("Vellumary logo"));

    nameLabel = centredLabel(QStringLiteral("Vellumary"), QRect(88, 95, 115, 20), 12, true, this);
    versionLabel = centredLabel(QStringLiteral("v1.0"), QRect(94, 112, 100, 20), 12, false, this);
    copyrightLabel = centredLabel(QStringLiteral("\u00a9 2026 Vellumary Software"),
                                  QRect(65, 134, 161, 20), 10, false, this);
    setObjectName(QStringLiteral("aboutWindow"));
    logo->setObjectName(QStringLiteral("Canvas1"));
    nameLabel->setObjectName(QStringLiteral("StaticText2"));
    versionLabel->setObjectName(QStringLiteral("StaticText3"));
    copyrightLabel->setObjectName(QStringLiteral("StaticText1"));
    centreOnMainScreen(this);
}
