#pragma once

class CTable;

// The context commands that move one table line by a small step, keeping the cells joined: the ends of
// the lines across that lie exactly on the moved line's old place go with it. Lines are indexed in their
// sorted lists (vertical lines by x, horizontal ones by y).

// The step of the commands, in the current unit.
constexpr double TableLineStep = 0.01;

// The log line for an index outside its list.
extern const char* const InvalidLineIndexWarning;

enum class LineMove {
    Moved,
    Stopped,      // the table would fold over itself: nothing changed, nothing to repaint
    InvalidIndex, // nothing changed; log InvalidLineIndexWarning
};

// Vertical line k to the left. The right border (the last line) takes the inner lines along, each keeping
// its relative place between the borders; another line stops when it is not left of the right border.
LineMove MoveVerticalLineLeft(CTable& table, int k, double step);
// Vertical line k to the right. Stops when the horizontal lines span no width.
LineMove MoveVerticalLineRight(CTable& table, int k, double step);
// Horizontal line k up. The bottom border (the last line) takes the inner lines along as above.
LineMove MoveHorizontalLineUp(CTable& table, int k, double step);
// Horizontal line k down.
LineMove MoveHorizontalLineDown(CTable& table, int k, double step);
