/*
 * Runs a trial walk through a test in a dialog: widgets hand each choice to one Walk object, and
 * what the window shows is read back from it. Moving, finishing or changing the gender goes
 * through buildGroup(), which makes the question widgets afresh and ends in refresh(). A choice
 * within a group calls refresh() alone, so the widget in use survives while the next step,
 * buttons, path and assignments are recomputed. The constructor has to create all member widgets
 * before its closing buildGroup(), because both functions use those pointers unchecked.
 */
#include "ui/flow/walkwindow.h"

#include "ui/common/dialogstyle.h"

#include "core/flow/walkreport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// What the author sees of an option beyond its text: where it leads and what it sets.
QString optionHint(const WalkOption &option)
{
    // Blank fields are left out: goTo "12" with scale "A" gives "Переход: 12; Шкала: A", and an
    // option with none of the three gives an empty string, hence no tooltip.
    QStringList parts;
    if (!option.goTo.trimmed().isEmpty())
        parts << QStringLiteral("Переход: %1").arg(option.goTo.trimmed());
    if (!option.ifchecked.trimmed().isEmpty())
        parts << QStringLiteral("Расчет: %1").arg(option.ifchecked.trimmed());
    if (!option.scale.trimmed().isEmpty())
        parts << QStringLiteral("Шкала: %1").arg(option.scale.trimmed());
    return parts.join(QStringLiteral("; "));
}

QLabel *wrapped(const QString &text, QWidget *parent)
{
    // The text format is set to plain because a QLabel otherwise detects rich text by itself, and
    // a title containing something like "<b>" would lose those characters.
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}

