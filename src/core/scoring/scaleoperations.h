#pragma once

#include <QString>

class TMotivationController;

// One scale as the scale page, its dialog and the controller pass it around: the key (-1 while
// the scale is not stored) and its eleven texts, one per column of the scales table.
struct RScaleData
{
    int ScaleID = -1;
    QString Name;
    QString Caption;
    QString ScaleType;
    QString Group;
    QString HighMin;
    QString HighMax;
    QString AvgMin;
    QString AvgMax;
    QString LowMin;
    QString LowMax;
    QString ValuesList;
};

namespace ScaleOperations {

// Stores a new scale under the motivation (-1 for none) and refreshes the controller's scales.
void AddScale(TMotivationController &controller, const RScaleData &scale, int motivationKey);

}
