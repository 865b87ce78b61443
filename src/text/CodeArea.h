#pragma once

#include "CodeLanguage.h"
#include "TextFileCodec.h"

#include "QsciHeaders.h"

// The text area of a text file: an editing component built for source text, coloured by the
// file's kind, with line numbers and matching braces. Positions in its interface count
// characters of text() (UTF-16 code units), as everywhere else in the program; the component
// itself counts bytes of UTF-8.
class CodeArea : public QsciScintilla
{
    Q_OBJECT
public:
    explicit CodeArea(QWidget* parent = nullptr);

    // A position or length as the editing component's messages take it.
    static unsigned long messageArg(long value) { return static_cast<unsigned long>(value); }

    // The text shown, dimmed, while the area holds no text: why there is nothing to edit.
    void setPlaceholderText(const QString& text);
    const QString& placeholderText() const { return m_placeholder; }

    // Replaces the whole text as a new document in that language: nothing to undo, line
    // endings kept as they are in the text; a line typed afterwards ends with newLines.
    void loadText(const QString& text,
                  TextFileFormat::LineEnding newLines = TextFileFormat::LineEnding::Lf,
                  CodeLanguage language = CodeLanguage::Plain);

    CodeLanguage language() const { return m_language; }
    // True when the character at the position is prose (comment, string, text between tags)
    // as far as the colouring has got; everything is prose in plain text.
    bool isProseAt(int position) const;

    // Offsets in text() and the component's own positions, both ways.
    int offsetOf(int position) const;
    int positionOf(int offset) const;

    int selectionStartOffset() const;
    int selectionEndOffset() const;
    int caretOffset() const;
    void selectOffsets(int from, int to);

    // Replaces the characters from..to (offsets) with text as one edit, also while the area is
    // read-only to the user: the program's own changes still apply.
    void replaceOffsets(int from, int to, const QString& text);

    // The first and the last line on screen, partly shown ones included.
    std::pair<int, int> shownLines() const;

    // The text between two component positions.
    QString textBetween(int start, int end) const;
    QByteArray bytesBetween(int start, int end) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitLineNumberMargin();
    void applyColours();
    void setLanguage(CodeLanguage language, bool longText);

    QString m_placeholder;
    CodeLanguage m_language = CodeLanguage::Plain;
    bool m_longText = false; // as the lexer was made for
    int m_marginDigits = 0;
};
