#pragma once

class QWidget;
namespace Ui { class TfrmMain; }

// The three panels of the navigation bar, in the order they stand.
enum NavPanel { PanelDictionaries = 0, PanelContent = 1, PanelScheme = 2 };

// Shows that page of the main window's client area and hides the others.
void showClientPage(Ui::TfrmMain &ui, QWidget *page);