WalkWindow::WalkWindow(const WalkCourse &course, QWidget *parent)
    : QDialog(parent), m_walk(course)
{
    setObjectName(QStringLiteral("frmWalk"));
    setWindowTitle(QStringLiteral("Пробное прохождение"));
    resize(900, 600);
    // A small screen gets the window whole, as every other window of the editor.
    DialogStyle::centreOnScreen(this);

    auto *genderRow = new QHBoxLayout;
    genderRow->addWidget(new QLabel(QStringLiteral("Пол респондента:"), this));
    m_male = new QRadioButton(QStringLiteral("&мужской"), this);
    m_male->setObjectName(QStringLiteral("rbMale"));
    m_female = new QRadioButton(QStringLiteral("&женский"), this);
    m_female->setObjectName(QStringLiteral("rbFemale"));
    // Checked before the toggled signals are connected; otherwise this could reach buildGroup()
    // while m_pages and the other widgets are still null.
    m_male->setChecked(true);
    genderRow->addWidget(m_male);
    genderRow->addWidget(m_female);
    genderRow->addStretch();
    // Switching the gender makes both radio buttons emit toggled, one with false and one with
    // true. Acting on true alone gives one setGender() call per switch.
    connect(m_male, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setGender(Walk::Gender::Male);
    });
    connect(m_female, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setGender(Walk::Gender::Female);
    });

    // The group page: title, instruction, the questions, and where "Далее" leads.
    auto *groupPage = new QWidget(this);
    auto *groupLayout = new QVBoxLayout(groupPage);
    m_group = wrapped(QString(), groupPage);
    m_group->setObjectName(QStringLiteral("lblGroup"));
    QFont bold = m_group->font();
    bold.setBold(true);
    m_group->setFont(bold);
    m_instruction = wrapped(QString(), groupPage);
    m_instruction->setObjectName(QStringLiteral("lblInstruction"));
    m_questions = new QScrollArea(groupPage);
    m_questions->setObjectName(QStringLiteral("sbQuestions"));
    // Lets the scroll area resize the page to its own width, so wrapped captions and question
    // boxes follow the window.
    m_questions->setWidgetResizable(true);
    m_next = wrapped(QString(), groupPage);
    m_next->setObjectName(QStringLiteral("lblNext"));
    groupLayout->addWidget(m_group);
    groupLayout->addWidget(m_instruction);
    groupLayout->addWidget(m_questions, 1);
    groupLayout->addWidget(m_next);

    auto *resultsPage = new QWidget(this);
    auto *resultsLayout = new QVBoxLayout(resultsPage);
    resultsLayout->addWidget(new QLabel(QStringLiteral("Что увидит респондент"), resultsPage));
    m_results = new QPlainTextEdit(resultsPage);
    m_results->setObjectName(QStringLiteral("txtResults"));
    m_results->setReadOnly(true);
    m_results->setAccessibleName(QStringLiteral("Результаты"));
    resultsLayout->addWidget(m_results, 1);

    m_pages = new QStackedWidget(this);
    // The order matters: buildGroup() selects these pages by number, 0 for the group and 1 for the
    // results.
    m_pages->addWidget(groupPage);
    m_pages->addWidget(resultsPage);

    // The side panel: the way so far and what it assigned.
    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    auto *pathLabel = new QLabel(QStringLiteral("&Путь"), side);
    m_path = new QListWidget(side);
    m_path->setObjectName(QStringLiteral("lstPath"));
    m_path->setAccessibleName(QStringLiteral("Путь"));
    pathLabel->setBuddy(m_path);
    auto *assignmentsLabel = new QLabel(QStringLiteral("&Присвоения"), side);
    m_assignments = new QListWidget(side);
    m_assignments->setObjectName(QStringLiteral("lstAssignments"));
    m_assignments->setAccessibleName(QStringLiteral("Присвоения"));
    assignmentsLabel->setBuddy(m_assignments);
    sideLayout->addWidget(pathLabel);
    sideLayout->addWidget(m_path, 1);
    sideLayout->addWidget(assignmentsLabel);
    sideLayout->addWidget(m_assignments, 1);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_pages);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    m_btnBack = new QPushButton(QStringLiteral("&Назад"), this);
    m_btnBack->setObjectName(QStringLiteral("btnBack"));
    m_btnNext = new QPushButton(QStringLiteral("&Далее"), this);
    m_btnNext->setObjectName(QStringLiteral("btnNext"));
    m_btnFinish = new QPushButton(QStringLiteral("&Завершить"), this);
    m_btnFinish->setObjectName(QStringLiteral("btnFinish"));
    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    // A push button in a dialog is auto-default unless told otherwise. With this off, Enter does
    // not fall to closing the window when refresh() has made neither "Далее" nor "Завершить" the
    // default.
    close->setAutoDefault(false);
    connect(m_btnBack, &QPushButton::clicked, this, &WalkWindow::goBack);
    connect(m_btnNext, &QPushButton::clicked, this, &WalkWindow::goNext);
    connect(m_btnFinish, &QPushButton::clicked, this, &WalkWindow::finishWalk);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnBack);
    buttons->addStretch();
    buttons->addWidget(m_btnNext);
    buttons->addWidget(m_btnFinish);
    buttons->addWidget(close);

    auto *rule = wrapped(ruleText(), this);
    rule->setObjectName(QStringLiteral("lblRule"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(genderRow);
    layout->addWidget(splitter, 1);
    layout->addWidget(rule);
    layout->addLayout(buttons);

    // Comes last because it fills the labels, lists and buttons created above and sets their first
    // enabled state.
    buildGroup();
}

// The rules described here are applied by Walk, not by this window, so a change in how jumps are
// picked or scales are counted needs this text changed with it.
QString WalkWindow::ruleText()
{
    return QStringLiteral("Когда выбрано несколько ответов с переходом, действует переход первого из них по порядку "
                          "вопросов. Без перехода прохождение идёт к следующей группе той же цели (пунктир на карте): "
                          "так тест читает редактор, сервер этого не обещает. Значение шкалы здесь — число выбранных "
                          "ответов с этой шкалой (у ответа со значением — введённое число), а число, присвоенное "
                          "шкале в «Расчете», его заменяет; сервер считает шкалы своим кодом. В базу ничего не "
                          "записывается.");
}

void WalkWindow::setGender(Walk::Gender gender)
{
    // An unchanged gender keeps the current widgets. A real change needs a full rebuild, since
    // question and option texts are chosen by gender when their widgets are made.
    if (m_walk.gender() == gender)
        return;
    m_walk.setGender(gender);
    buildGroup();
}

// The group the walk stands in, its widgets made afresh from the walk's choices.
void WalkWindow::buildGroup()
{
    // A finished walk shows the results, but the group page behind it is still rebuilt, so it is
    // up to date when goBack() reopens the walk.
    m_pages->setCurrentIndex(m_walk.finished() ? 1 : 0);
    // Made without a parent because setWidget() below takes ownership and deletes the previous
    // page. The callers act on buttons outside that page, so no widget is deleted while handling
    // its own signal.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // A walk that has not started has no current group, so currentGroup() must not be asked here.
    // The page stays empty and refresh() still sets the buttons.
    if (!m_walk.started()) {
        m_group->setText(QStringLiteral("В тесте нет групп"));
        m_instruction->clear();
    } else {
        const WalkGroup &group = m_walk.currentGroup();
        QString title = QStringLiteral("Группа %1").arg(group.id);
        if (!group.title.trimmed().isEmpty())
            title += QStringLiteral(": ") + group.title.trimmed();
        if (group.testend)
            title += QStringLiteral(" (здесь можно завершить тест)");
        m_group->setText(title);
        m_instruction->setText(group.instruction);
        m_instruction->setVisible(!group.instruction.trimmed().isEmpty());
        // Holds the caption of the previous question, so neighbours sharing a caption show it
        // once. Captions A, A, empty, A are printed above the first and the fourth question, since
        // the empty one resets the comparison.
        QString list;
        for (int q = 0; q < group.questions.size(); ++q) {
            const WalkQuestion &question = group.questions.at(q);
            if (!question.listMale.isEmpty() && question.listMale != list) {
                QLabel *caption = wrapped(question.listMale, page);
                QFont bold = caption->font();
                bold.setBold(true);
                caption->setFont(bold);
                layout->addWidget(caption);
            }
            list = question.listMale;
            addQuestion(page, q);
        }
    }
    layout->addStretch();
    // The layout is filled before the page is handed over, as QScrollArea expects; the old page
    // and its question widgets are destroyed here.
    m_questions->setWidget(page);
    refresh();
}

// Adds one question to the page, with widgets preset from the walk. The page must already have a
// layout, and q is a zero-based index into the current group, while object names count from one: q
// = 0 gives "question1".
void WalkWindow::addQuestion(QWidget *page, int q)
{
    const WalkQuestion &question = m_walk.currentGroup().questions.at(q);
    const QString text = m_walk.text(question.male, question.female);
    auto *box = new QGroupBox(text, page);
    box->setObjectName(QStringLiteral("question%1").arg(q + 1));
    box->setAccessibleName(text);
    auto *layout = new QVBoxLayout(box);
    page->layout()->addWidget(box);
    const Walk::Kind kind = Walk::kind(question.type);
    auto optionText = [this](const WalkOption &o) { return m_walk.text(o.male, o.female); };
    auto name = [](int option) { return QStringLiteral("option%1").arg(option + 1); };

    switch (kind) {
    case Walk::Kind::Single:
    case Walk::Kind::Multiple: {
        // Not exclusive: the walk decides, and a one-choice question's buttons follow it.
        auto *buttons = new QButtonGroup(box);
        // Radio buttons under one parent normally exclude each other, but buttons in a group
        // follow the group's setting. So a click on a checked radio button can uncheck it and
        // reach the handler below as false.
        buttons->setExclusive(false);
        for (int o = 0; o < question.options.size(); ++o) {
            // The walk has its own option numbers, which are what the handlers pass to it.
            // optionOf() turns question and position into such a number, and nextText() goes the
            // other way with optionAt().
            const int option = m_walk.optionOf(q, o);
            const WalkOption &walkOption = question.options.at(o);
            QAbstractButton *button = kind == Walk::Kind::Single
                                          ? static_cast<QAbstractButton *>(new QRadioButton(optionText(walkOption), box))
                                          : new QCheckBox(optionText(walkOption), box);
            button->setObjectName(name(option));
            button->setToolTip(optionHint(walkOption));
            // Set before the signal is connected, so restoring an earlier choice is not reported
            // to the walk as a new one.
            button->setChecked(m_walk.isChosen(option));
            buttons->addButton(button, option);
            layout->addWidget(button);
            // The walk may refuse the choice or drop another one, so all the buttons, the clicked
            // one included, are set again from isChosen() after it has been told.
            connect(button, &QAbstractButton::toggled, this, [this, option, buttons](bool on) {
                m_walk.setChosen(option, on);
                for (QAbstractButton *other : buttons->buttons()) {
                    // Without the blocker, each button whose state changes here would emit toggled
                    // and enter this handler again.
                    const QSignalBlocker quiet(other);
                    other->setChecked(m_walk.isChosen(buttons->id(other)));
                }
                refresh();
            });
        }
        break;
    }
    case Walk::Kind::List: {
        auto *combo = new QComboBox(box);
        combo->setObjectName(QStringLiteral("list%1").arg(q + 1));
        combo->setAccessibleName(text);
        // Takes index 0 for "nothing chosen", so real options start at index 1; its -1 is never
        // passed to the walk, as the handler's loop starts at 1 too.
        combo->addItem(QString(), -1);
        for (int o = 0; o < question.options.size(); ++o) {
            const int option = m_walk.optionOf(q, o);
            combo->addItem(optionText(question.options.at(o)), option);
            // The hint belongs to the item just added, which is the last one, and appears in the
            // opened list rather than on the combo box itself.
            combo->setItemData(combo->count() - 1, optionHint(question.options.at(o)), Qt::ToolTipRole);
            if (m_walk.isChosen(option))
                combo->setCurrentIndex(combo->count() - 1);
        }
        layout->addWidget(combo);
        // Each option is told its state anew, so the former choice needs no remembering. With
        // three options and index 2, the walk gets false for item 1, true for item 2 and false for
        // item 3; index 0 gives false for all three.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int index) {
            // The empty first item takes the choice back.
            for (int i = 1; i < combo->count(); ++i)
                m_walk.setChosen(combo->itemData(i).toInt(), i == index);
            refresh();
        });
        break;
    }
    case Walk::Kind::ListMultiple: {
        auto *list = new QListWidget(box);
        list->setObjectName(QStringLiteral("list%1").arg(q + 1));
        list->setAccessibleName(text);
        for (int o = 0; o < question.options.size(); ++o) {
            const int option = m_walk.optionOf(q, o);
            auto *item = new QListWidgetItem(optionText(question.options.at(o)), list);
            // The item carries the walk's option number, because itemChanged passes the item
            // alone.
            item->setData(Qt::UserRole, option);
            item->setToolTip(optionHint(question.options.at(o)));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(m_walk.isChosen(option) ? Qt::Checked : Qt::Unchecked);
        }
        layout->addWidget(list);
        // Connected after the list is filled, since setting the data, tooltip or check state of an
        // item emits itemChanged as well.
        connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
            m_walk.setChosen(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
            refresh();
        });
        break;
    }
    case Walk::Kind::Value:
    case Walk::Kind::ValueBar: {
        auto *form = new QFormLayout;
        layout->addLayout(form);
        const QPair<int, int> range = Walk::barRange(question.type);
        // A question without options still asks for its value; nothing but the screen keeps it.
        const int count = int(std::max<qsizetype>(1, question.options.size()));
        // Runs once even for a question without options, so below o may have no option behind it.
        for (int o = 0; o < count; ++o) {
            // A negative number means there is no option at this position; options.at(o) may be
            // read only after checking for that.
            const int option = m_walk.optionOf(q, o);
            const QString label = option >= 0 ? optionText(question.options.at(o)) : QString();
            QWidget *editor = nullptr;
            if (kind == Walk::Kind::Value) {
                auto *edit = new QLineEdit(m_walk.value(option), box);
                // textEdited comes from the user's typing and not from setText(). Each keystroke
                // passes the text to the walk as it stands, without checking that it is a number.
                connect(edit, &QLineEdit::textEdited, this, [this, option](const QString &value) {
                    m_walk.setValue(option, value);
                    refresh();
                });
                editor = edit;
            } else {
                auto *bar = new QWidget(box);
                auto *row = new QHBoxLayout(bar);
                row->setContentsMargins(0, 0, 0, 0);
                auto *slider = new QSlider(Qt::Horizontal, bar);
                auto *spin = new QSpinBox(bar);
                // The ranges have to come before the values: both widgets start with 0 to 99 and
                // would cut a stored 150 down to 99.
                slider->setRange(range.first, range.second);
                spin->setRange(range.first, range.second);
                // A bar always stands at some value: the low end until it is moved.
                if (option >= 0 && m_walk.value(option).isEmpty())
                    m_walk.setValue(option, QString::number(range.first));
                // Text that is not a number reads as 0, which the widgets then pull into their
                // range.
                const int value = option >= 0 ? m_walk.value(option).toInt() : range.first;
                slider->setValue(value);
                spin->setValue(value);
                spin->setAccessibleName(label.isEmpty() ? text : label);
                slider->setAccessibleName(label.isEmpty() ? text : label);
                // Slider and spin box follow each other without looping, because setting a value
                // already held emits nothing. Moving the slider to 7 sets the spin box to 7, whose
                // signal finds the slider already there. Only the spin box reports to the walk, so
                // a move is stored once, whichever of the two was used.
                connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
                connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
                connect(spin, &QSpinBox::valueChanged, this, [this, option](int v) {
                    m_walk.setValue(option, QString::number(v));
                    refresh();
                });
                row->addWidget(slider, 1);
                row->addWidget(spin);
                editor = bar;
                // Without an option the position stands in for its number, so the single editor of
                // such a question is named "option1".
                spin->setObjectName(name(option < 0 ? o : option));
            }
            if (editor->objectName().isEmpty())
                editor->setObjectName(name(option < 0 ? o : option));
            editor->setAccessibleName(label.isEmpty() ? text : label);
            if (option >= 0)
                editor->setToolTip(optionHint(question.options.at(o)));
            form->addRow(label, editor);
        }
        break;
    }
    }
}

