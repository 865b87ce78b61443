#pragma once

#include "PageEngine.h"

#include <QObject>

// Qt WebEngine behind the page preview. The module is loaded on the first preview: until then
// the program neither maps the engine's libraries nor starts its processes.
class WebPageEngine : public QObject, public PageEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VellumaryPageEngine_iid)
    Q_INTERFACES(PageEngine)
public:
    PageView* makeView(QWidget* parent) override;
};
