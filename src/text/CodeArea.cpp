#include "CodeArea.h"

#include "CodeLexers.h"

#include <QEvent>
#include <QPainter>

namespace
{
constexpr int kTabWidth = 6;
// Wrapping lays out the whole text at once: beyond this many characters (far more than a
// theme's own files hold) that would hold up showing it, so long lines scroll instead.
constexpr qsizetype kLongestWrapped = 256 * 1024;

// Read-only stops the user's typing only: the program's own changes of the text still apply.
class ProgramChange
{
public:
    explicit ProgramChange(CodeArea& area) : m_area(area), m_readOnly(area.isReadOnly())
    {
        if (m_readOnly)
            m_area.setReadOnly(false);
    }
    ~ProgramChange()
    {
        if (m_readOnly)
            m_area.setReadOnly(true);
    }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    CodeArea& m_area;
    bool m_readOnly;
};
} // namespace

CodeArea::CodeArea(QWidget* parent) : QsciScintilla(parent)
{
    setUtf8(true);
    // Line endings stay as the file has them; only a typed new line picks one.
    setEolVisibility(false);
    SendScintilla(SCI_SETLINEENDTYPESALLOWED, SC_LINE_END_TYPE_DEFAULT);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    setTabWidth(kTabWidth);
    setIndentationsUseTabs(false);
    setBraceMatching(SloppyBraceMatch);
    setMarginType(0, NumberMargin);
    setMarginWidth(1, 0);
    // Offsets of text() are looked up by line: without the index every lookup would walk the
    // text from its start.
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
    connect(this, &QsciScintilla::linesChanged, this, &CodeArea::fitLineNumberMargin);
    setWrapMode(WrapWord);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitLineNumberMargin();
    applyColours();
}

void CodeArea::setLanguage(CodeLanguage language, bool longText)
{
    if (language == m_language && longText == m_longText)
        return;
    m_language = language;
    m_longText = longText;
    QsciLexer* old = lexer();
    QsciLexer* next = makeLexer(language, this, longText ? longestNestedSheet + 1 : 0);
    // Coloured before it is set, so that the text is coloured once.
    if (next)
        colourLexer(*next, palette(), font());
    setLexer(next);
    delete old;
    applyColours();
}

bool CodeArea::isProseAt(int position) const
{
    return isProseStyle(lexer(), static_cast<int>(SendScintilla(
                                     SCI_GETSTYLEAT, static_cast<unsigned long>(position))));
}

void CodeArea::changeEvent(QEvent* event)
{
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyColours();
}

void CodeArea::applyColours()
{
    const QPalette& colours = palette();
    if (QsciLexer* current = lexer()) {
        colourLexer(*current, colours, font());
    } else {
        setFont(font());
        setPaper(colours.color(QPalette::Base));
        setColor(colours.color(QPalette::Text));
    }
    setMarginsFont(font());
    setMarginsBackgroundColor(colours.color(QPalette::Window));
    setMarginsForegroundColor(colours.color(QPalette::PlaceholderText));
    setCaretForegroundColor(colours.color(QPalette::Text));
    setSelectionBackgroundColor(colours.color(QPalette::Highlight));
    setSelectionForegroundColor(colours.color(QPalette::HighlightedText));
    QColor brace = colours.color(QPalette::Highlight);
    brace.setAlpha(80);
    setMatchedBraceBackgroundColor(brace);
    setMatchedBraceForegroundColor(colours.color(QPalette::Text));
    setUnmatchedBraceForegroundColor(Qt::red);
    setUnmatchedBraceBackgroundColor(colours.color(QPalette::Base));
}

void CodeArea::setPlaceholderText(const QString& text)
{
    m_placeholder = text;
    viewport()->update();
}

