#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class CodeArea;
class Hunspell;
class QStringEncoder;

// Spell checking while typing: misspelt words in the area get a red wavy underline. Only
// prose is checked (comments, the text between tags, all of plain text, and strings that read
// as sentences), so selectors, properties, tag names, code, font names and paths are never
// underlined. Only the lines on screen
// are checked, so a large text costs no more than a small one, and the word being typed is
// left alone until it is finished. The underlines are indicators, not text: checking never
// changes the text, the undo history or the modified state, and never fires textChanged.
class SpellCheckHighlighter : public QObject
{
    Q_OBJECT
public:
    // Uses the en_US dictionary; without it nothing is checked.
    explicit SpellCheckHighlighter(CodeArea* area);
    SpellCheckHighlighter(CodeArea* area, const QString& affixPath, const QString& dictionaryPath);
    ~SpellCheckHighlighter() override;

    // False when the dictionary could not be loaded.
    bool isActive() const { return m_dictionary != nullptr; }

    // Longer lines (a minified style sheet's one line) are left alone: they hold no prose.
    static constexpr int longestCheckedLine = 20000;
    // The area's indicator that marks misspelt words.
    static constexpr int indicator = 9;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textModified(int position, int type, int length, int linesAdded);
    void cursorMoved();
    void scheduleVisibleCheck();
    void checkVisibleLines();
    void checkLine(int line);
    // Offsets and lengths in text of the misspelt words, leaving alone the word that ends at
    // typingOffset.
    QList<std::pair<int, int>> misspellings(const QString& text, int typingOffset);
    bool isCorrect(const QString& word);

    CodeArea* m_area;
    std::unique_ptr<Hunspell> m_dictionary;
    std::unique_ptr<QStringEncoder> m_encoder; // into the dictionary's encoding
    QHash<QString, bool> m_verdicts;
    // What each line held when it was last checked, so that an unchanged line is not
    // looked up again at every scroll and keystroke.
    QHash<int, size_t> m_checkedLines;
    int m_typedAt = -1; // where the last keystroke left the caret, -1 when not typing
    bool m_checkScheduled = false;
};
