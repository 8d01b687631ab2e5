/*
 * Keeps one memo in step with two texts, male and female, as the radio buttons change.
 */
#include "ui/questions/genderswitch.h"

#include "core/questions/genderedtexts.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace GenderSwitch {

void bind(QRadioButton *male, QRadioButton *female, QPlainTextEdit *memo, std::function<GenderedTexts *()> texts)
{
    const auto switchTo = [memo, texts](bool toFemale) {
        GenderedTexts *open = texts();
        if (!open)
            return;
        // Must precede the switch: setMemo stores into the text shown now, so the reverse order
        // would put the male wording into the female text.
        open->setMemo(memo->toPlainText());
        if (toFemale)
            open->showFemale();
        else
            open->showMale();
        memo->setPlainText(open->memo());
    };
    QObject::connect(male, &QRadioButton::toggled, memo, [switchTo](bool on) {
        // One click toggles both buttons; only the one turned on acts, so the switch runs once.
        if (on)
            switchTo(false);
    });
    QObject::connect(female, &QRadioButton::toggled, memo, [switchTo](bool on) {
        if (on)
            switchTo(true);
    });
}

void show(const GenderedTexts &texts, QRadioButton *male, QRadioButton *female, QPlainTextEdit *memo)
{
    {
        // Without the blockers, setChecked could run switchTo and store the memo's old content
        // into the newly opened texts.
        const QSignalBlocker maleBlocker(male);
        const QSignalBlocker femaleBlocker(female);
        (texts.femaleShown() ? female : male)->setChecked(true);
    }
    memo->setPlainText(texts.memo());
}

}
