#pragma once

#include "ItemKind.h"

#include <QToolBar>

class QAction;

// The main window's toolbar: twelve buttons in four groups split by flexible spaces. Each
// button is a QAction whose object name is the item's name; the window connects each to the
// command it runs.
class MainToolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit MainToolbar(QWidget* parent = nullptr);

    QAction* Openbtn;
    QAction* SearchTheme;
    QAction* CheckReferences;
    QAction* Saveas;
    QAction* Reveal;
    QAction* Rename;
    QAction* Delete;
    QAction* EditText;
    QAction* Find;
    QAction* EditImage;
    QAction* Replace;
    QAction* Colors;

    QAction* item(const QString& name) const;
    // Sets all twelve buttons to the availability set.
    void apply(AvailabilitySet set);

private:
    QAction* addButton(const QString& name, const QString& caption, const QString& helpTag,
                       const QString& icon, bool enabled);
    void addFlexibleSpace(const QString& name);
};