// Puts into words where "Далее" would lead, by asking the walk for its next move without making
// it. The wording depends on the current choices, so refresh() asks again after each of them.
QString WalkWindow::nextText() const
{
    if (!m_walk.started())
        return QString();
    const Walk::Move move = m_walk.nextMove();
    const WalkGroup &current = m_walk.currentGroup();
    switch (move.type) {
    case Walk::Move::Jump: {
        // Finds the question and the option whose jump wins, so the message can quote the answer
        // in the respondent's gender.
        const auto [q, o] = m_walk.optionAt(move.option);
        const WalkOption &option = current.questions.at(q).options.at(o);
        return QStringLiteral("«Далее» ведёт в группу %1: переход ответа «%2».")
            .arg(move.id, m_walk.text(option.male, option.female));
    }
    case Walk::Move::Continue:
        return QStringLiteral("«Далее» ведёт в группу %1: следующую группу цели по порядку (ни один выбранный ответ "
                              "не переходит).")
            .arg(move.id);
    case Walk::Move::Missing:
        return QStringLiteral("Переход в группу %1, которой нет в тесте: дальше не пройти.").arg(move.id);
    // With no move to describe, the reason is worked out below from testend and from whether the
    // group has been answered.
    case Walk::Move::End:
        break;
    }
    // A group that may end the test skips this request, so it offers finishing even when nothing
    // has been chosen.
    if (!current.testend && !m_walk.answered())
        return QStringLiteral("Выберите ответ.");
    return current.testend ? QStringLiteral("Группа последняя в цели: тест можно завершить.")
                           : QStringLiteral("Дальше групп нет: прохождение можно завершить.");
}

