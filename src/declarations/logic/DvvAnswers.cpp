/*
 * Settles tick-box pairs by one branch on the question and the clicked box; opening the page takes
 * that same path.
 */
#include "DvvAnswers.h"

namespace tarvix::declarations {

AnswerPair answerAfterClick(int question, bool clickedYes, AnswerPair now)
{
    if (question == 2 || question == 3)
        return now;
    if (clickedYes)
        now.no = !now.yes;
    else
        now.yes = !now.no;
    return now;
}

AnswerPair answerOnOpening(AnswerPair stored)
{
    return answerAfterClick(1, true, stored);
}

} // namespace tarvix::declarations
