#include "EarlierVersionsWindow.h"

#include "TextFileCodec.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// A label is read out as what it shows.
QLabel* label(const QString& text, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    shown->setAccessibleName(text);
    return shown;
}

QPlainTextEdit* textPane(const QString& name, QWidget* parent)
{
    auto* pane = new QPlainTextEdit(parent);
    pane->setAccessibleName(name);
    pane->setReadOnly(true);
    // The editing area shows a tab as six spaces; the earlier version should line up alike.
    pane->setTabStopDistance(pane->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 6);
    return pane;
}

// "512 bytes", "4.2 KB", "1.5 MB": counted in 1024s, with the short unit names people know.
QString sizeText(qint64 bytes, const QLocale& locale)
{
    if (bytes == 1)
        return QStringLiteral("1 byte");
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(locale.toString(bytes));
    double size = double(bytes) / 1024;
    QString unit = QStringLiteral("KB");
    for (const char* larger : {"MB", "GB"}) {
        if (size < 1024)
            break;
        size /= 1024;
        unit = QString::fromLatin1(larger);
    }
    return locale.toString(size, 'f', 1) + QLatin1Char(' ') + unit;
}

// What the list holds; a file kept short of versions for want of room says so.
QString listHeading(const QString& fileName, qsizetype count, bool shortOfRoom)
{
    const QString name = QStringLiteral("\u201C%1\u201D").arg(fileName);
    if (!shortOfRoom)
        return count == 0 ? QStringLiteral("No earlier versions of this file.")
                          : QStringLiteral("Earlier versions of %1, newest first:").arg(name);
    if (count == 0)
        return QStringLiteral("No earlier versions of %1 are kept: it is too large.").arg(name);
    if (count == 1)
        return QStringLiteral("Only the latest version of %1 is kept: it is too large for more.")
            .arg(name);
    return QStringLiteral("Only the latest %1 versions of %2 are kept: it is too large for more.")
        .arg(QString::number(count), name);
}

} // namespace

EarlierVersionsWindow::EarlierVersionsWindow(const QString& path, const QString& currentText,
                                             FileHistory& history, QWidget* parent)
    : QDialog(parent), m_path(path), m_history(history), m_versions(history.versions(path))
{
    setWindowTitle(QStringLiteral("Earlier Versions"));
    setWindowModality(Qt::WindowModal);
    resize(900, 560);

    QLabel* listLabel = label(
        listHeading(QFileInfo(path).fileName(), m_versions.size(), history.isShortOfRoom(path)),
        this);
    m_versionList = new QListWidget(this);
    m_versionList->setAccessibleName(QStringLiteral("Earlier versions"));
    m_versionList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_versionList->setMaximumHeight(140);
    m_versionList->addItems(describe(m_versions));
    m_versionList->setVisible(!m_versions.isEmpty());
    listLabel->setBuddy(m_versionList);

    const QString earlierName = QStringLiteral("Earlier version");
    const QString currentName = QStringLiteral("Current text");
    QLabel* earlierLabel = label(earlierName, this);
    QLabel* currentLabel = label(currentName, this);
    m_earlierText = textPane(earlierName, this);
    m_currentText = textPane(currentName, this);
    m_currentText->setPlainText(currentText);
    earlierLabel->setBuddy(m_earlierText);
    currentLabel->setBuddy(m_currentText);

    auto* buttons = new QDialogButtonBox(this);
    m_restoreButton = buttons->addButton(QStringLiteral("Restore"), QDialogButtonBox::AcceptRole);
    QPushButton* closeButton =
        buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    m_restoreButton->setAccessibleName(m_restoreButton->text());
    closeButton->setAccessibleName(closeButton->text());
    m_restoreButton->setEnabled(false);
    closeButton->setDefault(true);

    auto* panes = new QGridLayout;
    panes->addWidget(earlierLabel, 0, 0);
    panes->addWidget(currentLabel, 0, 1);
    panes->addWidget(m_earlierText, 1, 0);
    panes->addWidget(m_currentText, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addWidget(m_versionList);
    layout->addLayout(panes, 1);
    layout->addWidget(buttons);

    connect(m_versionList, &QListWidget::itemSelectionChanged, this,
            &EarlierVersionsWindow::showSelectedVersion);
    connect(m_restoreButton, &QPushButton::clicked, this,
            &EarlierVersionsWindow::restoreSelectedVersion);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList EarlierVersionsWindow::describe(const QList<FileVersion>& newestFirst)
{
    const QLocale locale;
    QStringList labels;
    QHash<QString, int> sameLabel;
    for (const FileVersion& version : newestFirst) {
        labels.append(QStringLiteral("%1 \u2014 %2")
                          .arg(locale.toString(version.saved.toLocalTime(),
                                               QStringLiteral("d MMM yyyy HH:mm:ss")),
                               sizeText(version.size, locale)));
        ++sameLabel[labels.constLast()];
    }
    // Versions saved within one second and of one size would read alike: they are counted,
    // the oldest first.
    QHash<QString, int> counted;
    for (qsizetype i = labels.size() - 1; i >= 0; --i) {
        const int same = sameLabel.value(labels[i]);
        if (same > 1) {
            const int number = ++counted[labels[i]];
            labels[i] += QStringLiteral(" (%1 of %2)").arg(number).arg(same);
        }
    }
    return labels;
}

std::optional<QByteArray> EarlierVersionsWindow::selectedBytes() const
{
    const int row = m_versionList->currentRow();
    if (row < 0 || row >= m_versions.size() || m_versionList->selectedItems().isEmpty())
        return std::nullopt;
    return m_history.read(m_path, m_versions[row].id);
}

void EarlierVersionsWindow::showSelectedVersion()
{
    const std::optional<QByteArray> bytes = selectedBytes();
    m_earlierText->setPlainText(bytes ? decodeTextFile(*bytes).text : QString());
    // A version whose file has gone meanwhile cannot be restored.
    m_restoreButton->setEnabled(bytes.has_value());
}

void EarlierVersionsWindow::restoreSelectedVersion()
{
    m_chosenVersion = selectedBytes();
    if (m_chosenVersion)
        accept();
}
