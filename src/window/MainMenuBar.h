#pragma once

#include <QMenuBar>

class BrowserState;

class QAction;
class QMenu;

// The application's menu bar. Each item is a QAction whose object name is the item's name.
class MainMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit MainMenuBar(QWidget* parent = nullptr);

    QMenu* fileMenu;
    QMenu* openRecent; // filled by the window with the recent themes and Clear Menu
    QMenu* editMenu;
    QMenu* viewMenu;
    QMenu* helpMenu;

    QAction* openTheme;
    QAction* saveThemeCopy;
    QAction* saveItemAs;
    QAction* checkReferences;
    QAction* preferences;
    QAction* quit;
    QAction* copy;
    QAction* paste;
    QAction* selectAll;
    QAction* find;
    QAction* earlierVersions;
    QAction* pagePreview; // checked while the page preview shows
    QAction* usersGuide;
    QAction* about;

    QAction* item(const QString& name) const;
    // Puts every item in its default state; the window then enables what its rules allow.
    void resetToDefaults();
    // Every item to its default, then the items the state's rules decide as it has them.
    void apply(const BrowserState& state);

Q_SIGNALS:
    // A menu is about to open: its items must be brought up to date.
    void enableMenuItems();

private:
    QAction* addItem(QMenu* menu, const QString& name, const QString& text,
                     const QKeySequence& shortcut, bool autoEnable);
    QList<QAction*> m_autoEnabled;
    QList<QAction*> m_ruleEnabled;
};
