#include "SpellCheckHighlighter.h"

#include "CodeArea.h"

#include <QEvent>
#include <QFileInfo>
#include <QScrollBar>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

namespace
{

// Verdicts are cheap to recompute; the cache only has to cover what is being looked at.
constexpr qsizetype mostCachedVerdicts = 100000;

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || isApostrophe(c);
}

} // namespace

SpellCheckHighlighter::SpellCheckHighlighter(CodeArea* area)
    : SpellCheckHighlighter(area, QStringLiteral("/usr/share/hunspell/en_US.aff"),
                            QStringLiteral("/usr/share/hunspell/en_US.dic"))
{
}

SpellCheckHighlighter::SpellCheckHighlighter(CodeArea* area, const QString& affixPath,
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

    area->SendScintilla(CodeArea::SCI_INDICSETSTYLE, CodeArea::messageArg(indicator),
                        static_cast<long>(CodeArea::INDIC_SQUIGGLEPIXMAP));
    area->SendScintilla(CodeArea::SCI_INDICSETFORE, CodeArea::messageArg(indicator),
                        QColor(Qt::red));

    connect(area, &CodeArea::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int linesAdded, int, int, int,
                   int, int) { textModified(position, type, length, linesAdded); });
    connect(area, &CodeArea::cursorPositionChanged, this, &SpellCheckHighlighter::cursorMoved);
    connect(area, &CodeArea::SCN_UPDATEUI, this, &SpellCheckHighlighter::scheduleVisibleCheck);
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

void SpellCheckHighlighter::textModified(int position, int type, int length, int linesAdded)
{
    if (!(type & (CodeArea::SC_MOD_INSERTTEXT | CodeArea::SC_MOD_DELETETEXT)))
        return;
    if (linesAdded != 0)
        m_checkedLines.clear(); // the lines below moved: their numbers no longer fit
    // The caret ends up here after a keystroke; cursorMoved() tells typing from other edits.
    if (!(type & CodeArea::SC_PERFORMED_USER))
        m_typedAt = -1;
    else
        m_typedAt = (type & CodeArea::SC_MOD_INSERTTEXT) ? position + length : position;
    scheduleVisibleCheck();
}

void SpellCheckHighlighter::cursorMoved()
{
    if (m_typedAt < 0 || m_area->SendScintilla(CodeArea::SCI_GETCURRENTPOS) == m_typedAt)
        return;
    // The caret left the word being typed: that word is finished and is checked now.
    m_typedAt = -1;
    scheduleVisibleCheck();
}

void SpellCheckHighlighter::scheduleVisibleCheck()
{
    if (m_checkScheduled)
        return;
    m_checkScheduled = true;
    QMetaObject::invokeMethod(this, &SpellCheckHighlighter::checkVisibleLines,
                              Qt::QueuedConnection);
}

void SpellCheckHighlighter::checkVisibleLines()
{
    m_checkScheduled = false;
    if (!m_area->isVisible())
        return; // the Show event brings us back
    const auto [first, last] = m_area->shownLines();
    // Prose is told by the colouring, which must have reached the last line checked.
    const long end =
        m_area->SendScintilla(CodeArea::SCI_GETLINEENDPOSITION, CodeArea::messageArg(last));
    const long styled = m_area->SendScintilla(CodeArea::SCI_GETENDSTYLED);
    if (styled < end)
        m_area->SendScintilla(CodeArea::SCI_COLOURISE, CodeArea::messageArg(styled), end);
    for (int line = first; line <= last; ++line)
        checkLine(line);
}

void SpellCheckHighlighter::checkLine(int line)
{
    const long start =
        m_area->SendScintilla(CodeArea::SCI_POSITIONFROMLINE, CodeArea::messageArg(line));
    const long end =
        m_area->SendScintilla(CodeArea::SCI_GETLINEENDPOSITION, CodeArea::messageArg(line));
    if (end - start > longestCheckedLine)
        return;
    const long caret = m_area->SendScintilla(CodeArea::SCI_GETCURRENTPOS);
    const bool typing = m_typedAt >= 0 && caret == m_typedAt && !m_area->hasSelectedText() &&
                        !m_area->isReadOnly() && start <= caret && caret <= end;

    const QByteArray bytes = m_area->bytesBetween(static_cast<int>(start), static_cast<int>(end));
    QByteArray prose(bytes.size(), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        prose[i] = m_area->isProseAt(static_cast<int>(start + i)) ? 1 : 0;
    const size_t signature =
        qHashMulti(0, bytes, prose, typing ? caret - start : -1, int(m_area->language()));
    const auto checked = m_checkedLines.constFind(line);
    if (checked != m_checkedLines.cend() && *checked == signature)
        return;
    m_checkedLines.insert(line, signature);

    m_area->SendScintilla(CodeArea::SCI_SETINDICATORCURRENT, CodeArea::messageArg(indicator));
    m_area->SendScintilla(CodeArea::SCI_INDICATORCLEARRANGE, CodeArea::messageArg(start),
                          end - start);
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (!prose.at(i)) {
            ++i;
            continue;
        }
        const qsizetype runStart = i;
        while (i < bytes.size() && prose.at(i))
            ++i;
        const QByteArray runBytes = bytes.sliced(runStart, i - runStart);
        const QString run = QString::fromUtf8(runBytes);
        const long caretInRun = caret - start - runStart;
        const int typingOffset =
            typing && caretInRun >= 0 && caretInRun <= runBytes.size()
                ? static_cast<int>(QString::fromUtf8(runBytes.first(caretInRun)).size())
                : -1;
        for (const auto& [offset, length] : misspellings(run, typingOffset)) {
            const qsizetype from = QStringView(run).first(offset).toUtf8().size();
            const qsizetype size = QStringView(run).sliced(offset, length).toUtf8().size();
            m_area->SendScintilla(CodeArea::SCI_INDICATORFILLRANGE,
                                  CodeArea::messageArg(start + runStart + from),
                                  static_cast<long>(size));
        }
    }
}

QList<std::pair<int, int>> SpellCheckHighlighter::misspellings(const QString& text,
                                                               int typingOffset)
{
    QList<std::pair<int, int>> ranges;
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
        if (!isCorrect(text.mid(start, end - start)))
            ranges.append({static_cast<int>(start), static_cast<int>(end - start)});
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
