#pragma once

#include "core/flow/walkresults.h"

#include <QList>
#include <QPair>
#include <QString>

// The test as a walk through it needs it: the groups in the order the export writes them, with
// their questions and options in export order, and per target what its results are made of.
struct WalkOption
{
    QString code;
    QString male;
    QString female;
    QString goTo;
    QString ifchecked;
    QString scale;
};

struct WalkQuestion
{
    QString male;
    QString female;
    QString type;
    // The caption of the list the question is a member of; empty for a question of its own.
    QString listMale;
    QList<WalkOption> options;
};

struct WalkGroup
{
    QString id;
    QString title;
    QString instruction;
    bool testend = false;
    // The target the group belongs to; empty for the choice groups "1" and 1101….
    QString target;
    // The next group of the same target in order; -1 after the target's last group and for the
    // choice groups.
    int next = -1;
    QList<WalkQuestion> questions;
};

struct WalkTarget
{
    QString name;
    QString caption;
    QList<WalkInterpretationItem> items;
};

struct WalkCourse
{
    QList<WalkGroup> groups;
    QList<WalkTarget> targets;
    // Every scale as name and caption, in scale order.
    QList<QPair<QString, QString>> scales;

    // The index of the group with that id; -1 when there is none.
    int indexOf(const QString &id) const;
    // Where the walk goes when no option jumps: the group's next.
    int continuation(int index) const;
    const WalkTarget *target(const QString &name) const;
    QString scaleCaption(const QString &name) const;
};
