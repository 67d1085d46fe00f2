#pragma once

#include <QString>
#include <QStringList>

namespace tarvix::declarations {

// The goods description is wrapped at this width.
inline constexpr int kSadDescriptionWidth = 43;

// Breaks a text into lines of at most `width` characters at its blanks (at least one line):
// a text of at most `width` characters is one line, unchanged; otherwise every blank separates
// two words (two blanks in a row hold an empty word), each word is added to the working line
// after one blank while the line stays within `width`, and otherwise the line is stored and the
// word starts the next one. So the first line begins with a blank, a word longer than `width`
// is never cut, and a first word of `width` characters or more leaves the first line empty.
QStringList WrapText(const QString& text, int width);

// The three description fields of an article: the text wrapped at the description width, lines
// 1 to 3 without blanks and tabs at either end, missing lines empty, later lines dropped.
QStringList sadDescriptionLines(const QString& text);

// Upper case, each character on its own: a letter whose capital would be longer ("ß") keeps
// its own form, so the text keeps its length.
QString sadUpper(const QString& text);

} // namespace tarvix::declarations
