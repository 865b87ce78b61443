#include "browser/text/SpellCheckHighlighter.h"

#include <QEvent>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>

#include <hunspell/hunspell.hxx>

namespace
{

// An edit touching more blocks than this (a whole new text) is left to the check of what is
// on screen.
constexpr int mostBlocksCheckedPerEdit = 64;
// Verdicts are cheap to recompute; the cache only has to cover what is being looked at.
constexpr qsizetype mostCachedVerdicts = 100000;

// What a block held when it was last checked: the screen is checked after every keystroke
// and scroll, and only blocks that changed since need their words looked up again.
class CheckedBlock : public QTextBlockUserData
{
public:
    CheckedBlock(const QString& text, int typingOffset) : text(text), typingOffset(typingOffset) {}
    QString text;
    int typingOffset;
};

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || isApostrophe(c);
}

} // namespace

SpellCheckHighlighter::SpellCheckHighlighter(QPlainTextEdit* area)
    : SpellCheckHighlighter(area, QStringLiteral("/usr/share/hunspell/en_US.aff"),
                            QStringLiteral("/usr/share/hunspell/en_US.dic"))
{
}

SpellCheckHighlighter::SpellCheckHighlighter(QPlainTextEdit* area, const QString& affixPath,
                                             const QString& dictionaryPath)
    : QObject(area), m_area(area)
{
    // Hunspell reports a missing file on stderr and then accepts no word at all.
    if (!QFileInfo(affixPath).isReadable() || !QFileInfo(dictionaryPath).isReadable())
        return;
    m_dictionary = std::make_unique<Hunspell>(QFile::encodeName(affixPath).constData(),
                                              QFile::encodeName(dictionaryPath).constData());
    const std::string encoding = m_dictionary->get_dict_encoding();
    m_encoder = std::make_unique<QStringEncoder>(encoding.c_str());
    if (!m_encoder->isValid())
        m_encoder = std::make_unique<QStringEncoder>(QStringConverter::Latin1);

    m_misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_misspelt.setUnderlineColor(Qt::red);

    connect(area->document(), &QTextDocument::contentsChange, this,
            &SpellCheckHighlighter::contentsChanged);
    connect(area, &QPlainTextEdit::cursorPositionChanged, this,
            &SpellCheckHighlighter::cursorMoved);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SpellCheckHighlighter::scheduleVisibleCheck);
    area->viewport()->installEventFilter(this);
    scheduleVisibleCheck();
}

SpellCheckHighlighter::~SpellCheckHighlighter() = default;

bool SpellCheckHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        scheduleVisibleCheck();
    return QObject::eventFilter(watched, event);
}

void SpellCheckHighlighter::contentsChanged(int from, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved)
    QTextDocument* document = m_area->document();
    const QTextBlock first = document->findBlock(from);
    const QTextBlock last = document->findBlock(from + charsAdded);
    const bool small = first.isValid() && last.isValid() &&
                       last.blockNumber() - first.blockNumber() < mostBlocksCheckedPerEdit;
    // The cursor ends up here after a keystroke; cursorMoved() tells typing from other edits.
    m_typedAt = small ? from + charsAdded : -1;
    if (small) {
        // Checked now, while the document has yet to lay these blocks out for this edit.
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            checkBlock(block, Moment::DuringEdit);
            if (block == last)
                break;
        }
    }
    scheduleVisibleCheck();
}

void SpellCheckHighlighter::cursorMoved()
{
    if (m_typedAt < 0 || m_area->textCursor().position() == m_typedAt)
        return;
    // The cursor left the word being typed: that word is finished and is checked now.
    QTextBlock typedIn = m_area->document()->findBlock(m_typedAt);
    m_typedAt = -1;
    if (typedIn.isValid())
        typedIn.setUserData(nullptr);
    scheduleVisibleCheck();
}

void SpellCheckHighlighter::scheduleVisibleCheck()
{
    if (m_checkScheduled)
        return;
    m_checkScheduled = true;
    QMetaObject::invokeMethod(this, &SpellCheckHighlighter::checkVisibleBlocks,
                              Qt::QueuedConnection);
}

