#pragma once
// Tab and Shift+Tab at the edges of a grid, as a keyboard user leaves it:
// Tab past its last cell goes to the window's next control and Shift+Tab
// before its first cell to the previous one, the controls Tab and Shift+Tab
// reach from any control there; a list (a grid where nothing is typed) is
// left by either key from any cell. In a grid that takes typing, Tab and
// Shift+Tab inside it move between its cells, and Tab from its last cell
// being typed ends the edit and goes on. The grid is shown, its window
// active; each fault is recorded as a test failure.
class QTableView;

void RevisarTabDeGrilla(QTableView* grilla);
