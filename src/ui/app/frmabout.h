#pragma once

#include "core/workspace/programinfo.h"

#include <QDialog>

// "О программе": the version, the database's path and the libraries, in text an author can
// select and copy into a report of a problem.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(const ProgramInfo &info, QWidget *parent = nullptr);
};