void SpellCheckHighlighter::checkVisibleBlocks()
{
    m_checkScheduled = false;
    if (!m_area->isVisible())
        return; // the Show event brings us back
    const QRect view = m_area->viewport()->rect();
    QTextBlock block = m_area->cursorForPosition(view.topLeft()).block();
    const QTextBlock last = m_area->cursorForPosition(view.bottomRight()).block();
    for (; block.isValid(); block = block.next()) {
        checkBlock(block, Moment::OnScreen);
        if (block == last)
            break;
    }
}

// The offset in the block right after the last keystroke, or -1: the word that ends there is
// still being typed.
int SpellCheckHighlighter::typingOffsetIn(const QTextBlock& block) const
{
    if (m_typedAt < 0 || m_area->isReadOnly() || !block.contains(m_typedAt))
        return -1;
    const QTextCursor cursor = m_area->textCursor();
    if (cursor.hasSelection() || cursor.position() != m_typedAt)
        return -1;
    return m_typedAt - block.position();
}

void SpellCheckHighlighter::checkBlock(QTextBlock block, Moment moment)
{
    QList<QTextLayout::FormatRange> found;
    // A long block is not even copied: it would be at every keystroke and scroll.
    if (block.length() - 1 <= longestCheckedBlock) {
        QString text = block.text();
        const int typingOffset = typingOffsetIn(block);
        auto* checked = static_cast<CheckedBlock*>(block.userData());
        if (checked && checked->typingOffset == typingOffset && checked->text == text)
            return;
        found = misspellings(text, typingOffset);
        if (checked) {
            checked->text = std::move(text);
            checked->typingOffset = typingOffset;
        } else {
            block.setUserData(new CheckedBlock(text, typingOffset));
        }
    }

    QTextLayout* layout = block.layout();
    if (found == layout->formats())
        return; // new formats make the whole view repaint: spare it when nothing changed
    layout->setFormats(found);
    // During an edit the block is laid out again as part of the edit. Otherwise the layout
    // is told at once; left pending, the change would be merged into the next edit, which
    // would then lay out everything between this block and the one being typed in.
    if (moment == Moment::OnScreen)
        m_area->document()->markContentsDirty(block.position(), block.length());
}

QList<QTextLayout::FormatRange> SpellCheckHighlighter::misspellings(const QString& text,
                                                                    int typingOffset)
{
    QList<QTextLayout::FormatRange> ranges;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isWordCharacter(text.at(i))) {
            ++i;
            continue;
        }
        qsizetype start = i;
        bool checkable = true;
        while (i < text.size() && isWordCharacter(text.at(i))) {
            // Names such as "h1" or "nav_bar" are code, not words.
            if (text.at(i).isDigit() || text.at(i) == u'_')
                checkable = false;
            ++i;
        }
        qsizetype end = i;
        if (start < typingOffset && typingOffset <= end)
            continue; // not finished yet
        while (start < end && isApostrophe(text.at(start)))
            ++start;
        while (end > start && isApostrophe(text.at(end - 1)))
            --end;
        if (!checkable || end - start < 2)
            continue;
        if (!isCorrect(text.mid(start, end - start))) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(start);
            range.length = static_cast<int>(end - start);
            range.format = m_misspelt;
            ranges.append(range);
        }
    }
    return ranges;
}

bool SpellCheckHighlighter::isCorrect(const QString& word)
{
    const auto cached = m_verdicts.constFind(word);
    if (cached != m_verdicts.cend())
        return *cached;

    const QByteArray encoded = m_encoder->encode(word);
    // A word the dictionary cannot even spell is not one it can judge.
    const bool correct = m_encoder->hasError() ||
                         m_dictionary->spell(std::string(encoded.constData(), encoded.size()));
    m_encoder->resetState();
    if (m_verdicts.size() >= mostCachedVerdicts)
        m_verdicts.clear();
    m_verdicts.insert(word, correct);
    return correct;
}
