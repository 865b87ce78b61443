#include "SearchWindow.h"

#include "Dialogs.h"
#include "SearchResultsWindow.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace
{

QPointer<SearchWindow> openSearchWindow;
int eventInterval = 10;

// While a search runs the event loop only repaints: the user's input to any window is held
// back, except the cancel key combination (Escape, or Ctrl+.), which is noted.
class SearchInputGuard : public QObject
{
public:
    explicit SearchInputGuard(bool& cancelRequested) : m_cancelRequested(cancelRequested)
    {
        qApp->installEventFilter(this);
    }
    ~SearchInputGuard() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape ||
                (key->key() == Qt::Key_Period && key->modifiers() & Qt::ControlModifier))
                m_cancelRequested = true;
            return true;
        }
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

private:
    bool& m_cancelRequested;
};

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry, bool bold)
{
    // No accessible name of its own: a label is announced by the text it shows.
    auto* control = new QLabel(text, parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    if (bold) {
        QFont font = control->font();
        font.setBold(true);
        control->setFont(font);
    }
    return control;
}

template <typename Button>
Button* button(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* control = new Button(caption, parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

} // namespace

SearchWindow* SearchWindow::openFor(const QString& themeFolderPath)
{
    if (!openSearchWindow) {
        openSearchWindow = new SearchWindow;
        centreOnMainScreen(openSearchWindow);
    }
    openSearchWindow->folderToSearch = themeFolderPath;
    openSearchWindow->show();
    openSearchWindow->raise();
    openSearchWindow->activateWindow();
    openSearchWindow->themeNameLabel->setText(QFileInfo(themeFolderPath).fileName());
    return openSearchWindow;
}

SearchWindow* SearchWindow::existing()
{
    return openSearchWindow;
}

void SearchWindow::setEventInterval(int milliseconds)
{
    eventInterval = milliseconds;
}

SearchWindow::SearchWindow()
{
    // A window of its own that can be minimised and maximised, not one tied to the main window.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Search Theme Files"));
    setObjectName(QStringLiteral("folderSearchWindow"));
    resize(408, 226);

    themeCaption = label(this, "StaticText2", tr("Search theme:"), {20, 14, 109, 20}, true);
    themeNameLabel = label(this, "StaticText1", tr("No theme selected"), {20, 33, 273, 20}, false);
    searchInCaption = label(this, "StaticText5", tr("Search In:"), {20, 74, 67, 20}, true);
    namesButton = button<QRadioButton>(this, "RadioButton1", tr("Names"), {91, 74, 69, 20});
    contentsButton = button<QRadioButton>(this, "RadioButton2", tr("Contents"), {164, 74, 75, 20});
    bothButton = button<QRadioButton>(this, "RadioButton3", tr("Both"), {251, 74, 80, 20});
    contentsButton->setChecked(true);
    searchForCaption = label(this, "StaticText3", tr("Search for:"), {22, 106, 109, 20}, true);

    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("EditField1"));
    searchField->setAccessibleName(tr("Search for:"));
    searchField->setGeometry(22, 128, 366, 22);
    searchField->setEnabled(false);
    searchForCaption->setBuddy(searchField);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar->setAccessibleName(tr("Searching"));
    progressBar->setGeometry(22, 160, 187, 20);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    progressBar->hide();

    statusLabel = label(this, "StaticText4", QString(), {22, 191, 187, 20}, false);

    cancelButton = button<QPushButton>(this, "PushButton1", tr("Cancel"), {221, 191, 69, 20});
    searchButton = button<QPushButton>(this, "PushButton2", tr("Search"), {302, 191, 69, 20});
    cancelButton->setAutoDefault(false); // Return presses "Search" wherever the focus is
    searchButton->setDefault(true);
    searchButton->setEnabled(false);

    connect(searchField, &QLineEdit::textChanged, this, &SearchWindow::searchTextChanged);
    connect(cancelButton, &QPushButton::clicked, this, &SearchWindow::cancel);
    connect(searchButton, &QPushButton::clicked, this, &SearchWindow::search);
}

void SearchWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        opened();
    }
}

void SearchWindow::opened()
{
    searchField->setEnabled(true);
    searchField->setFocus();
}

void SearchWindow::searchTextChanged()
{
    searchButton->setEnabled(!searchField->text().isEmpty());
}

void SearchWindow::cancel()
{
    close(); // the results window stays as it is
}

ThemeSearch::SearchMode SearchWindow::searchMode() const
{
    if (namesButton->isChecked())
        return ThemeSearch::SearchMode::Names;
    if (bothButton->isChecked())
        return ThemeSearch::SearchMode::Both;
    return ThemeSearch::SearchMode::Contents;
}

void SearchWindow::search()
{
    const QString text = searchField->text();
    if (text.isEmpty() || m_searching)
        return;
    progressBar->setMaximum(0); // an indeterminate busy bar
    progressBar->show();

    m_searching = true;
    m_cancelRequested = false;
    QString examined;
    {
        const SearchInputGuard guard(m_cancelRequested);
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        ThemeSearch::SearchCallbacks callbacks;
        callbacks.entryExamined = [&](const QString& name) { examined = name; };
        callbacks.hit = [this](const QString& name, const QString& path) {
            SearchResultsWindow::instance(this)->appendHit(name, path);
        };
        // The poll lets the event loop run, so that the status line and the busy bar repaint
        // and the cancel key is seen. Every few milliseconds looks the same as every entry and
        // costs far less. One press of the cancel key ends the whole search: the request stays
        // set, so every enclosing folder's scan sees it too.
        callbacks.cancelled = [&] {
            if (sinceEvents.elapsed() >= eventInterval) {
                statusLabel->setText(examined);
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
            return m_cancelRequested;
        };
        ThemeSearch::searchTheme(folderToSearch, text, searchMode(), callbacks);
    }
    m_searching = false;

    progressBar->hide();
    statusLabel->setText(examined);
    SearchResultsWindow* results = SearchResultsWindow::existing();
    if (!results || results->rowCount() == 0) {
        if (results)
            results->close();
        Dialogs::instance().beep();
        statusLabel->clear();
        Dialogs::instance().showMessage(this, tr("No matches found"));
    }
}

void SearchWindow::reject()
{
    close();
}

void SearchWindow::closeEvent(QCloseEvent* event)
{
    if (m_searching) {
        event->ignore();
        return;
    }
    // Not QDialog::closeEvent: it would reject(), which closes again.
    event->accept();
    if (openSearchWindow == this)
        openSearchWindow = nullptr;
}
