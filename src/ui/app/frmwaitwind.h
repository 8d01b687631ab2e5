#pragma once

#include <QString>

// The progress window of countable work, made hidden at start-up and kept for the whole run.
namespace frmWaitU {

// Makes the window (hidden); the start-up sequence calls it once.
void CreateProgressWindow();
void ProgressStart(const QString &caption, int maximum);
void ProgressStep();
void ProgressDone();

}
