/*
 * Puts the branching map in a window with a target list, zoom buttons, a legend and a status line.
 * Choosing a row runs chooseTarget, which rebuilds m_graph from the model, lays it out, draws it
 * and counts the groups for the status line. Double clicks and saving then work from that same
 * m_graph, so the node numbers reported by the view refer to the graph last built. Saving asks for
 * a path through the prompts and writes either SVG or PNG; saveTo throws OperationError, which
 * saveAs shows.
 */
#include "ui/flow/flowmapwindow.h"

#include "ui/common/dialogstyle.h"

#include "ui/flow/flowmapscene.h"
#include "ui/flow/flowmapview.h"

#include "core/prompts/prompts.h"
#include "core/store/databaseerror.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

QString legend()
{
    return QStringLiteral(
        "Сплошная стрелка — переход по ответу: число на ней — сколько ответов ведут по ней, сами ответы — во "
        "всплывающей подсказке. Пунктирная стрелка — переход к следующей группе той же цели по порядку: так "
        "редактор читает ответ без перехода или вопрос без ответов; веб-прохождение теста этого не обещает. "
        "Красным показаны группы, до которых нет пути от начала теста, и переходы в группы, которых нет. "
        "Двойная рамка — группа, где можно закончить тест. Двойной щелчок по группе выделяет её в дереве схемы; "
        "Ctrl и колесо мыши меняют масштаб, перетаскивание сдвигает карту.");
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}

