#pragma once

#include "core/scoring/scaledialog.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmEditScale; }

// A scale's name, caption, type, group, ranges and list of values. The ranges show for the
// number types and the list for the enum types, in the same place.
class TfrmEditScale : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditScale(QWidget *parent = nullptr);
    ~TfrmEditScale() override;

    // Shows the record; on "OK" copies all eleven texts back, a hidden panel's included.
    bool edit(RScaleData &scale);

    // The editor the scale commands take: this dialog over parent, made for one call.
    static ScaleEditor editor(QWidget *parent);

private:
    void cbTypeChange();

    std::unique_ptr<Ui::TfrmEditScale> ui;
};
