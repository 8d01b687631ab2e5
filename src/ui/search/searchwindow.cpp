/*
 * Runs a search dialog: the window lists items, narrows them as text is typed and reports one
 * choice or a cancellation through virtual methods. showEvent has the subclass fill its items and
 * then calls refilter, which asks for the visible ones and puts them in the model. Enter, a double
 * click and OK all meet in confirm, which checks, stores the result and accepts. Cancelling or
 * closing the window ends in done, which reports the cancellation first.
 */
#include "ui/search/searchwindow.h"

#include "ui/common/dialogstyle.h"
#include "ui/common/uiprompts.h"
#include "core/search/searchitemmodel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

SearchWindow::SearchWindow(const QString &formName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Быстрый переход"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    DialogStyle::applyFont(this);

    auto *top = new QWidget(this);
    auto *caption = new QLabel(QStringLiteral("Строка поиска:"), top);
    m_edit = new QLineEdit(top);
    m_edit->setObjectName(QStringLiteral("edSearch"));
    caption->setBuddy(m_edit);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->addWidget(caption);
    topLayout->addWidget(m_edit, 1);

    m_model = new SearchItemModel(this);
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("vst"));
    m_list->setModel(m_model);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAllColumnsShowFocus(true);

    auto *bottom = new QWidget(this);
    m_count = new QLabel(bottom);
    m_count->setObjectName(QStringLiteral("Label2"));
    m_ok = new QPushButton(QStringLiteral("ОК"), bottom);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), bottom);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter belongs to the list's focused item, never to whichever button has the focus.
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->addWidget(m_count, 1);
    bottomLayout->addWidget(m_ok);
    bottomLayout->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(m_list, 1);
    layout->addWidget(bottom);

    resize(644, 403);
    DialogStyle::centreOnScreen(this);

    m_edit->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, &SearchWindow::refilter);
    // The selection model is created by setModel, so these connections have to come after it.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &SearchWindow::updateOk);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SearchWindow::updateOk);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &SearchWindow::confirm);
    connect(m_ok, &QPushButton::clicked, this, &SearchWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    updateOk();
}

// accept and reject both arrive here, as does closing the window, so cancelled is called from one
// place for every ending but Accepted.
void SearchWindow::done(int result)
{
    if (result != Accepted)
        cancelled();
    QDialog::done(result);
}

void SearchWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for instance after minimising; the items and
    // focus then stay as they are.
    if (event->spontaneous())
        return;
    m_edit->setFocus();
    m_list->setUpdatesEnabled(false);
    fillItems();
    m_list->setUpdatesEnabled(true);
    refilter();
}

void SearchWindow::refilter()
{
    m_list->setUpdatesEnabled(false);
    const QList<SearchItem> visible = visibleItems(m_edit->text());
    m_model->setItems(visible);
    m_list->setUpdatesEnabled(true);
    // Called directly, since replacing the items need not bring a selection signal.
    updateOk();
    m_count->setText(QStringLiteral("Найдено элементов: ") + QString::number(visible.size()));
}

void SearchWindow::updateOk()
{
    // Rows are counted rather than a selection required, because chosenIndex falls back to the
    // first row.
    m_ok->setEnabled(m_model->rowCount() > 0);
}

// The focused item, or the first one listed when none is: typing until one match is left and
// pressing Enter takes that match.
QModelIndex SearchWindow::chosenIndex() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current : m_model->index(0, 0);
}

void SearchWindow::confirm()
{
    const QModelIndex current = chosenIndex();
    // Enter on an empty list gets here although OK is disabled, and does nothing.
    if (!current.isValid())
        return;
    const QString message = checkResult();
    if (!message.isEmpty()) {
        UiPrompts prompts;
        prompts.warning(QApplication::applicationDisplayName(), message);
        return;
    }
    // Stored before accept, so the result is in place when exec returns. A refused choice returned
    // above and leaves the window open for another.
    setResult(m_model->item(current.row()));
    accept();
}

void SearchWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter typed in the edit or the list travels up to the dialog; it ends here so that QDialog
    // does not look for a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Down starts at the first row, whichever was current before, and is consumed even when
        // the list is empty.
        if (watched == m_edit && key == Qt::Key_Down) {
            const QModelIndex first = m_model->index(0, 0);
            if (first.isValid()) {
                m_list->selectionModel()->setCurrentIndex(
                    first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                m_list->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        // With no current item row() is -1, so Up then stays with the list.
        if (watched == m_list && key == Qt::Key_Up && m_list->currentIndex().row() == 0) {
            m_edit->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
