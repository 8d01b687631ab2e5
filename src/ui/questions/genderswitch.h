#pragma once

#include <functional>

class GenderedTexts;
class QPlainTextEdit;
class QRadioButton;

// The memo and the two gender buttons of the question and answer dialogs over the texts of the
// dialog that is open.
namespace GenderSwitch {

// Checking a button hands what the memo holds to the texts and shows the other text; texts()
// gives the open dialog's texts, or nullptr while none is open.
void bind(QRadioButton *male, QRadioButton *female, QPlainTextEdit *memo,
          std::function<GenderedTexts *()> texts);

// Shows the texts as they stand: the button of the gender shown, and its text in the memo.
void show(const GenderedTexts &texts, QRadioButton *male, QRadioButton *female, QPlainTextEdit *memo);

}
