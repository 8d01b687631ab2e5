#pragma once

#include "core/flow/flowlayout.h"
#include "core/flow/flowmapgraph.h"
#include "core/flow/flowmodel.h"

#include <QWidget>

#include <optional>

class FlowMapScene;
class FlowMapView;
class Prompts;
class QComboBox;
class QLabel;

// "Карта переходов": the branching map of the whole test or of one target, laid out by
// Graphviz, with zoom and pan, a legend that says what the dashed arrows are, and saving as SVG
// or PNG. A double click on a group asks the main window to focus it in the scheme tree.
class FlowMapWindow : public QWidget
{
    Q_OBJECT
public:
    // A test with more groups than this opens on its first target: Graphviz takes seconds over
    // thousands of boxes whose jumps cross, and nobody reads them at once. The whole test stays
    // a choice.
    static constexpr size_t LargestOpeningMap = 600;

    // Asks where to save, and tells what failed, through prompts.
    FlowMapWindow(FlowModel model, Prompts &prompts, QWidget *parent = nullptr);
    ~FlowMapWindow() override;

    // The whole test for an empty name, else the target of that name.
    void showTarget(const QString &targetName);
    QString shownTarget() const;

    const FlowMapGraph &graph() const { return *m_graph; }
    FlowMapView *view() const { return m_view; }
    FlowMapScene *scene() const { return m_scene; }

    // Writes the picture: SVG for a name ending in ".svg", PNG otherwise. Throws OperationError.
    void saveTo(const QString &path) const;

signals:
    // A double click on a group of the scheme: its key and its target's.
    void groupActivated(int groupKey, int targetKey);

private:
    void chooseTarget(int row);
    void saveAs();

    FlowModel m_model;
    Prompts &m_prompts;
    std::optional<FlowMapGraph> m_graph;
    QComboBox *m_targets = nullptr;
    QLabel *m_status = nullptr;
    FlowMapView *m_view = nullptr;
    FlowMapScene *m_scene = nullptr;
};
