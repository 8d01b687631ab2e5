#pragma once

#include <QWidget>

class QLabel;
class QPaintDevice;

// Draws the JPEG resource of that name onto the canvas with its top-left corner at (x, y).
// False, and nothing drawn, when the resource is missing or not a readable JPEG.
bool DrawResourceJpeg(const QString &resourceName, QPaintDevice *canvas, int x, int y);

// The borderless picture shown while the main window is being made.
class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    QLabel *Image1;
};
