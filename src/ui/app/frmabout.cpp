/*
 * Builds the whole dialog in its constructor: a title with the version, a read-only text of the
 * program's details and a close button.
 */
#include "ui/app/frmabout.h"

#include "ui/common/dialogstyle.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(const ProgramInfo &info, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    DialogStyle::applyFont(this);

    auto *title = new QLabel(QStringLiteral("Квизмара %1").arg(info.version), this);
    title->setObjectName(QStringLiteral("lblVersion"));
    // pixelSize() is -1 for a font set in points, so both units are handled, each growing 1.4
    // times: 15 px gives 15 * 7 / 5 = 21. Multiplying first keeps 7 / 5 from being cut to 1.
    QFont bigger = title->font();
    // The dialogs' font is set in pixels.
    if (bigger.pixelSize() > 0)
        bigger.setPixelSize(bigger.pixelSize() * 7 / 5);
    else
        bigger.setPointSizeF(bigger.pointSizeF() * 1.4);
    bigger.setBold(true);
    title->setFont(bigger);

    auto *details = new QPlainTextEdit(info.text(), this);
    details->setObjectName(QStringLiteral("memoInfo"));
    details->setAccessibleName(QStringLiteral("Сведения о программе"));
    details->setReadOnly(true);
    // Must follow setReadOnly(), which sets these flags itself and would drop selection by
    // keyboard.
    details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    details->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setText(QStringLiteral("Закрыть"));
    close->setDefault(true);
    // A Close button has the reject role, so the box reports its click as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(details, 1);
    layout->addWidget(buttons);
    resize(520, 340);
    DialogStyle::centreOnScreen(this);
    close->setFocus();
}
