#pragma once
// Tab into a group of radio buttons lands on the one chosen, as the keyboard
// user expects; the arrow keys move within the group. Qt lands on the group's
// first button, which leaves a choice further down out of reach by Tab (and
// Space there would change the choice).

class QObject;

namespace quelvor {

// From now on, for the whole application while owner lives: Tab or
// Shift+Tab onto an unchecked auto-exclusive radio button whose group (its
// siblings of the same parent) has a checked one takes the focus on to that.
void TabIntoCheckedRadio(QObject& owner);

}  // namespace quelvor
