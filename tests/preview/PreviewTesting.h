#pragma once

#include "MainMenuBar.h"
#include "MainWindowFixture.h"
#include "PagePreview.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

// What the page preview's tests share: showing a page and asking it what it shows.
namespace PreviewTesting
{

inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a script in the shown page evaluates to, once the engine answers (an invalid value when
// it does not answer within the time).
inline QVariant evaluate(PagePreview& preview, const QString& script, int waitMs = 10000)
{
    QVariant answer;
    bool answered = false;
    preview.runScript(script, [&](const QVariant& value) {
        answer = value;
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, waitMs))
        qWarning("the page did not answer the script");
    return answer;
}

// Selects the page and turns the preview on from the View menu; the preview once the page
// has loaded.
inline PagePreview* showPreview(MainWindowFixture& ui, const QString& page)
{
    ui.select(ui.row(page));
    auto* preview = ui.window->findChild<PagePreview*>();
    if (!preview || !ui.menuEnabled(QStringLiteral("ViewPagePreview")))
        return nullptr;
    QSignalSpy loaded(preview, &PagePreview::pageLoaded);
    ui.menus()->pagePreview->trigger();
    if (!loaded.wait(30000) || !loaded.first().first().toBool())
        return nullptr;
    return preview;
}

} // namespace PreviewTesting