void WalkWindow::refresh()
{
    m_next->setText(nextText());
    const bool walking = !m_walk.finished();
    // On the results page "Назад" is enabled whatever canGoBack() says, because there it reopens
    // the walk instead of leaving a group.
    m_btnBack->setEnabled(!walking || m_walk.canGoBack());
    m_btnNext->setEnabled(walking && m_walk.canGoOn());
    m_btnFinish->setEnabled(walking && m_walk.canFinish());
    // Enter follows the walk: it presses "Далее" while that is possible, otherwise "Завершить" if
    // that is enabled.
    m_btnNext->setDefault(m_btnNext->isEnabled());
    m_btnFinish->setDefault(!m_btnNext->isEnabled() && m_btnFinish->isEnabled());

    m_path->clear();
    for (const int group : m_walk.path())
        m_path->addItem(WalkReport::groupLine(m_walk, group));
    // Marks the latest group and scrolls to it. An empty path gives row -1, which means no current
    // row.
    m_path->setCurrentRow(m_path->count() - 1);
    m_assignments->clear();
    // Kept in a named variable so that the object behind current() lives until the loop ends.
    const WalkAssignments assignments = m_walk.assignments();
    for (const WalkAssignments::Assignment &a : assignments.current())
        m_assignments->addItem(WalkAssignments::line(a));
}

// When next() returns false the walk has not moved, and the page stays with its widgets and scroll
// position.
void WalkWindow::goNext()
{
    if (m_walk.next())
        buildGroup();
}

// From the results this returns to the group the walk was finished in, without a step back; from a
// group it takes one step back. The rebuild then picks the page from finished().
void WalkWindow::goBack()
{
    if (m_walk.finished())
        m_walk.reopen();
    else
        m_walk.back();
    buildGroup();
}

void WalkWindow::finishWalk()
{
    m_walk.finish();
    // finish() can leave the walk unfinished; the results are then not written and the group stays
    // on screen.
    if (!m_walk.finished())
        return;
    // The results text is written only here, after the walk has finished, so finishing again after
    // reopening replaces it with the new outcome.
    m_results->setPlainText(WalkReport::resultLines(m_walk).join(QLatin1Char('\n')));
    buildGroup();
}
