#pragma once

#include <QObject>

class CodeArea;
class ColorSwatches;
class Dialogs;
class QEvent;
class QKeyEvent;
class QWidget;
class Settings;
class SpellCheckHighlighter;
class TextAreaBinding;
class TextDocument;
class VersionedSave;

// The text side of the main window: the text area with its spell check and colour swatches,
// the document of the file it shows, the area's own keys, and the commands that work on the
// text itself (Colors, Earlier Versions, going to a line).
class TextPane : public QObject
{
    Q_OBJECT
public:
    // The area is made inside `parent`; questions and pickers show over `window`.
    TextPane(QWidget* parent, QWidget* window, const Settings& settings, Dialogs& dialogs,
             const VersionedSave& saves);

    CodeArea* area() const { return m_area; }
    TextAreaBinding& binding() const { return *m_binding; }
    TextDocument& document() const;
    // Whether the area is shown in its window, rather than the picture preview.
    bool isShown() const;

    // Colors: with the caret on a colour value of a shown file the picker changes that value;
    // otherwise the picker is there to look up colours and the choice is applied nowhere.
    void chooseColor();
    // Earlier Versions: the file's versions beside its text; the chosen one replaces the text
    // as an edit of the user's.
    void showEarlierVersions();
    // Puts the caret at the start of the line (from 1) of the shown file, with the line in the
    // middle of the area; a line past the end changes nothing.
    void showLine(int line);

Q_SIGNALS:
    // Ctrl+G in the area: Find Next.
    void findNextRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(const QKeyEvent* key);

    QWidget* m_window;
    Dialogs& m_dialogs;
    const VersionedSave& m_saves;
    CodeArea* m_area;
    TextAreaBinding* m_binding;
    SpellCheckHighlighter* m_spellCheck;
    ColorSwatches* m_swatches;
};
