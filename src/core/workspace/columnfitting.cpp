/*
 * Divides a given grid width into fixed and proportional column widths.
 */
#include "core/workspace/columnfitting.h"

namespace ColumnFitting {

QList<int> scalesColumns(int gridWidth)
{
    // Width 1001 leaves 823, so 411 each and 962 in all.
    const int half = (gridWidth - 178) / 2;
    return {half, half, 140};
}

QList<int> functionColumns(int gridWidth)
{
    const int w = gridWidth - 36;
    return {int(w * 0.25), int(w * 0.3), int(w * 0.45)};
}

QList<int> questionTypeColumns(int gridWidth)
{
    const int w = gridWidth - 36;
    return {int(w * 0.25), int(w * 0.75)};
}

}
