/*
 * Drives BrowserState through a session's events without any window, and reads which toolbar
 * buttons and menu items it enables after each step. Buttons are read as one space-separated
 * string of names in Button enum order. A comparison therefore fails both on a wrong set and on a
 * reordered enum.
 */
#include "BrowserState.h"

#include <QTest>

// What the toolbar and the menus offer, from what happened and what is shown, with no window.
class TestBrowserState : public QObject
{
    Q_OBJECT

    static QString enabledButtons(const BrowserState& state)
    {
        // Walks every Button from 0 to kButtons - 1, so names come out in enum order. The string
        // is empty when no button is enabled.
        QStringList names;
        for (int i = 0; i < BrowserState::kButtons; ++i) {
            if (state.isEnabled(BrowserState::Button(i)))
                names.append(BrowserState::nameOf(BrowserState::Button(i)));
        }
        return names.join(QLatin1Char(' '));
    }

private Q_SLOTS:
    // Each step of a session, and the buttons it leaves on.
    void toolbarFollowsWhatHappened()
    {
        using S = BrowserState::Selection;
        BrowserState state;
        // A fresh state, before any window exists, enables all of these. windowOpened then narrows
        // them to Open and Colors.
        QCOMPARE(enabledButtons(state),
                 QStringLiteral("Openbtn Reveal Rename Delete EditText EditImage Replace Colors"));
        state.windowOpened();
        QCOMPARE(enabledButtons(state), QStringLiteral("Openbtn Colors"));
        state.themeOpened();
        QCOMPARE(enabledButtons(state),
                 QStringLiteral("Openbtn SearchTheme CheckReferences Saveas Colors"));

        const QString any =
            QStringLiteral("Openbtn SearchTheme CheckReferences Saveas Reveal Rename Delete ");
        const struct {
            S selection;
            QString enabled;
        } steps[] = {
            {S::Text, any + QStringLiteral("EditText Find Colors")},
            {S::Picture, any + QStringLiteral("EditImage Replace Colors")},
            // A row whose item has gone leaves the buttons as they were.
            {S::Gone, any + QStringLiteral("EditImage Replace Colors")},
            {S::Folder, any + QStringLiteral("EditImage Replace Colors")},
            {S::Drawing, any + QStringLiteral("EditText Find EditImage Replace Colors")},
            // With no row selected, only Open and Colors, though a theme is open.
            {S::None, QStringLiteral("Openbtn Colors")},
        };
        // Each selection is applied to the same state in turn, so Gone and Folder are judged right
        // after the Picture step and keep its buttons.
        for (const auto& step : steps) {
            state.selected(step.selection);
            QCOMPARE(enabledButtons(state), step.enabled);
        }

        state.selected(S::Drawing);
        // After a Drawing selection, trashing the item drops Reveal, Rename, both editors and
        // Replace, but keeps Delete and Find.
        state.selectedTrashed();
        QCOMPARE(enabledButtons(state), QStringLiteral("Openbtn SearchTheme CheckReferences "
                                                       "Saveas Delete Find Colors"));
    }

    void menusFollowWhatIsShown()
    {
        using M = BrowserState::MenuItem;
        BrowserState state;
        const auto enabled = [&](std::initializer_list<M> items) {
            QList<bool> on;
            for (const M item : items)
                on.append(state.isEnabled(item));
            return on;
        };
        const auto all = {M::SaveThemeCopy, M::CheckReferences, M::SaveItemAs, M::Find,
                          M::SelectAll,     M::EarlierVersions, M::Copy,       M::PagePreview};
        // Eight items, all off before a theme is open.
        QCOMPARE(enabled(all), QList<bool>(8, false));

        state.themeOpened();
        BrowserState::Shown shown;
        shown.rowSelected = true;
        shown.textShown = true;
        state.setShown(shown);
        QCOMPARE(enabled(all), (QList<bool>{true, true, true, true, true, false, false, false}));

        // Each setShown replaces the whole picture. Fields reset by {} count as false, so nothing
        // carries over from the text step.
        shown = {};
        shown.textFileTied = true;
        shown.pictureSelected = true;
        shown.previewAvailable = true;
        state.setShown(shown);
        QCOMPARE(enabled(all), (QList<bool>{true, true, false, false, false, true, true, true}));
        shown = {};
        shown.textSelected = true;
        state.setShown(shown);
        // Selected text alone, with no row, is enough to enable Copy.
        QVERIFY(state.isEnabled(M::Copy));
    }
};

QTEST_GUILESS_MAIN(TestBrowserState)
#include "tst_browserState.moc"
