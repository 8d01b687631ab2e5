#pragma once

#include <QWidget>
#include <memory>

namespace Ui { class GroupContentPage; }
struct CommunityComboState;
struct GroupPageState;
class QuestionEditorPane;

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
    // The properties stand as the state gives them (nothing typed since differs).
    bool shows(const GroupPageState &state) const;
    // Asks for the properties to be stored when the person changed any of them since they were
    // shown or last stored; leaving the page by a click that takes no focus (a toolbar button, a
    // hot key, the navigation bar, the close box) goes through here.
    void storeEdits();
    // The person changed a property since it was shown or last stored.
    bool hasEdits() const { return m_edited; }

    // The group's questions: the question tree with its toolbar, menu and keys.
    QuestionEditorPane *questionPane() const;

    CommunityComboState communityCombo() const;
    void showCommunityCombo(const CommunityComboState &combo);

signals:
    // The properties are to be stored as they stand (one of their editors was left).
    void saveRequested(const QString &title, const QString &instruction, bool canExit);
    // "Дерево общности" was pressed.
    void communityTreeRequested();
    // The person chose another community in the box.
    void communityChosen();

private:
    void requestSave();

    std::unique_ptr<Ui::GroupContentPage> ui;
    bool m_edited = false;
};
