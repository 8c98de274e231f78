#pragma once

#include "NumEditFormat.h"

#include <QChar>
#include <QString>

#include <optional>

namespace korva::lookup {

// Decides what one typed character does to the text of a numeric edit box, so that
// only a number can be typed. Pure: the box applies the decision.
class NumEditKeyFilter {
public:
    static constexpr char16_t kBackspace = 0x08;
    static constexpr char16_t kCopy = 0x03;  // Ctrl+C
    static constexpr char16_t kPaste = 0x16; // Ctrl+V
    static constexpr char16_t kCut = 0x18;   // Ctrl+X

    // The text and where typing goes: `caret` is the start of the selection when there is one.
    struct State {
        QString text;
        int caret = 0;
        int selectionLength = 0;
    };

    struct Decision {
        enum class Action {
            Refuse, // beep and drop the character
            Drop,   // drop it silently, after the changes below
            Pass,   // apply the changes below, then let the character through
        };
        Action action = Action::Pass;
        QChar character;
        std::optional<QString> text; // replaces the whole text
        std::optional<int> caret;    // new caret, nothing selected
    };

    NumEditKeyFilter(const NumEditFormat &format, int decimals);

    Decision decide(QChar typed, const State &state) const;

    // Backspace and the clipboard keys: the only control characters that pass.
    static bool isAllowedControl(QChar c);

private:
    bool isAllowed(QChar c) const;
    Decision minusSign(const State &state, double value) const;
    Decision decimalSeparator(const State &state) const;
    Decision digit(QChar c, const State &state) const;

    NumEditFormat m_format;
    int m_decimals;
};

} // namespace korva::lookup
