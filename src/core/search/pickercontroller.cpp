#include "pickercontroller.h"

void PickerController::Fill()
{
    LoadItems();
}

void PickerController::SetResult(int key, int tag, const QString &text)
{
    Q_UNUSED(tag);
    ResultKey = key;
    ResultText = text;
}

void PickerController::Cancelled()
{
}

void PickerController::CheckResult(QString &message)
{
    message.clear();
}
