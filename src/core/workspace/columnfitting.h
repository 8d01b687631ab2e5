#pragma once

#include <QList>

// Column widths the main window gives its grids when it is resized. Integer arithmetic
// truncates toward zero, as the widths always did.
namespace ColumnFitting {

// Scales grid of width W: the two name columns share W - 178, the type column keeps 140.
QList<int> scalesColumns(int gridWidth);
// Functions grid: a quarter, three tenths and the rest of (width - 36).
QList<int> functionColumns(int gridWidth);
// Question types grid: a quarter and three quarters of (width - 36).
QList<int> questionTypeColumns(int gridWidth);

}
