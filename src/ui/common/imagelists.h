#pragma once

#include <QIcon>
#include <QPixmap>

// The editor's small pictures, drawn here rather than shipped as files.
namespace ImageLists {

// Scheme tree images: 0 collapsed motivation, 1 expanded motivation, 4 target; anything else is
// an empty icon.
QIcon imImages(int index);

// The editor's own icon, for its windows and the wait window.
QIcon applicationIcon();

// 16 x 16 question type icons 0 to 6; a null pixmap for any other index.
QPixmap imQTypes(int index);

// 16 x 16 marks of a question's or an answer's texts: 0 the male text, 1 the female text; a null
// pixmap for any other index.
QPixmap imQIcons(int index);

}
