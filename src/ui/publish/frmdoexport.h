#pragma once

class QWidget;

// The export dialog; see Prompts::ExecuteExportDialog.
bool ExecuteExportDialog(bool &putToFtp, QWidget *parent);