// The model is taken over by the window, while prompts is kept by reference and must outlive it.
FlowMapWindow::FlowMapWindow(FlowModel model, Prompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_model(std::move(model))
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmFlowMap"));
    setWindowTitle(QStringLiteral("Карта переходов"));
    resize(900, 650);
    // A small screen gets the window whole, as every other window of the editor.
    DialogStyle::centreOnScreen(this);

    m_targets = new QComboBox(this);
    m_targets->setObjectName(QStringLiteral("cbTarget"));
    m_targets->addItem(QStringLiteral("Весь тест"), QString());
    // The list shows the text and the name, but the name alone is kept as the row's data;
    // showTarget and chooseTarget go by that data.
    for (const FlowTarget &t : m_model.targets())
        m_targets->addItem(t.text.simplified() + QStringLiteral(" (") + t.name + QLatin1Char(')'), t.name);
    m_targets->setMinimumContentsLength(30);

    auto *zoomIn = button(QStringLiteral("Крупнее"), "btnZoomIn", this);
    auto *zoomOut = button(QStringLiteral("Мельче"), "btnZoomOut", this);
    auto *fit = button(QStringLiteral("Целиком"), "btnFit", this);
    auto *save = button(QStringLiteral("Сохранить…"), "btnSave", this);

    auto *tools = new QHBoxLayout;
    auto *targetLabel = new QLabel(QStringLiteral("Показать:"), this);
    targetLabel->setBuddy(m_targets);
    tools->addWidget(targetLabel);
    tools->addWidget(m_targets, 1);
    for (QPushButton *b : {zoomIn, zoomOut, fit, save})
        tools->addWidget(b);

    auto *legendLabel = new QLabel(legend(), this);
    legendLabel->setObjectName(QStringLiteral("lblLegend"));
    legendLabel->setWordWrap(true);

    m_scene = new FlowMapScene(this);
    m_view = new FlowMapView(this);
    m_view->setObjectName(QStringLiteral("gvMap"));
    // A view does not own its scene; the scene is deleted with the window, its parent.
    m_view->setScene(m_scene);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(legendLabel);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);

    // The two factors are inverses, 1.25 × 0.8 = 1, so one step in and one step out restore the
    // zoom unless a limit was hit.
    connect(zoomIn, &QPushButton::clicked, this, [this] { m_view->zoomBy(1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { m_view->zoomBy(0.8); });
    connect(fit, &QPushButton::clicked, m_view, &FlowMapView::fitWhole);
    connect(save, &QPushButton::clicked, this, &FlowMapWindow::saveAs);
    connect(m_view, &FlowMapView::nodeActivated, this, [this](int node) {
        const FlowMapGraph::Node &n = m_graph->nodes().at(size_t(node));
        // A node with a zero group key has no group to select, so a double click on it emits
        // nothing. The scene shows the pointing hand by the same test.
        if (n.groupKey)
            emit groupActivated(n.groupKey, n.targetKey);
    });

    // A large test opens on its first target, row 1, since a layout of the whole test takes long;
    // without targets there is only row 0.
    const bool large = m_model.groups().size() > LargestOpeningMap && !m_model.targets().empty();
    m_targets->setCurrentIndex(large ? 1 : 0);
    // Called by hand because row 0 is already current and setting it again emits no signal. The
    // connection comes afterwards, so that opening at row 1 does not draw the map twice.
    chooseTarget(m_targets->currentIndex());
    connect(m_targets, &QComboBox::currentIndexChanged, this, &FlowMapWindow::chooseTarget);
}

FlowMapWindow::~FlowMapWindow() = default;

void FlowMapWindow::showTarget(const QString &targetName)
{
    const int row = m_targets->findData(targetName);
    // A name that is not in the list leaves the shown map alone. A new row redraws it through
    // currentIndexChanged.
    if (row >= 0)
        m_targets->setCurrentIndex(row);
}

QString FlowMapWindow::shownTarget() const
{
    return m_targets->currentData().toString();
}

void FlowMapWindow::chooseTarget(int row)
{
    const QString name = m_targets->itemData(row).toString();
    // The graph is replaced before the layout, which is computed from it; nodes of the earlier
    // graph must not be used after this.
    m_graph.emplace(m_model, name);
    try {
        const FlowLayout layout = FlowLayout::compute(*m_graph);
        m_scene->draw(*m_graph, layout);
    } catch (const OperationError &e) {
        // When the layout fails, the earlier map is removed and the reason takes the place of the
        // counts.
        m_scene->clear();
        m_status->setText(e.text());
        return;
    }
    // The zoom and fit of the earlier map are not carried over to the new one.
    m_view->setTransform(QTransform());
    m_view->showOpening();
    int unreachable = 0, missing = 0;
    for (const FlowMapGraph::Node &n : m_graph->nodes()) {
        unreachable += n.unreachable ? 1 : 0;
        missing += n.missing ? 1 : 0;
    }
    QString status = QStringLiteral("Групп на карте: %1; недостижимых: %2; переходов в несуществующие группы: %3")
                         .arg(m_graph->nodes().size() - size_t(missing))
                         .arg(unreachable)
                         .arg(missing);
    // Row 0 is the whole test, so the hint about it appears only while a single target of a large
    // test is shown.
    if (row > 0 && m_model.groups().size() > LargestOpeningMap)
        status += QStringLiteral(". Тест велик для одной карты: «Весь тест» в списке покажет всё, но строится долго");
    m_status->setText(status);
}

void FlowMapWindow::saveTo(const QString &path) const
{
    QByteArray bytes;
    // The suffix decides, in any case of letters: ".SVG" is written as SVG, and every other name,
    // even one without a suffix, as PNG. SVG is made from the graph, PNG from the drawn scene.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        bytes = FlowLayout::svg(*m_graph);
    } else {
        const QRectF area = m_scene->sceneRect();
        QImage image(area.size().toSize(), QImage::Format_ARGB32);
        // QImage is null when its size is not valid or its memory cannot be had, and nothing could
        // be painted on it.
        if (image.isNull())
            throw OperationError(QStringLiteral("Карта слишком велика для рисунка PNG; сохраните её в SVG"));
        // A new image holds undefined pixels, and the scene paints no background of its own.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // The scene starts at negative coordinates because of its margin; this maps its top left
        // corner to the image's (0, 0).
        m_scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
        painter.end();
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure at
        // any of these steps leaves an existing file as it was.
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
            throw OperationError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
        return;
    }
    QSaveFile file(path);
    // A short write counts as a failure too, so a truncated file is never committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OperationError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
}

void FlowMapWindow::saveAs()
{
    const QString path = m_prompts.saveFileName(QStringLiteral("Сохранить карту переходов"),
                                                QStringLiteral("Рисунок SVG|*.svg|Рисунок PNG|*.png"),
                                                QStringLiteral("карта.svg"));
    // An empty path means the dialog was cancelled; nothing is written and no error is shown.
    if (path.isEmpty())
        return;
    try {
        saveTo(path);
    } catch (const OperationError &e) {
        m_prompts.commandError(e.text());
    }
}
