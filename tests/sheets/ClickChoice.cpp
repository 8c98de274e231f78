/*
 * Clicks a radio button on the indicator its style draws, found from the button's current state
 * and size, with a simulated left click.
 */
#include "ClickChoice.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace korva::test {

void clickChoice(QRadioButton &choice)
{
    QStyleOptionButton option;
    option.initFrom(&choice);
    const QRect mark = choice.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &choice);
    QTest::mouseClick(&choice, Qt::LeftButton, Qt::NoModifier, mark.center());
}

} // namespace korva::test
