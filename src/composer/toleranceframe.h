#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <optional>

// Characters of the symbol font that draw the frame.
namespace FrameChar {
inline constexpr char16_t Start = u'\u00EB';
inline constexpr char16_t Separator = u'\u00EC';
inline constexpr char16_t End = u'\u00ED';
inline constexpr char16_t Diameter = u'\u00E0';
inline constexpr char16_t TolerancePoint = u'\u00F9';
inline constexpr char16_t ToleranceZero = u'\u00EE';
} // namespace FrameChar

// What the Tolerance tab holds; an empty optional means nothing is chosen.
struct ToleranceInputs
{
    std::optional<QChar> symbol;
    bool diameter = false;
    QString tolerance;
    std::optional<QChar> condition;
    std::array<std::optional<QChar>, 3> datum;          // the plain letters A to Z
    std::array<std::optional<QChar>, 3> datumCondition; // counts only with its letter
};

// The boxed datum letter: the letter's code unit plus 0x7F.
QChar BoxedDatumLetter(QChar letter);

// The feature control frame for the inputs, or an empty string when nothing is chosen.
QString ComposeToleranceFrame(const ToleranceInputs &inputs);

// Replaces typed digits and full stops by the font's tolerance characters, position by
// position; an empty text or a lone space gives the empty text.
QString MapToleranceText(const QString &text);
