#include "PreferencesWindow.h"

#include "DesktopApplications.h"
#include "Dialogs.h"
#include "EditorDiscovery.h"
#include "IconCanvas.h"
#include "Pictures.h"
#include "Settings.h"
#include "StartVersionCheck.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// What each row looks like while its editor is unset or gone, and where its controls sit.
struct RowDesign {
    int number; // the design's number of the row's label, canvas and field
    int buttonNumber;
    const char* label;
    const char* designText;
    const char* chooserTitle;
    int labelTop;
    int canvasTop;
    int canvasHeight;
    int fieldTop;
    int buttonTop;
};

constexpr std::array<RowDesign, 6> kRows{{
    {1, 1, "Image Editor", "Preview", "Select an Image Viewer/Editor application", 23, 38, 36, 45,
     45},
    {6, 7, "Default Text Editor", "Default Text Editor", "Select a text editing application", 86,
     96, 33, 107, 106},
    {2, 3, "CSS Editor", "TextEdit", "Select a css editing application", 186, 196, 33, 207, 206},
    {4, 5, "PLIST Editor", "TextEdit", "Select a plist editing application", 250, 260, 33, 271,
     270},
    {3, 4, "HTML Editor", "TextEdit", "Select a html editing application", 315, 325, 33, 336, 335},
    {5, 6, "JAVA Editor", "TextEdit", "Select a javascript editing application", 381, 391, 33, 402,
     401},
}};

constexpr int kIconSize = 32;

QString named(const char* prefix, int number)
{
    return QLatin1String(prefix) + QString::number(number);
}

// The application's icon drawn at 32 by 32 pixels into a transparent picture.
QPixmap iconPicture(const QString& application)
{
    return DesktopApplications::icon(application).pixmap(kIconSize, kIconSize);
}

} // namespace

PreferencesWindow::PreferencesWindow(Settings& settings, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("prefsWindow"));
    setWindowTitle(QStringLiteral("Preferences"));
    setAccessibleName(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // Not modal: every choice applies at once, so nothing is gained by holding the rest of the
    // program back, and the Help menu stays at hand while the user chooses.
    setWindowModality(Qt::NonModal);
    setFixedSize(391, 522);

    for (int row = 0; row < int(kRows.size()); ++row)
        buildRow(row);

    m_upperSeparator = new QFrame(this);
    m_upperSeparator->setObjectName(QStringLiteral("Separator1"));
    m_upperSeparator->setAccessibleName(QStringLiteral("Separator"));
    m_upperSeparator->setFrameShape(QFrame::HLine);
    m_upperSeparator->setFrameShadow(QFrame::Sunken);
    m_upperSeparator->setGeometry(50, 161, 291, 1);

    m_lowerSeparator = new QFrame(this);
    m_lowerSeparator->setObjectName(QStringLiteral("Separator2"));
    m_lowerSeparator->setAccessibleName(QStringLiteral("Separator"));
    m_lowerSeparator->setFrameShape(QFrame::HLine);
    m_lowerSeparator->setFrameShadow(QFrame::Sunken);
    m_lowerSeparator->setGeometry(50, 440, 291, 1);

    checkForNewVersionsBox =
        new QCheckBox(QStringLiteral("Check for new versions when Vellumary starts"), this);
    checkForNewVersionsBox->setObjectName(QStringLiteral("CheckBox1"));
    checkForNewVersionsBox->setAccessibleName(checkForNewVersionsBox->text());
    checkForNewVersionsBox->setGeometry(34, 452, 327, 20);
    // A build without the version check has nothing for the setting to switch.
    checkForNewVersionsBox->setVisible(VersionCheck::isBuiltIn());
    connect(checkForNewVersionsBox, &QCheckBox::toggled, this,
            &PreferencesWindow::checkForNewVersionsToggled);

    // Off by default: a page then shows only what the theme holds, and previewing it tells no
    // other host that it was opened.
    otherHostsBox = new QCheckBox(QStringLiteral("Page Preview loads from other hosts"), this);
    otherHostsBox->setObjectName(QStringLiteral("CheckBoxOtherHosts"));
    otherHostsBox->setAccessibleName(otherHostsBox->text());
    otherHostsBox->setGeometry(34, 482, 240, 20);
    otherHostsBox->setVisible(VELLUMARY_PAGE_PREVIEW);
    connect(otherHostsBox, &QCheckBox::toggled, this, [this](bool checked) {
        m_settings.preferences().previewLoadsOtherHosts = checked;
        Q_EMIT otherHostsToggled(checked);
    });

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("PushButton2"));
    okButton->setAccessibleName(QStringLiteral("OK"));
    okButton->setGeometry(281, 482, 80, 20);
    okButton->setDefault(true);
    // Every choice is already in force: OK only closes.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    opened();
}

