#pragma once

#include <QDialog>

#include <array>

class IconCanvas;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Dialogs;
class Settings;

// The Preferences window: the editor application for each item kind, each row showing the
// application in force and a Select button to choose another, and whether to look for a newer
// version at start. A choice takes effect at once; the preferences file gets it when the
// program quits.
class PreferencesWindow : public QDialog
{
    Q_OBJECT
public:
    PreferencesWindow(Settings& settings, Dialogs& dialogs, QWidget* parent = nullptr);

    // One row per editor, top to bottom as editorSettings() lists them.
    struct Row {
        QLabel* label;
        IconCanvas* canvas;
        QLineEdit* field;
        QPushButton* select;
    };
    const std::array<Row, 6>& rows() const { return m_rows; }
    QCheckBox* checkForNewVersionsBox; // "Check for new versions when Vellumary starts"
    QCheckBox* otherHostsBox;          // "Page Preview loads from other hosts"
    QPushButton* okButton;             // "OK"

Q_SIGNALS:
    // The page preview's setting changed; it is in force at once, in the page shown too.
    void otherHostsToggled(bool allowed);

private:
    void opened();
    void chooseImageEditor() { chooseEditor(0); }
    void chooseTextEditor() { chooseEditor(1); }
    void chooseCssEditor() { chooseEditor(2); }
    void choosePlistEditor() { chooseEditor(3); }
    void chooseHtmlEditor() { chooseEditor(4); }
    void chooseScriptEditor() { chooseEditor(5); }
    void checkForNewVersionsToggled(bool checked);

    void buildRow(int row);
    void chooseEditor(int row);
    // Shows the row's editor in force, or the row's design text and picture when it is unset or
    // no longer there.
    void showRow(int row);

    Settings& m_settings;
    Dialogs& m_dialogs;
    std::array<Row, 6> m_rows{};
    QFrame* m_upperSeparator = nullptr;
    QFrame* m_lowerSeparator = nullptr;
};
