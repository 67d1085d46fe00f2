#pragma once

namespace tarvix::declarations {

// The two boxes, "DA" and "NU", of one of the seven questions of the value declaration's
// first page (1 box 7(a), 2 7(b), 3 7(c), 4 8(a), 5 8(b), 6 9(a), 7 9(b)).
struct AnswerPair {
    bool yes = false;
    bool no = false;
    bool operator==(const AnswerPair&) const = default;
};

// Rule: the answer pair after a click on one of its boxes (`now` already holds the clicked
// box's new state). Questions 7(a), 8(a), 8(b), 9(a) and 9(b) keep exactly one box ticked: the
// other box takes the opposite of the clicked one. 7(b) and 7(c), answered only after a "DA" to
// 7(a), take either, both or neither, so the click changes only its own box.
// Example: 8(a) with "NU" ticked, a click on "DA" gives DA ticked, NU clear; a second click on
// "DA" gives DA clear, NU ticked.
AnswerPair answerAfterClick(int question, bool clickedYes, AnswerPair now);

// The pair of 7(a) as the first page opens: the rule run as if its "DA" had been clicked, so
// that neither ticked shows "NU" and both ticked shows only "DA".
AnswerPair answerOnOpening(AnswerPair stored);

} // namespace tarvix::declarations
