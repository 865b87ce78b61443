#include "PagePreview.h"

#include "PageEngine.h"
#include "PreviewDivider.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QVBoxLayout>

#include <algorithm>

// Qt's own modules set the context every OpenGL context of the program shares with; it is
// exported for them, though not declared in a public header.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace
{
// How long typing must pause before the preview follows: short enough to feel live, long
// enough that a burst of keys costs one refresh.
constexpr int kEditPauseMs = 120;

// The engine draws through a context shared with the window's. Programs usually have Qt make
// one at start-up (Qt::AA_ShareOpenGLContexts), which maps the OpenGL driver into every run
// and, with a software driver, doubles the memory of a run that never previews a page: it is
// made here instead, before the engine is loaded.
void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* shared = new QOpenGLContext(QCoreApplication::instance());
    // Without OpenGL the engine draws in software; the context is still the one it asks for.
    shared->create();
    qt_gl_set_global_share_context(shared);
}

PageEngine* loadEngine(QString& failure)
{
    static QPluginLoader* loader = nullptr;
    if (!loader) {
        const QDir folder(QCoreApplication::applicationDirPath());
        loader = new QPluginLoader(folder.filePath(QStringLiteral(VELLUMARY_ENGINE_FILE)),
                                   QCoreApplication::instance());
    }
    if (QFileInfo::exists(loader->fileName()))
        shareOpenGLContexts();
    auto* engine = qobject_cast<PageEngine*>(loader->instance());
    if (!engine)
        failure = loader->errorString();
    return engine;
}
} // namespace

PagePreview::PagePreview(QWidget* content) : QObject(content)
{
    m_pane = new QWidget(content);
    m_pane->setObjectName(QStringLiteral("PagePreview"));
    m_pane->setAccessibleName(QStringLiteral("Page Preview"));
    auto* layout = new QVBoxLayout(m_pane);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pane->hide();
    m_divider = new PreviewDivider(content);
    m_divider->hide();

    m_editTimer.setSingleShot(true);
    m_editTimer.setInterval(kEditPauseMs);
    connect(&m_editTimer, &QTimer::timeout, this, &PagePreview::followEdit);
}

PagePreview::~PagePreview() = default;

bool PagePreview::isBuiltIn()
{
    return VELLUMARY_PAGE_PREVIEW;
}

bool PagePreview::isShown() const
{
    return !m_pane->isHidden();
}

bool PagePreview::startEngine()
{
    if (m_view)
        return true;
    if (m_engineFailed)
        return false;
    QString failure;
    PageEngine* engine = isBuiltIn() ? loadEngine(failure) : nullptr;
    if (!engine) {
        m_engineFailed = true;
        m_note = new QLabel(tr("The page preview needs Qt WebEngine, which could not be loaded."),
                            m_pane);
        m_note->setObjectName(QStringLiteral("PagePreviewNote"));
        m_note->setAccessibleName(m_note->text());
        m_note->setToolTip(failure);
        m_note->setWordWrap(true);
        m_note->setContentsMargins(12, 12, 12, 12);
        m_note->setAlignment(Qt::AlignCenter);
        m_pane->layout()->addWidget(m_note);
        return false;
    }
    m_view.reset(engine->makeView(m_pane));
    // What became of the page, above it: it asked for a dialog, or it was stopped.
    m_status = new QLabel(m_pane);
    m_status->setObjectName(QStringLiteral("PagePreviewStatus"));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setContentsMargins(8, 4, 8, 4);
    m_status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_status->hide();
    auto* layout = static_cast<QVBoxLayout*>(m_pane->layout());
    layout->addWidget(m_status);
    // The page takes all the height the line above it leaves.
    layout->addWidget(m_view->widget(), 1);
    m_view->setNoteHandler([this](const QString& note) {
        m_status->setText(note);
        m_status->setAccessibleName(note);
        m_status->setVisible(!note.isEmpty());
    });
    m_view->setOtherHostsAllowed(m_otherHostsAllowed);
    m_view->setLoadedHandler([this](bool ok) { Q_EMIT pageLoaded(ok); });
    return true;
}

void PagePreview::showPage(const QString& themeFolder, const QString& page,
                           const QString& editedFile, const QByteArray& editedBytes)
{
    // The page shown already stays as it is; shown anew, it is read afresh.
    if (isShown() && m_view && page == m_page && themeFolder == m_themeFolder)
        return;
    m_pane->show();
    m_divider->show();
    m_themeFolder = themeFolder;
    m_page = page;
    m_editTimer.stop();
    m_editedPath.clear();
    if (!startEngine())
        return;
    m_view->setLiveText(editedFile, editedBytes);
    m_view->showPage(themeFolder, page);
}

void PagePreview::hide()
{
    m_pane->hide();
    m_divider->hide();
    m_editTimer.stop();
    m_editedPath.clear();
    if (m_view)
        m_view->hide();
}

void PagePreview::setShare(double share)
{
    m_share = std::clamp(share, 0.0, 1.0);
}

void PagePreview::setOtherHostsAllowed(bool allowed)
{
    m_otherHostsAllowed = allowed;
    if (m_view)
        m_view->setOtherHostsAllowed(allowed);
}

void PagePreview::fileEdited(const QString& path, Bearing bearing,
                             std::function<std::optional<QByteArray>()> bytes)
{
    if (!m_view || bearing == Bearing::None)
        return;
    // Edits of another file meanwhile are followed at once rather than dropped.
    if (m_editTimer.isActive() && path != m_editedPath)
        followEdit();
    m_editedPath = path;
    m_editedBearing = bearing;
    m_editedBytes = std::move(bytes);
    m_editTimer.start();
}

void PagePreview::followEdit()
{
    m_editTimer.stop();
    if (!m_view || m_editedPath.isEmpty())
        return;
    const std::optional<QByteArray> bytes = m_editedBytes ? m_editedBytes() : std::nullopt;
    // Once the area has let the file go, its text is on disk.
    if (bytes)
        m_view->setLiveText(m_editedPath, *bytes);
    else
        m_view->setLiveText({}, {});
    if (m_editedBearing == Bearing::StyleSheet)
        m_view->refreshStyleSheet(m_editedPath);
    else
        m_view->refreshPage();
    m_editedPath.clear();
    m_editedBytes = nullptr;
}

void PagePreview::runScript(const QString& script, std::function<void(const QVariant&)> result)
{
    if (m_view)
        m_view->runScript(script, std::move(result));
    else if (result)
        result({});
}
