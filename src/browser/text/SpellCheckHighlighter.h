#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTextLayout>

#include <memory>

class Hunspell;
class QPlainTextEdit;
class QStringEncoder;
class QTextBlock;

// Spell checking while typing: misspelt words in the area get a red wavy underline. Only the
// blocks on screen and the blocks being edited are checked, so a large text costs no more
// than a small one, and the word being typed is left alone until it is finished. The
// underlines are layout formats, not document formats: checking never changes the text, the
// undo stack or the modified state, and never fires textChanged.
class SpellCheckHighlighter : public QObject
{
    Q_OBJECT
public:
    // Uses the en_US dictionary; without it nothing is checked.
    explicit SpellCheckHighlighter(QPlainTextEdit* area);
    SpellCheckHighlighter(QPlainTextEdit* area, const QString& affixPath,
                          const QString& dictionaryPath);
    ~SpellCheckHighlighter() override;

    // False when the dictionary could not be loaded.
    bool isActive() const { return m_dictionary != nullptr; }

    // Longer blocks (a minified style sheet's one line) are left alone: underlining them
    // would lay the whole line out again at every change, and they hold no prose.
    static constexpr int longestCheckedBlock = 20000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Moment { DuringEdit, OnScreen };

    void contentsChanged(int from, int charsRemoved, int charsAdded);
    void cursorMoved();
    void scheduleVisibleCheck();
    void checkVisibleBlocks();
    void checkBlock(QTextBlock block, Moment moment);
    int typingOffsetIn(const QTextBlock& block) const;
    QList<QTextLayout::FormatRange> misspellings(const QString& text, int typingOffset);
    bool isCorrect(const QString& word);

    QPlainTextEdit* m_area;
    std::unique_ptr<Hunspell> m_dictionary;
    std::unique_ptr<QStringEncoder> m_encoder; // into the dictionary's encoding
    QHash<QString, bool> m_verdicts;
    QTextCharFormat m_misspelt;
    int m_typedAt = -1; // where the last keystroke left the cursor, -1 when not typing
    bool m_checkScheduled = false;
};
