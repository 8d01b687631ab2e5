#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct CommunityComboState;
struct GroupPageState;

// The group's properties at the top of the group page. Whenever one of its three editors loses
// the focus it asks for a save, changed or not.
class GroupPropertiesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GroupPropertiesPanel(QWidget *parent = nullptr);

    void showState(const GroupPageState &state);
    // The community box: its items and the chosen one, as shown and to show.
    CommunityComboState communityCombo() const;
    void showCommunityCombo(const CommunityComboState &combo);

    QString title() const;
    QString instruction() const;
    bool canExit() const;
    // The three values stand as the state gives them.
    bool shows(const GroupPageState &state) const;

signals:
    // The person changed one of the three values (a value set by the program is no change).
    void edited();
    // BitBtn2's action: store the panel.
    void saveRequested();
    // BitBtn1, "Дерево общности", was pressed.
    void communityTreeRequested();
    // The person chose an item of the community box (a choice made by the program is not one).
    void communityChosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *Label1;
    QLineEdit *edtGroupCaption;
    QLineEdit *edtGroupInstruction;
    QCheckBox *cbGroupCanExit;
    QLabel *Label3;
    QComboBox *cbGroupCommunity;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
};
