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

QPointer<SearchWindow> openWindow;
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
    if (!openWindow) {
        openWindow = new SearchWindow;
        centreOnMainScreen(openWindow);
    }
    openWindow->folderToSearch = themeFolderPath;
    openWindow->show();
    openWindow->raise();
    openWindow->activateWindow();
    openWindow->StaticText1->setText(QFileInfo(themeFolderPath).fileName());
    return openWindow;
}

SearchWindow* SearchWindow::existing()
{
    return openWindow;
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
    resize(408, 226);

    StaticText2 = label(this, "StaticText2", tr("Search theme:"), {20, 14, 109, 20}, true);
    StaticText1 = label(this, "StaticText1", tr("No theme selected"), {20, 33, 273, 20}, false);
    StaticText5 = label(this, "StaticText5", tr("Search In:"), {20, 74, 67, 20}, true);
    RadioButton1 = button<QRadioButton>(this, "RadioButton1", tr("Names"), {91, 74, 69, 20});
    RadioButton2 = button<QRadioButton>(this, "RadioButton2", tr("Contents"), {164, 74, 75, 20});
    RadioButton3 = button<QRadioButton>(this, "RadioButton3", tr("Both"), {251, 74, 80, 20});
    RadioButton2->setChecked(true);
    StaticText3 = label(this, "StaticText3", tr("Search for:"), {22, 106, 109, 20}, true);

    EditField1 = new QLineEdit(this);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setAccessibleName(tr("Search for:"));
    EditField1->setGeometry(22, 128, 366, 22);
    EditField1->setEnabled(false);
    StaticText3->setBuddy(EditField1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(tr("Searching"));
    ProgressBar1->setGeometry(22, 160, 187, 20);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    StaticText4 = label(this, "StaticText4", QString(), {22, 191, 187, 20}, false);

    PushButton1 = button<QPushButton>(this, "PushButton1", tr("Cancel"), {221, 191, 69, 20});
    PushButton2 = button<QPushButton>(this, "PushButton2", tr("Search"), {302, 191, 69, 20});
    PushButton1->setAutoDefault(false); // Return presses "Search" wherever the focus is
    PushButton2->setDefault(true);
    PushButton2->setEnabled(false);

    connect(EditField1, &QLineEdit::textChanged, this, &SearchWindow::EditField1_TextChange);
    connect(PushButton1, &QPushButton::clicked, this, &SearchWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &SearchWindow::PushButton2_Action);
}

void SearchWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void SearchWindow::Event_Open()
{
    EditField1->setEnabled(true);
    EditField1->setFocus();
}

void SearchWindow::EditField1_TextChange()
{
    PushButton2->setEnabled(!EditField1->text().isEmpty());
}

void SearchWindow::PushButton1_Action()
{
    close(); // the results window stays as it is
}

ThemeSearch::SearchMode SearchWindow::searchMode() const
{
    if (RadioButton1->isChecked())
        return ThemeSearch::SearchMode::Names;
    if (RadioButton3->isChecked())
        return ThemeSearch::SearchMode::Both;
    return ThemeSearch::SearchMode::Contents;
}

void SearchWindow::PushButton2_Action()
{
    const QString text = EditField1->text();
    if (text.isEmpty() || m_searching)
        return;
    ProgressBar1->setMaximum(0); // an indeterminate busy bar
    ProgressBar1->show();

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
                StaticText4->setText(examined);
                QCoreApplication::processEvents();
                sinceEvents.restart();
            }
            return m_cancelRequested;
        };
        ThemeSearch::searchTheme(folderToSearch, text, searchMode(), callbacks);
    }
    m_searching = false;

    ProgressBar1->hide();
    StaticText4->setText(examined);
    SearchResultsWindow* results = SearchResultsWindow::existing();
    if (!results || results->rowCount() == 0) {
        if (results)
            results->close();
        Dialogs::instance().beep();
        StaticText4->clear();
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
    if (openWindow == this)
        openWindow = nullptr;
}