void CodeArea::loadText(const QString& text, TextFileFormat::LineEnding newLines,
                        CodeLanguage language)
{
    const ProgramChange change(*this);
    const bool longText = text.size() > longestNestedSheet;
    if (language != m_language || longText != m_longText) {
        // Emptied first, so that the new colouring starts on no text rather than the old one.
        setText(QString());
        setLanguage(language, longText);
    }
    switch (newLines) {
    case TextFileFormat::LineEnding::Lf:
        setEolMode(EolUnix);
        break;
    case TextFileFormat::LineEnding::CrLf:
        setEolMode(EolWindows);
        break;
    case TextFileFormat::LineEnding::Cr:
        setEolMode(EolMac);
        break;
    }
    const bool wrapped = text.size() <= kLongestWrapped;
    if (wrapped != (wrapMode() == WrapWord)) {
        setText(QString()); // the old text is not laid out again
        setWrapMode(wrapped ? WrapWord : WrapNone);
        setHorizontalScrollBarPolicy(wrapped ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }
    setText(text);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    SendScintilla(SCI_GOTOPOS, 0);
}

// Both go through the start of the line, which the line index knows: counting from the start
// of the text would walk all of it.
int CodeArea::offsetOf(int position) const
{
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return static_cast<int>(SendScintilla(SCI_INDEXPOSITIONFROMLINE,
                                          static_cast<unsigned long>(line),
                                          static_cast<long>(SC_LINECHARACTERINDEX_UTF16)) +
                            SendScintilla(SCI_COUNTCODEUNITS, static_cast<unsigned long>(lineStart),
                                          static_cast<long>(position)));
}

int CodeArea::positionOf(int offset) const
{
    const long line = SendScintilla(SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(offset),
                                    static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    const long lineOffset =
        SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
                      static_cast<long>(SC_LINECHARACTERINDEX_UTF16));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return static_cast<int>(SendScintilla(
        SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(lineStart), offset - lineOffset));
}

int CodeArea::selectionStartOffset() const
{
    return offsetOf(static_cast<int>(SendScintilla(SCI_GETSELECTIONSTART)));
}

int CodeArea::selectionEndOffset() const
{
    return offsetOf(static_cast<int>(SendScintilla(SCI_GETSELECTIONEND)));
}

int CodeArea::caretOffset() const
{
    return offsetOf(static_cast<int>(SendScintilla(SCI_GETCURRENTPOS)));
}

void CodeArea::selectOffsets(int from, int to)
{
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(positionOf(from)),
                  static_cast<long>(positionOf(to)));
}

void CodeArea::replaceOffsets(int from, int to, const QString& text)
{
    const ProgramChange change(*this);
    const QByteArray bytes = text.toUtf8();
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(positionOf(from)),
                  static_cast<long>(positionOf(to)));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

std::pair<int, int> CodeArea::shownLines() const
{
    const long firstShown = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long shown = SendScintilla(SCI_LINESONSCREEN) + 1;
    const long first =
        SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstShown));
    const long last =
        SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(firstShown + shown));
    // Below the last line the view is empty.
    return {static_cast<int>(first), static_cast<int>(qMin(last, long(lines()) - 1))};
}

QString CodeArea::textBetween(int start, int end) const
{
    return QString::fromUtf8(bytesBetween(start, end));
}

QByteArray CodeArea::bytesBetween(int start, int end) const
{
    if (end <= start)
        return QByteArray();
    QByteArray bytes(end - start + 1, Qt::Uninitialized);
    SendScintilla(SCI_GETTEXTRANGE, static_cast<long>(start), static_cast<long>(end), bytes.data());
    bytes.chop(1);
    return bytes;
}

void CodeArea::fitLineNumberMargin()
{
    const int digits = static_cast<int>(QString::number(qMax(lines(), 1)).size());
    if (digits == m_marginDigits)
        return;
    m_marginDigits = digits;
    setMarginWidth(0, QString(qMax(digits, 2) + 1, u'9'));
}

void CodeArea::paintEvent(QPaintEvent* event)
{
    QsciScintilla::paintEvent(event);
    if (m_placeholder.isEmpty() || length() > 0)
        return;
    QPainter painter(viewport());
    QColor dimmed = palette().color(QPalette::PlaceholderText);
    painter.setPen(dimmed);
    const int left = marginWidth(0) + 4;
    painter.drawText(viewport()->rect().adjusted(left, 2, -4, -2),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
}
