#include "SpellCheckHighlighter.h"

#include "CodeArea.h"
#include "CodeLexers.h"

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

// Whether the character at i is a dot inside a name ("main.scss", "wordpress.org"), not a full
// stop: letters or digits on both sides.
bool isDotInName(QStringView text, qsizetype i)
{
    return text[i] == u'.' && i > 0 && i + 1 < text.size() && text[i - 1].isLetterOrNumber() &&
           text[i + 1].isLetterOrNumber();
}

// Whether the word from start to end lies in an address, a path or a file name
// ("developer.wordpress.org", "editor-style.css", "assets/img") or is a doc comment's tag
// ("@subpackage"): such words are names, not prose, even in a comment.
bool isInName(QStringView text, qsizetype start, qsizetype end)
{
    qsizetype from = start;
    while (from > 0 && !text[from - 1].isSpace())
        --from;
    qsizetype to = end;
    while (to < text.size() && !text[to].isSpace())
        ++to;
    const QStringView run = text.sliced(from, to - from);
    if (run.startsWith(u'@') || run.contains(u'/') || run.contains(u'\\'))
        return true;
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (isDotInName(run, i))
            return true;
    }
    return false;
}

// How far back the statement a string is in is looked for: further than any font list.
constexpr int stringContextBytes = 400;

// What a byte of a line holds, for the spell check.
enum Holds : char { Code = 0, Prose = 1, QuotedText = 2 };

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'`';
}

// Whether the string reads as a sentence: words of letters with spaces between them, and the
// marks of sentences, but no path separator, no file ending ("main.scss") and no mark of code.
bool readsAsSentence(QStringView content)
{
    bool letterSeen = false;
    bool spaceAfterLetter = false;
    bool wordsApart = false;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content[i];
        if (c.isLetter()) {
            wordsApart = wordsApart || spaceAfterLetter;
            letterSeen = true;
            continue;
        }
        if (c.isDigit())
            continue;
        if (c.isSpace()) {
            spaceAfterLetter = letterSeen;
            continue;
        }
        if (c == u'.') {
            if (isDotInName(content, i))
                return false; // a file ending
            continue;
        }
        if (!QStringView(u",!?;:'\u2019\"()-\u2013\u2014&").contains(c))
            return false;
    }
    return wordsApart;
}

// Whether the text in front of a string makes it a value that names fonts, files or places
// rather than a sentence: a font list, an import, url(), a src or an href, an attribute
// selector, the names of grid areas.
bool isNamingValue(QStringView before)
{
    qsizetype from = before.size();
    while (from > 0 && !QStringView(u";{}").contains(before[from - 1]))
        --from;
    const QString head = before.sliced(from).trimmed().toString().toLower();
    for (const char* statement : {"@import", "@use", "@forward", "import "}) {
        if (head.startsWith(QLatin1StringView(statement)))
            return true;
    }
    for (const char* opening :
         {"url(", "local(", "format(", "image-set(", "require(", "import(", " from"}) {
        if (head.endsWith(QLatin1StringView(opening)))
            return true;
    }
    if (head.lastIndexOf(QLatin1Char('[')) > head.lastIndexOf(QLatin1Char(']')))
        return true;
    // The property, variable or attribute the value is given to.
    qsizetype nameEnd = 0;
    while (nameEnd < head.size() && head[nameEnd] != u':' && head[nameEnd] != u'=')
        ++nameEnd;
    if (nameEnd == head.size())
        return false;
    QStringView name = QStringView(head).first(nameEnd).trimmed();
    for (qsizetype at = name.size(); at > 0; --at) {
        if (QStringView(u" \t.[(").contains(name[at - 1])) {
            name = name.sliced(at);
            break;
        }
    }
    return name.contains(QLatin1StringView("font")) || name.contains(QLatin1StringView("grid")) ||
           name.endsWith(QLatin1StringView("src")) || name.endsWith(QLatin1StringView("srcset")) ||
           name.endsWith(QLatin1StringView("href"));
}

// A string is prose only when it reads as a sentence and is no naming value.
bool isProseString(QStringView string, QStringView before)
{
    QStringView content = string;
    while (!content.isEmpty() && isQuote(content.front()))
        content = content.sliced(1);
    while (!content.isEmpty() && isQuote(content.back()))
        content.chop(1);
    return readsAsSentence(content) && !isNamingValue(before);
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
    // Comments and text are prose; a string is only when it reads as one (see isProseString).
    const QsciLexer* lexer = m_area->lexer();
    QHash<int, char> holdsByStyle;
    QByteArray holds(bytes.size(), Code);
    bool quotedText = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int style = static_cast<int>(m_area->SendScintilla(
            CodeArea::SCI_GETSTYLEAT, CodeArea::messageArg(static_cast<int>(start + i))));
        auto known = holdsByStyle.constFind(style);
        if (known == holdsByStyle.cend()) {
            char kind = Code;
            if (isProseStyle(lexer, style))
                kind = lexer && styleRoleOf(lexer->description(style)) == StyleRole::String
                           ? QuotedText
                           : Prose;
            known = holdsByStyle.insert(style, kind);
        }
        holds[i] = *known;
        quotedText = quotedText || *known == QuotedText;
    }
    // What a string is the value of may be written on the lines above.
    const QByteArray context =
        quotedText
            ? m_area->bytesBetween(static_cast<int>(std::max(0L, start - stringContextBytes)),
                                   static_cast<int>(start))
            : QByteArray();
    const size_t signature =
        qHashMulti(0, bytes, holds, context, typing ? caret - start : -1, int(m_area->language()));
    const auto checked = m_checkedLines.constFind(line);
    if (checked != m_checkedLines.cend() && *checked == signature)
        return;
    m_checkedLines.insert(line, signature);

    m_area->SendScintilla(CodeArea::SCI_SETINDICATORCURRENT, CodeArea::messageArg(indicator));
    m_area->SendScintilla(CodeArea::SCI_INDICATORCLEARRANGE, CodeArea::messageArg(start),
                          end - start);
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char kind = holds.at(i);
        if (kind == Code) {
            ++i;
            continue;
        }
        const qsizetype runStart = i;
        while (i < bytes.size() && holds.at(i) == kind)
            ++i;
        if (kind == QuotedText &&
            !isProseString(QString::fromUtf8(bytes.sliced(runStart, i - runStart)),
                           QString::fromUtf8(context + bytes.first(runStart))))
            continue;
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
        if (!checkable || end - start < 2 || isInName(text, start, end))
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