void PreferencesWindow::buildRow(int row)
{
    const RowDesign& design = kRows.at(row);
    Row& controls = m_rows.at(row);
    const QString label = QLatin1String(design.label);

    controls.label = new QLabel(label, this);
    controls.label->setObjectName(named("StaticText", design.number));
    controls.label->setAccessibleName(label);
    QFont bold = controls.label->font();
    bold.setBold(true);
    controls.label->setFont(bold);
    controls.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    controls.label->setGeometry(84, design.labelTop, 287, 20);

    controls.canvas = new IconCanvas(this);
    controls.canvas->setObjectName(named("Canvas", design.number));
    controls.canvas->setAccessibleName(label + QStringLiteral(" icon"));
    controls.canvas->setGeometry(34, design.canvasTop, 38, design.canvasHeight);

    controls.field = new QLineEdit(this);
    controls.field->setObjectName(named("EditField", design.number));
    controls.field->setAccessibleName(label);
    controls.field->setReadOnly(true);
    controls.field->setGeometry(84, design.fieldTop, 185, 22);
    controls.label->setBuddy(controls.field);

    controls.select = new QPushButton(QStringLiteral("Select"), this);
    controls.select->setObjectName(named("PushButton", design.buttonNumber));
    controls.select->setAccessibleName(QStringLiteral("Select ") + label);
    controls.select->setAutoDefault(false);
    controls.select->setGeometry(281, design.buttonTop, 80, 20);
    static constexpr std::array<void (PreferencesWindow::*)(), 6> handlers{
        &PreferencesWindow::chooseImageEditor, &PreferencesWindow::chooseTextEditor,
        &PreferencesWindow::chooseCssEditor,   &PreferencesWindow::choosePlistEditor,
        &PreferencesWindow::chooseHtmlEditor,  &PreferencesWindow::chooseScriptEditor};
    connect(controls.select, &QPushButton::clicked, this, handlers.at(row));
}

void PreferencesWindow::opened()
{
    for (int row = 0; row < int(kRows.size()); ++row)
        showRow(row);
    checkForNewVersionsBox->setChecked(m_settings.preferences().checkForNewVersions);
    otherHostsBox->setChecked(m_settings.preferences().previewLoadsOtherHosts);
}

void PreferencesWindow::checkForNewVersionsToggled(bool checked)
{
    m_settings.preferences().checkForNewVersions = checked;
}

void PreferencesWindow::showRow(int row)
{
    const QString& editor = m_settings.editors().*editorSettings().at(row).inForce;
    Row& controls = m_rows.at(row);
    if (editor.isEmpty() || !QFileInfo::exists(editor)) {
        controls.field->setText(QLatin1String(kRows.at(row).designText));
        controls.canvas->setBackdrop(row == 0 ? Pictures::picture(QStringLiteral("preview"))
                                              : QPixmap());
        return;
    }
    controls.canvas->setBackdrop(iconPicture(editor));
    controls.field->setText(DesktopApplications::displayName(editor));
    controls.field->setCursorPosition(0); // a long name shows its beginning
}

void PreferencesWindow::chooseEditor(int row)
{
    const QString chosen = m_dialogs.chooseApplication(
        this, {QLatin1String(kRows.at(row).chooserTitle), m_settings.applicationsFolder(),
               DesktopApplications::applicationFolders()});
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    const QString name = QFileInfo(path).fileName();
    // The preferences file gives each path one length byte: a longer one would not come back.
    if (!canStorePath(path)) {
        m_dialogs.showMessage(
            this, QStringLiteral("The path of \u201C%1\u201D is longer than 255 bytes, too long to "
                                 "be kept in the preferences.")
                      .arg(name));
        return;
    }
    if (!DesktopApplications::isApplication(path)) {
        m_dialogs.showMessage(this,
                              QStringLiteral("\u201C%1\u201D is not an application.").arg(name));
        return;
    }
    const EditorSetting& setting = editorSettings().at(row);
    if (setting.key == &Preferences::gDefaultImageAppPath)
        m_settings.preferences().gPreviewLocation = path;
    m_settings.preferences().*setting.key = path;
    m_settings.editors().*setting.inForce = path;
    showRow(row);
}
