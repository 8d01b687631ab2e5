#pragma once

#include <QWidget>
#include <memory>

namespace Ui { class GroupContentPage; }
struct GroupPageState;

// The content page of a group, and of a question in it: the group's properties (Panel3) at the
// top, its questions below them. A question node shows the page without the properties.
class GroupContentPage : public QWidget
{
    Q_OBJECT
public:
    explicit GroupContentPage(QWidget *parent = nullptr);
    ~GroupContentPage() override;

    void setPropertiesVisible(bool visible);
    void showProperties(const GroupPageState &state);

signals:
    // The properties are to be stored as they stand (one of their editors was left).
    void saveRequested(const QString &title, const QString &instruction, bool canExit);

private:
    std::unique_ptr<Ui::GroupContentPage> ui;
};
